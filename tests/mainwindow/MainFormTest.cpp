// Drives the real main window and its dialogs offscreen, each test in a fresh current folder.
#include "app/MainFrm.h"
#include "catalog/ServiceConstants.h"
#include "chat/ui/ChatPanel.h"
#include "dialogs/ui/AboutFrm.h"
#include "dialogs/ui/ConfigFrm.h"
#include "dialogs/ui/MessageFrm.h"
#include "platform/FileVersion.h"
#include "session/GridFile.h"
#include "session/LocalSettings.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/LauncherWindow.h"
#include "widgets/BusyIndicator.h"
#include "widgets/ImageWidgets.h"
#include "widgets/PulsingTitle.h"
#include "widgets/QrCodePicture.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QAccessible>
#include <QtTest>
#include <memory>

namespace {
using Launcher = LauncherWindow;

QString LastConsoleLine(const TMainForm &form)
{
    return form.Chat->ChatAll->document()->lastBlock().text();
}

// The version the running program's file carries, as the window reads it at start.
QString OwnVersion()
{
    return QString::fromLatin1(FileVersionText(QCoreApplication::applicationFilePath()));
}

QByteArray ReadFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class MainFormTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // No service: every request is refused at once and the guard timers report it.
        qputenv("QUORVEL_SERVICE_ORIGIN", "https://127.0.0.1:1");
    }
    void init();
    void cleanup();

    void startsOnTheLoginScreen();
    void screenTable_data();
    void screenTable();
    void screenChangesLeaveTheRunningPictureTimersAlone();
    void backReturnsToTheScreenTheDetailsCameFrom();
    void altF9TogglesTheFirstGameInTheShop();
    void closeRequestsFromTheDesktopRunTheExitOnce();
    void altF4RunsTheExitSequence();
    void settingsThatCannotBeSavedStayAsTheyWere();
    void enterOnTheLoginScreenLogsIn();
    void consoleShowsAndHidesAgain();
    void consoleKeepsEveryLineAndBadBytes();
    void chatInputOpensRunsAndCloses();
    void chatInputStaysClosedWhileAnOwnGameRuns();
    void savedCredentialsFillTheLoginBox();
    void activationLaysTheWindowOutAgain();
    void settingsOkWritesConfigCancelDoesNot();
    void speedLimitSetInTheDialogHoldsAtOnceAndAtTheNextStart();
    void creditsAndMessageDialogsCloseOnEnterAndEscape();
    void enterInTheDeleteQuestionDeletes();
    void picturesComeFromThePack();
    void progressDisplayShowsTheDownloadFigures();
    void busyIndicatorTurnsOnlyWhileTheBarShows();
    void packPicturesDecodeAtTheirFirstPaint_data();
    void packPicturesDecodeAtTheirFirstPaint();
    void socialScreenShowsTheSiteAsQrCode();
    void dialogsAreShapedLikeTheirPlate();
    void titlePulsesInColourAndOpacity();
    void engineTicksEvery15MsOnlyWhileSomethingMoves();
    void onlyAPressThatMovesTheBackgroundDragsTheWindow();
    void aPrefetchedPictureIsTheOneAPaintWouldDecode();
    void picturesAreScaledToDevicePixels();
    void tabWalksTheControlsInOrderAndEnterPressesTheFocusedOne();
    void everyControlTellsAScreenReaderWhatItIs();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previous;
};

void MainFormTest::init()
{
    m_previous = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir::setCurrent(m_dir->path());
}

void MainFormTest::cleanup()
{
    QDir::setCurrent(m_previous);
    m_dir.reset();
}

void MainFormTest::startsOnTheLoginScreen()
{
    Launcher l;
    TMainForm &f = l.form;
    QVERIFY(f.MissingPackFile().isEmpty());
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(int(f.ScreenState), 0);
    QVERIFY(f.Login->LogInForm->isVisible());
    QVERIFY(!f.Menu->PanelInfo->isVisible()); // no menu
    QVERIFY(!f.Ads->ADS->isVisible());       // no advertisement
    QVERIFY(!f.StatusBar->LogOutBtn->isVisible());
    QVERIFY(!f.Chat->ChatPanel->isVisible());
    QVERIFY(!f.Details->DLInfo->isVisible());
    QVERIFY(f.StatusBar->EMailText->text().isEmpty());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.Login->EMailEdit));
    QVERIFY(f.Engine->EngineTimer.isActive());
    QVERIFY(f.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(f.windowTitle(), QStringLiteral("Quorvel   v") + OwnVersion());
    QCOMPARE(f.Login->CheckBoxSave->text(), QStringLiteral("Save E-mail && Password"));
    QCOMPARE(f.Login->EMailEdit->placeholderText(), QStringLiteral("   E-mail"));
    QCOMPARE(f.Login->PasswordEdit->echoMode(), QLineEdit::Password);
    QCOMPARE(f.Login->PasswordEdit->maxLength(), 127);
    // A first start creates both settings files with their defaults.
    QCOMPARE(QFileInfo(QStringLiteral("Quorvel.dat")).size(), 22);
    QCOMPARE(QFileInfo(QStringLiteral("config.dat")).size(), 506);
    QVERIFY(f.Assets.SoundsEnabled);
    QCOMPARE(f.LoginId, QStringLiteral("0"));
    QVERIFY(f.Session.endpoints().logIn.toString().endsWith(QStringLiteral("/game/login.server.php")));
    QVERIFY(f.Details->DownloadBaseUrl.endsWith(QStringLiteral("/download/")));
}

void MainFormTest::screenTable_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("panel"); // the one content panel shown
    QTest::addColumn<bool>("newsTimer");
    QTest::newRow("home") << 1 << "PanelHome" << true;
    QTest::newRow("my games") << 2 << "PanelMyGames" << false;
    QTest::newRow("shop") << 3 << "PanelStore" << false;
    QTest::newRow("news") << 4 << "PanelNews" << false;
    QTest::newRow("social") << 5 << "PanelSocial" << false;
    QTest::newRow("details") << 10 << "PanelGames" << false;
}

