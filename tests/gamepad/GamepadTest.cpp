// The game controller in the real window, offscreen, with SDL's virtual controller standing in
// for one plugged in: nothing runs while none is connected or the window is in the background;
// the D-pad and the stick step the focus as Tab and Shift+Tab do, A presses, B goes back, the
// shoulders page the shop, Start opens the chat line; unplugged, it stops by itself.
#include "catalog/GameCatalog.h"
#include "app/MenuColumn.h"
#include "tests/support/LauncherWindow.h"
#include "widgets/ImageWidgets.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QWindow>
#include <QFile>
#include <QtTest>
#include <SDL.h>

namespace {
constexpr int EffectLimitMs = 10000;

// A controller attached in this process, as SDL's game controller API sees a real one.
class VirtualController {
public:
    VirtualController()
    {
        m_index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
        if (m_index >= 0)
            m_joystick = SDL_JoystickOpen(m_index);
    }
    ~VirtualController() { unplug(); }
    bool plugged() const { return m_joystick != nullptr; }
    void unplug()
    {
        if (!m_joystick)
            return;
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        SDL_JoystickDetachVirtual(m_index);
    }
    void set(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(m_joystick, button, down); }
    void lean(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(m_joystick, axis, value); }
    // What the launcher has read of the controller so far (SDL updates it as the launcher polls).
    bool seenDown(SDL_GameControllerButton button) const { return SDL_JoystickGetButton(m_joystick, button) != 0; }
    Sint16 seenAxis(SDL_GameControllerAxis axis) const { return SDL_JoystickGetAxis(m_joystick, axis); }

private:
    int m_index = -1;
    SDL_Joystick *m_joystick = nullptr;
};

// A press and a release, each waited for until the launcher has read it.
bool Tap(VirtualController &pad, SDL_GameControllerButton button)
{
    pad.set(button, true);
    if (!QTest::qWaitFor([&] { return pad.seenDown(button); }, EffectLimitMs))
        return false;
    pad.set(button, false);
    return QTest::qWaitFor([&] { return !pad.seenDown(button); }, EffectLimitMs);
}

// The stick leant and let go, each waited for until the launcher has read it.
bool LeanAndBack(VirtualController &pad, SDL_GameControllerAxis axis, Sint16 value)
{
    for (const Sint16 lean : {value, Sint16(0)}) {
        pad.lean(axis, lean);
        if (!QTest::qWaitFor([&] { return pad.seenAxis(axis) == lean; }, EffectLimitMs))
            return false;
    }
    return true;
}

// Waits until the launcher has read the controller afresh, twice, with the stick leant inside
// its dead zone (which steps nothing): what a check that nothing happened waits for has then been
// read, however slowly the machine runs.
bool ReadAgain(VirtualController &pad)
{
    return LeanAndBack(pad, SDL_CONTROLLER_AXIS_LEFTX, -8000);
}

// Where Tab (or Shift+Tab) from `from` leads, asked of the keyboard itself.
QWidget *TabFrom(QWidget *from, bool forward)
{
    from->setFocus(Qt::TabFocusReason);
    QTest::keyClick(from, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    return QApplication::focusWidget();
}
} // namespace

class GamepadTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void nothingRunsWithoutAController();
    void aControllerWalksTheShopInstallsAndBacksOut();
    void aHeldDirectionRepeatsLikeAHeldKey();
    void itReadsOnlyWhileTheWindowIsActiveAndStopsWhenUnplugged();

private:
    void showShop(TMainForm &f);
};

void GamepadTest::init()
{
    QStandardPaths::setTestModeEnabled(true);
    // The windows run in the test's build folder: the install an earlier run pressed would be
    // listed again (and Install not offered) from the job list it left there.
    QFile::remove(QStringLiteral("Jobs.dat"));
}

