// The real window on an X server of the test's own at 1920 x 1080: its size and place come
// from the proportional layout (skipped when Xvfb is missing).
#include "tests/support/LauncherWindow.h"
#include "tests/support/XvfbTestMain.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

class WindowOnXvfbTest : public QObject {
    Q_OBJECT
public:
    bool XServerUp = false;

private slots:
    void windowIsNineTenthsOfTheScreenAndCentred();
};

void WindowOnXvfbTest::windowIsNineTenthsOfTheScreenAndCentred()
{
    if (!XServerUp)
        QSKIP("Xvfb is not installed or did not start");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    {
        LauncherWindow l;
        QVERIFY(QTest::qWaitForWindowExposed(&l.form));
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
        QCOMPARE(l.form.size(), QSize(1728, 972));
        QCOMPARE(l.form.geometry().topLeft(), QPoint(96, 54));
        QCOMPARE(l.form.windowHandle()->geometry().size(), QSize(1728, 972)); // what X11 was told
    }
    QDir::setCurrent(previous);
}

QUORVEL_XVFB_TEST_MAIN(WindowOnXvfbTest, "1920x1080x24")

#include "WindowOnXvfbTest.moc"
