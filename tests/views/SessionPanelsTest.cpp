// The session's screens, the menu column and the window drag on a bare widget: each works
// without the main window, reports through its signals and reads the session's state it was
// given.
#include "app/MenuColumn.h"
#include "catalog/ServiceConstants.h"
#include "platform/ui/WindowDrag.h"
#include "session/SessionState.h"
#include "session/ui/HomePanel.h"
#include "session/ui/SocialPanel.h"
#include "tests/views/RecordingViewHost.h"
#include "widgets/ImageWidgets.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QUrl>
#include <QWidget>

namespace {
// The pages the desktop was asked to open, instead of a browser.
class BrowserRecorder : public QObject {
    Q_OBJECT
public:
    BrowserRecorder()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    }
    ~BrowserRecorder() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

void SendMouse(QWidget *target, QEvent::Type type, QPoint global, Qt::MouseButtons held)
{
    QMouseEvent event(type, target->mapFromGlobal(QPointF(global)), QPointF(global), Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}
} // namespace

class SessionPanelsTest : public QObject {
    Q_OBJECT
private slots:
    void inviteOpensThePageOnlyForAPlayerLoggedIn_data();
    void inviteOpensThePageOnlyForAPlayerLoggedIn();
    void newsPicturesTurnWithinTheServiceCount_data();
    void newsPicturesTurnWithinTheServiceCount();
    void menuButtonsChooseTheirScreens();
    void onlyAPressThatMovesFarEnoughDragsTheWindow_data();
    void onlyAPressThatMovesFarEnoughDragsTheWindow();
};

void SessionPanelsTest::inviteOpensThePageOnlyForAPlayerLoggedIn_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("eMail");
    QTest::addColumn<QString>("opened");  // the page's query, empty for none
    QTest::addColumn<QStringList>("sounds");
    QTest::addColumn<QStringList>("console");
    const QStringList refused{QStringLiteral("You must Log In first!")};
    QTest::newRow("logged out") << false << QString() << QString()
                                << QStringList{QStringLiteral("click"), QStringLiteral("error")} << refused;
    // The e-mail of an ended session is kept, but does not make an invitation.
    QTest::newRow("logged out after a session") << false << QStringLiteral("sam@example.com") << QString()
                                                << QStringList{QStringLiteral("click"), QStringLiteral("error")}
                                                << refused;
    QTest::newRow("logged in, the e-mail percent-encoded")
        << true << QStringLiteral("sam+1@example.com")
        << QStringLiteral("id=invite-a-friend&user_email=sam%2B1%40example.com") << QStringList{QStringLiteral("click")}
        << QStringList();
}

void SessionPanelsTest::inviteOpensThePageOnlyForAPlayerLoggedIn()
{
    QFETCH(bool, loggedIn);
    QFETCH(QString, eMail);
    QFETCH(QString, opened);
    QFETCH(QStringList, sounds);
    QFETCH(QStringList, console);
    QWidget window;
    RecordingHost host;
    SessionState state;
    state.LoggedIn = loggedIn;
    state.SessionEMail = eMail;
    TSocialPanel social(&window, host, state);
    BrowserRecorder browser;
    QSignalSpy lines(&social, &TSocialPanel::consoleLine);

    social.BtnInvite->click();

    QCOMPARE(host.sounds, sounds);
    QStringList written;
    for (const QList<QVariant> &line : lines)
        written << line.at(0).toString();
    QCOMPARE(written, console);
    if (opened.isEmpty()) {
        QVERIFY(browser.opened.isEmpty());
    } else {
        QCOMPARE(browser.opened.size(), 1);
        QCOMPARE(browser.opened.first().query(QUrl::FullyEncoded), opened);
        QVERIFY(browser.opened.first().toString().startsWith(ServiceConstants::ServiceOrigin()));
    }
}

void SessionPanelsTest::newsPicturesTurnWithinTheServiceCount_data()
{
    QTest::addColumn<int>("newsCount");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("turns");
    QTest::newRow("three pictures") << 3 << 1 << QList<int>{2, 3, 1, 2};
    QTest::newRow("one picture stays") << 1 << 1 << QList<int>{1, 1};
    // The first turn after the login screen starts from 0.
    QTest::newRow("from the login screen") << 2 << 0 << QList<int>{1, 2, 1};
    // The count comes from the service: a count beyond the pack's five pictures turns on
    // (the picture shown then stays) and comes back to the first.
    QTest::newRow("more than the pack holds") << 6 << 5 << QList<int>{6, 1};
}

