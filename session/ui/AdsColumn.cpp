#include "session/ui/AdsColumn.h"

#include "catalog/ServiceConstants.h"
#include "platform/ui/AdsView.h"
#include "session/Rotation.h"
#include "session/SessionState.h"
#include "session/WebLinks.h"
#include "widgets/ImageWidgets.h"
#include "widgets/PanelParts.h"
#include "widgets/Placement.h"
#include "window/WindowLayout.h"

#include <QUrl>

TAdsColumn::TAdsColumn(QWidget *window, const SessionState &state)
    : QObject(window)
    , m_state(state)
{
    ADS = MakeContentPanel(window, QStringLiteral("ADS"));
    ADSTimer.setInterval(AdsTimerIntervalMs);
    ADSTimer.setTimerType(Qt::PreciseTimer);
    connect(&ADSTimer, &QTimer::timeout, this, &TAdsColumn::ADSTimerTimer);
}

void TAdsColumn::Layout(const MainWindowGeometry &g)
{
    Place(ADS, g.ads);
}

void TAdsColumn::SetRotating(bool on)
{
    if (!on)
        ADSTimer.stop();
    else if (!ADSTimer.isActive())
        ADSTimer.start();
}

void TAdsColumn::ShowAdPage()
{
    // The web engine is heavy (150-400 MB): it is created when the first advertisement shows.
    if (!ADSBrowser)
        ADSBrowser = CreateAdsView(ADS); // trusts what the program's own clients trust
    if (ADSBrowser)
        ::ShowAdPage(ADSBrowser, AdPageUrl(ServiceConstants::ServiceOrigin(), AdIndex));
}

void TAdsColumn::ADSTimerTimer()
{
    AdIndex = NextAdIndex(AdIndex, m_state.Status.AdCount);
    ShowAdPage();
}
