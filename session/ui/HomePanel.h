// The home screen: its title and the news picture, which turns to the next of the service's
// news pictures every 5 s while the screen shows.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

class QWidget;
class TImage;
class ViewHost;
struct MainWindowGeometry;
struct SessionState;

class THomePanel : public QObject {
    Q_OBJECT
public:
    // The panel is a child of window, made above the controls window holds so far; state gives
    // the service's count of news pictures.
    THomePanel(QWidget *window, ViewHost &host, const SessionState &state);

    void Layout(const MainWindowGeometry &g);
    void LoadPictures();
    // The turn of the pictures runs while the screen shows; a running turn goes on.
    void SetRotating(bool on);
    // The picture NewsIndex names (an index beyond the pack's pictures keeps the one shown).
    void ShowNewsPicture();
    void NewsTimerTimer();

    TImage *PanelHome = nullptr, *HomeText1 = nullptr, *News = nullptr;
    QTimer NewsTimer;
    std::int16_t NewsIndex = 0;

private:
    ViewHost &m_host;
    const SessionState &m_state;
};
