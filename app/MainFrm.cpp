// The main window's life: creation, activation, the refused close, minimise and the exit.
#include "app/MainFrm.h"

#include "app/EngineLoop.h"
#include "app/SessionController.h"
#include "app/StatusBar.h"
#include "app/WindowDialogs.h"

#include "catalog/ServiceConstants.h"
#include "chat/ui/ChatPanel.h"
#include "library/ui/GameDetailsView.h"
#include "platform/FileVersion.h"
#include "platform/ui/FirstPaint.h"
#include "session/SessionTexts.h"
#include "session/ui/LoginBox.h"
#include "session/ui/AdsColumn.h"
#include "session/ui/HomePanel.h"
#include "session/ui/SelfUpdate.h"
#include "updates/VersionUpdateJob.h"
#include "widgets/ImageWidgets.h"

#include <QLineEdit>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>

#include <cstdio>

namespace {
bool X11SearchPossible()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb");
}
} // namespace

TMainForm::TMainForm(const TGameCatalog &catalog, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , Catalog(catalog)
    , Settings(ServiceConstants::ScrambleKey())
    , GameWindows(std::make_unique<GameWindowFinder>(X11SearchPossible()))
{
    setObjectName(QStringLiteral("MainForm"));
    connect(&Settings, &LocalSettings::configFileError, this, [this](const QString &text) {
        emit configFileError(text);
        ShowMessageBox(text);
    });
    connect(&Settings, &LocalSettings::saveFailed, this, [this](const QString &text) {
        std::fprintf(stderr, "quorvel: %s\n", text.toLocal8Bit().constData());
        if (!m_exiting) // the exit sound plays on
            Assets.PlayErrorSound();
        Chat->ConsoleWriteLine(text);
    });
    CreateComponents();
    ConnectHandlers();
    SetUpKeyboardAccess();
    qApp->installEventFilter(this);
    FormCreate();
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    FormClose();
}

void TMainForm::AttachDialogs(TAbout *about, TConfig *config, TMessageForm *messageForm)
{
    Dialogs->Attach(about, config, messageForm);
}

DialogHost &TMainForm::DialogSide()
{
    return *Dialogs;
}

QScreen *TMainForm::CurrentScreen() const
{
    QScreen *s = screen();
    return s ? s : QGuiApplication::primaryScreen();
}

void TMainForm::FormCreate()
{
    const QByteArray launcherVersion = FileVersionText(QCoreApplication::applicationFilePath());
    Session.setLauncherVersion(QString::fromLatin1(launcherVersion));
    Updater->SetLauncherVersion(QString::fromLatin1(launcherVersion));
    SessionControl->VersionText = ServiceConstants::VersionPrefix + launcherVersion;
    CaptionText = QStringLiteral("Quorvel   ") + QString::fromLatin1(SessionControl->VersionText);
    setWindowTitle(CaptionText);

    QPalette black = palette();
    black.setColor(QPalette::Window, QColor(0xFF000000u));
    setPalette(black);
    setAutoFillBackground(true);

    StatusBar->BtnUpdate->hide();
    Details->HideDownloadBar();

    LoggedIn = false;
    AutoLogIn = true;
    Engine->ChatAllowed = true;
    Details->JobActive = false;
    ScreenState = 0;
    Details->DownloadIdle = true;

    m_missingPack = Assets.OpenPacks(PackFolder());
    if (!m_missingPack.isEmpty())
        return; // the program entry reports the missing file and ends

    LoadAssets();
    Settings.RemoveInterruptedSaves();
    Login->LoadSavedCredentials();
    SessionControl->LoadConfig();
    Details->Layout();
    Chat->Layout();
    LayoutWindow();
    if (QScreen *s = CurrentScreen()) // centred on the screen when first shown
        move(s->geometry().center() - rect().center());
    ShowScreen();
    // The pictures of the first screen decode on worker threads while the rest of the window
    // and the dialogs are built: the first paint finds them ready.
    for (TImage *image : findChildren<TImage *>())
        if (image->isVisibleTo(this))
            image->prefetchPicture();

    LoginId = QStringLiteral("0");
    const QString origin = ServiceConstants::ServiceOrigin();
    Session.setEndpoints(ServiceEndpoints::FromOrigin(origin));
    Details->DownloadBaseUrl = origin + QLatin1String(ServiceConstants::DownloadPath);
    Details->ChangesOnlyUpdates = VersionUpdateJob::Factory();

    // The audio output (Qt Multimedia and the sound server's libraries) loads on a worker
    // once the window is on the screen, in time for the first click.
    AfterFirstPaint(this, [this] { Assets.Sounds.preload(); });
    // The game controllers (SDL's subsystem, the device folder's watch) come once the window is on
    // the screen: nothing of them delays its first paint.
    AfterFirstPaint(this, [this] { ConnectGamepad(); });

    Details->CleanUpTemp();
    Details->RestoreJobs(); // they wait for the clean-up, and for the session
    Details->RemoveStaleStagingFolders();
    Updater->ShowUpdateMarker();
    Engine->EngineTimer.start();
    m_created = true;
}

bool TMainForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && m_created && !m_exiting)
        FormActivate();
    return QWidget::event(event);
}

void TMainForm::FormActivate()
{
    LayoutWindow();
}

bool TMainForm::FormCloseQuery() const
{
    // The window never closes by itself: every way out runs the exit sequence, which ends
    // the application when it is done.
    return false;
}

// A close request (the window manager's Alt+F4, a task bar's "close", the end of the desktop
// session) ends the launcher exactly like the exit button; the window stays until the exit
// sequence ends the application.
void TMainForm::closeEvent(QCloseEvent *event)
{
    if (m_created && !m_exiting)
        BtnExitClick();
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TMainForm::FormClose()
{
    // A transfer still running is stopped and its folder cleaned up.
    if (!Details->DownloadIdle)
        Details->ExitCleanUp();
}

void TMainForm::BtnMinimizeClick()
{
    Assets.PlayClickSound();
    setWindowState(windowState() | Qt::WindowMinimized);
}

void TMainForm::BringToFront()
{
    if (m_exiting)
        return;
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TMainForm::BtnExitClick()
{
    if (m_exiting)
        return; // there is no way back from exiting, and no second exit
    Assets.PlayExitSound();
    ExitSequence();
}

void TMainForm::ExitSequence()
{
    m_exiting = true;
    emit exitStarted();
    Ads->ADSTimer.stop();
    Home->NewsTimer.stop();
    Chat->ConsoleWriteLine(ByeByeLine(UserName));
    Session.sendLogoff();
    Engine->EngineTimer.stop();
    Session.stop(); // no keep-alive and no chat request any more
    Assets.ClosePacks();
    Login->SaveCredentials();
    SessionControl->SaveConfig();
    AppEndTimer.start();
}

void TMainForm::AppEndTimerTimer()
{
    AppEndTimer.stop();
    close(); // refused like every close request; the application ends below
    // exit(), not quit(): quit() first asks every window to close and gives up when one refuses.
    QCoreApplication::exit(0);
}

void TMainForm::ShowMessageBox(const QString &text)
{
    if (!m_showMessageBoxes)
        return;
    auto *box = new QMessageBox(QMessageBox::Warning, CaptionText, text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open(); // the launcher goes on while the box is up
}