void GamepadTest::showShop(TMainForm &f)
{
    f.Session.stop(); // no service: no status requests
    f.LoggedIn = true;
    f.Status.ServerVersion.Fill("1.0.0.0");
    f.Shop->SetShopPage(1);
    f.Shop->CountShopGames();
    f.Menu->BtnShopClick();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTRY_VERIFY(f.Gamepad != nullptr); // made once the window has painted
}

void GamepadTest::nothingRunsWithoutAController()
{
    LauncherWindow l;
    QVERIFY(QTest::qWaitForWindowActive(&l.form));
    QTRY_VERIFY(l.form.Gamepad != nullptr); // made once the window has painted
    QVERIFY2(l.form.Gamepad->available(), SDL_GetError());
    l.form.Gamepad->CheckDevices();
    QVERIFY(!l.form.Gamepad->isConnected());
    QVERIFY(!l.form.Gamepad->isPolling()); // no timer at all
}

void GamepadTest::aControllerWalksTheShopInstallsAndBacksOut()
{
    LauncherWindow l;
    TMainForm &f = l.form;
    showShop(f);
    GamepadInput &gamepad = *f.Gamepad;
    gamepad.SetRepeatTimes(60000, 60000); // a slow machine's long press never repeats here
    QSignalSpy connected(&gamepad, &GamepadInput::connectedChanged);
    VirtualController pad;
    QVERIFY2(pad.plugged(), SDL_GetError());
    gamepad.CheckDevices();
    QVERIFY(gamepad.isConnected() && gamepad.isPolling());
    QCOMPARE(connected.count(), 1);

    // The D-pad and the stick step as Tab and Shift+Tab do, in both directions.
    QWidget *start = f.Menu->BtnShop;
    QWidget *afterTab = TabFrom(start, true), *beforeTab = TabFrom(start, false);
    QVERIFY(afterTab != start && beforeTab != start);
    const struct {
        const char *what;
        std::function<bool()> step;
        QWidget *expected;
    } steps[] = {
        {"D-pad down", [&] { return Tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN); }, afterTab},
        {"D-pad right", [&] { return Tap(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT); }, afterTab},
        {"D-pad up", [&] { return Tap(pad, SDL_CONTROLLER_BUTTON_DPAD_UP); }, beforeTab},
        {"D-pad left", [&] { return Tap(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT); }, beforeTab},
        {"stick down", [&] { return LeanAndBack(pad, SDL_CONTROLLER_AXIS_LEFTY, 30000); }, afterTab},
        {"stick a little left (inside the dead zone)", [&] { return LeanAndBack(pad, SDL_CONTROLLER_AXIS_LEFTX, -8000); },
         start},
    };
    for (const auto &s : steps) {
        start->setFocus(Qt::TabFocusReason);
        QVERIFY2(s.step(), s.what);
        QVERIFY2(QApplication::focusWidget() == s.expected, s.what);
    }

    // The shoulders turn the shop's pages.
    QCOMPARE(f.Shop->ShopPage(), 1u);
    QVERIFY(Tap(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
    QTRY_COMPARE_WITH_TIMEOUT(f.Shop->ShopPage(), 2u, EffectLimitMs);
    QVERIFY(Tap(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
    QTRY_COMPARE_WITH_TIMEOUT(f.Shop->ShopPage(), 1u, EffectLimitMs);

    // A on a cover opens its game; stepping on reaches Install, and A presses it.
    f.Shop->Cards->Covers[0]->setFocus(Qt::TabFocusReason);
    QVERIFY(Tap(pad, SDL_CONTROLLER_BUTTON_A));
    QTRY_COMPARE_WITH_TIMEOUT(int(f.ScreenState), 10, EffectLimitMs);
    QVERIFY(f.Details->BtnInstall->isVisible());
    QSignalSpy install(f.Details->BtnInstall, &QAbstractButton::clicked);
    f.Details->BtnBack->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 40 && QApplication::focusWidget() != f.Details->BtnInstall; ++i)
        QVERIFY(Tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.Details->BtnInstall));
    QVERIFY(Tap(pad, SDL_CONTROLLER_BUTTON_A));
    QTRY_COMPARE_WITH_TIMEOUT(install.count(), 1, EffectLimitMs);

    // B backs out of the details to the shop.
    QVERIFY(Tap(pad, SDL_CONTROLLER_BUTTON_B));
    QTRY_COMPARE_WITH_TIMEOUT(int(f.ScreenState), 3, EffectLimitMs);

    // Start opens the chat line; B closes it again, as Escape does.
    QVERIFY(Tap(pad, SDL_CONTROLLER_BUTTON_START));
    QTRY_COMPARE_WITH_TIMEOUT(f.Chat->ChatPanelTag(), 1, EffectLimitMs);
    QVERIFY(Tap(pad, SDL_CONTROLLER_BUTTON_B));
    QTRY_COMPARE_WITH_TIMEOUT(f.Chat->ChatPanelTag(), 0, EffectLimitMs);
    QCOMPARE(int(f.ScreenState), 3);
}

void GamepadTest::aHeldDirectionRepeatsLikeAHeldKey()
{
    LauncherWindow l;
    TMainForm &f = l.form;
    showShop(f);
    f.Gamepad->SetRepeatTimes(50, 50);
    VirtualController pad;
    QVERIFY2(pad.plugged(), SDL_GetError());
    f.Gamepad->CheckDevices();
    QSignalSpy actions(f.Gamepad, &GamepadInput::action);
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    QTRY_VERIFY_WITH_TIMEOUT(actions.count() >= 3, EffectLimitMs);
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    QTRY_VERIFY_WITH_TIMEOUT(!pad.seenDown(SDL_CONTROLLER_BUTTON_DPAD_DOWN), EffectLimitMs);
    for (const QList<QVariant> &a : actions)
        QCOMPARE(a.at(0).value<GamepadInput::Action>(), GamepadInput::Action::Next);
    // Released: no more steps.
    const qsizetype held = actions.count();
    QTest::qWait(300); // six times the repeat's period
    QVERIFY(ReadAgain(pad));
    QCOMPARE(actions.count(), held);
}

void GamepadTest::itReadsOnlyWhileTheWindowIsActiveAndStopsWhenUnplugged()
{
    LauncherWindow l;
    TMainForm &f = l.form;
    showShop(f);
    VirtualController pad;
    QVERIFY2(pad.plugged(), SDL_GetError());
    f.Gamepad->CheckDevices();
    QVERIFY(f.Gamepad->isPolling());

    // In the background (another program's window active) it reads nothing.
    QWindow otherProgram;
    otherProgram.resize(100, 100);
    otherProgram.show();
    otherProgram.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&otherProgram));
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeWindow(), EffectLimitMs);
    QVERIFY(!f.Gamepad->isPolling());
    QVERIFY(f.Gamepad->isConnected());
    // A press made meanwhile is not acted on when the window comes back.
    QSignalSpy actions(f.Gamepad, &GamepadInput::action);
    pad.set(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    pad.set(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    otherProgram.hide();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTRY_VERIFY_WITH_TIMEOUT(f.Gamepad->isPolling(), EffectLimitMs);
    QVERIFY(ReadAgain(pad));
    QCOMPARE(actions.count(), 0);
    QCOMPARE(f.Shop->ShopPage(), 1u);

    // Unplugged: it notices by itself and its timer stops.
    QSignalSpy connected(f.Gamepad, &GamepadInput::connectedChanged);
    pad.unplug();
    QTRY_VERIFY_WITH_TIMEOUT(!f.Gamepad->isConnected(), EffectLimitMs);
    QVERIFY(!f.Gamepad->isPolling());
    QCOMPARE(connected.count(), 1);
    QCOMPARE(connected.at(0).at(0).toBool(), false);
}

// The advertisements' web view may come up as the window shows again: without its sandbox,
// which cannot run as root (as CI runs the tests).
int main(int argc, char **argv)
{
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QApplication app(argc, argv);
    GamepadTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "GamepadTest.moc"
