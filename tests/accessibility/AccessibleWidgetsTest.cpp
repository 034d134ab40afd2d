// What Qt's accessibility is told of the launcher's own widgets, offscreen: the roles a
// picture takes by what it is, decoration kept out of a reader's way, a clickable picture
// pressed through its action, the progress bar's value and range, a label passed over.
#include "widgets/AccessibleWidgets.h"
#include "widgets/ImageWidgets.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QtTest>

class AccessibleWidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void picturesTakeTheRoleOfWhatTheyAre();
    void aClickablePictureIsPressedThroughItsAction();
    void theProgressBarReadsItsValueInItsRange();
    void aLabelPassedOverReadsAsNothing();
    void theMainWindowIsAFrameAndADialogStaysADialog();
};

void AccessibleWidgetsTest::picturesTakeTheRoleOfWhatTheyAre()
{
    QWidget window;
    auto *decoration = new TImage(&window, QStringLiteral("decoration"));
    auto *named = new TImage(&window, QStringLiteral("named"));
    named->setAccessibleName(QStringLiteral("Latest news"));
    auto *heading = new TImage(&window, QStringLiteral("heading"));
    heading->setHeading(true);
    heading->setAccessibleName(QStringLiteral("Shop"));
    auto *panel = new TImage(&window, QStringLiteral("panel"));
    new TImageButton(panel, QStringLiteral("inside"));
    auto *link = new TImage(&window, QStringLiteral("link"));
    link->setClickable(true);
    window.show();
    const struct {
        TImage *picture;
        QAccessible::Role role;
        bool invisible;
    } cases[] = {
        {decoration, QAccessible::Graphic, true},
        {named, QAccessible::Graphic, false},
        {heading, QAccessible::Heading, false},
        {panel, QAccessible::Pane, false},
        {link, QAccessible::Button, false},
    };
    for (const auto &c : cases) {
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(c.picture);
        QVERIFY(spoken);
        QCOMPARE(spoken->role(), c.role);
        QVERIFY2(spoken->state().invisible == c.invisible, qPrintable(c.picture->objectName()));
    }
}

void AccessibleWidgetsTest::aClickablePictureIsPressedThroughItsAction()
{
    TImage picture;
    picture.setClickable(true);
    QSignalSpy clicked(&picture, &TImage::clicked);
    QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(&picture)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.count(), 1);
    // Disabled, the action does nothing, as a click would.
    picture.setEnabled(false);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.count(), 1);
}

void AccessibleWidgetsTest::theProgressBarReadsItsValueInItsRange()
{
    TProgressBar bar;
    bar.setAccessibleName(QStringLiteral("Downloading"));
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(&bar);
    QCOMPARE(spoken->role(), QAccessible::ProgressBar);
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("Downloading"));
    QAccessibleValueInterface *value = spoken->valueInterface();
    QVERIFY(value);
    bar.setMax(2.5e9f); // a game of several GiB: the figures are not cut to an int
    bar.setValue(1.25e9f);
    QCOMPARE(value->maximumValue().toDouble(), 2.5e9);
    QCOMPARE(value->currentValue().toDouble(), 1.25e9);
    QCOMPARE(value->minimumValue().toDouble(), 0.0);
    QCOMPARE(spoken->text(QAccessible::Value), QStringLiteral("50%"));
    bar.setMax(0);
    QCOMPARE(value->currentValue().toDouble(), 0.0);
    QCOMPARE(spoken->text(QAccessible::Value), QStringLiteral("0%"));
}

void AccessibleWidgetsTest::aLabelPassedOverReadsAsNothing()
{
    TReadableLabel label(QStringLiteral("Delete Tidewater Tales?"));
    label.show();
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(&label);
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("Delete Tidewater Tales?"));
    QVERIFY(!spoken->state().invisible);
    label.setReadAloud(false);
    QCOMPARE(spoken->text(QAccessible::Name), QString());
    QVERIFY(spoken->state().invisible);
}

namespace {
class OwnWindow : public QWidget {
    Q_OBJECT
};
} // namespace

void AccessibleWidgetsTest::theMainWindowIsAFrameAndADialogStaysADialog()
{
    TImage first; // the interfaces are known once a launcher widget exists
    OwnWindow window;
    QCOMPARE(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Window);
    QDialog dialog;
    QCOMPARE(QAccessible::queryAccessibleInterface(&dialog)->role(), QAccessible::Dialog);
    // A child widget of our own class is no window.
    OwnWindow child;
    child.setParent(&window);
    QVERIFY(QAccessible::queryAccessibleInterface(&child)->role() != QAccessible::Window);
}

QTEST_MAIN(AccessibleWidgetsTest)
#include "AccessibleWidgetsTest.moc"
