// A tiny stand-in for a catalog game. Copied into an archive as "<Folder>.exe", it finds its
// catalog row by its own file name, opens a window titled exactly like the row's WindowTitle
// (the launcher finds running games by that title), shows the e-mail it was started with and
// closes on any key. The password (second argument) is never shown.
#include "catalog/GameCatalog.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class SampleGameWindow : public QWidget {
public:
    SampleGameWindow(const QString &title, const QString &email)
    {
        setWindowTitle(title);
        auto *layout = new QVBoxLayout(this);
        const QString player = email.isEmpty() ? QStringLiteral("Started without an e-mail address.")
                                               : QStringLiteral("Playing as: %1").arg(email);
        for (const QString &text : {title, player, QStringLiteral("Version " SAMPLE_GAME_VERSION),
                                    QStringLiteral("Press any key to close.")}) {
            auto *label = new QLabel(text, this);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignCenter);
            layout->addWidget(label);
        }
        resize(480, 240);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent *) override { close(); }
};

QString WindowTitleFor(const QByteArray &exeName)
{
    for (const GameEntry &row : GameCatalog())
        if (row.ExeName == exeName)
            return row.WindowTitle;
    return QStringLiteral("Quorvel Sample Game");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QByteArray exeName = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    const QString email = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    SampleGameWindow window(WindowTitleFor(exeName), email);
    window.show();
    return app.exec();
}