void MainFormTest::screenTable()
{
    QFETCH(int, screen);
    QFETCH(QString, panel);
    QFETCH(bool, newsTimer);
    Launcher l;
    TMainForm &f = l.form;
    f.ScreenState = std::uint16_t(screen);
    f.ShowScreen();
    for (QWidget *content : {static_cast<QWidget *>(f.Home->PanelHome), static_cast<QWidget *>(f.MyGames->PanelMyGames),
                             static_cast<QWidget *>(f.Shop->PanelStore), static_cast<QWidget *>(f.NewsScreen->PanelNews),
                             static_cast<QWidget *>(f.Social->PanelSocial), static_cast<QWidget *>(f.Details->PanelGames)})
        QCOMPARE(content->isVisible(), content->objectName() == panel);
    QVERIFY(f.Menu->PanelInfo->isVisible());
    QVERIFY(f.StatusBar->LogOutBtn->isVisible());
    QVERIFY(f.Ads->ADS->isVisible());
    QVERIFY(!f.Login->LogInForm->isVisible());
    QVERIFY(f.StatusBar->StatusPanel->isVisible());
    QCOMPARE(f.Home->NewsTimer.isActive(), newsTimer);
    QVERIFY(f.Ads->ADSTimer.isActive());

    // A running job keeps the download bar up, and on top, whatever the screen.
    f.Details->JobActive = true;
    f.ShowScreen();
    QVERIFY(f.Details->DLInfo->isVisible());
    f.Details->JobActive = false;

    f.ScreenState = 0;
    f.ShowScreen();
    QVERIFY(f.Login->LogInForm->isVisible());
    QVERIFY(!f.Menu->PanelInfo->isVisible());
    QVERIFY(!f.Ads->ADSTimer.isActive());
    QVERIFY(!f.Home->NewsTimer.isActive());
    QVERIFY(!f.Details->DLInfo->isVisible());
}

void MainFormTest::screenChangesLeaveTheRunningPictureTimersAlone()
{
    Launcher l;
    TMainForm &f = l.form;
    f.ScreenState = 1;
    f.ShowScreen();
    QVERIFY(f.Ads->ADSTimer.isActive() && f.Home->NewsTimer.isActive());
    // A player who moves around within one ad period still sees the next ad when it is due:
    // the screen changes do not start the period again.
    QTest::qWait(400);
    f.ShowScreen(); // Home again: the news go on too
    QVERIFY(f.Home->NewsTimer.isActive());
    QVERIFY2(f.Home->NewsTimer.remainingTime() <= f.Home->NewsTimer.interval() - 300,
             qPrintable(QString::number(f.Home->NewsTimer.remainingTime())));
    for (const int screen : {3, 2, 10, 1}) {
        f.ScreenState = std::uint16_t(screen);
        f.ShowScreen();
    }
    QVERIFY(f.Ads->ADSTimer.isActive());
    QVERIFY2(f.Ads->ADSTimer.remainingTime() <= f.Ads->ADSTimer.interval() - 300,
             qPrintable(QString::number(f.Ads->ADSTimer.remainingTime())));
}

void MainFormTest::backReturnsToTheScreenTheDetailsCameFrom()
{
    Launcher l;
    TMainForm &f = l.form;
    f.Shop->SetShopPage(1);
    f.Shop->CountShopGames();
    f.Menu->BtnShopClick();
    QVERIFY(f.Shop->Cards->Covers[0]->isVisible());
    QTest::mouseClick(f.Shop->Cards->Covers[1], Qt::LeftButton);
    QCOMPARE(int(f.ScreenState), 10);
    QCOMPARE(int(f.Details->SelectedGame), 3); // the second offered game
    QVERIFY(f.Details->PanelGames->hasPicture()); // its cover
    QVERIFY(f.Details->BtnInstall->isVisible());
    QVERIFY(!f.Details->BtnPlay->isVisible());
    QTest::mouseClick(f.Details->BtnBack, Qt::LeftButton);
    QCOMPARE(int(f.ScreenState), 3);
    QVERIFY(f.Shop->PanelStore->isVisible());

    f.Menu->BtnMyGamesClick();
    QVERIFY(f.MyGames->Cards->Covers[0]->hasPicture()); // the empty slot's picture
    QVERIFY(f.MyGames->Cards->Texts[0]->text().isEmpty());
    QTest::mouseClick(f.MyGames->Cards->Covers[0], Qt::LeftButton);
    QCOMPARE(LastConsoleLine(f), QStringLiteral("Plaese choose a Game from Shop and Install."));
    QCOMPARE(int(f.ScreenState), 2);
}

void MainFormTest::altF9TogglesTheFirstGameInTheShop()
{
    Launcher l;
    TMainForm &f = l.form;
    const GameId first = GameAt(0);
    QVERIFY(!f.Shop->Games().Offered(first));
    QTest::keyClick(f.Login->EMailEdit, Qt::Key_F9, Qt::AltModifier);
    QCOMPARE(int(f.ScreenState), 3); // the shop opens even before a login
    QVERIFY(f.Shop->PanelStore->isVisible());
    QVERIFY(f.Shop->Games().Offered(first));
    QCOMPARE(f.Shop->ShopCount, 12u);
    QCOMPARE(f.Shop->ShopText1->text(), QStringLiteral("12 Games Available In Shop"));
    QCOMPARE(f.Shop->Games().List()[0], 0);
    QVERIFY(f.Shop->Cards->Covers[0]->isVisible());
    QVERIFY(f.Shop->Cards->Texts[0]->text().startsWith(f.Catalog[first].Title + QStringLiteral("\n \n")));

    QTest::keyClick(&f, Qt::Key_F9, Qt::AltModifier);
    QVERIFY(!f.Shop->Games().Offered(first));
    QCOMPARE(f.Shop->ShopCount, 11u);
    QCOMPARE(f.Shop->ShopText1->text(), QStringLiteral("11 Games Available In Shop"));
    QCOMPARE(f.Shop->Games().List()[0], 2);
}

// The window manager's Alt+F4 or a task bar's "close" arrive as a close request of the
// window: it runs the exit sequence once, like the exit button; the window stays until the
// sequence ends the application.
void MainFormTest::closeRequestsFromTheDesktopRunTheExitOnce()
{
    Launcher l;
    TMainForm &f = l.form;
    f.Assets.SoundsEnabled = false;
    f.UserName = QStringLiteral("Ada");
    QVERIFY(QTest::qWaitForWindowExposed(&f));

    QFile::remove(QStringLiteral("config.dat"));
    QFile::remove(QStringLiteral("Quorvel.dat"));
    QVERIFY(!f.windowHandle()->close()); // what a close request of the window system does
    QVERIFY(f.isVisible());
    QVERIFY(f.IsExiting());
    QVERIFY(f.AppEndTimer.isActive());
    QCOMPARE(LastConsoleLine(f), QStringLiteral("Bye bye Ada..."));
    QVERIFY(QFile::exists(QStringLiteral("config.dat")));
    QVERIFY(QFile::exists(QStringLiteral("Quorvel.dat")));

    // A second request while exiting does nothing more.
    QVERIFY(!f.close());
    QCOMPARE(f.Chat->ChatAll->document()->blockCount(), 1);
    QVERIFY(f.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!f.AppEndTimer.isActive(), 10000);
}

