// The details screen at each screen size, with the bar in each state a job puts it in: no two
// of the bar's parts overlap, no text is cut short, and neither the bar nor the facts plate
// covers a button or the band where the cover draws the game's title; in English and in each
// translation, whose words are longer. Registered a second time at a scale factor of 2. With
// QUORVEL_SCREENSHOT_DIR set, every case is written there as a picture of the window
// (details-<state>-<width>x<height>[-<language>][@2x].png).
#include "download/DownloadProgress.h"
#include "library/ui/LibraryTexts.h"
#include "platform/UiLanguage.h"
#include "tests/support/LauncherWindow.h"
#include "widgets/BusyIndicator.h"
#include "widgets/ElidedLabel.h"
#include "widgets/ImageWidgets.h"

#include <QLabel>
#include <QtTest>

namespace {
// The longest title of the catalog.
constexpr std::int16_t EmberKeep = 3;

enum class BarState { None, Download, Retry, Extraction, Delete, Queued, Paused };

const char *Name(BarState state)
{
    switch (state) {
    case BarState::None:
        return "before-install";
    case BarState::Download:
        return "download";
    case BarState::Retry:
        return "retry";
    case BarState::Extraction:
        return "extraction";
    case BarState::Delete:
        return "delete";
    case BarState::Queued:
        return "queued";
    case BarState::Paused:
        return "paused";
    }
    return "";
}

// The bar as the job steps leave it: Cancel while a download of an install runs, the
// figures of a download well under way, the status lines of the other steps.
void PutBarIn(TGameDetailsView &details, BarState state, const QString &title)
{
    if (state == BarState::None) {
        details.HideDownloadBar();
        return;
    }
    details.DLInfo->show();
    details.DLInfo->raise();
    details.BtnInstall->hide(); // as every job does
    details.BtnCancel->setVisible(state == BarState::Download || state == BarState::Retry || state == BarState::Queued
                                  || state == BarState::Paused);
    DownloadProgress progress;
    progress.Total = std::int64_t(1750) * 1024 * 1024;
    progress.Received = std::int64_t(1234) * 1024 * 1024 + 456789;
    progress.ElapsedMs = 98765;
    switch (state) {
    case BarState::Download:
        details.ShowDownloadProgress(title, progress);
        break;
    case BarState::Retry:
        details.ShowDownloadRetrying(progress);
        break;
    case BarState::Extraction:
        details.ShowStepStatus(InstallingStatus(title));
        break;
    case BarState::Delete:
        details.ShowStepStatus(DeletingStatus(title));
        break;
    case BarState::Queued: // the widest place a line of thirteen games can have
        details.ShowStepStatus(QueuedStatus(title, 13));
        break;
    case BarState::Paused:
        details.ShowStepStatus(PausedStatus(title));
        break;
    case BarState::None:
        break;
    }
    details.FitStatusLine();
    details.FrameStep(0); // the engine tick paints the figures
}
// Whether the size and the speed together fit the bottom row they share.
bool RowHoldsBoth(const TGameDetailsView &details)
{
    const auto need = [](const QLabel *label) { return label->fontMetrics().horizontalAdvance(label->text()) + 2; };
    const int row = details.DLText2->geometry().right() - details.DLText1->x() + 1;
    const int gap = details.DLText2->x() - details.DLText1->geometry().right() - 1;
    return need(details.DLText1) + need(details.DLText2) + gap <= row;
}
} // namespace

class DetailsLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void barAndFactsKeepClearOfEachOtherAndTheTitle_data();
    void barAndFactsKeepClearOfEachOtherAndTheTitle();
};

void DetailsLayoutTest::barAndFactsKeepClearOfEachOtherAndTheTitle_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QString();
    QTest::newRow("German") << QStringLiteral("de");
    QTest::newRow("French") << QStringLiteral("fr");
}

