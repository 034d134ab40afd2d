// Appends 100 000 console lines and prints the time per line of every block of 10 000: the
// figure must stay flat as the console grows (lines are never trimmed).
#include "app/MainFrm.h"
#include "chat/ui/ChatPanel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    TMainForm form;
    if (!form.MissingPackFile().isEmpty())
        return 1;
    form.show();
    QCoreApplication::processEvents();

    constexpr int Blocks = 10;
    constexpr int LinesPerBlock = 10000;
    double first = 0;
    double last = 0;
    for (int block = 0; block < Blocks; ++block) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < LinesPerBlock; ++i) {
            form.Chat->ConsoleWriteLine(QStringLiteral("[Global] player%1: line %2 of the console benchmark, with some text")
                                      .arg(i % 97)
                                      .arg(block * LinesPerBlock + i));
            if (i % 500 == 0)
                QCoreApplication::processEvents(); // let it lay out and paint as it would live
        }
        QCoreApplication::processEvents();
        const double usPerLine = timer.nsecsElapsed() / 1000.0 / LinesPerBlock;
        std::printf("lines %6d..%6d: %7.2f us per line\n", block * LinesPerBlock, (block + 1) * LinesPerBlock,
                    usPerLine);
        if (block == 0)
            first = usPerLine;
        last = usPerLine;
    }
    std::printf("last block / first block: %.2f\n", last / first);
    return 0;
}