void MainFormTest::altF4RunsTheExitSequence()
{
    Launcher l;
    TMainForm &f = l.form;
    f.Login->EMailEdit->setText(QStringLiteral("ada@example.org"));
    f.Login->PasswordEdit->setText(QStringLiteral("Secret7"));
    f.Login->CheckBoxSave->setChecked(true);
    f.Assets.SoundsEnabled = false;
    f.UserName = QStringLiteral("Ada");
    QFile::remove(QStringLiteral("config.dat"));
    QFile::remove(QStringLiteral("Quorvel.dat"));

    QTest::keyClick(f.Login->EMailEdit, Qt::Key_F4, Qt::AltModifier);
    QVERIFY(f.IsExiting());
    QCOMPARE(LastConsoleLine(f), QStringLiteral("Bye bye Ada..."));
    QVERIFY(f.Chat->ChatPanel->isVisible());
    QVERIFY(!f.Engine->EngineTimer.isActive());
    QVERIFY(!f.Session.keepAliveReady());
    QVERIFY(!f.Assets.ImagePack.isOpen());
    QVERIFY(!f.Assets.SoundPack.isOpen());
    QVERIFY(f.AppEndTimer.isActive());
    QCOMPARE(f.AppEndTimer.interval(), 1500);
    QVERIFY(f.AppEndTimer.isSingleShot());

    // Both files written: the credentials (saved box ticked) and the sound switch.
    LocalSettings settings(ServiceConstants::ScrambleKey());
    const SavedCredentials saved = settings.LoadSavedCredentials();
    QVERIFY(saved.saved);
    QCOMPARE(saved.email, QStringLiteral("ada@example.org"));
    QCOMPARE(saved.password, QStringLiteral("Secret7"));
    QVERIFY(!ReadFile(QStringLiteral("Quorvel.dat")).contains(QByteArray("S\0e\0c\0r\0e\0t", 11)));
    QVERIFY(!settings.LoadConfig());

    QVERIFY(!f.close()); // still refused while the end is pending
    // A second Alt+F4 does not run the sequence again.
    QTest::keyClick(&f, Qt::Key_F4, Qt::AltModifier);
    QCOMPARE(f.Chat->ChatAll->document()->blockCount(), 1); // the one "Bye bye" line
    QTRY_VERIFY_WITH_TIMEOUT(!f.AppEndTimer.isActive(), 10000);
}

// On a full disk neither the sound switch of the settings dialog nor the exit may empty the
// files: the old ones stay, the console says so, and the line holds no password.
void MainFormTest::settingsThatCannotBeSavedStayAsTheyWere()
{
    {
        LocalSettings earlier(ServiceConstants::ScrambleKey());
        earlier.LoadSavedCredentials();
        earlier.SaveCredentials(QStringLiteral("ada@example.org"), QStringLiteral("Secret7"), true);
        earlier.LoadConfig();
    }
    const QByteArray credentials = ReadFile(QStringLiteral("Quorvel.dat"));
    const QByteArray config = ReadFile(QStringLiteral("config.dat"));
    Launcher l;
    TMainForm &f = l.form;
    f.Assets.SoundsEnabled = false; // quiet test; the file still says sounds on
    f.UserName = QStringLiteral("Ada");
    QCOMPARE(f.Login->EMailEdit->text(), QStringLiteral("ada@example.org"));

    FileSizeLimit full(16);
    QVERIFY(full.active());
    f.Dialogs->BtnSettingsClick();
    l.config.CheckBoxSounds->setChecked(true);
    QTest::mouseClick(l.config.BtnOK, Qt::LeftButton);
    QVERIFY(!l.config.isVisible());
    QCOMPARE(LastConsoleLine(f).section(u':', 0, 0), QStringLiteral("The settings could not be saved to config.dat"));
    QCOMPARE(ReadFile(QStringLiteral("config.dat")), config);

    f.Login->EMailEdit->setText(QStringLiteral("bob@example.org"));
    f.Login->PasswordEdit->setText(QStringLiteral("Other9"));
    f.BtnExitClick();
    QVERIFY(f.IsExiting());
    const QString console = f.Chat->ChatAll->toPlainText();
    QVERIFY2(console.contains(QStringLiteral("The settings could not be saved to Quorvel.dat: ")), qPrintable(console));
    QVERIFY(!console.contains(QStringLiteral("Secret7")) && !console.contains(QStringLiteral("Other9")));
    QCOMPARE(ReadFile(QStringLiteral("Quorvel.dat")), credentials);
    QCOMPARE(ReadFile(QStringLiteral("config.dat")), config);
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary file left
    QTRY_VERIFY_WITH_TIMEOUT(!f.AppEndTimer.isActive(), 10000);
}

void MainFormTest::enterOnTheLoginScreenLogsIn()
{
    Launcher l;
    TMainForm &f = l.form;
    QSignalSpy lines(f.Chat, &TChatPanel::consoleLineWritten);
    QTest::keyClick(f.Login->EMailEdit, Qt::Key_Return);
    QCOMPARE(lines.count(), 1);
    QCOMPARE(lines.at(0).at(0).toString(), QStringLiteral("Server Is OFFLINE !"));
    QVERIFY(!f.AutoLogIn);
    QCOMPARE(f.Chat->ChatPanelTag(), 0); // the chat input does not open on the login screen

    f.Status.ServerState = QStringLiteral("ON");
    f.Status.LatestLauncherVersion = OwnVersion();
    QTest::keyClick(f.Login->EMailEdit, Qt::Key_Enter);
    QCOMPARE(LastConsoleLine(f), QStringLiteral("Please enter your E-mail and Password to Log In !"));

    f.Login->EMailEdit->setText(QStringLiteral("Ada@Example.ORG"));
    f.Login->PasswordEdit->setText(QStringLiteral("pw"));
    QTest::keyClick(f.Login->PasswordEdit, Qt::Key_Return);
    QCOMPARE(f.Login->EMailEdit->text(), QStringLiteral("ada@example.org"));
    QVERIFY(f.AutoLogIn);
    QVERIFY(!f.Session.logInReady()); // the login request is on its way
    QVERIFY(f.Session.logInGuard().isActive());
}

void MainFormTest::consoleShowsAndHidesAgain()
{
    Launcher l;
    TMainForm &f = l.form;
    f.Chat->ConsoleWriteLine(QStringLiteral("first"));
    QVERIFY(f.Chat->ChatPanel->isVisible());
    QVERIFY(f.Chat->ChatPanelTimer.isActive());
    QCOMPARE(f.Chat->ChatPanelTimer.interval(), 4000);
    QTest::qWait(300);
    f.Chat->ConsoleWriteLine(QStringLiteral("second"));
    QVERIFY(f.Chat->ChatPanelTimer.remainingTime() > 3800); // restarted by the second line
    QCOMPARE(f.Chat->ChatPanel->geometry(),
             LayoutChatPanelGeometry(f.size(), f.Assets.Units()).chatPanel.toRect());
    QTRY_VERIFY_WITH_TIMEOUT(!f.Chat->ChatPanel->isVisible(), 15000);
    QVERIFY(!f.Chat->ChatPanelTimer.isActive());
    QCOMPARE(LastConsoleLine(f), QStringLiteral("second"));
}

