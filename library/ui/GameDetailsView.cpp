#include "library/ui/GameDetailsView.h"

#include "catalog/FreeSpace.h"
#include "catalog/GameCatalog.h"
#include "library/InstalledGames.h"
#include "library/Installations.h"
#include "library/ui/LibraryTexts.h"
#include "platform/ui/GameWindowFinder.h"
#include "session/SessionState.h"
#include "widgets/BusyIndicator.h"
#include "widgets/ElidedLabel.h"
#include "widgets/ImageWidgets.h"
#include "widgets/LauncherFont.h"
#include "widgets/PanelParts.h"
#include "widgets/Placement.h"
#include "widgets/ViewHost.h"

#include <cstdio>
#include <QGuiApplication>
#include <algorithm>
#include <QLabel>
#include <QScreen>

TGameDetailsView::TGameDetailsView(QWidget *window, ViewHost &host, const Core &core)
    : QObject(window)
    , FreeBytesQuery(FreeSpace::FreeBytesOfCurrentDirectory)
    , m_window(window)
    , m_host(host)
    , m_core(core)
    , m_jobFile(core.Folders.Root())
{
    PanelGames = new TImage(window, QStringLiteral("PanelGames"));
    BtnBack = new TImageButton(PanelGames, QStringLiteral("BtnBack"));
    BtnBack->setToolTip(QString(BackToMenuTip));
    BtnPlay = new TImageButton(PanelGames, QStringLiteral("BtnPlay"));
    BtnInstall = new TImageButton(PanelGames, QStringLiteral("BtnInstall"));
    BtnDelete = new TImageButton(PanelGames, QStringLiteral("BtnDelete"));
    GameFacts = new TImage(PanelGames, QStringLiteral("GameFacts"));
    GameFacts->setFill(QColor(6, 10, 26, 190), 12);
    GameFacts->setAttribute(Qt::WA_TransparentForMouseEvents);
    FactsText = MakeOverlayText(GameFacts, QStringLiteral("FactsText"), QStringLiteral("#F5F5DC"));
    FactsText->setWordWrap(true);
    FactsText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(BtnPlay, &QAbstractButton::clicked, this, &TGameDetailsView::BtnPlayClick);
    connect(BtnInstall, &QAbstractButton::clicked, this, &TGameDetailsView::BtnInstallClick);
    connect(BtnDelete, &QAbstractButton::clicked, this, &TGameDetailsView::BtnDeleteClick);
    BtnVerify = new TImageButton(PanelGames, QStringLiteral("BtnVerify"));
    BtnRepair = new TImageButton(PanelGames, QStringLiteral("BtnRepair"));
    BtnVerify->hide();
    BtnRepair->hide();
    connect(BtnVerify, &QAbstractButton::clicked, this, &TGameDetailsView::BtnVerifyClick);
    connect(BtnRepair, &QAbstractButton::clicked, this, &TGameDetailsView::BtnRepairClick);

    DeleteTimer.setInterval(300);
    DeleteTimer.setTimerType(Qt::PreciseTimer);
    connect(&DeleteTimer, &QTimer::timeout, this, &TGameDetailsView::DeleteTimerTimer);
    // Every job's end, seen or not, comes through the list.
    connect(&m_core.Jobs, &JobQueue::ended, this, &TGameDetailsView::JobEnded);
}

void TGameDetailsView::CreateDownloadBar()
{
    DLInfo = new TImage(m_window, QStringLiteral("DLInfo"));
    DLInfo->setAccessibleName(QString(DownloadBarSpokenName));
    const auto text = [this](const QString &name) {
        auto *label = new TElidedLabel(DLInfo);
        label->setObjectName(name);
        label->setStyleSheet(QStringLiteral("color: #F5F5DC; background: transparent;"));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        return label;
    };
    LabelGlobalSpeed = text(QStringLiteral("LabelGlobalSpeed"));
    // A long title goes on a second line before it is cut short.
    LabelGlobalSpeed->setWordWrap(true);
    LabelGlobalSpeed->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ProgressBarDownload = new TProgressBar(DLInfo, QStringLiteral("ProgressBarDownload"));
    ProgressBarDownload->setAccessibleName(QString(DownloadProgressSpokenName));
    LabelPerc = text(QStringLiteral("LabelPerc"));
    LabelPerc->setText(QStringLiteral("0%"));
    DLText1 = text(QStringLiteral("DLText1"));
    DLText2 = text(QStringLiteral("DLText2"));
    DLText3 = text(QStringLiteral("DLText3"));
    AniInd = new TBusyIndicator(DLInfo, QStringLiteral("AniInd"));
    BtnCancel = new TImageButton(DLInfo, QStringLiteral("BtnCancel"));
    // Under every other part of the bar, and faint: the spinner turns behind the texts, which
    // stay readable over it.
    AniInd->lower();
    AniInd->setOpacity(0.35);
    connect(BtnCancel, &QAbstractButton::clicked, this, &TGameDetailsView::BtnCancelClick);
    BtnPause = new TImageButton(DLInfo, QStringLiteral("BtnPause"));
    BtnPause->hide();
    connect(BtnPause, &QAbstractButton::clicked, this, &TGameDetailsView::BtnPauseClick);
    connect(&m_core.Jobs, &JobQueue::listChanged, this, [this] {
        if (m_savingJobs)
            m_jobFile.Save(m_core.Jobs.Listing());
        ShowQueueState();
    });
    connect(&m_jobFile, &JobListFile::loaded, this, &TGameDetailsView::RestoreListedJobs);
    connect(&m_jobFile, &JobListFile::saveFailed, this, [](const QString &reason) {
        std::fprintf(stderr, "quorvel: the job list could not be saved: %s\n", qPrintable(reason));
    });
}

