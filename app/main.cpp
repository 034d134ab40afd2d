#include "platform/SingleInstance.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // A second launcher of the same user ends at once, silently, before any window exists.
    SingleInstance instance;
    if (!instance.tryAcquire())
        return 0;
    QApplication app(argc, argv);
    return app.exec();
}
