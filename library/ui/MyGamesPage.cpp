// My Games: the installed games two at a time, and the details buttons of the selected game.
#include "app/MainFrm.h"

#include "library/InstalledGames.h"
#include "library/ListPage.h"
#include "widgets/ImageWidgets.h"

#include <QLabel>

void TMainForm::ScanInstalledGames()
{
    TGameCatalog &catalog = GameCatalog();
    Installs.Scan(catalog);
    InstalledCount = ::ScanInstalledGames(Installs, catalog);
    if (SelectedGame >= 0 && SelectedGame < GameCount) {
        const GameEntry &selected = catalog.Rows[SelectedGame];
        if (selected.Installed) {
            BtnInstall->hide();
            BtnPlay->show();
            BtnDelete->show();
            BtnPlay->setEnabled(!selected.GameRunning);
            BtnDelete->setEnabled(!selected.GameRunning);
            const bool upToDate = IsUpToDate(selected);
            BtnPlayTag = upToDate ? 1 : 2;
            BtnPlay->setPicture(LoadPicture(upToDate ? QStringLiteral("ButtonPlay") : QStringLiteral("ButtonUpdate")));
        } else {
            BtnInstall->setVisible(!JobActive);
            BtnPlay->setEnabled(false);
            BtnPlay->hide();
            BtnPlayTag = 1;
            BtnDelete->setEnabled(false);
            BtnDelete->hide();
        }
    }
    ResetDownloadBar();
}

void TMainForm::ShowMyGamesPage()
{
    const TGameCatalog &catalog = GameCatalog();
    const ListPageView view = ComputeListPage(catalog.MyGamesList, InstalledCount, MyGamesPage);
    const struct {
        int row;
        TImageButton *picture;
        QLabel *title;
    } slotViews[2] = {{view.leftRow, MyGameBtn01, InstText01}, {view.rightRow, MyGameBtn02, InstText02}};
    for (const auto &slot : slotViews) {
        if (slot.row >= 0) {
            slot.picture->setPicture(LoadPicture(QString::fromLatin1(catalog.Rows[slot.row].ResourceName)));
            slot.title->setText(catalog.Rows[slot.row].Title);
        } else {
            // Unlike in the shop, an empty slot stays visible and clickable, and its click leads
            // to the shop hint in OpenMyGamesSlot.
            slot.picture->setPicture(LoadPicture(QStringLiteral("Scroll")));
            slot.title->clear();
        }
    }
    BtnLeft->setVisible(view.leftArrow);
    BtnRight->setVisible(view.rightArrow);
}

void TMainForm::BtnLeftClick()
{
    PlayClickSound();
    if (MyGamesPage > 1) {
        --MyGamesPage;
        ShowMyGamesPage();
    }
}

void TMainForm::BtnRightClick()
{
    PlayClickSound();
    // The page is the left game's position, so it may go up to the last game: with 3 installed,
    // page 2 steps to 3, and page 3 stays. With none installed it does not move.
    if (MyGamesPage + 1 <= InstalledCount) {
        ++MyGamesPage;
        ShowMyGamesPage();
    }
}

void TMainForm::PanelMyGamesMouseWheel(int delta)
{
    // Scrolling down goes forward, and a hidden arrow stops the wheel without a click sound.
    if (delta < 0 && !BtnRight->isHidden())
        BtnRightClick();
    else if (delta > 0 && !BtnLeft->isHidden())
        BtnLeftClick();
}

void TMainForm::MyGameBtn01Click()
{
    OpenMyGamesSlot(ComputeListPage(GameCatalog().MyGamesList, InstalledCount, MyGamesPage).leftRow);
}

void TMainForm::MyGameBtn02Click()
{
    OpenMyGamesSlot(ComputeListPage(GameCatalog().MyGamesList, InstalledCount, MyGamesPage).rightRow);
}

// Takes the catalog row from ComputeListPage, not a list position; -1 marks an empty slot.
void TMainForm::OpenMyGamesSlot(int row)
{
    if (row >= 0) {
        OpenGameDetails(std::int16_t(row));
        return;
    }
    // An empty slot points the player at the shop.
    StartShopBounce();
    ConsoleWriteLine(QStringLiteral("Plaese choose a Game from Shop and Install."));
    PlayStoreSound();
}