void DetailsLayoutTest::barAndFactsKeepClearOfEachOtherAndTheTitle()
{
    QFETCH(QString, language);
    // Before the window: its texts and its worded pictures are made in the language.
    QVERIFY(UiLanguage::Load(*QCoreApplication::instance(), language));
    const auto backToEnglish = qScopeGuard([] { UiLanguage::Load(*QCoreApplication::instance(), QString()); });
    LauncherWindow l;
    TMainForm &f = l.form;
    TGameDetailsView &details = *f.Details;
    const GameEntry &game = f.Catalog[GameAt(EmberKeep)];
    f.Status.ServerVersion[GameAt(EmberKeep)] = "1.0.2";
    f.OpenGameDetails(EmberKeep);
    const QString shots = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    const qreal scale = f.devicePixelRatioF();

    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080), QSize(2560, 1440)}) {
        const QSize window = MainWindowSize(screen.width());
        f.resize(window);
        f.LayoutWindow(screen.width());
        details.Layout(LayoutGameDetailsGeometry(window, ComputeTextUnits(window.width())));
        const QRect panel = details.PanelGames->geometry();
        // The cover draws its genre chip from 0.72 of its height less 62/900, the title below it.
        const int titleBand = panel.top() + int(panel.height() * (0.72 - 62.0 / 900));
        for (const BarState state :
             {BarState::None, BarState::Download, BarState::Retry, BarState::Extraction, BarState::Delete,
              BarState::Queued, BarState::Paused}) {
            const QString where =
                QStringLiteral("%1x%2 %3 %4").arg(screen.width()).arg(screen.height()).arg(Name(state), language);
            PutBarIn(details, state, game.Title);

            // The facts plate and the bar against the buttons and the cover's title.
            const QRect facts = details.GameFacts->geometry().translated(panel.topLeft());
            QVERIFY2(facts.bottom() < titleBand, qPrintable(where));
            QVERIFY2(details.FactsText->text().contains(
                         QCoreApplication::translate("LibraryTexts", "Size on disk: %1 MB").arg(QStringLiteral("3120"))),
                     qPrintable(where));
            for (QWidget *button : {details.BtnBack, details.BtnPlay, details.BtnInstall, details.BtnDelete,
                                    details.BtnVerify, details.BtnRepair}) {
                const QRect inWindow = button->geometry().translated(panel.topLeft());
                QVERIFY2(!facts.intersects(inWindow), qPrintable(where + QStringLiteral(": facts over ") + button->objectName()));
                if (state != BarState::None)
                    QVERIFY2(!details.DLInfo->geometry().intersects(inWindow),
                             qPrintable(where + QStringLiteral(": bar over ") + button->objectName()));
            }
            if (state != BarState::None) {
                QVERIFY2(details.DLInfo->geometry().bottom() < titleBand, qPrintable(where));
                QVERIFY2(!details.DLInfo->geometry().intersects(facts), qPrintable(where));

                // The percentage, Cancel and the four texts: inside the bar, none over another,
                // none cut short; the spinner turns behind all of them, faint.
                QList<QWidget *> parts{details.LabelPerc, details.BtnCancel, details.LabelGlobalSpeed,
                                       details.DLText1, details.DLText2, details.DLText3};
                parts.removeIf([](const QWidget *part) {
                    const auto *label = qobject_cast<const QLabel *>(part);
                    return part->isHidden() || (label && label->text().isEmpty());
                });
                for (QWidget *part : parts) {
                    QVERIFY2(details.DLInfo->rect().contains(part->geometry()), qPrintable(where + part->objectName()));
                    for (QWidget *other : parts)
                        QVERIFY2(part == other || !part->geometry().intersects(other->geometry()),
                                 qPrintable(where + QStringLiteral(": ") + part->objectName() + QStringLiteral(" over ")
                                            + other->objectName()));
                    // The size and the speed share the bottom row: one of them is cut short only when
                    // the row cannot hold both.
                    const auto *text = qobject_cast<const TElidedLabel *>(part);
                    const bool sharesRow = part == details.DLText1 || part == details.DLText2;
                    if (text && (!sharesRow || RowHoldsBoth(details)))
                        QVERIFY2(text->showsWholeText(),
                                 qPrintable(where + QStringLiteral(": cut short in %1 x %2: ").arg(text->width()).arg(text->height())
                                            + text->text()));
                }
                if (!RowHoldsBoth(details))
                    qInfo("%s: the size and the speed need more than the bottom row", qPrintable(where));
                QCOMPARE(details.DLInfo->children().indexOf(details.AniInd), 0); // drawn first, under the rest
                QVERIFY(details.AniInd->opacity() <= 0.5);
                QVERIFY(std::abs(details.AniInd->geometry().center().x() - details.DLInfo->rect().center().x()) <= 1);
                // Pause and Cancel side by side, the pair centred.
                QVERIFY(std::abs((details.BtnPause->geometry().left() + details.BtnCancel->geometry().right()) / 2
                                 - details.DLInfo->rect().center().x()) <= 1);
                QVERIFY(details.BtnPause->geometry().right() < details.BtnCancel->geometry().left());
            }
            if (!shots.isEmpty()) {
                const QString path = QStringLiteral("%1/details-%2-%3x%4%5%6.png")
                                         .arg(shots, QString::fromLatin1(Name(state)))
                                         .arg(screen.width())
                                         .arg(screen.height())
                                         .arg(language.isEmpty() ? QString() : QLatin1Char('-') + language)
                                         .arg(scale > 1 ? QStringLiteral("@2x") : QString());
                QVERIFY(f.grab().save(path));
            }
        }
    }
}

QTEST_MAIN(DetailsLayoutTest)
#include "DetailsLayoutTest.moc"