void MainFormTest::consoleKeepsEveryLineAndBadBytes()
{
    Launcher l;
    TMainForm &f = l.form;
    for (int i = 0; i < 3000; ++i)
        f.Chat->ConsoleWriteLine(QStringLiteral("line %1").arg(i));
    QCOMPARE(f.Chat->ChatAll->document()->blockCount(), 3000);
    QCOMPARE(f.Chat->ChatAll->document()->findBlockByNumber(0).text(), QStringLiteral("line 0"));
    QScrollBar *bar = f.Chat->ChatAll->verticalScrollBar();
    QCOMPARE(bar->value(), bar->maximum()); // the newest line is in view

    f.Chat->ConsoleWriteLine(QByteArray("caf\xC3\xA9 \xFF\xFE ok"));
    QCOMPARE(LastConsoleLine(f), QStringLiteral("caf\u00E9 \uFFFD\uFFFD ok"));
    f.Chat->ConsoleWriteLine(QString());
    QCOMPARE(LastConsoleLine(f), QString()); // an empty text is an empty line
    QCOMPARE(f.Chat->ChatAll->document()->blockCount(), 3002);
}

void MainFormTest::chatInputOpensRunsAndCloses()
{
    Launcher l;
    TMainForm &f = l.form;
    f.Menu->BtnHomeClick();
    QTest::keyClick(&f, Qt::Key_Return);
    QCOMPARE(f.Chat->ChatPanelTag(), 1);
    QVERIFY(f.Chat->ChatEdit->isVisible());
    QVERIFY(f.Chat->ChatPanel->isVisible());
    QVERIFY(!f.Chat->ChatPanelTimer.isActive());
    QTest::keyClicks(f.Chat->ChatEdit, QStringLiteral("hello all"));
    QTest::keyClick(f.Chat->ChatEdit, Qt::Key_Return);
    QCOMPARE(f.Chat->ChatPanelTag(), 0);
    QVERIFY(!f.Chat->ChatEdit->isVisible());
    QVERIFY(f.Chat->ChatPanelTimer.isActive());
    QVERIFY(f.Session.chat().ChatCommandPending);
    QCOMPARE(f.Session.chat().ChatCommand, QStringLiteral("Send!"));
    QCOMPARE(f.Session.chat().ChatChannel, QStringLiteral("Global"));
    QCOMPARE(f.Session.chat().ChatText, QStringLiteral("hello all"));
    QCOMPARE(f.Chat->ChatHistory.entry(1), QStringLiteral("hello all"));

    // Escape discards the typed line; the history is unchanged.
    f.Session.chat().ChatCommandPending = false;
    QTest::keyClick(&f, Qt::Key_Return);
    QTest::keyClicks(f.Chat->ChatEdit, QStringLiteral("never sent"));
    QTest::keyClick(f.Chat->ChatEdit, Qt::Key_Escape);
    QCOMPARE(f.Chat->ChatPanelTag(), 0);
    QVERIFY(!f.Session.chat().ChatCommandPending);
    QCOMPARE(f.Chat->ChatHistory.entry(1), QStringLiteral("hello all"));

    // Up brings the last line back, Down the empty line.
    QTest::keyClick(&f, Qt::Key_Return);
    QTest::keyClick(f.Chat->ChatEdit, Qt::Key_Up);
    QCOMPARE(f.Chat->ChatEdit->text(), QStringLiteral("hello all"));
    QTest::keyClick(f.Chat->ChatEdit, Qt::Key_Down);
    QCOMPARE(f.Chat->ChatEdit->text(), QString());
    // Enter on an empty input closes it and records nothing.
    QTest::keyClick(f.Chat->ChatEdit, Qt::Key_Return);
    QCOMPARE(f.Chat->ChatPanelTag(), 0);
    QCOMPARE(f.Chat->ChatHistory.entry(2), QString());
}

void MainFormTest::chatInputStaysClosedWhileAnOwnGameRuns()
{
    Launcher l;
    TMainForm &f = l.form;
    f.Menu->BtnHomeClick();
    f.Engine->ChatAllowed = false;
    QTest::keyClick(&f, Qt::Key_Return);
    QCOMPARE(f.Chat->ChatPanelTag(), 0);
    QVERIFY(!f.Chat->ChatEdit->isVisible());
}

void MainFormTest::savedCredentialsFillTheLoginBox()
{
    {
        LocalSettings settings(ServiceConstants::ScrambleKey());
        settings.LoadSavedCredentials();
        settings.SaveCredentials(QStringLiteral("bob@example.org"), QStringLiteral("p4ss"), true);
    }
    Launcher l;
    TMainForm &f = l.form;
    QCOMPARE(f.Login->EMailEdit->text(), QStringLiteral("bob@example.org"));
    QCOMPARE(f.Login->PasswordEdit->text(), QStringLiteral("p4ss"));
    QVERIFY(f.Login->CheckBoxSave->isChecked());
    QVERIFY(f.Login->CredentialsSaved);
    QVERIFY(!f.Login->ShowPass->isEnabled()); // a saved password cannot be revealed

    f.Login->CheckBoxSave->setChecked(false);
    f.ShowScreen();
    QVERIFY(f.Login->ShowPass->isEnabled());
    f.Login->ShowPassClick();
    QCOMPARE(f.Login->PasswordEdit->echoMode(), QLineEdit::Normal);
    f.Login->ShowPassClick();
    QCOMPARE(f.Login->PasswordEdit->echoMode(), QLineEdit::Password);
}

void MainFormTest::activationLaysTheWindowOutAgain()
{
    Launcher l;
    TMainForm &f = l.form;
    const QSize expected = MainWindowSize(f.screen()->geometry().width());
    QCOMPARE(f.size(), expected);
    QCOMPARE(f.Assets.Units().U50, float(expected.width() / 50));
    f.resize(300, 200);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activate);
    QCOMPARE(f.size(), expected);
    QCOMPARE(f.StatusBar->StatusPanel->width(), expected.width());
}

