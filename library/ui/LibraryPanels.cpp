// The controls of the game library: the shop and My Games panels, the game-details panel
// and the download bar above it.
#include "app/MainFrm.h"

#include "library/GameJob.h"
#include "library/ShopList.h"
#include "widgets/BusyIndicator.h"
#include "widgets/ElidedLabel.h"
#include "widgets/ImageWidgets.h"

#include <QLabel>
#include <QLineEdit>

namespace {
// The parent owns the label. Text wraps within the slot and is centred vertically, so a one-line
// title and the five-line shop description can use the same kind of label.
QLabel *MakeSlotText(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: #eef3ff; background: transparent;"));
    // Mouse clicks and the wheel pass through the text to whatever lies beneath it, so a label
    // over a cover or panel does not swallow them.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

TImage *MakeListPanel(QWidget *parent, const QString &name)
{
    auto *panel = new TImage(parent, name);
    // The fourth colour value is the alpha: 222 of 255 lets a little of the background show
    // through.
    panel->setFill(QColor(6, 10, 26, 222), 14);
    return panel;
}
} // namespace

// Builds the widgets that the page and scan methods use without a null check, so it must run
// before any of them. Qt puts a new child above its earlier siblings, so the order here is also
// the stacking order: the frames such as MG1Bckg come before the cover buttons and texts that may
// overlap them. Sizes and positions are not set here.
void TMainForm::CreateLibraryPanels()
{
    PanelMyGames = MakeListPanel(this, QStringLiteral("PanelMyGames"));
    PLText1 = new TImage(PanelMyGames, QStringLiteral("PLText1"));
    MG1Bckg = new TImage(PanelMyGames, QStringLiteral("MG1Bckg"));
    MG2Bckg = new TImage(PanelMyGames, QStringLiteral("MG2Bckg"));
    MyGameBtn01 = new TImageButton(PanelMyGames, QStringLiteral("MyGameBtn01"));
    MyGameBtn02 = new TImageButton(PanelMyGames, QStringLiteral("MyGameBtn02"));
    InstText01 = MakeSlotText(PanelMyGames, QStringLiteral("InstText01"));
    InstText02 = MakeSlotText(PanelMyGames, QStringLiteral("InstText02"));
    BtnLeft = new TImageButton(PanelMyGames, QStringLiteral("BtnLeft"));
    BtnRight = new TImageButton(PanelMyGames, QStringLiteral("BtnRight"));

    PanelStore = MakeListPanel(this, QStringLiteral("PanelStore"));
    PMText1 = new TImage(PanelStore, QStringLiteral("PMText1"));
    G1Bckg = new TImage(PanelStore, QStringLiteral("G1Bckg"));
    G2Bckg = new TImage(PanelStore, QStringLiteral("G2Bckg"));
    ShopBtn01 = new TImageButton(PanelStore, QStringLiteral("ShopBtn01"));
    ShopBtn02 = new TImageButton(PanelStore, QStringLiteral("ShopBtn02"));
    GameText01 = MakeSlotText(PanelStore, QStringLiteral("GameText01"));
    GameText02 = MakeSlotText(PanelStore, QStringLiteral("GameText02"));
    BtnLeftShop = new TImageButton(PanelStore, QStringLiteral("BtnLeftShop"));
    BtnRightShop = new TImageButton(PanelStore, QStringLiteral("BtnRightShop"));
    ShopText1 = MakeSlotText(PanelStore, QStringLiteral("ShopText1"));
    // Reads "0 Games Available In Shop" until CountShopGames has gone through the catalog.
    ShopText1->setText(ShopCountText(0));
    SearchEdit = new QLineEdit(PanelStore);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    // Longer typed or pasted text is cut at 250 characters, which also bounds the piece
    // FilterShopGames compares with each title.
    SearchEdit->setMaxLength(250);
    SearchEdit->setPlaceholderText(QStringLiteral("   Search..."));
    SearchEdit->setStyleSheet(QStringLiteral(
        "QLineEdit { background: rgba(0, 0, 0, 150); color: #F5F5DC; border: 1px solid rgba(140, 180, 255, 120);"
        " border-radius: 6px; padding-left: 6px; }"));
    BtnClearSearch = new TImageButton(PanelStore, QStringLiteral("BtnClearSearch"));
    BtnClearSearch->setToolTip(QStringLiteral("Clear"));

    // Made directly and not through MakeListPanel, so this panel does not get the dark fill of the
    // two list panels.
    PanelGames = new TImage(this, QStringLiteral("PanelGames"));
    BtnBack = new TImageButton(PanelGames, QStringLiteral("BtnBack"));
    BtnBack->setToolTip(QStringLiteral("Back to main Menu"));
    BtnPlay = new TImageButton(PanelGames, QStringLiteral("BtnPlay"));
    BtnInstall = new TImageButton(PanelGames, QStringLiteral("BtnInstall"));
    BtnDelete = new TImageButton(PanelGames, QStringLiteral("BtnDelete"));
}

void TMainForm::CreateDownloadBar()
{
    // A child of the window and not of a library panel, so hiding the shop, My Games or the
    // details does not take the bar with it.
    DLInfo = new TImage(this, QStringLiteral("DLInfo"));
    // Captures `this` because DLInfo is a member. These labels shorten a text that is too long,
    // where the slot labels wrap it.
    const auto text = [this](const QString &name) {
        auto *label = new TElidedLabel(DLInfo);
        label->setObjectName(name);
        label->setStyleSheet(QStringLiteral("color: #F5F5DC; background: transparent;"));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        return label;
    };
    LabelGlobalSpeed = text(QStringLiteral("LabelGlobalSpeed"));
    ProgressBarDownload = new TProgressBar(DLInfo, QStringLiteral("ProgressBarDownload"));
    LabelPerc = text(QStringLiteral("LabelPerc"));
    LabelPerc->setText(QStringLiteral("0%"));
    DLText1 = text(QStringLiteral("DLText1"));
    DLText2 = text(QStringLiteral("DLText2"));
    DLText3 = text(QStringLiteral("DLText3"));
    AniInd = new TBusyIndicator(DLInfo, QStringLiteral("AniInd"));
    BtnCancel = new TImageButton(DLInfo, QStringLiteral("BtnCancel"));
    // Under the bar and the texts: the spinner turns behind them.
    AniInd->stackUnder(ProgressBarDownload);
    // StopJob starts this timer after a cancel, and the handler stops it again before hiding the
    // bar, so it acts once per cancel. Connecting belongs here, where it happens once: a second
    // connection would run the handler twice.
    connect(&DeleteTimer, &QTimer::timeout, this, &TMainForm::DeleteTimerTimer);
}

// Empties the DownloadJob fields as well as the widgets, because the engine tick paints from those
// fields and old text left there could come back. The job's own state, such as JobActive and
// PendingJob, is left alone.
void TMainForm::ResetDownloadBar()
{
    DownloadJob.ProgressValue = 0;
    ProgressBarDownload->setValue(0);
    DownloadJob.StatusLine.clear();
    DownloadJob.SizeLine.clear();
    DownloadJob.SpeedLine.clear();
    DownloadJob.RemainLine.clear();
    for (QLabel *label : {LabelGlobalSpeed, DLText1, DLText2, DLText3})
        label->clear();
    HideDownloadBar();
}

void TMainForm::HideDownloadBar()
{
    // Hiding the parent hides the children too, but each child keeps its own shown or hidden
    // setting and would return with the next DLInfo->show().
    DLInfo->hide();
    // Shown again only by the job that offers it: the bar's next job may not be cancellable.
    BtnCancel->hide();
}

// The bar of the running job, on whatever screen, with its Cancel (a rescan on the way to this
// screen hid both).
void TMainForm::ShowDownloadBar()
{
    DLInfo->show();
    DLInfo->raise();
    ShowCancelWhileCancellable();
}

// Cancel is offered exactly while the shown job can still be stopped: the download of an install
// or of the launcher's installer (an update's download and the steps after a download are not
// cancelled).
void TMainForm::ShowCancelWhileCancellable()
{
    const GameJob *job = ShownJob();
    const bool cancellable = job && (job->Kind() == GameJobKind::Install || job->Kind() == GameJobKind::LauncherUpdate)
                          && (job->State() == GameJobState::Idle || job->State() == GameJobState::Downloading);
    BtnCancel->setVisible(cancellable);
    if (cancellable)
        BtnCancel->raise();
}
