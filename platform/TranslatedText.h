// A fixed text a player reads, kept as its English source and the context it is translated
// in; it becomes the player's language each time it is turned into a QString. Declare one as
//   inline constexpr TranslatedText Name{"Context", QT_TRANSLATE_NOOP("Context", "English")};
// so that lupdate finds the pair.
#pragma once

#include <QCoreApplication>
#include <QString>

struct TranslatedText {
    const char *context;
    const char *source;

    QString text() const { return QCoreApplication::translate(context, source); }
    operator QString() const { return text(); }
};
