// The menu column on the window's left: the five screen buttons, the service's status word
// and Donate. The Shop button bounces to point a player without games at the shop.
#pragma once

#include <QObject>
#include <QRect>
#include <cstdint>

class QLabel;
class QVariantAnimation;
class QWidget;
class TImage;
class TImageButton;
class ViewHost;
struct MainWindowGeometry;

class TMenuColumn : public QObject {
    Q_OBJECT
public:
    // The column is a child of window, made above the controls window holds so far.
    TMenuColumn(QWidget *window, ViewHost &host);

    void Layout(const MainWindowGeometry &g);
    void LoadPictures();
    // The status word of the service's last reply, in its colour (0xAARRGGBB).
    void ShowServerStatus(const QString &word, unsigned colour);
    void StartShopBounce();

    // The five screen buttons each choose their screen; Donate opens the donation page.
    void BtnHomeClick();
    void BtnMyGamesClick();
    void BtnShopClick();
    void BtnNewsClick();
    void BtnSocialClick();
    void BtnDonateClick();

    TImage *PanelInfo = nullptr;
    TImageButton *BtnHome = nullptr, *BtnMyGames = nullptr, *BtnShop = nullptr, *BtnNews = nullptr,
        *BtnSocial = nullptr, *BtnDonate = nullptr;
    QLabel *LPText2 = nullptr;
    // The Shop button's bounce (horizontal and vertical scale of BtnShop).
    QVariantAnimation *StoreAnimX = nullptr, *StoreAnimY = nullptr;

signals:
    // A screen button was clicked: the window shows that screen (1 home ... 5 social).
    void screenChosen(std::uint16_t screen);

private:
    void StoreAnimXFinish();
    void StoreAnimYFinish();

    ViewHost &m_host;
    QRect m_shopButtonRest; // BtnShop's geometry before a bounce
};
