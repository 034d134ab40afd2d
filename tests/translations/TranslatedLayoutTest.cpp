// The login, shop, My Games and details screens and the three dialogs in English, German and
// French at the three screen sizes: every text a player reads fits the control that shows it
// (or the control elides or shrinks it by design), and no two texts lie over each other.
// With QUORVEL_SCREENSHOT_DIR set, each screen is written there as
// <screen>-<width>x<height>-<language>.png.
#include "library/ui/LibraryTexts.h"
#include "platform/UiLanguage.h"
#include "tests/support/CatalogRows.h"
#include "tests/support/LauncherWindow.h"
#include "widgets/ElidedLabel.h"
#include "widgets/ImageWidgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {
constexpr std::int16_t EmberKeep = 3; // the longest title of the catalog

// What a control shows as its text, or nothing for a control without one.
QString ShownText(const QWidget *control)
{
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *box = qobject_cast<const QCheckBox *>(control))
        return box->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text().isEmpty() ? edit->placeholderText() : QString();
    return {};
}

bool ShowsOnScreen(const QWidget *control, const QWidget *top)
{
    return control->isVisibleTo(top) && control->window() == top && !control->size().isEmpty();
}

// Why the text does not fit, or empty when it does.
QString Misfit(const QWidget *control)
{
    const QString text = ShownText(control);
    const QFontMetrics metrics = control->fontMetrics();
    if (const auto *elided = qobject_cast<const TElidedLabel *>(control))
        return elided->showsWholeText() ? QString() : QStringLiteral("cut short");
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        const QRect area = label->contentsRect();
        if (label->wordWrap())
            return label->heightForWidth(label->width()) <= label->height() ? QString() : QStringLiteral("wraps below its box");
        int widest = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest <= area.width() + 1 ? QString() : QStringLiteral("%1 px wide in %2").arg(widest).arg(area.width());
    }
    if (const auto *box = qobject_cast<const QCheckBox *>(control))
        return box->sizeHint().width() <= box->width() + 1 ? QString()
                                                           : QStringLiteral("needs %1 px in %2").arg(box->sizeHint().width()).arg(box->width());
    if (qobject_cast<const QLineEdit *>(control)) {
        const int room = control->contentsRect().width() - 8; // the frame and the text margins
        const int need = metrics.horizontalAdvance(text);
        return need <= room ? QString() : QStringLiteral("%1 px wide in %2").arg(need).arg(room);
    }
    return {};
}

// Whether a word-wrapped label shows its lines as they are written, none broken in two.
bool KeepsItsLines(const QLabel *label)
{
    if (label->text().isEmpty())
        return true;
    const QFontMetrics metrics = label->fontMetrics();
    const QRect area = label->contentsRect();
    const int written = metrics.boundingRect(area, int(label->alignment()), label->text()).height();
    const int wrapped = metrics.boundingRect(area, int(label->alignment()) | Qt::TextWordWrap, label->text()).height();
    return wrapped <= written;
}

// Where a control's text is drawn, in top's coordinates: a label's lines where its alignment
// puts them (a label may be larger than the plate or dialog that clips it), the whole box of
// the other controls.
QRect PaintedBox(const QWidget *control, const QWidget *top)
{
    QRect box = control->rect();
    if (const auto *label = qobject_cast<const QLabel *>(control); label && !qobject_cast<const TElidedLabel *>(control)) {
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        box = label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text());
    }
    return box.translated(control->mapTo(top, QPoint(0, 0)));
}

// The part of top that control's ancestors up to top leave visible.
QRect VisibleArea(const QWidget *control, const QWidget *top)
{
    QRect area = top->rect();
    for (const QWidget *parent = control->parentWidget(); parent && parent != top; parent = parent->parentWidget())
        area &= QRect(parent->mapTo(top, QPoint(0, 0)), parent->size());
    return area;
}