void SessionPanelsTest::newsPicturesTurnWithinTheServiceCount()
{
    QFETCH(int, newsCount);
    QFETCH(int, start);
    QFETCH(QList<int>, turns);
    QWidget window;
    RecordingHost host;
    SessionState state;
    state.Status.NewsCount = std::int16_t(newsCount);
    THomePanel home(&window, host, state);
    home.NewsIndex = std::int16_t(start);
    for (int expected : turns) {
        home.NewsTimerTimer();
        QCOMPARE(int(home.NewsIndex), expected);
    }
    // The turn runs only while the home screen shows, and showing it again does not restart it.
    QVERIFY(!home.NewsTimer.isActive());
    home.SetRotating(true);
    QVERIFY(home.NewsTimer.isActive());
    const int id = home.NewsTimer.timerId();
    home.SetRotating(true);
    QCOMPARE(home.NewsTimer.timerId(), id);
    home.SetRotating(false);
    QVERIFY(!home.NewsTimer.isActive());
}

void SessionPanelsTest::menuButtonsChooseTheirScreens()
{
    QWidget window;
    RecordingHost host;
    TMenuColumn menu(&window, host);
    QSignalSpy chosen(&menu, &TMenuColumn::screenChosen);
    const std::pair<TImageButton *, int> buttons[] = {
        {menu.BtnHome, 1}, {menu.BtnMyGames, 2}, {menu.BtnShop, 3}, {menu.BtnNews, 4}, {menu.BtnSocial, 5}};
    for (const auto &[button, screen] : buttons) {
        button->click();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.takeFirst().at(0).value<std::uint16_t>(), std::uint16_t(screen));
    }
    // The screen's own click sound is the window's to play, when it shows the screen.
    QVERIFY(host.sounds.isEmpty());
}

void SessionPanelsTest::onlyAPressThatMovesFarEnoughDragsTheWindow_data()
{
    const int far = QGuiApplication::styleHints()->startDragDistance();
    QTest::addColumn<QList<QPoint>>("moves"); // pointer positions after the press, from the press point
    QTest::addColumn<bool>("releasedFirst");
    QTest::addColumn<bool>("drags");
    QTest::newRow("a click") << QList<QPoint>{} << true << false;
    QTest::newRow("a tremble below the distance") << QList<QPoint>{{1, 0}, {far - 2, 1}} << false << false;
    QTest::newRow("far enough") << QList<QPoint>{{far + 4, 0}} << false << true;
    QTest::newRow("far enough in steps") << QList<QPoint>{{1, 1}, {far / 2 + 1, far / 2 + 1}} << false << true;
    // A release forgets the press: a later move with the button held again (pressed on
    // something else) moves nothing.
    QTest::newRow("moved after the release") << QList<QPoint>{{far + 10, far + 10}} << true << false;
}

void SessionPanelsTest::onlyAPressThatMovesFarEnoughDragsTheWindow()
{
    QFETCH(QList<QPoint>, moves);
    QFETCH(bool, releasedFirst);
    QFETCH(bool, drags);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.resize(400, 300);
    auto *surface = new QWidget(&window);
    surface->setGeometry(0, 0, 400, 300);
    auto *other = new QWidget(&window); // not a drag surface
    other->setGeometry(300, 200, 100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TWindowDrag drag(window);
    drag.AddSurface(surface);
    QSignalSpy started(&drag, &TWindowDrag::dragStarted);

    const QPoint press = surface->mapToGlobal(QPoint(50, 50));
    SendMouse(surface, QEvent::MouseButtonPress, press, Qt::LeftButton);
    if (releasedFirst)
        SendMouse(surface, QEvent::MouseButtonRelease, press, Qt::NoButton);
    for (const QPoint &step : moves)
        SendMouse(surface, QEvent::MouseMove, press + step, Qt::LeftButton);
    // Off screen no window manager takes the move: the launcher's own drag runs, once.
    QCOMPARE(drag.Dragging, drags);
    QCOMPARE(started.size(), drags ? 1 : 0);
    if (drags) // the window stays where the press grabbed it
        QCOMPARE(QPoint(drag.DragOffsetX, drag.DragOffsetY), press - window.pos());

    // A press on another widget is never a drag.
    TWindowDrag second(window);
    QSignalSpy secondStarted(&second, &TWindowDrag::dragStarted);
    const QPoint elsewhere = other->mapToGlobal(QPoint(10, 10));
    SendMouse(other, QEvent::MouseButtonPress, elsewhere, Qt::LeftButton);
    SendMouse(other, QEvent::MouseMove, elsewhere + QPoint(80, 80), Qt::LeftButton);
    QVERIFY(!second.Dragging);
    QVERIFY(secondStarted.isEmpty());
}

QTEST_MAIN(SessionPanelsTest)
#include "SessionPanelsTest.moc"