void TGameDetailsView::Layout()
{
    const QScreen *s = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    const QSize window = MainWindowSize(s ? s->geometry().width() : 1366);
    Layout(LayoutGameDetailsGeometry(window, ComputeTextUnits(window.width())));
}

void TGameDetailsView::CentreDownloadBar()
{
    DLInfo->move(int(m_window->width() * 0.5 - DLInfo->width() / 2.0), DLInfo->y());
}

void TGameDetailsView::Layout(const GameDetailsGeometry &g)
{
    Place(PanelGames, g.panelGames);
    Place(BtnBack, g.btnBack);
    Place(BtnPlay, g.btnPlay);
    Place(BtnInstall, g.btnInstall);
    Place(BtnDelete, g.btnDelete);
    Place(BtnVerify, g.btnVerify);
    Place(BtnRepair, g.btnVerify);
    Place(GameFacts, g.gameFacts);
    m_factsMaxHeight = GameFacts->height();
    const int pad = int(g.factsFont * 0.6);
    FactsText->setFont(LauncherFont(g.factsFont));
    FactsText->setGeometry(GameFacts->rect().adjusted(pad, pad, -pad, -pad));
    FitFactsPlate();
    Place(DLInfo, g.dlInfo);
    Place(LabelGlobalSpeed, g.labelGlobalSpeed);
    m_statusWidthBesideCancel = int(g.labelGlobalSpeedWidth);
    m_statusFullWidth = int(g.labelGlobalSpeedFullWidth);
    FitStatusLine();
    Place(ProgressBarDownload, g.progressBar);
    LabelPerc->setFont(LauncherFont(g.labelPercFont, true));
    LabelPerc->adjustSize();
    LabelPerc->move(LabelPerc->x(), int(g.progressBar.center().y() - LabelPerc->height() / 2.0));
    QLabel *texts[3] = {DLText1, DLText2, DLText3};
    for (int i = 0; i < 3; ++i)
        Place(texts[i], g.dlTexts[i]);
    m_figuresRow = g.dlTexts[0].rect.united(g.dlTexts[1].rect).toRect();
    m_figuresGap = int(g.dlTexts[1].rect.left() - g.dlTexts[0].rect.right());
    FitFigureLines();
    Place(BtnCancel, g.btnCancel);
    Place(BtnPause, g.btnPause);
    Place(AniInd, g.aniInd);
}

void TGameDetailsView::LoadPictures()
{
    const std::pair<TImageButton *, const char *> buttons[] = {
        {BtnBack, "BtnBack"},           {BtnDelete, "ButtonDelete"}, {BtnCancel, "ButtonCancel"},
        {BtnInstall, "ButtonInstall"}, {BtnPlay, "ButtonPlay"},        {BtnVerify, "ButtonVerify"},
        {BtnRepair, "ButtonRepair"},
    };
    for (const auto &[button, item] : buttons)
        button->setEncodedPicture(m_host.PackItem(QString::fromLatin1(item)));
    ShowPauseWhilePausable(); // its picture follows the shown job
    DLInfo->setEncodedPicture(m_host.PackItem(QStringLiteral("ChatBck")));
}

void TGameDetailsView::Open(std::int16_t row)
{
    SelectedGame = row;
    m_moreFacts.clear(); // they were another game's
    m_playtimeFact.clear();
    const std::optional<GameId> game = Selected();
    if (game)
        ReadPlaytime(*game);
    const QByteArray name = game ? m_core.Catalog[*game].ResourceName : QByteArray();
    PanelGames->setEncodedPicture(m_host.PackItem(QString::fromLatin1(name)));
    // The cover is the screen's picture of the game: read as the game's title.
    PanelGames->setAccessibleName(name.isEmpty() ? QString() : m_core.Catalog[*game].Title);
}