// The texts of the shown window: each fits its control, is drawn where its parents leave it
// visible (and inside frame, the login box's backdrop, when it is frame's neighbour), and
// none is drawn over another.
void CheckTexts(QWidget *top, const QString &where, const QWidget *frame = nullptr)
{
    QList<QWidget *> texts;
    for (QWidget *control : top->findChildren<QWidget *>())
        if (ShowsOnScreen(control, top) && !ShownText(control).trimmed().isEmpty())
            texts << control;
    QVERIFY2(!texts.isEmpty(), qPrintable(where));
    for (QWidget *text : texts) {
        const QString named = QStringLiteral("%1: %2 \"%3\"").arg(where, text->objectName(), ShownText(text));
        const QString misfit = Misfit(text);
        QVERIFY2(misfit.isEmpty(), qPrintable(named + QLatin1Char(' ') + misfit));
        const QRect painted = PaintedBox(text, top);
        const QRect visible = VisibleArea(text, top);
        const auto show = [](const QRect &r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
        QVERIFY2(visible.contains(painted), qPrintable(named + QStringLiteral(" drawn at %1, cut off outside %2").arg(show(painted), show(visible))));
        if (frame && text->parentWidget() == frame->parentWidget())
            QVERIFY2(frame->geometry().contains(text->geometry()), qPrintable(named + QStringLiteral(" out of ") + frame->objectName()));
        for (QWidget *other : texts) {
            // A text's shadow is the same words drawn under it, a little offset.
            if (other == text || other->isAncestorOf(text) || text->isAncestorOf(other) || ShownText(other) == ShownText(text))
                continue;
            QVERIFY2(!painted.intersects(PaintedBox(other, top)),
                     qPrintable(named + QStringLiteral(" over \"%1\"").arg(ShownText(other))));
        }
    }
}
} // namespace

class TranslatedLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void textsFitTheirControls_data();
    void textsFitTheirControls();
};

void TranslatedLayoutTest::textsFitTheirControls_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QString();
    QTest::newRow("German") << QStringLiteral("de");
    QTest::newRow("French") << QStringLiteral("fr");
}

void TranslatedLayoutTest::textsFitTheirControls()
{
    QFETCH(QString, language);
    QVERIFY(UiLanguage::Load(*QCoreApplication::instance(), language));
    const auto backToEnglish = qScopeGuard([] { UiLanguage::Load(*QCoreApplication::instance(), QString()); });
    LauncherWindow l;
    TMainForm &f = l.form;
    const QString shots = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    const QString suffix = language.isEmpty() ? QStringLiteral("en") : language;
    f.Status.ServerVersion[GameAt(EmberKeep)] = "1.0.2";
    f.Shop->SetShopPage(1); // the shop's first page with its cards filled
    f.Shop->CountShopGames();

    for (const QSize screen : {QSize(1366, 768), QSize(1920, 1080), QSize(2560, 1440)}) {
        f.resize(MainWindowSize(screen.width()));
        f.LayoutWindow(screen.width());
        const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
        const auto shoot = [&](QWidget *shown, const char *name) {
            if (!shots.isEmpty())
                QVERIFY(shown->grab().save(QStringLiteral("%1/%2-%3-%4.png").arg(shots, QLatin1String(name), size, suffix)));
        };
        struct Screen {
            const char *name;
            std::uint16_t state;
            bool loggedIn;
        };
        for (const Screen s : {Screen{"login", 0, false}, Screen{"shop", 3, true}, Screen{"mygames", 2, true}}) {
            f.LoggedIn = s.loggedIn;
            f.ScreenState = s.state;
            f.ShowScreen();
            QCoreApplication::processEvents();
            CheckTexts(&f, QStringLiteral("%1 %2 %3").arg(QLatin1String(s.name), size, suffix),
                       s.state == 0 ? f.Login->FrameBckg : nullptr);
            if (s.state == 3)
                for (QLabel *card : f.Shop->Cards->Texts)
                    QVERIFY2(KeepsItsLines(card), qPrintable(QStringLiteral("shop %1 %2: a card's line wraps: ").arg(size, suffix) + card->text()));
            shoot(&f, s.name);
        }
        f.OpenGameDetails(EmberKeep);
        QCoreApplication::processEvents();
        CheckTexts(&f, QStringLiteral("details %1 %2").arg(size, suffix));
        shoot(&f, "details");

        // The dialogs, sized from the window.
        l.config.ShowModal();
        CheckTexts(&l.config, QStringLiteral("settings %1 %2").arg(size, suffix));
        l.config.hide();
        l.about.ShowModal();
        CheckTexts(&l.about, QStringLiteral("credits %1 %2").arg(size, suffix));
        l.about.hide();
        f.Dialogs->MessageText = DeleteQuestionText(f.Catalog[GameAt(EmberKeep)].Title);
        l.message.Ask([](bool) {});
        l.message.OfferOption(KeepPlayersFilesText(12), true); // the player's own files found
        CheckTexts(&l.message, QStringLiteral("delete question %1 %2").arg(size, suffix));
        l.message.hide();
    }
}

QTEST_MAIN(TranslatedLayoutTest)
#include "TranslatedLayoutTest.moc"