void MainFormTest::settingsOkWritesConfigCancelDoesNot()
{
    Launcher l;
    TMainForm &f = l.form;
    f.Dialogs->BtnSettingsClick();
    QVERIFY(l.config.isVisible());
    QVERIFY(l.config.CheckBoxSounds->isChecked());
    QCOMPARE(l.config.width(), int(f.width() * 0.6));
    QCOMPARE(l.config.height(), int(l.config.width() * 0.35));

    // Escape cancels without writing.
    QFile::remove(QStringLiteral("config.dat"));
    l.config.CheckBoxSounds->setChecked(false);
    QTest::keyClick(&l.config, Qt::Key_Escape);
    QVERIFY(!l.config.isVisible());
    QVERIFY(f.Assets.SoundsEnabled);
    QVERIFY(!QFile::exists(QStringLiteral("config.dat")));

    // Enter is OK, but on a button reached with Tab it presses that button (here Cancel).
    f.Dialogs->BtnSettingsClick();
    l.config.CheckBoxSounds->setChecked(false);
    l.config.BtnCancel->setFocus(Qt::TabFocusReason);
    QTest::keyClick(l.config.BtnCancel, Qt::Key_Return);
    QTRY_VERIFY(!l.config.isVisible()); // the button's press is animated
    QVERIFY(f.Assets.SoundsEnabled);
    QVERIFY(!QFile::exists(QStringLiteral("config.dat")));
    f.Dialogs->BtnSettingsClick();
    l.config.CheckBoxSounds->setChecked(false);
    QTest::keyClick(l.config.CheckBoxSounds, Qt::Key_Return);
    QVERIFY(!l.config.isVisible());
    QVERIFY(!f.Assets.SoundsEnabled);
    QVERIFY(QFile::exists(QStringLiteral("config.dat")));
    f.Assets.SoundsEnabled = true;
    QFile::remove(QStringLiteral("config.dat"));

    // The close picture cancels too.
    f.Dialogs->BtnSettingsClick();
    QVERIFY(l.config.CheckBoxSounds->isChecked()); // shown again with the current switch
    l.config.CheckBoxSounds->setChecked(false);
    QTest::mouseClick(l.config.BtnClose, Qt::LeftButton);
    QVERIFY(!QFile::exists(QStringLiteral("config.dat")));

    // OK takes the switch and writes the file.
    f.Dialogs->BtnSettingsClick();
    l.config.CheckBoxSounds->setChecked(false);
    QTest::mouseClick(l.config.BtnOK, Qt::LeftButton);
    QVERIFY(!l.config.isVisible());
    QVERIFY(!f.Assets.SoundsEnabled);
    LocalSettings settings(ServiceConstants::ScrambleKey());
    QVERIFY(QFile::exists(QStringLiteral("config.dat")));
    QVERIFY(!settings.LoadConfig());
    QCOMPARE(settings.ConfigGrid.cell(0, 1), QStringLiteral("No"));
}

// The limit is off at first; OK hands it to the downloads at once (every job's plan reads the
// same limit while it runs) and to config.dat, Cancel changes nothing, and the next start
// reads it back.
void MainFormTest::speedLimitSetInTheDialogHoldsAtOnceAndAtTheNextStart()
{
    const double MiB = 1024 * 1024;
    {
        Launcher l;
        TMainForm &f = l.form;
        f.Assets.SoundsEnabled = false;
        f.Dialogs->BtnSettingsClick();
        QVERIFY(!l.config.CheckBoxSpeedLimit->isChecked());
        QVERIFY(!l.config.SpeedLimitBox->isEnabled());
        QVERIFY(!f.Details->DownloadLimit->On());
        QCOMPARE(l.config.SpeedLimitBox->accessibleName(), QStringLiteral("Download speed limit"));

        QTest::mouseClick(l.config.CheckBoxSpeedLimit, Qt::LeftButton, {}, QPoint(4, l.config.CheckBoxSpeedLimit->height() / 2));
        QVERIFY(l.config.CheckBoxSpeedLimit->isChecked());
        QVERIFY(l.config.SpeedLimitBox->isEnabled());
        l.config.SpeedLimitBox->setValue(2.5);
        QTest::mouseClick(l.config.BtnOK, Qt::LeftButton);
        QVERIFY(!l.config.isVisible());
        QCOMPARE(f.Details->DownloadLimit->BytesPerSecond(), qint64(2.5 * MiB));
        const GameJobPlan plan = f.Details->PlanJob(GameJobKind::Install, QStringLiteral("Game.zip"));
        QCOMPARE(plan.Download.Limit.get(), f.Details->DownloadLimit.get());
        LocalSettings reader(ServiceConstants::ScrambleKey());
        QVERIFY(!reader.LoadConfig()); // the sounds went off with the same OK
        QCOMPARE(reader.SpeedLimitMB(), 2.5);

        // Cancel leaves the limit as it was, in the downloads and in the file.
        const QByteArray saved = ReadFile(QStringLiteral("config.dat"));
        f.Dialogs->BtnSettingsClick();
        QVERIFY(l.config.CheckBoxSpeedLimit->isChecked());
        QCOMPARE(l.config.SpeedLimitBox->value(), 2.5);
        l.config.CheckBoxSpeedLimit->setChecked(false);
        QTest::keyClick(&l.config, Qt::Key_Escape);
        QCOMPARE(f.Details->DownloadLimit->BytesPerSecond(), qint64(2.5 * MiB));
        QCOMPARE(ReadFile(QStringLiteral("config.dat")), saved);

        f.Dialogs->BtnSettingsClick();
        l.config.SpeedLimitBox->setValue(40);
        QTest::mouseClick(l.config.BtnOK, Qt::LeftButton);
        QCOMPARE(f.Details->DownloadLimit->BytesPerSecond(), qint64(40 * MiB));
    }
    {
        Launcher next;
        QCOMPARE(next.form.Details->DownloadLimit->BytesPerSecond(), qint64(40 * MiB));
        next.form.Assets.SoundsEnabled = false;
        next.form.Dialogs->BtnSettingsClick();
        QCOMPARE(next.config.SpeedLimitBox->value(), 40.0);
        next.config.CheckBoxSpeedLimit->setChecked(false);
        QTest::mouseClick(next.config.BtnOK, Qt::LeftButton);
        QVERIFY(!next.form.Details->DownloadLimit->On());
        LocalSettings reader(ServiceConstants::ScrambleKey());
        reader.LoadConfig();
        QCOMPARE(reader.SpeedLimitMB(), 0.0);
    }
}

// The focus starts on each dialog's default button, not on its close cross: Enter, sent
// where the keyboard's focus is, answers OK. For the Delete question that means the game goes.
void MainFormTest::enterInTheDeleteQuestionDeletes()
{
    Launcher l;
    TMainForm &f = l.form;
    f.Assets.SoundsEnabled = false;
    QVERIFY(QTest::qWaitForWindowActive(&f));
    const auto pressEnterWhereTheFocusIs = [](QWidget *dialog, QWidget *defaultButton) {
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        QCOMPARE(QApplication::focusWidget(), defaultButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(!dialog->isVisible()); // a button's press is animated
    };
    f.Dialogs->QuorvelTxtClick();
    pressEnterWhereTheFocusIs(&l.about, l.about.OKAboutBtn);
    f.Dialogs->BtnSettingsClick();
    l.config.CheckBoxSounds->setChecked(true);
    pressEnterWhereTheFocusIs(&l.config, l.config.BtnOK);
    QVERIFY(f.Assets.SoundsEnabled); // OK, not Cancel
    f.Assets.SoundsEnabled = false;

    std::int16_t row = 0;
    while (f.Catalog[GameAt(row)].FolderName.isEmpty())
        ++row;
    const GameEntry &game = f.Catalog[GameAt(row)];
    const QString folder = QStringLiteral("Games/") + QString::fromLatin1(game.FolderName);
    QVERIFY(QDir().mkpath(folder));
    QFile program(folder + u'/' + QString::fromLatin1(game.ExeName));
    QVERIFY2(program.open(QIODevice::WriteOnly), qPrintable(program.fileName() + program.errorString()));
    program.close();
    f.OpenGameDetails(row);
    QVERIFY(f.Details->BtnDelete->isVisible());
    QTest::mouseClick(f.Details->BtnDelete, Qt::LeftButton);
    QVERIFY(l.message.isVisible());
    pressEnterWhereTheFocusIs(&l.message, l.message.OKAboutBtn);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folder), 30000);
}

