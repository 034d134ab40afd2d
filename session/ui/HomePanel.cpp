#include "session/ui/HomePanel.h"

#include "session/Rotation.h"
#include "session/SessionState.h"
#include "widgets/ImageWidgets.h"
#include "widgets/PanelParts.h"
#include "widgets/Placement.h"
#include "widgets/ViewHost.h"
#include "window/WindowLayout.h"

THomePanel::THomePanel(QWidget *window, ViewHost &host, const SessionState &state)
    : QObject(window)
    , m_host(host)
    , m_state(state)
{
    PanelHome = MakeContentPanel(window, QStringLiteral("PanelHome"));
    HomeText1 = new TImage(PanelHome, QStringLiteral("HomeText1"));
    News = new TImage(PanelHome, QStringLiteral("News"));
    NewsTimer.setInterval(NewsTimerIntervalMs);
    NewsTimer.setTimerType(Qt::PreciseTimer);
    connect(&NewsTimer, &QTimer::timeout, this, &THomePanel::NewsTimerTimer);
}

void THomePanel::Layout(const MainWindowGeometry &g)
{
    Place(PanelHome, g.contentPanel);
    Place(HomeText1, g.homeText1);
    Place(News, g.news);
}

void THomePanel::LoadPictures()
{
    HomeText1->setEncodedPicture(m_host.PackItem(QStringLiteral("BtnHome")));
}

void THomePanel::SetRotating(bool on)
{
    if (!on)
        NewsTimer.stop();
    else if (!NewsTimer.isActive())
        NewsTimer.start();
}

void THomePanel::ShowNewsPicture()
{
    if (const std::optional<QString> name = NewsPictureName(NewsIndex))
        News->setEncodedPicture(m_host.PackItem(*name));
}

void THomePanel::NewsTimerTimer()
{
    NewsIndex = NextNewsIndex(NewsIndex, m_state.Status.NewsCount);
    ShowNewsPicture();
}