void TGameDetailsView::ShowInstallState()
{
    if (const std::optional<GameId> game = Selected()) {
        const Installation &installed = m_core.Installs.Of(*game);
        const bool running = m_core.GameWindows.foundRunning(game->Row());
        if (installed.Installed) {
            BtnInstall->hide();
            BtnPlay->show();
            BtnDelete->show();
            BtnPlay->setEnabled(!running);
            BtnDelete->setEnabled(!running);
            const bool upToDate = IsUpToDate(installed, m_core.Session.Status.ServerVersion[*game]);
            BtnPlayTag = upToDate ? 1 : 2;
            BtnPlay->setPicture(m_host.LoadPicture(upToDate ? QStringLiteral("ButtonPlay") : QStringLiteral("ButtonUpdate")));
            BtnPlay->setAccessibleName(PlaySpokenName(upToDate));
            BtnPlay->setAccessibleDescription(PlaySpokenDescription(upToDate));
            const bool damageFound = m_damage && m_damage->Game == *game;
            BtnVerify->setVisible(!damageFound);
            BtnRepair->setVisible(damageFound);
            BtnVerify->setEnabled(!running);
            BtnRepair->setEnabled(!running);
        } else {
            // Another game's job does not hold Install back: this one is put in line behind it.
            BtnInstall->setVisible(m_core.Jobs.StateOf(JobKey::OfGame(*game, m_core.Catalog[*game])) == QueuedJobState::Done
                                   && !(JobActive && ShownJob() && ShownJob()->Kind() == GameJobKind::Delete));
            BtnPlay->setEnabled(false);
            BtnPlay->hide();
            BtnPlayTag = 1;
            BtnDelete->setEnabled(false);
            BtnDelete->hide();
            BtnVerify->hide();
            BtnRepair->hide();
        }
        ShowFacts();
    }
    ResetDownloadBar();
}

void TGameDetailsView::SetMoreFacts(const QStringList &lines)
{
    m_moreFacts = lines;
    ShowFacts();
}

void TGameDetailsView::ShowFacts()
{
    const std::optional<GameId> game = Selected();
    if (!game)
        return;
    const Installation &installed = m_core.Installs.Of(*game);
    QStringList lines = GameFactLines(m_core.Catalog[*game], installed, m_core.Session.Status.ServerVersion[*game]);
    if (installed.Installed && !m_playtimeFact.isEmpty())
        lines << m_playtimeFact;
    if (const QString queued = QueueFactOfSelectedGame(); !queued.isEmpty())
        lines << queued;
    lines += m_moreFacts;
    FactsText->setText(lines.join(QLatin1Char('\n')));
    FitFactsPlate();
}

// The plate is as tall as its lines, up to the room the layout gives it (nothing to lay out
// before a game is shown: the window's start does not wait for it).
void TGameDetailsView::FitFactsPlate()
{
    if (FactsText->text().isEmpty())
        return;
    const int pad = FactsText->x();
    GameFacts->resize(GameFacts->width(), std::min(m_factsMaxHeight, FactsText->heightForWidth(FactsText->width()) + 2 * pad));
}

std::optional<bool> TGameDetailsView::CheckGameWindow()
{
    const std::optional<GameId> game = Selected();
    if (!game)
        return std::nullopt;
    const TGameCatalog &catalog = m_core.Catalog;
    const GameEntry &selected = catalog[*game];
    const bool searched =
        WorthSearchingGameWindow(SelectedGame, m_core.GameWindows.launched().wasStarted(SelectedGame),
                                 ProgramFileExists(m_core.Folders, selected), m_core.Session.LoggedIn);
    const bool running = m_core.GameWindows.checkGameWindow(SelectedGame, selected.WindowTitle, searched);
    for (QWidget *button : {static_cast<QWidget *>(BtnPlay), static_cast<QWidget *>(BtnDelete),
                            static_cast<QWidget *>(BtnVerify), static_cast<QWidget *>(BtnRepair)})
        button->setEnabled(!running);
    // The service's own games suspend the launcher's chat while they run.
    const auto games = GameId::All();
    const bool ownGame = std::any_of(games.begin(), games.end(), [&](GameId id) {
        return IsServiceGame(id) && catalog[id].WindowTitle == selected.WindowTitle;
    });
    return !(running && ownGame);
}
