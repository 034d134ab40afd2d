// The social screen: the web site's picture and QR code (each opens the site) and "Invite a
// friend", which opens the invitation page for the player logged in.
#pragma once

#include <QObject>

class QWidget;
class TImage;
class TImageButton;
class ViewHost;
struct MainWindowGeometry;
struct SessionState;

class TSocialPanel : public QObject {
    Q_OBJECT
public:
    // The panel is a child of window, made above the controls window holds so far; state gives
    // whether a player is logged in and with which e-mail.
    TSocialPanel(QWidget *window, ViewHost &host, const SessionState &state);

    void Layout(const MainWindowGeometry &g);
    void LoadPictures();
    // The QR code of the web site's address, drawn at the first visit.
    void ShowQrCode();

    void BtnInviteClick();
    void WebQuorvelClick();

    TImage *PanelSocial = nullptr, *SocialText1 = nullptr, *WebQuorvel = nullptr, *QRCode = nullptr;
    TImageButton *BtnInvite = nullptr;

signals:
    void consoleLine(const QString &text);

private:
    ViewHost &m_host;
    const SessionState &m_state;
};
