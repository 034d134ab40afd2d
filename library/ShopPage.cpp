// The shop: the offered games two at a time, paging, the title search and opening a game.
#include "app/MainFrm.h"

#include "app/ImageWidgets.h"
#include "library/ListPage.h"
#include "library/ShopList.h"

#include <QLabel>
#include <QLineEdit>

void TMainForm::CountShopGames()
{
    // The `::` picks the free function, since the plain name would find this method. It refills
    // ShopList from the start, so ShopCount has to be replaced with it.
    ShopCount = ::CountShopGames(GameCatalog());
    ShopText1->setText(ShopCountText(ShopCount));
}

void TMainForm::ShowStorePage()
{
    const TGameCatalog &catalog = GameCatalog();
    const ListPageView view = ComputeListPage(catalog.ShopList, ShopCount, ShopPage);
    const struct {
        int row;
        TImageButton *cover;
        TImage *frame;
        QLabel *text;
    } slotViews[2] = {{view.leftRow, ShopBtn01, G1Bckg, GameText01}, {view.rightRow, ShopBtn02, G2Bckg, GameText02}};
    for (const auto &slot : slotViews) {
        const bool shown = slot.row >= 0;
        if (shown) {
            slot.cover->setPicture(LoadPicture(QString::fromLatin1(catalog.Rows[slot.row].ResourceName)));
            slot.text->setText(ShopSlotText(catalog.Rows[slot.row]));
        } else {
            slot.text->clear();
        }
        slot.cover->setVisible(shown);
        slot.frame->setVisible(shown);
    }
    BtnLeftShop->setVisible(view.leftArrow);
    BtnRightShop->setVisible(view.rightArrow);
}

void TMainForm::OpenGameDetails(std::int16_t row)
{
    // Set before the scan below, which shows Install, Play or Delete for whatever row SelectedGame
    // holds.
    SelectedGame = row;
    PlayClickSound();
    LayoutGameDetails();
    ShowGameCover(row);
    ScanInstalledGames();
    // Has to be saved before ScreenState becomes 10, or the screen the player came from is lost.
    PreviousScreen = std::int16_t(ScreenState);
    ScreenState = 10;
    ShowScreen();
}

void TMainForm::ShopBtn01Click()
{
    // Worked out again from the current list and page, so an empty slot gives -1 and the click
    // does nothing.
    const ListPageView view = ComputeListPage(GameCatalog().ShopList, ShopCount, ShopPage);
    if (view.leftRow >= 0)
        OpenGameDetails(std::int16_t(view.leftRow));
}

void TMainForm::ShopBtn02Click()
{
    const ListPageView view = ComputeListPage(GameCatalog().ShopList, ShopCount, ShopPage);
    if (view.rightRow >= 0)
        OpenGameDetails(std::int16_t(view.rightRow));
}

void TMainForm::BtnLeftShopClick()
{
    PlayClickSound();
    // Stops at page 1; at 0 the unsigned page would wrap around to a huge number.
    if (ShopPage > 1) {
        --ShopPage;
        ShowStorePage();
    }
}

void TMainForm::BtnRightShopClick()
{
    PlayClickSound();
    ++ShopPage;
    ShowStorePage();
}

void TMainForm::PanelStoreMouseWheel(int delta)
{
    // The arrow's own state is the limit for the wheel, because the right click steps on without
    // checking ShopCount.
    if (delta < 0 && !BtnRightShop->isHidden())
        BtnRightShopClick();
    else if (delta > 0 && !BtnLeftShop->isHidden())
        BtnLeftShopClick();
}

void TMainForm::SearchEditKeyUp()
{
    if (SearchEdit->text().isEmpty()) {
        RestoreFullShop();
        return;
    }
    // Both calls write ShopList from its start, so the full count must come before the filter.
    // With 9 offered and 2 matching, the first two entries are the matches, the rest are leftovers
    // that ShopCount = 2 keeps out of use, and the text reads "Found 2 Games of 9".
    const std::uint32_t total = ::CountShopGames(GameCatalog());
    PlayClickSound();
    ShopCount = FilterShopGames(GameCatalog(), SearchEdit->text());
    ShopText1->setText(ShopFoundText(ShopCount, total));
    ShopPage = 1;
    ShowStorePage();
}

void TMainForm::BtnClearSearchClick()
{
    if (!SearchEdit->text().isEmpty())
        RestoreFullShop();
}

void TMainForm::RestoreFullShop()
{
    PlayClickSound();
    SearchEdit->clear();
    ShopPage = 1;
    // Refills the list the search had narrowed; ShowStorePage reads both ShopList and ShopCount,
    // so it comes after.
    CountShopGames();
    ShowStorePage();
    ShowScreen();
}
