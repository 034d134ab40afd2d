// The status bar along the window's top: the pulsing title (a click opens the credits), the
// launcher's Update button, the session's e-mail, Log Out, and the settings, minimize and exit
// buttons. Its clicks are signals; the window decides what they do.
#pragma once

#include <QObject>

class QLabel;
class QTimeLine;
class QWidget;
class TImage;
class TImageButton;
class TPulsingTitle;
class ViewHost;
struct MainWindowGeometry;

class TStatusBar : public QObject {
    Q_OBJECT
public:
    // The bar is a child of window, made above the controls window holds so far.
    TStatusBar(QWidget *window, ViewHost &host);

    void Layout(const MainWindowGeometry &g);
    void LoadPictures();

    TImage *StatusPanel = nullptr;
    TPulsingTitle *QuorvelTxt = nullptr;
    TImageButton *BtnUpdate = nullptr, *BtnSettings = nullptr, *BtnMinimize = nullptr, *BtnExit = nullptr,
        *LogOutBtn = nullptr;
    QLabel *EMailText = nullptr;
    // The title's pulse: its opacity and its colour.
    QTimeLine *QuorvelTxtAnimation = nullptr, *ColorAnimation1 = nullptr;

signals:
    void titleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void StartTitlePulse();

    ViewHost &m_host;
};