void MainFormTest::creditsAndMessageDialogsCloseOnEnterAndEscape()
{
    Launcher l;
    TMainForm &f = l.form;
    QTest::mouseClick(f.StatusBar->QuorvelTxt, Qt::LeftButton);
    QVERIFY(l.about.isVisible());
    QVERIFY(l.about.CreditsTxt->text().contains(QString::fromLatin1(f.SessionControl->VersionText) + QStringLiteral("\n")));
    QCOMPARE(l.about.CreditsTxtB->text(), l.about.CreditsTxt->text());
    QCOMPARE(l.about.height(), int(l.about.width() * 0.42));
    QVERIFY(l.about.Background->hasPicture());
    QTest::keyClick(&l.about, Qt::Key_Return);
    QVERIFY(!l.about.isVisible());
    f.Dialogs->QuorvelTxtClick();
    QTest::keyClick(&l.about, Qt::Key_Escape);
    QVERIFY(!l.about.isVisible());

    f.Dialogs->MessageText = QStringLiteral("You don't have enough free space on this disk drive to install the game !");
    l.message.ShowModal();
    QCOMPARE(l.message.CreditsTxt->text(), f.Dialogs->MessageText);
    QCOMPARE(l.message.height(), int(l.message.width() * 0.35));
    QTest::keyClick(&l.message, Qt::Key_Enter);
    QVERIFY(!l.message.isVisible());
    l.message.ShowModal();
    QTest::mouseClick(l.message.OKAboutBtn, Qt::LeftButton);
    QVERIFY(!l.message.isVisible());
}

void MainFormTest::picturesComeFromThePack()
{
    Launcher l;
    TMainForm &f = l.form;
    QVERIFY(!f.Assets.LoadPicture(QStringLiteral("BtnHome")).isNull());
    QVERIFY(!f.Assets.LoadPicture(QStringLiteral("btnhome")).isNull()); // names are matched without case
    QVERIFY(!f.Assets.LoadPicture(QStringLiteral("LogInBckg")).isNull()); // a JPEG
    QVERIFY(f.Assets.LoadPicture(QStringLiteral("NoSuchPicture")).isNull());
    QVERIFY(f.Menu->BtnHome->hasPicture());
    QVERIFY(f.StatusBar->StatusPanel->hasPicture());
    f.Details->Open(1); // row 1 has no cover: an empty picture, no failure
    QVERIFY(!f.Details->PanelGames->hasPicture());
    f.Details->Open(2);
    QVERIFY(f.Details->PanelGames->hasPicture());
    for (const WaveData *sound : {&f.Assets.SoundClick, &f.Assets.SoundClickBack, &f.Assets.SoundClickExit, &f.Assets.SoundMessage,
                                  &f.Assets.SoundMessageWhisper, &f.Assets.SoundError, &f.Assets.SoundStore})
        QVERIFY(sound->valid);
    QVERIFY(f.Assets.SoundClickExit.durationSeconds() > 0.5);
}

void MainFormTest::progressDisplayShowsTheDownloadFigures()
{
    Launcher l;
    TMainForm &f = l.form;
    f.Details->JobActive = true;
    f.ShowScreen();
    f.Details->DownloadJob.StatusLine = QStringLiteral("Downloading:   Runeweaver...");
    f.Details->DownloadJob.SizeLine = QStringLiteral("1.0 GB of 2.0 GB");
    f.Details->DownloadJob.SpeedLine = QStringLiteral("12.5 MB/s");
    f.Details->DownloadJob.RemainLine = QStringLiteral("1 min");
    f.Details->DownloadJob.ProgressMax = 4.0e9; // beyond 32-bit integers
    f.Details->DownloadJob.ProgressValue = 3.0e9;
    QTRY_COMPARE(f.Details->LabelPerc->text(), QStringLiteral("75%"));
    QCOMPARE(f.Details->LabelGlobalSpeed->text(), f.Details->DownloadJob.StatusLine);
    QCOMPARE(f.Details->DLText1->text(), f.Details->DownloadJob.SizeLine);
    QCOMPARE(f.Details->DLText2->text(), f.Details->DownloadJob.SpeedLine);
    QCOMPARE(f.Details->DLText3->text(), f.Details->DownloadJob.RemainLine);
    QCOMPARE(f.Details->ProgressPercent, 75);
    const int labelCentre = f.Details->LabelPerc->x() + f.Details->LabelPerc->width() / 2;
    const int barCentre = f.Details->ProgressBarDownload->x() + f.Details->ProgressBarDownload->width() / 2;
    QVERIFY(qAbs(labelCentre - barCentre) <= 1);
    f.Details->DownloadJob.ProgressValue = 0;
    f.Details->DownloadJob.ProgressMax = 0;
    QTRY_COMPARE(f.Details->LabelPerc->text(), QStringLiteral("0%"));
}

void MainFormTest::busyIndicatorTurnsOnlyWhileTheBarShows()
{
    Launcher l;
    TMainForm &f = l.form;
    QVERIFY(!f.Details->DLInfo->isVisible());
    QVERIFY(!f.Details->AniInd->isTurning()); // a hidden bar costs no timer
    f.ScreenState = 10;
    f.Details->JobActive = true;
    f.ShowScreen();
    QVERIFY(f.Details->AniInd->isVisible());
    QVERIFY(f.Details->AniInd->isTurning());
    QCOMPARE(f.Details->AniInd->parentWidget(), static_cast<QWidget *>(f.Details->DLInfo));
    QVERIFY(f.Details->AniInd->width() > 0 && f.Details->AniInd->height() > 0);
    const int first = f.Details->AniInd->step();
    QTRY_VERIFY(f.Details->AniInd->step() != first);
    f.Details->JobActive = false;
    f.ShowScreen(); // the bar goes, and the indicator stops with it
    QVERIFY(!f.Details->AniInd->isTurning());
}

void MainFormTest::packPicturesDecodeAtTheirFirstPaint_data()
{
    QTest::addColumn<QString>("item"); // from the image pack; empty: the bytes below
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("recognised"); // by its header, without decoding
    QTest::addColumn<bool>("picture");    // decodes to a picture
    QTest::newRow("png") << "BtnHome" << QByteArray() << true << true;
    QTest::newRow("jpeg") << "LogInBckg" << QByteArray() << true << true;
    QTest::newRow("missing item") << "NoSuchPicture" << QByteArray() << false << false;
    QTest::newRow("not a picture") << QString() << QByteArray("plain text, no picture header") << false << false;
    QTest::newRow("png cut after its signature") << QString() << QByteArray("\x89PNG\r\n\x1a\n", 8) << true << false;
}

