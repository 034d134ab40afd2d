// The views of the window in their stacking order, their pictures, and the wiring of every
// view to the others; the window's keys, which it sees before the focused control.
#include "app/MainFrm.h"

#include "app/EngineLoop.h"
#include "app/MenuColumn.h"
#include "app/SessionController.h"
#include "app/StatusBar.h"
#include "app/WindowDialogs.h"

#include "chat/ui/ChatPanel.h"
#include "library/ui/CardPager.h"
#include "library/ui/GameDetailsView.h"
#include "library/ui/LibraryTexts.h"
#include "library/ui/MyGamesView.h"
#include "library/ui/ShopView.h"
#include "platform/ui/WindowDrag.h"
#include "session/ui/AdsColumn.h"
#include "session/ui/HomePanel.h"
#include "session/ui/LoginBox.h"
#include "session/ui/NewsPanel.h"
#include "session/ui/SelfUpdate.h"
#include "session/ui/SocialPanel.h"
#include "widgets/ImageWidgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

void TMainForm::CreateComponents()
{
    Pozadina = new TImage(this, QStringLiteral("Pozadina"));
    // The background covers the whole window: the window's own black fill is then skipped.
    Pozadina->setAttribute(Qt::WA_OpaquePaintEvent);
    StatusBar = new TStatusBar(this, Assets);
    Menu = new TMenuColumn(this, Assets);
    Home = new THomePanel(this, Assets, *this);
    NewsScreen = new TNewsPanel(this, Assets);
    Social = new TSocialPanel(this, Assets, *this);
    MyGames = new TMyGamesView(this, Assets, Catalog, Installs);
    Shop = new TShopView(this, Assets, Catalog, Installs);
    Details = new TGameDetailsView(this, Assets, {Catalog, Installs, Folders, Jobs, *this, *GameWindows});
    Ads = new TAdsColumn(this, *this);
    Login = new TLoginBox(this, Assets, Session, Credentials);
    Details->CreateDownloadBar();
    Updater = new TSelfUpdate(this, Assets, *Details, *this, Folders);
    Chat = new TChatPanel(this, Assets, Session, *this);
    StatusBar->StatusPanel->raise(); // the status bar is always on top of the screens

    SessionControl = new TSessionController(*this, Session, *this, Settings, Assets,
                                            {Pozadina, StatusBar, Menu, Login, Chat, Shop, MyGames, Details, Home, Ads});
    Dialogs = std::make_unique<TWindowDialogs>(*this, Assets, *SessionControl);
    Drag = new TWindowDrag(*this);
    Engine = new TEngineLoop(this, *Details, Session, *Login, *Drag);

    AppEndTimer.setInterval(1500);
    AppEndTimer.setSingleShot(true);
    AppEndTimer.setTimerType(Qt::PreciseTimer);
}

void TMainForm::LoadAssets()
{
    // Decoded when first painted, so only the pictures of the shown screen cost start-up time.
    Home->LoadPictures();
    NewsScreen->LoadPictures();
    Social->LoadPictures();
    StatusBar->LoadPictures();
    Menu->LoadPictures();
    Chat->LoadPictures();
    Login->LoadPictures();
    MyGames->LoadPictures();
    Shop->LoadPictures();
    Details->LoadPictures();
    Assets.LoadSounds();
}

void TMainForm::ConnectHandlers()
{
    connect(&AppEndTimer, &QTimer::timeout, this, &TMainForm::AppEndTimerTimer);
    connect(StatusBar->BtnSettings, &QAbstractButton::clicked, this, [this] { Dialogs->BtnSettingsClick(); });
    connect(StatusBar->BtnMinimize, &QAbstractButton::clicked, this, &TMainForm::BtnMinimizeClick);
    connect(StatusBar->BtnExit, &QAbstractButton::clicked, this, &TMainForm::BtnExitClick);
    connect(StatusBar, &TStatusBar::titleClicked, this, [this] { Dialogs->QuorvelTxtClick(); });
    // The menu's buttons and the session's turns choose the screen the same way.
    const auto showScreen = [this](std::uint16_t screen) {
        ScreenState = screen;
        ShowScreen();
    };
    connect(Menu, &TMenuColumn::screenChosen, this, showScreen);
    connect(Details->BtnBack, &QAbstractButton::clicked, this, &TMainForm::BtnBackClick);
    connect(Social, &TSocialPanel::consoleLine, Chat, qOverload<const QString &>(&TChatPanel::ConsoleWriteLine));
    connect(Login, &TLoginBox::writeConsoleLine, Chat, qOverload<const QString &>(&TChatPanel::ConsoleWriteLine));
    connect(Login, &TLoginBox::addConsoleLine, Chat, &TChatPanel::ConsoleAddLine);
    connect(Login, &TLoginBox::clearConsole, Chat, &TChatPanel::ConsoleClear);
    connect(SessionControl, &TSessionController::screenWanted, this, showScreen);
    connect(SessionControl, &TSessionController::layoutWanted, this, [this] { LayoutWindow(); });
    connect(SessionControl, &TSessionController::libraryScanWanted, this, &TMainForm::ScanInstalledGames);
    connect(Drag, &TWindowDrag::dragStarted, Engine, &TEngineLoop::WakeEngineTimer);
    ConnectLibraryViews();

    for (QWidget *surface : std::initializer_list<QWidget *>{
             Pozadina, Ads->ADS, Menu->PanelInfo, Menu->LPText2, MyGames->PanelMyGames, MyGames->Cards->Frames[0],
             MyGames->Cards->Frames[1], MyGames->Cards->Texts[0], MyGames->Cards->Texts[1], MyGames->PLText1,
             Shop->PanelStore, Shop->Cards->Frames[0], Shop->Cards->Frames[1], Shop->Cards->Texts[0],
             Shop->Cards->Texts[1], Shop->PMText1, Shop->ShopText1, Details->PanelGames, StatusBar->StatusPanel,
             StatusBar->EMailText, NewsScreen->PanelNews, NewsScreen->NewsPaperBckg, NewsScreen->NewsText1,
             NewsScreen->NewsMemo, Social->PanelSocial, Social->SocialText1, Login->LogInForm, Login->FrameBckg,
             Home->PanelHome, Home->HomeText1, Home->News})
        Drag->AddSurface(surface);
}

