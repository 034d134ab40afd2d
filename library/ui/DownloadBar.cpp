// The download bar: shown with the job the player follows, its figures painted by the engine
// tick, its Cancel offered while the job can still be stopped.
#include "library/ui/GameDetailsView.h"

#include "download/DownloadFigures.h"
#include "library/ui/LibraryTexts.h"
#include "widgets/ImageWidgets.h"
#include "widgets/ViewHost.h"

#include <QLabel>
#include <algorithm>

namespace {
// A screen reader reads the bar by what it follows: the status line is the bar's name.
void NameProgressBar(TProgressBar *bar, const QString &status)
{
    const QString name = status.isEmpty() ? QString(DownloadProgressSpokenName) : status;
    if (bar->accessibleName() != name)
        bar->setAccessibleName(name);
}
} // namespace

void TGameDetailsView::ResetDownloadBar()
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

void TGameDetailsView::HideDownloadBar()
{
    DLInfo->hide();
    // Shown again only by the job that offers it: the bar's next job may not be cancellable.
    BtnCancel->hide();
    BtnPause->hide();
    FitStatusLine();
}

// On whatever screen, with its Cancel (a rescan on the way to this screen hid both).
void TGameDetailsView::ShowDownloadBar()
{
    DLInfo->show();
    DLInfo->raise();
    ShowCancelWhileCancellable();
}

// Cancel is offered exactly while the shown job can still be stopped: the download of an install
// or of the launcher's installer, a verify or a repair (an update's download and the steps after
// a download are not cancelled).
void TGameDetailsView::ShowCancelWhileCancellable()
{
    const GameJob *job = ShownJob();
    const bool cancellable = CheckJobRuns()
                          || (job && (job->Kind() == GameJobKind::Install || job->Kind() == GameJobKind::LauncherUpdate)
                              && (job->State() == GameJobState::Idle || job->State() == GameJobState::Downloading));
    BtnCancel->setVisible(cancellable || m_core.Jobs.StateOf(m_shownKey.value_or(JobKey{})) == QueuedJobState::Paused);
    if (!BtnCancel->isHidden())
        BtnCancel->raise();
    ShowPauseWhilePausable();
    FitStatusLine();
}

// Pause while the shown game's download runs or waits in line, Resume once it is paused.
void TGameDetailsView::ShowPauseWhilePausable()
{
    const std::optional<JobKey> key = ShownKey();
    const QueuedJobState state = key ? m_core.Jobs.StateOf(*key) : QueuedJobState::Done;
    const GameJob *job = ShownJob();
    const bool paused = state == QueuedJobState::Paused;
    const bool pausable = paused
                       || (job && !CheckJobRuns()
                           && (job->Kind() == GameJobKind::Install || job->Kind() == GameJobKind::Update)
                           && (job->State() == GameJobState::Idle || job->State() == GameJobState::Downloading));
    const QLatin1StringView name = paused ? ResumeSpokenName : PauseSpokenName;
    if (BtnPause->accessibleName() != name) {
        BtnPause->setAccessibleName(QString(name));
        BtnPause->setAccessibleDescription(QString(paused ? ResumeSpokenDescription : PauseSpokenDescription));
        BtnPause->setEncodedPicture(m_host.PackItem(paused ? QStringLiteral("ButtonResume") : QStringLiteral("ButtonPause")));
    }
    BtnPause->setVisible(pausable);
    if (pausable)
        BtnPause->raise();
}

void TGameDetailsView::FitStatusLine()
{
    int width = m_statusFullWidth;
    if (!BtnCancel->isHidden() || !BtnPause->isHidden())
        width = m_statusWidthBesideCancel;
    else if (!DLText3->text().isEmpty())
        width = DLText3->x() - BtnPause->x() + m_statusWidthBesideCancel;
    if (LabelGlobalSpeed->width() != width)
        LabelGlobalSpeed->resize(width, LabelGlobalSpeed->height());
}

