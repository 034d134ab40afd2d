// Qt's own words (a message box's buttons, a line edit's menu) follow the launcher's language:
// the qtbase translation of the chosen language is put in place with the launcher's own, and
// taken away again with it. The Qt folder is a fixture with marked words (qt_texts/), so the
// test reads no file of the system's Qt.
#include "platform/UiLanguage.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
QString CancelButtonText()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("t"), QMessageBox::Ok | QMessageBox::Cancel);
    return box.button(QMessageBox::Cancel)->text();
}

QStringList EditMenuTexts()
{
    QLineEdit edit;
    edit.setText(QStringLiteral("text"));
    edit.selectAll();
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    return texts;
}
} // namespace

class QtOwnTextsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { UiLanguage::Load(*QCoreApplication::instance(), QString()); }

    void germanBringsQtsGermanWords()
    {
        QVERIFY(UiLanguage::Load(*QCoreApplication::instance(), QStringLiteral("de"), QStringLiteral(QT_TEXTS_FOLDER)));
        QCOMPARE(CancelButtonText(), QStringLiteral("Abbrechen (Probe)"));
        QVERIFY2(EditMenuTexts().filter(QStringLiteral("&Kopieren (Probe)")).size() == 1, qPrintable(EditMenuTexts().join(u'|')));
        // The launcher's own texts are there as well.
        QCOMPARE(QCoreApplication::translate("LibraryTexts", "Play"), QStringLiteral("Spielen"));
    }

    void englishAgainTakesQtsWordsAway()
    {
        QVERIFY(UiLanguage::Load(*QCoreApplication::instance(), QStringLiteral("de"), QStringLiteral(QT_TEXTS_FOLDER)));
        QVERIFY(UiLanguage::Load(*QCoreApplication::instance(), QString(), QStringLiteral(QT_TEXTS_FOLDER)));
        QCOMPARE(CancelButtonText(), QStringLiteral("Cancel"));
        QVERIFY(EditMenuTexts().filter(QStringLiteral("Probe")).isEmpty());
    }

    void anotherLanguageDropsTheFirstOnesQtWords()
    {
        // The fixture has no French file: French launcher texts, Qt's words in English rather
        // than German left over.
        QVERIFY(UiLanguage::Load(*QCoreApplication::instance(), QStringLiteral("de"), QStringLiteral(QT_TEXTS_FOLDER)));
        QVERIFY(UiLanguage::Load(*QCoreApplication::instance(), QStringLiteral("fr"), QStringLiteral(QT_TEXTS_FOLDER)));
        QCOMPARE(UiLanguage::Current(), QStringLiteral("fr"));
        QCOMPARE(CancelButtonText(), QStringLiteral("Cancel"));
        QCOMPARE(QCoreApplication::translate("LibraryTexts", "Play"), QStringLiteral("Jouer"));
    }

    void withoutQtsFileTheLauncherIsStillTranslated()
    {
        const QTemporaryDir empty;
        QVERIFY(UiLanguage::Load(*QCoreApplication::instance(), QStringLiteral("de"), empty.path()));
        QCOMPARE(UiLanguage::Current(), QStringLiteral("de"));
        QCOMPARE(CancelButtonText(), QStringLiteral("Cancel"));
        QCOMPARE(QCoreApplication::translate("LibraryTexts", "Play"), QStringLiteral("Spielen"));
    }
};

QTEST_MAIN(QtOwnTextsTest)
#include "QtOwnTextsTest.moc"
