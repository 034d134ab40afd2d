// The shop screen: the offered games two at a time, paging, and the title search. Choosing a
// game is a signal; the window opens its details.
#pragma once

#include "library/ShopList.h"

#include <QObject>
#include <cstdint>

class QLabel;
class QLineEdit;
class QWidget;
class TCardPager;
class Installations;
class TImage;
class TImageButton;
class ViewHost;
struct MainWindowGeometry;

class TShopView : public QObject {
    Q_OBJECT
public:
    // The panel is a child of window, made above the controls window holds so far.
    // The slots tell whether a game is installed as the installations' last scan found it.
    TShopView(QWidget *window, ViewHost &host, const TGameCatalog &catalog, const Installations &installs);

    void Layout(const MainWindowGeometry &g);
    void LoadPictures();

    // The whole offer again (after a login, or when a game was taken out or put back).
    void CountShopGames();
    // Takes a game out of the offer or puts it back; CountShopGames shows it.
    void InvertOffered(GameId id);
    const ShopList &Games() const { return m_games; }
    void ShowStorePage();
    std::uint32_t ShopPage() const;
    void SetShopPage(std::uint32_t page);
    void SearchEditKeyUp();
    void BtnClearSearchClick();

    TImage *PanelStore = nullptr, *PMText1 = nullptr;
    TCardPager *Cards = nullptr;
    QLabel *ShopText1 = nullptr;
    QLineEdit *SearchEdit = nullptr;
    TImageButton *BtnClearSearch = nullptr;
    std::uint32_t ShopCount = 0;

signals:
    void gameChosen(int row);
    // The search was cleared: the screen is shown again.
    void searchCleared();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RestoreFullShop();

    ViewHost &m_host;
    const TGameCatalog &m_catalog;
    const Installations &m_installs;
    ShopList m_games;
};
