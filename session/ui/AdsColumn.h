// The advertisement column of a session: the service's advertisement pages in a web view,
// the next one every 10 s while the column shows. The web view is made at the first page.
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

class QWidget;
class TImage;
struct MainWindowGeometry;
struct SessionState;

class TAdsColumn : public QObject {
    Q_OBJECT
public:
    // The column is a child of window, made above the controls window holds so far; state gives
    // the service's count of advertisement pages.
    TAdsColumn(QWidget *window, const SessionState &state);

    void Layout(const MainWindowGeometry &g);
    // The turn of the pages runs while the column shows; a running turn goes on.
    void SetRotating(bool on);
    // Loads page AdIndex, creating the web view the first time.
    void ShowAdPage();
    void ADSTimerTimer();

    TImage *ADS = nullptr;
    QWidget *ADSBrowser = nullptr; // the web view (platform/ui/AdsView.h), made at the first advertisement
    QTimer ADSTimer;
    std::int32_t AdIndex = 0;

private:
    const SessionState &m_state;
};