void TGameDetailsView::FitFigureLines()
{
    const int room = m_figuresRow.width() - m_figuresGap;
    const int sizeNeed = DLText1->fontMetrics().horizontalAdvance(DLText1->text()) + 2;
    const int speedNeed = DLText2->fontMetrics().horizontalAdvance(DLText2->text()) + 2;
    const int sizeWidth =
        sizeNeed + speedNeed <= room ? room - speedNeed : int(double(room) * sizeNeed / (sizeNeed + speedNeed));
    const QRect size(m_figuresRow.left(), m_figuresRow.top(), sizeWidth, m_figuresRow.height());
    const QRect speed(size.right() + 1 + m_figuresGap, m_figuresRow.top(), room - sizeWidth, m_figuresRow.height());
    if (DLText1->geometry() != size)
        DLText1->setGeometry(size);
    if (DLText2->geometry() != speed)
        DLText2->setGeometry(speed);
}

void TGameDetailsView::FrameStep(double elapsedMs)
{
    if (DeleteBarRuns()) {
        m_deleteElapsedMs += elapsedMs;
        DownloadJob.ProgressValue = std::min(m_deleteElapsedMs, DownloadJob.ProgressMax);
    }
    if (!DLInfo->isHidden())
        ShowProgressDisplay();
}

bool TGameDetailsView::WantsFrames() const
{
    return !DLInfo->isHidden() || PendingJob() != 0;
}

// The delete's bar runs over a set time while the game's folder goes.
bool TGameDetailsView::DeleteBarRuns() const
{
    const GameJob *job = ShownJob();
    return job && job->State() == GameJobState::Removing;
}

void TGameDetailsView::ShowProgressDisplay()
{
    // Measuring the figure lines' texts is left to the frames in which they change.
    const bool figuresChanged = DLText1->text() != DownloadJob.SizeLine || DLText2->text() != DownloadJob.SpeedLine;
    LabelGlobalSpeed->setText(DownloadJob.StatusLine);
    NameProgressBar(ProgressBarDownload, DownloadJob.StatusLine);
    DLText1->setText(DownloadJob.SizeLine);
    DLText2->setText(DownloadJob.SpeedLine);
    DLText3->setText(DownloadJob.RemainLine);
    FitStatusLine();
    if (figuresChanged)
        FitFigureLines();
    const ProgressFigures figures = ComputeProgressFigures(DownloadJob.ProgressValue, DownloadJob.ProgressMax);
    ProgressBarDownload->setMax(figures.maximum);
    ProgressBarDownload->setValue(figures.value);
    ProgressPercent = figures.percent;
    LabelPerc->setText(figures.percentText());
    LabelPerc->adjustSize();
    LabelPerc->move(int(ProgressBarDownload->x() + ProgressBarDownload->width() * 0.5 - LabelPerc->width() / 2.0),
                    LabelPerc->y());
}

void TGameDetailsView::ShowDownloadProgress(const QString &title, const DownloadProgress &progress)
{
    const DownloadFigures::Texts texts = DownloadFigures::ForProgress(title, progress);
    DownloadJob.StatusLine = texts.StatusLine;
    DownloadJob.SizeLine = texts.SizeLine;
    DownloadJob.SpeedLine = texts.SpeedLine;
    DownloadJob.RemainLine = texts.RemainLine;
    DownloadJob.ProgressValue = double(texts.ProgressValue);
    DownloadJob.ProgressMax = double(texts.ProgressMax);
}

// The connection was lost: the bar keeps its size and value, and says so in place of a speed
// that would only fall.
void TGameDetailsView::ShowDownloadRetrying(const DownloadProgress &kept)
{
    ShowDownloadProgress(m_jobTitle, kept);
    DownloadJob.SpeedLine = QString(ConnectionLostText);
    DownloadJob.RemainLine = DownloadFigures::RemainLine(0, 0, 0);
}

// A step's own status line in the bar, the three figure lines empty.
void TGameDetailsView::ShowStepStatus(const QString &status)
{
    DownloadJob.StatusLine = status;
    DownloadJob.SizeLine.clear();
    DownloadJob.SpeedLine.clear();
    DownloadJob.RemainLine.clear();
    LabelGlobalSpeed->setText(status);
    NameProgressBar(ProgressBarDownload, status);
    for (QLabel *label : {DLText1, DLText2, DLText3})
        label->clear();
}

// After a cancel: the cancelled job cleans up behind the scenes; the bar goes.
void TGameDetailsView::DeleteTimerTimer()
{
    DeleteTimer.stop();
    HideDownloadBar();
    emit libraryChanged();
}