void MainFormTest::packPicturesDecodeAtTheirFirstPaint()
{
    QFETCH(QString, item);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, recognised);
    QFETCH(bool, picture);
    Launcher l;
    const QByteArray encoded = item.isEmpty() ? bytes : l.form.Assets.ImagePack.item(item);
    ScaledPicture scaled;
    scaled.setEncoded(encoded);
    QCOMPARE(!scaled.isNull(), recognised);
    // Decoded straight to the asked size, and again for a new size; bad bytes give an empty
    // picture, never a failure.
    const QPixmap first = scaled.at({120, 48});
    QCOMPARE(first.isNull(), !picture);
    const QPixmap second = scaled.at({60, 24});
    QCOMPARE(second.isNull(), !picture);
    if (picture) {
        QCOMPARE(first.size(), QSize(120, 48));
        QCOMPARE(second.size(), QSize(60, 24));
    }
    if (picture) // the same picture as a whole decode scaled down, give or take rounding
        QCOMPARE(second.toImage().pixelColor(30, 12).value() / 16,
                 l.form.Assets.LoadPicture(item).scaled(60, 24, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .toImage().pixelColor(30, 12).value() / 16);
}

void MainFormTest::socialScreenShowsTheSiteAsQrCode()
{
    Launcher l;
    TMainForm &f = l.form;
    QVERIFY(!f.Social->QRCode->hasPicture()); // drawn at the first visit only
    f.Menu->BtnSocialClick();
    QVERIFY(f.Social->QRCode->isVisible());
    QVERIFY(f.Social->QRCode->hasPicture());
    QVERIFY(qAbs(f.Social->QRCode->width() - f.Social->QRCode->height()) <= 1); // square, give or take rounding

    // The picture: a white quiet zone of four modules, then the dark finder corner.
    const QrMatrix matrix = EncodeQr(ServiceConstants::ServiceOrigin().toUtf8());
    QVERIFY(!matrix.isEmpty());
    const QImage picture = QrCodePicture(matrix, 3);
    QCOMPARE(picture.width(), (matrix.size + 8) * 3);
    QCOMPARE(picture.height(), picture.width());
    QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(4 * 3 - 1, 4 * 3 - 1), QColor(Qt::white));
    QVERIFY(picture.pixelColor(4 * 3, 4 * 3).value() < 64);
    for (int y = 0; y < matrix.size; ++y) // every module where the matrix puts it
        for (int x = 0; x < matrix.size; ++x)
            QCOMPARE(picture.pixelColor((x + 4) * 3 + 1, (y + 4) * 3 + 1).value() < 64, bool(matrix.isDark(x, y)));
    QVERIFY(QrCodePicture({}, 3).isNull());
}

void MainFormTest::dialogsAreShapedLikeTheirPlate()
{
    Launcher l;
    for (TDialogFrame *dialog : std::initializer_list<TDialogFrame *>{&l.about, &l.config, &l.message}) {
        dialog->ShowModal();
        const QRegion shape = dialog->mask();
        const int w = dialog->width(), h = dialog->height();
        QVERIFY2(shape.contains(QPoint(w / 2, h / 2)), qPrintable(dialog->objectName()));
        // The rounded corners and the faint glow beyond the plate's edge are cut away.
        for (const QPoint outside : {QPoint(0, 0), QPoint(w - 1, h - 1), QPoint(w * 15 / 100, 0),
                                     QPoint(w * 90 / 100, h - 1)})
            QVERIFY2(!shape.contains(outside), qPrintable(dialog->objectName()));
        dialog->hide();
    }
}

void MainFormTest::titlePulsesInColourAndOpacity()
{
    Launcher l;
    const TPulsingTitle *title = l.form.StatusBar->QuorvelTxt;
    const QRgb unset = title->textColour().rgba(); // before the first step
    QSet<QRgb> seen;
    const auto look = [&] {
        const QRgb colour = title->textColour().rgba();
        if (colour != unset)
            seen.insert(colour);
        return seen.size() >= 3;
    };
    // The colour runs white -> gold and the opacity 1 -> 0.6: the text takes several colours,
    // each a mix of the two ends.
    QTRY_VERIFY_WITH_TIMEOUT(look(), 20000);
    for (const QRgb colour : seen) {
        QCOMPARE(qRed(colour), 255);
        QVERIFY(qBlue(colour) <= qGreen(colour));
        QVERIFY(qAlpha(colour) >= 0.6 * 255 - 1);
    }
}

void MainFormTest::engineTicksEvery15MsOnlyWhileSomethingMoves()
{
    Launcher l;
    TMainForm &f = l.form;
    const auto sleeping = [&] { return f.Engine->EngineTimer.isActive() && f.Engine->EngineTimer.interval() > 15; };
    // Idle: the timer sleeps until the next slot, never longer than the 200 ms window check.
    QTRY_VERIFY(sleeping());
    QVERIFY(f.Engine->EngineTimer.interval() <= 200);

    f.Drag->StatusPanelMouseDown(QCursor::pos(), QCursor::pos()); // a drag starts: frames at once
    QCOMPARE(f.Engine->EngineTimer.interval(), 15);
    QTRY_VERIFY(sleeping()); // the button is not held: the drag ends at the next frame

    f.Details->JobActive = true; // a job's download bar
    f.ShowScreen();
    QCOMPARE(f.Engine->EngineTimer.interval(), 15);
    QTest::qWait(300);
    QCOMPARE(f.Engine->EngineTimer.interval(), 15);
    f.Details->JobActive = false;
    f.ShowScreen();
    QTRY_VERIFY(sleeping());
}

// A click on the background (a touchpad tap) never begins a drag; a press becomes one once
// the pointer has gone a few pixels with the button held. (Offscreen there is no window
// manager to take the drag over: the launcher's own drag shows in `Dragging`.)
void MainFormTest::onlyAPressThatMovesTheBackgroundDragsTheWindow()
{
    Launcher l;
    TMainForm &f = l.form;
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const QPoint grip(f.StatusBar->StatusPanel->width() / 4, f.StatusBar->StatusPanel->height() / 2);
    const QPoint where = f.pos();

    QTest::mousePress(f.StatusBar->StatusPanel, Qt::LeftButton, {}, grip);
    QVERIFY(!f.Drag->Dragging);
    QTest::mouseRelease(f.StatusBar->StatusPanel, Qt::LeftButton, {}, grip);
    QVERIFY(!f.Drag->Dragging);
    QTest::mouseMove(f.StatusBar->StatusPanel, grip + QPoint(40, 20)); // no button held: the click is over
    QVERIFY(!f.Drag->Dragging);
    QCOMPARE(f.pos(), where);

    QTest::mousePress(f.StatusBar->StatusPanel, Qt::LeftButton, {}, grip);
    QTest::mouseMove(f.StatusBar->StatusPanel, grip + QPoint(1, 1));
    QVERIFY(!f.Drag->Dragging); // a tremble is no drag
    QTest::mouseMove(f.StatusBar->StatusPanel, grip + QPoint(40, 20));
    QVERIFY(f.Drag->Dragging);
    QTest::mouseRelease(f.StatusBar->StatusPanel, Qt::LeftButton, {}, grip + QPoint(40, 20));
}

