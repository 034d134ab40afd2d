// The language of the launcher's texts: the first of the player's languages (LANGUAGE, then
// LC_ALL / LC_MESSAGES / LANG, as QLocale::system() reads them) that the launcher ships a
// translation for, English when English comes first or none is shipped.
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace UiLanguage {

// The chosen language's code ("de", "fr"), or empty for English. uiLanguages are BCP 47 or
// POSIX names in order of preference ("de-AT", "fr_CA", "en", "C"); shipped are the codes of
// the translations there are.
QString Choose(const QStringList &uiLanguages, const QStringList &shipped);

// The codes of the translations built into the program (":/i18n/quorvel_<code>.qm").
QStringList Shipped();

// Loads the translation for the system's languages into the application, which keeps it.
// Returns the code installed, empty for English.
QString Install(QCoreApplication &app);

// Where the system's Qt keeps its own translations (qtbase_de.qm ...).
QString QtTranslationFolder();

// Puts the translation of code in place of the one before (empty code: English again), with
// Qt's own texts in that language from qtFolder's qtbase_<code>.qm when it has one (empty
// qtFolder: QtTranslationFolder()). False, and English, when the program has no translation of
// that code. English loads nothing.
bool Load(QCoreApplication &app, const QString &code, const QString &qtFolder = {});

// The code Install or Load put in place, empty for English (or before Install ran).
QString Current();

} // namespace UiLanguage
