#include "library/ui/ShopView.h"

#include "catalog/GameCatalog.h"
#include "library/Installations.h"
#include "library/ui/CardPager.h"
#include "library/ui/LibraryTexts.h"
#include "widgets/ImageWidgets.h"
#include "widgets/LauncherFont.h"
#include "widgets/PanelParts.h"
#include "widgets/Placement.h"
#include "widgets/ViewHost.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

TShopView::TShopView(QWidget *window, ViewHost &host, const TGameCatalog &catalog, const Installations &installs)
    : QObject(window)
    , m_host(host)
    , m_catalog(catalog)
    , m_installs(installs)
{
    PanelStore = MakeContentPanel(window, QStringLiteral("PanelStore"));
    PMText1 = new TImage(PanelStore, QStringLiteral("PMText1"));
    PMText1->setHeading(true);
    PMText1->setAccessibleName(QString(ShopTitleSpokenName));
    Cards = new TCardPager(PanelStore,
                           {{QStringLiteral("G1Bckg"), QStringLiteral("G2Bckg")},
                            {QStringLiteral("ShopBtn01"), QStringLiteral("ShopBtn02")},
                            {QStringLiteral("GameText01"), QStringLiteral("GameText02")},
                            QStringLiteral("BtnLeftShop"),
                            QStringLiteral("BtnRightShop")},
                           TCardPager::Forward::Unbounded, host);
    Cards->SetCards(m_games.List(), ShopCount, [this](int slot, int row) {
        const std::optional<GameId> id = GameId::FromRow(row);
        const bool shown = id.has_value();
        if (id) {
            const GameEntry &game = m_catalog[*id];
            Cards->Covers[slot]->setPicture(m_host.LoadPicture(QString::fromLatin1(game.ResourceName)));
            Cards->Texts[slot]->setText(ShopSlotText(game, m_installs.Of(*id).Installed));
        } else {
            Cards->Texts[slot]->clear();
        }
        Cards->Covers[slot]->setVisible(shown);
        Cards->Frames[slot]->setVisible(shown);
    }, [this](int row) {
        const std::optional<GameId> id = GameId::FromRow(row);
        return id ? m_catalog[*id].Title : QString();
    });
    connect(Cards, &TCardPager::gameChosen, this, &TShopView::gameChosen);

    ShopText1 = TCardPager::MakeCardText(PanelStore, QStringLiteral("ShopText1"));
    ShopText1->setText(ShopCountText(0));
    SearchEdit = new QLineEdit(PanelStore);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setMaxLength(250);
    SearchEdit->setPlaceholderText(QString(SearchPlaceholder));
    SearchEdit->setStyleSheet(QStringLiteral(
        "QLineEdit { background: rgba(0, 0, 0, 150); color: #F5F5DC; border: 1px solid rgba(140, 180, 255, 120);"
        " border-radius: 6px; padding-left: 6px; }"));
    BtnClearSearch = new TImageButton(PanelStore, QStringLiteral("BtnClearSearch"));
    BtnClearSearch->setToolTip(tr("Clear"));
    connect(BtnClearSearch, &QAbstractButton::clicked, this, &TShopView::BtnClearSearchClick);

    SearchEdit->installEventFilter(this);
}

void TShopView::Layout(const MainWindowGeometry &g)
{
    Place(PanelStore, g.contentPanel);
    Cards->Layout(g, g.shopSlotFont);
    Place(PMText1, g.pmText1);
    Place(SearchEdit, g.searchEdit);
    Place(BtnClearSearch, g.btnClearSearch);
    ShopText1->setFont(LauncherFont(g.shopText1.fontSize));
    const double shopTextHeight = ShopText1->sizeHint().height();
    ShopText1->setGeometry(QRectF(g.shopText1.rect.left(), g.shopText1.rect.top() - shopTextHeight / 2,
                                  g.shopText1.rect.width(), shopTextHeight)
                               .toRect());
}

void TShopView::LoadPictures()
{
    PMText1->setEncodedPicture(m_host.PackItem(QStringLiteral("BtnShop")));
    BtnClearSearch->setEncodedPicture(m_host.PackItem(QStringLiteral("BtnClear")));
    Cards->LoadPictures(QStringLiteral("BckgBlueFrame"));
}

void TShopView::CountShopGames()
{
    ShopCount = m_games.CountShopGames();
    ShopText1->setText(ShopCountText(ShopCount));
}

void TShopView::InvertOffered(GameId id)
{
    m_games.InvertOffered(id);
}

void TShopView::ShowStorePage()
{
    Cards->Show();
}

std::uint32_t TShopView::ShopPage() const
{
    return Cards->Page();
}

void TShopView::SetShopPage(std::uint32_t page)
{
    Cards->SetPage(page);
}

void TShopView::SearchEditKeyUp()
{
    if (SearchEdit->text().isEmpty()) {
        RestoreFullShop();
        return;
    }
    const std::uint32_t total = m_games.CountShopGames();
    m_host.PlayClickSound();
    ShopCount = m_games.FilterShopGames(m_catalog, SearchEdit->text());
    ShopText1->setText(ShopFoundText(ShopCount, total));
    Cards->SetPage(1);
    ShowStorePage();
}

void TShopView::BtnClearSearchClick()
{
    if (!SearchEdit->text().isEmpty())
        RestoreFullShop();
}

void TShopView::RestoreFullShop()
{
    m_host.PlayClickSound();
    SearchEdit->clear();
    Cards->SetPage(1);
    CountShopGames();
    ShowStorePage();
    emit searchCleared();
}

bool TShopView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SearchEdit && event->type() == QEvent::KeyRelease)
        SearchEditKeyUp();
    return QObject::eventFilter(watched, event);
}