void MainFormTest::aPrefetchedPictureIsTheOneAPaintWouldDecode()
{
    Launcher l;
    const QByteArray jpeg = l.form.Assets.ImagePack.item(QStringLiteral("LOGINBCKG"));
    const QByteArray png = l.form.Assets.ImagePack.item(QStringLiteral("UIBCKG2"));
    const QSize size(300, 169);
    ScaledPicture direct;
    direct.setEncoded(jpeg);
    const QImage expected = direct.at(size).toImage();
    QVERIFY(!expected.isNull());

    ScaledPicture early;
    early.setEncoded(jpeg);
    early.prefetch(size);
    QCOMPARE(early.at(size).toImage(), expected);
    // A prefetch at another size, or of bytes replaced since, is not what the paint shows.
    ScaledPicture resized;
    resized.setEncoded(jpeg);
    resized.prefetch(QSize(100, 50));
    QCOMPARE(resized.at(size).toImage(), expected);
    ScaledPicture replaced;
    replaced.setEncoded(png);
    replaced.prefetch(size);
    replaced.setEncoded(jpeg);
    QCOMPARE(replaced.at(size).toImage(), expected);
}

// On a screen scaled by 2 a picture is scaled to the control's device pixels and drawn at
// that ratio: crisp, never a logical-size picture stretched up.
void MainFormTest::picturesAreScaledToDevicePixels()
{
    Launcher l;
    const QByteArray eye = l.form.Assets.ImagePack.item(QStringLiteral("PassShow"));
    QVERIFY(!eye.isEmpty());
    ScaledPicture encoded;
    encoded.setEncoded(eye);
    const QPixmap doubled = encoded.at(QSize(30, 24), 2.0);
    QCOMPARE(doubled.size(), QSize(60, 48));
    QCOMPARE(doubled.devicePixelRatio(), 2.0);
    QCOMPARE(doubled.deviceIndependentSize(), QSizeF(30, 24));
    const QPixmap single = encoded.at(QSize(30, 24), 1.0); // the screen changed: scaled anew
    QCOMPARE(single.size(), QSize(30, 24));
    QCOMPARE(single.devicePixelRatio(), 1.0);

    ScaledPicture decoded;
    decoded.set(l.form.Assets.LoadPicture(QStringLiteral("PassShow")));
    QCOMPARE(decoded.at(QSize(31, 25), 1.5).size(), QSize(47, 38)); // rounded device pixels

    // A prefetch at the device size is the picture the paint uses.
    ScaledPicture early;
    early.setEncoded(eye);
    early.prefetch(QSize(30, 24), 2.0);
    QCOMPARE(early.at(QSize(30, 24), 2.0).toImage(), doubled.toImage());
}

// Tab reaches every control of the screen in order (menu column, the screen, the status
// bar); Enter on a button reached so presses it, elsewhere Enter keeps its meaning.
void MainFormTest::tabWalksTheControlsInOrderAndEnterPressesTheFocusedOne()
{
    Launcher l;
    TMainForm &f = l.form;
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // The login screen: the login box, then the status bar's buttons.
    f.Login->EMailEdit->setFocus(Qt::TabFocusReason);
    QList<QWidget *> walked;
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget();
    }
    const QList<QWidget *> expected{f.Login->PasswordEdit, f.Login->ShowPass,   f.Login->CheckBoxSave, f.Login->OKBtn,  f.Login->BtnForgotPass,
                                    f.Login->BtnRegister,  f.StatusBar->BtnSettings, f.StatusBar->BtnMinimize,  f.StatusBar->BtnExit};
    QCOMPARE(walked, expected);

    // Enter on the focused eye shows the password; Enter in the e-mail box logs in as before.
    f.Login->PasswordEdit->setText(QStringLiteral("Secret7"));
    const QLineEdit::EchoMode before = f.Login->PasswordEdit->echoMode();
    f.Login->ShowPass->setFocus(Qt::TabFocusReason);
    QSignalSpy lines(f.Chat, &TChatPanel::consoleLineWritten);
    QTest::keyClick(f.Login->ShowPass, Qt::Key_Return);
    QTRY_VERIFY(f.Login->PasswordEdit->echoMode() != before);
    QCOMPARE(lines.count(), 0); // not a login
    QTest::keyClick(f.Login->EMailEdit, Qt::Key_Return);
    QCOMPARE(lines.count(), 1);
    QCOMPARE(lines.at(0).at(0).toString(), QStringLiteral("Server Is OFFLINE !"));

    // A click does not take the focus: Enter after a click still opens the chat, not the button.
    f.LoggedIn = true;
    f.ScreenState = 2;
    f.ShowScreen();
    f.Login->EMailEdit->clearFocus();
    QTest::mouseClick(f.Menu->BtnShop, Qt::LeftButton);
    QVERIFY(!f.Menu->BtnShop->hasFocus());

    // On the shop, the menu column comes first, then the search.
    f.Menu->BtnHome->setFocus(Qt::TabFocusReason);
    QList<QWidget *> menu;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        menu << QApplication::focusWidget();
    }
    QCOMPARE(menu, (QList<QWidget *>{f.Menu->BtnMyGames, f.Menu->BtnShop, f.Menu->BtnNews, f.Menu->BtnSocial, f.Menu->BtnDonate, f.Shop->SearchEdit}));
}

// Every button, picture and field a player can use says what it is and what it does.
void MainFormTest::everyControlTellsAScreenReaderWhatItIs()
{
    Launcher l;
    QList<QWidget *> controls;
    for (QWidget *window : QList<QWidget *>{&l.form, &l.config, &l.about, &l.message})
        for (QWidget *control : window->findChildren<QWidget *>())
            if (control->focusPolicy() != Qt::NoFocus && !qobject_cast<QPlainTextEdit *>(control))
                controls << control;
    QVERIFY(controls.size() >= 40);
    for (QWidget *control : controls) {
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(control);
        QVERIFY2(spoken, qPrintable(control->objectName()));
        QVERIFY2(!spoken->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
        QVERIFY2(!spoken->text(QAccessible::Description).isEmpty(), qPrintable(control->objectName()));
    }
    QAccessibleInterface *exit = QAccessible::queryAccessibleInterface(l.form.StatusBar->BtnExit);
    QCOMPARE(exit->role(), QAccessible::Button);
    QCOMPARE(exit->text(QAccessible::Name), QStringLiteral("Exit"));
    QVERIFY(exit->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
