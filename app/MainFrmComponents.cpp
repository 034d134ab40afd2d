// The controls of the window frame: background, status bar, menu column, the home, news and
// social panels and the advertisement column; the wiring of every control to its handler.
#include "app/MainFrm.h"

#include "app/MenuColumn.h"
#include "app/StatusBar.h"

#include "chat/ui/ChatPanel.h"
#include "dialogs/ui/MessageFrm.h"
#include "library/ui/CardPager.h"
#include "library/ui/GameDetailsView.h"
#include "library/ui/LibraryTexts.h"
#include "library/ui/MyGamesView.h"
#include "library/ui/ShopView.h"
#include "session/Rotation.h"
#include "session/ui/LoginBox.h"
#include "session/ui/SelfUpdate.h"
#include "widgets/ImageWidgets.h"
#include "widgets/PanelParts.h"
#include "widgets/PulsingTitle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <utility>

namespace {
// The release notes on the paper of the news panel.
const char *ReleaseNotes = QT_TRANSLATE_NOOP("TMainForm",
    "Quorvel Launcher release notes\n\n"
    "- Your games in one place: browse the shop, install with one click, play and update.\n"
    "- Downloads run in the background with live speed and time left.\n"
    "- Chat with everyone online: press Enter to talk, type /? for the commands.\n"
    "- Sign in once and tick \"Save E-mail & Password\" to be signed in automatically.\n"
    "- The launcher keeps itself up to date.\n\n"
    "Thank you for playing!");
} // namespace

void TMainForm::CreateComponents()
{
    Pozadina = new TImage(this, QStringLiteral("Pozadina"));
    // The background covers the whole window: the window's own black fill is then skipped.
    Pozadina->setAttribute(Qt::WA_OpaquePaintEvent);
    StatusBar = new TStatusBar(this, *this);
    Menu = new TMenuColumn(this, *this);
    CreateContentPanels();
    MyGames = new TMyGamesView(this, *this, Catalog, Installs);
    Shop = new TShopView(this, *this, Catalog, Installs);
    Details = new TGameDetailsView(this, *this, {Catalog, Installs, Folders, Jobs, *this, *m_gameWindows});
    ADS = MakeContentPanel(this, QStringLiteral("ADS"));
    Login = new TLoginBox(this, *this, Session, Credentials);
    Details->CreateDownloadBar();
    Updater = new TSelfUpdate(this, *this, *Details, *this, Folders);
    Chat = new TChatPanel(this, *this, Session, *this);
    ConnectServiceSession();
    StatusBar->StatusPanel->raise(); // the status bar is always on top of the screens

    EngineTimer.setInterval(EngineFrameMs);
    AppEndTimer.setInterval(1500);
    AppEndTimer.setSingleShot(true);
    ADSTimer.setInterval(AdsTimerIntervalMs);
    NewsTimer.setInterval(NewsTimerIntervalMs);
    for (QTimer *timer : {&EngineTimer, &AppEndTimer, &ADSTimer, &NewsTimer})
        timer->setTimerType(Qt::PreciseTimer);
}

void TMainForm::CreateContentPanels()
{
    PanelHome = MakeContentPanel(this, QStringLiteral("PanelHome"));
    HomeText1 = new TImage(PanelHome, QStringLiteral("HomeText1"));
    News = new TImage(PanelHome, QStringLiteral("News"));

    PanelNews = MakeContentPanel(this, QStringLiteral("PanelNews"));
    NewsText1 = new TImage(PanelNews, QStringLiteral("NewsText1"));
    NewsPaperBckg = new TImage(PanelNews, QStringLiteral("NewsPaperBckg"));
    NewsMemo = new QPlainTextEdit(PanelNews);
    NewsMemo->setObjectName(QStringLiteral("NewsMemo"));
    NewsMemo->setReadOnly(true);
    NewsMemo->setFocusPolicy(Qt::NoFocus);
    NewsMemo->setAttribute(Qt::WA_TransparentForMouseEvents);
    NewsMemo->setFrameShape(QFrame::NoFrame);
    NewsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    NewsMemo->setWordWrapMode(QTextOption::WordWrap);
    NewsMemo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; color: #8A2BE2; }"));
    NewsMemo->setPlainText(tr(ReleaseNotes));

    PanelSocial = MakeContentPanel(this, QStringLiteral("PanelSocial"));
    SocialText1 = new TImage(PanelSocial, QStringLiteral("SocialText1"));
    WebQuorvel = new TImage(PanelSocial, QStringLiteral("WebQuorvel"));
    WebQuorvel->setClickable(true);
    WebQuorvel->setToolTip(tr("Visit our web site"));
    QRCode = new TImage(PanelSocial, QStringLiteral("QRCode"));
    QRCode->setClickable(true);
    QRCode->setToolTip(tr("Visit our web site"));
    BtnInvite = new TImageButton(PanelSocial, QStringLiteral("BtnInvite"));
    BtnInvite->setText(tr("Invite a friend"));
    BtnInvite->setTextColor(QColor(0x98, 0xFB, 0x98));
}

void TMainForm::ConsoleWriteLine(const QString &text)
{
    Chat->ConsoleWriteLine(text);
}

void TMainForm::MakeDraggable(QWidget *surface)
{
    m_dragSurfaces.insert(surface);
}

