// The translation the program puts in place at start for the environment it was given:
//   ui_language_start_test <expected code or "en"> <"Play" in that language>
// Run by CTest once per environment (tests/translations/CMakeLists.txt).
#include "platform/UiLanguage.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: ui_language_start_test <code|en> <Play in that language>\n");
        return 2;
    }
    const QString expectedCode = QString::fromUtf8(argv[1]) == QLatin1String("en") ? QString() : QString::fromUtf8(argv[1]);
    const QString expectedPlay = QString::fromUtf8(argv[2]);
    const QString installed = UiLanguage::Install(app);
    const QString play = QCoreApplication::translate("LibraryTexts", "Play");
    const bool ok = installed == expectedCode && UiLanguage::Current() == expectedCode && play == expectedPlay;
    std::printf("LANGUAGE=%s LC_ALL=%s LC_MESSAGES=%s LANG=%s -> \"%s\", Play = \"%s\"%s\n", qgetenv("LANGUAGE").constData(),
                qgetenv("LC_ALL").constData(), qgetenv("LC_MESSAGES").constData(), qgetenv("LANG").constData(),
                qPrintable(installed.isEmpty() ? QStringLiteral("en") : installed), qPrintable(play),
                ok ? "" : qPrintable(QStringLiteral(" (expected \"%1\", \"%2\")").arg(QString::fromUtf8(argv[1]), expectedPlay)));
    return ok ? 0 : 1;
}
