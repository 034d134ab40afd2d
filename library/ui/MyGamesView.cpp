#include "library/ui/MyGamesView.h"

#include "catalog/GameCatalog.h"
#include "library/InstalledGames.h"
#include "library/Installations.h"
#include "library/ui/CardPager.h"
#include "library/ui/LibraryTexts.h"
#include "widgets/ImageWidgets.h"
#include "widgets/PanelParts.h"
#include "widgets/Placement.h"
#include "widgets/ViewHost.h"

#include <QLabel>

TMyGamesView::TMyGamesView(QWidget *window, ViewHost &host, const TGameCatalog &catalog, Installations &installs)
    : QObject(window)
    , m_host(host)
    , m_catalog(catalog)
    , m_installs(installs)
{
    MyGamesList.fill(-1);
    PanelMyGames = MakeContentPanel(window, QStringLiteral("PanelMyGames"));
    PLText1 = new TImage(PanelMyGames, QStringLiteral("PLText1"));
    PLText1->setHeading(true);
    PLText1->setAccessibleName(QString(MyGamesTitleSpokenName));
    Cards = new TCardPager(PanelMyGames,
                           {{QStringLiteral("MG1Bckg"), QStringLiteral("MG2Bckg")},
                            {QStringLiteral("MyGameBtn01"), QStringLiteral("MyGameBtn02")},
                            {QStringLiteral("InstText01"), QStringLiteral("InstText02")},
                            QStringLiteral("BtnLeft"),
                            QStringLiteral("BtnRight")},
                           TCardPager::Forward::WithinCount, host);
    Cards->SetCards(MyGamesList, InstalledCount, [this](int slot, int row) {
        if (const std::optional<GameId> id = GameId::FromRow(row)) {
            Cards->Covers[slot]->setPicture(m_host.LoadPicture(QString::fromLatin1(m_catalog[*id].ResourceName)));
            Cards->Texts[slot]->setText(m_catalog[*id].Title);
        } else {
            Cards->Covers[slot]->setPicture(m_host.LoadPicture(QStringLiteral("Scroll")));
            Cards->Texts[slot]->clear();
        }
    }, [this](int row) {
        const std::optional<GameId> id = GameId::FromRow(row);
        return id ? m_catalog[*id].Title : QString(EmptyCardSpokenName);
    });
    connect(Cards, &TCardPager::gameChosen, this, &TMyGamesView::gameChosen);
    connect(Cards, &TCardPager::emptyCardChosen, this, &TMyGamesView::emptyCardChosen);
}

void TMyGamesView::Layout(const MainWindowGeometry &g)
{
    Place(PanelMyGames, g.contentPanel);
    Cards->Layout(g, g.myGamesSlotFont);
    Place(PLText1, g.plText1);
}

void TMyGamesView::LoadPictures()
{
    PLText1->setEncodedPicture(m_host.PackItem(QStringLiteral("BtnMyGames")));
    Cards->LoadPictures(QStringLiteral("BckgOrangeFrame"));
}

void TMyGamesView::ScanInstalledGames()
{
    m_installs.Scan(m_catalog);
    InstalledCount = ::ScanInstalledGames(m_installs, MyGamesList);
}

void TMyGamesView::ShowMyGamesPage()
{
    Cards->Show();
}

std::uint32_t TMyGamesView::MyGamesPage() const
{
    return Cards->Page();
}

void TMyGamesView::SetMyGamesPage(std::uint32_t page)
{
    Cards->SetPage(page);
}