void TMainForm::ConnectLibraryViews()
{
    connect(Shop, &TShopView::gameChosen, this, [this](int row) { OpenGameDetails(std::int16_t(row)); });
    connect(Shop, &TShopView::searchCleared, this, &TMainForm::ShowScreen);
    connect(MyGames, &TMyGamesView::gameChosen, this, [this](int row) { OpenGameDetails(std::int16_t(row)); });
    connect(MyGames, &TMyGamesView::emptyCardChosen, this, &TMainForm::PointAtShop);
    connect(Details, &TGameDetailsView::consoleLine, Chat, qOverload<const QString &>(&TChatPanel::ConsoleWriteLine));
    connect(Details, &TGameDetailsView::messageShown, this, [this](const QString &text) { Dialogs->ShowMessage(text); });
    connect(Details, &TGameDetailsView::questionAsked, this,
            [this](const QString &text, const std::function<void(bool)> &confirmed) { Dialogs->Ask(text, confirmed); });
    connect(Details, &TGameDetailsView::questionOptionOffered, this,
            [this](const QString &text, bool checked) { Dialogs->OfferOption(text, checked); });
    connect(Details, &TGameDetailsView::framesWanted, Engine, &TEngineLoop::WakeEngineTimer);
    connect(Details, &TGameDetailsView::libraryChanged, this, [this] {
        ScanInstalledGames();
        MyGames->ShowMyGamesPage();
    });
    connect(Details, &TGameDetailsView::gameJobFinished, this, [this](GameJobKind kind) {
        ShowScreen();
        if (kind != GameJobKind::Update)
            MyGames->SetMyGamesPage(1);
        ScanInstalledGames();
        MyGames->ShowMyGamesPage();
        if (kind == GameJobKind::Delete)
            BtnBackClick();
    });
    connect(StatusBar->BtnUpdate, &QAbstractButton::clicked, Updater, &TSelfUpdate::BtnUpdateClick);
    connect(Updater, &TSelfUpdate::consoleLine, Chat, qOverload<const QString &>(&TChatPanel::ConsoleWriteLine));
    connect(Updater, &TSelfUpdate::exitWanted, this, &TMainForm::BtnExitClick);
    connect(Details, &TGameDetailsView::downloadFailed, this, &TMainForm::downloadFailed);
}

void TMainForm::PointAtShop()
{
    Menu->StartShopBounce();
    Chat->ConsoleWriteLine(QString(ChooseFromShopText));
    Assets.PlayStoreSound();
}

void TMainForm::ScanInstalledGames()
{
    MyGames->ScanInstalledGames();
    Details->ShowInstallState();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // The window sees its keys before the focused control, like a key preview.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != this || m_exiting)
            break;
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == Chat->ChatEdit && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            Chat->ChatEditKeyDown(key->key());
            return true;
        }
        const auto isHandled = [key] {
            const bool alt = key->modifiers() & Qt::AltModifier;
            const int k = key->key();
            return (alt && (k == Qt::Key_F4 || k == Qt::Key_F9)) || k == Qt::Key_Return || k == Qt::Key_Enter
                || k == Qt::Key_Escape;
        };
        if (!isHandled())
            break;
        // Enter on a button reached with Tab presses that button.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && !key->modifiers().testFlag(Qt::AltModifier) && widget->hasFocus()
            && widget->focusPolicy() == Qt::TabFocus)
            break;
        FormKeyDown(key->key(), key->modifiers());
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::keyPressEvent(QKeyEvent *event)
{
    // Keys reach FormKeyDown through the event filter; anything left is ignored here.
    event->ignore();
}