void TMainForm::ConnectHandlers()
{
    connect(&EngineTimer, &QTimer::timeout, this, &TMainForm::EngineTimerTimer);
    connect(&AppEndTimer, &QTimer::timeout, this, &TMainForm::AppEndTimerTimer);
    connect(&ADSTimer, &QTimer::timeout, this, &TMainForm::ADSTimerTimer);
    connect(&NewsTimer, &QTimer::timeout, this, &TMainForm::NewsTimerTimer);

    const std::pair<QAbstractButton *, void (TMainForm::*)()> clicks[] = {
        {StatusBar->BtnSettings, &TMainForm::BtnSettingsClick}, {StatusBar->BtnMinimize, &TMainForm::BtnMinimizeClick},
        {StatusBar->BtnExit, &TMainForm::BtnExitClick}, {StatusBar->LogOutBtn, &TMainForm::PlayerLogOutClick},
{Menu->BtnHome, &TMainForm::BtnHomeClick},
        {Menu->BtnMyGames, &TMainForm::BtnMyGamesClick}, {Menu->BtnShop, &TMainForm::BtnShopClick},
        {Menu->BtnNews, &TMainForm::BtnNewsClick}, {Menu->BtnSocial, &TMainForm::BtnSocialClick},
        {Menu->BtnDonate, &TMainForm::BtnDonateClick}, {BtnInvite, &TMainForm::BtnInviteClick},
        {Login->BtnForgotPass, &TMainForm::BtnForgotPassClick}, {Login->BtnRegister, &TMainForm::BtnRegisterClick},
        {Details->BtnBack, &TMainForm::BtnBackClick},
    };
    for (const auto &[button, handler] : clicks)
        connect(button, &QAbstractButton::clicked, this, handler);
    connect(WebQuorvel, &TImage::clicked, this, &TMainForm::WebQuorvelClick);
    connect(QRCode, &TImage::clicked, this, &TMainForm::WebQuorvelClick);
    connect(Login, &TLoginBox::writeConsoleLine, Chat, qOverload<const QString &>(&TChatPanel::ConsoleWriteLine));
    connect(Login, &TLoginBox::addConsoleLine, Chat, &TChatPanel::ConsoleAddLine);
    connect(Login, &TLoginBox::clearConsole, Chat, &TChatPanel::ConsoleClear);
    ConnectLibraryViews();

    for (QWidget *surface : std::initializer_list<QWidget *>{
             Pozadina, ADS, Menu->PanelInfo, Menu->LPText2, MyGames->PanelMyGames, MyGames->Cards->Frames[0],
             MyGames->Cards->Frames[1], MyGames->Cards->Texts[0], MyGames->Cards->Texts[1], MyGames->PLText1,
             Shop->PanelStore, Shop->Cards->Frames[0], Shop->Cards->Frames[1], Shop->Cards->Texts[0],
             Shop->Cards->Texts[1], Shop->PMText1, Shop->ShopText1, Details->PanelGames,
             StatusBar->StatusPanel, StatusBar->EMailText, PanelNews, NewsPaperBckg, NewsText1, NewsMemo, PanelSocial, SocialText1,
             Login->LogInForm, Login->FrameBckg, PanelHome, HomeText1, News})
        MakeDraggable(surface);
}

void TMainForm::ConnectLibraryViews()
{
    connect(Shop, &TShopView::gameChosen, this, [this](int row) { OpenGameDetails(std::int16_t(row)); });
    connect(Shop, &TShopView::searchCleared, this, &TMainForm::ShowScreen);
    connect(MyGames, &TMyGamesView::gameChosen, this, [this](int row) { OpenGameDetails(std::int16_t(row)); });
    connect(MyGames, &TMyGamesView::emptyCardChosen, this, &TMainForm::PointAtShop);
    connect(Details, &TGameDetailsView::consoleLine, this, &TMainForm::ConsoleWriteLine);
    connect(Details, &TGameDetailsView::messageShown, this, [this](const QString &text) {
        MessageText = text;
        if (MessageForm)
            MessageForm->ShowModal();
    });
    connect(Details, &TGameDetailsView::questionAsked, this,
            [this](const QString &text, const std::function<void(bool)> &confirmed) {
                if (!MessageForm) {
                    confirmed(false);
                    return;
                }
                MessageText = text;
                MessageForm->Ask(confirmed);
            });
    connect(Details, &TGameDetailsView::questionOptionOffered, this, [this](const QString &text, bool checked) {
        if (MessageForm)
            MessageForm->OfferOption(text, checked);
    });
    connect(Details, &TGameDetailsView::framesWanted, this, &TMainForm::WakeEngineTimer);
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
    connect(StatusBar, &TStatusBar::titleClicked, this, &TMainForm::QuorvelTxtClick);
    connect(Updater, &TSelfUpdate::consoleLine, this, &TMainForm::ConsoleWriteLine);
    connect(Updater, &TSelfUpdate::exitWanted, this, &TMainForm::BtnExitClick);
    connect(Details, &TGameDetailsView::downloadFailed, this, &TMainForm::downloadFailed);
}

void TMainForm::PointAtShop()
{
    Menu->StartShopBounce();
    ConsoleWriteLine(QString(ChooseFromShopText));
    PlayStoreSound();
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
    case QEvent::MouseButtonPress:
        if (m_dragSurfaces.contains(watched)) {
            const auto *press = static_cast<QMouseEvent *>(event);
            m_dragPressPoint = press->globalPosition().toPoint();
            m_dragPressButton = press->button();
        }
        break;
    case QEvent::MouseMove: {
        const auto *motion = static_cast<QMouseEvent *>(event);
        if (!m_dragPressPoint || !(motion->buttons() & m_dragPressButton))
            break;
        const QPoint moved = motion->globalPosition().toPoint() - *m_dragPressPoint;
        if (moved.manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
            break;
        StatusPanelMouseDown(*std::exchange(m_dragPressPoint, std::nullopt), motion->globalPosition().toPoint(),
                             m_dragPressButton);
        break;
    }
    case QEvent::MouseButtonRelease:
        m_dragPressPoint.reset();
        break;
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
