#include "platform/UiLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
const QString TranslationFolder = QStringLiteral(":/i18n");
const QString TranslationPrefix = QStringLiteral("quorvel_");
const QString QtTranslationPrefix = QStringLiteral("qtbase_");
QString CurrentCode;
QTranslator *Installed = nullptr;
QTranslator *InstalledQt = nullptr;

void Remove(QTranslator *&translator)
{
    if (!translator)
        return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
}

// Qt's own words (a dialog's buttons, a line edit's menu): an optional file of the system's
// Qt; without it those stay English. QTranslator maps the file, it does not read it whole.
void InstallQtTexts(QCoreApplication &app, const QString &code, const QString &qtFolder)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QtTranslationPrefix + code, qtFolder) && QCoreApplication::installTranslator(translator))
        InstalledQt = translator;
    else
        delete translator;
}

// "de-AT", "de_AT.UTF-8", "de@euro" -> "de"; "C" and "POSIX" are no language.
QString LanguagePart(const QString &name)
{
    QString language = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    language = language.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
    if (language == QLatin1String("c") || language == QLatin1String("posix"))
        return {};
    return language;
}
} // namespace

namespace UiLanguage {

QString Choose(const QStringList &uiLanguages, const QStringList &shipped)
{
    for (const QString &name : uiLanguages) {
        const QString language = LanguagePart(name.trimmed());
        if (language.isEmpty())
            continue;
        // English is the source: a player who puts it before German gets English, not the
        // next language of the list.
        if (language == QLatin1String("en"))
            return {};
        if (shipped.contains(language))
            return language;
    }
    return {};
}

QStringList Shipped()
{
    QStringList codes;
    const QStringList files = QDir(TranslationFolder).entryList({TranslationPrefix + QStringLiteral("*.qm")}, QDir::Files);
    for (const QString &file : files)
        codes << file.mid(TranslationPrefix.size()).section(QLatin1Char('.'), 0, 0);
    return codes;
}

QString Install(QCoreApplication &app)
{
    const QString code = Choose(QLocale::system().uiLanguages(), Shipped());
    return Load(app, code) ? code : QString();
}

QString QtTranslationFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool Load(QCoreApplication &app, const QString &code, const QString &qtFolder)
{
    Remove(Installed);
    Remove(InstalledQt);
    CurrentCode.clear();
    if (code.isEmpty())
        return true;
    // Read from the program's own resources: no file is opened.
    auto *translator = new QTranslator(&app);
    if (!translator->load(TranslationPrefix + code, TranslationFolder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    Installed = translator;
    CurrentCode = code;
    InstallQtTexts(app, code, qtFolder.isEmpty() ? QtTranslationFolder() : qtFolder);
    return true;
}

QString Current()
{
    return CurrentCode;
}

} // namespace UiLanguage
