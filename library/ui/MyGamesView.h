// My Games: the installed games two at a time and paging through them. Choosing a game is a
// signal, and so is a card without a game (the window points the player at the shop).
#pragma once

#include "library/ListPage.h"

#include <QObject>
#include <cstdint>

class Installations;
class QWidget;
class TCardPager;
class TGameCatalog;
class TImage;
class ViewHost;
struct MainWindowGeometry;

class TMyGamesView : public QObject {
    Q_OBJECT
public:
    // The panel is a child of window, made above the controls window holds so far.
    TMyGamesView(QWidget *window, ViewHost &host, const TGameCatalog &catalog, Installations &installs);

    void Layout(const MainWindowGeometry &g);
    void LoadPictures();

    // Looks at the disk again and lists the installed games.
    void ScanInstalledGames();
    void ShowMyGamesPage();
    std::uint32_t MyGamesPage() const;
    void SetMyGamesPage(std::uint32_t page);

    TImage *PanelMyGames = nullptr, *PLText1 = nullptr;
    TCardPager *Cards = nullptr;
    std::uint32_t InstalledCount = 0;
    // The installed games' rows in catalog order, as the last scan found them.
    GameRowList MyGamesList;

signals:
    void gameChosen(int row);
    // A card without a game: the player is pointed at the shop.
    void emptyCardChosen();

private:
    ViewHost &m_host;
    const TGameCatalog &m_catalog;
    Installations &m_installs;
};
