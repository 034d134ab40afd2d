#include "tests/session_ui/SessionHarness.h"

#include "catalog/GameCatalog.h"
#include "platform/TlsTrust.h"

#include <QLineEdit>

void PointLauncherAt(const QString &origin, const QString &authorityFile)
{
    qputenv("QUORVEL_SERVICE_ORIGIN", origin.toUtf8());
    qputenv(TlsTrust::ExtraCaFileVariable, authorityFile.toUtf8());
    const TlsTrust::LoadedTrust trust = TlsTrust::InstallProgramTrust();
    QVERIFY2(trust.problem.isEmpty(), qPrintable(trust.problem));
}

EventLog::EventLog(TMainForm &form)
{
    connect(&form.Assets, &TAssets::soundPlayed, this, [this](const QString &item) { events << QStringLiteral("sound:") + item; });
    connect(form.Chat, &TChatPanel::consoleLineWritten, this,
            [this](const QString &line) { events << QStringLiteral("line:") + line; });
}

QStringList EventLog::lines() const
{
    QStringList lines;
    // Keeps only console entries and cuts the five characters of "line:", so "line:Bye" becomes
    // "Bye".
    for (const QString &event : events)
        if (event.startsWith(QLatin1String("line:")))
            lines << event.mid(5);
    return lines;
}

ScratchFolder::ScratchFolder() : m_previous(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

ScratchFolder::~ScratchFolder()
{
    // Runs before the member m_dir is destroyed, so the process has left the folder by the time it
    // is deleted.
    QDir::setCurrent(m_previous);
}

void TypeChatLine(TMainForm &form, const QString &line)
{
    QTest::keyClick(&form, Qt::Key_Return);
    QTest::keyClicks(form.Chat->ChatEdit, line);
    QTest::keyClick(form.Chat->ChatEdit, Qt::Key_Return);
}

PeerBackedLauncher::PeerBackedLauncher()
{
    peer.setReply("/game/chat.php", ScriptedReply::Text(""));
    PointLauncherAt(peer.origin(), peer.authorityFile());
}

TMainForm &PeerBackedLauncher::start()
{
    launcher = std::make_unique<LauncherWindow>();
    // The log needs the finished form, so anything emitted while the window is being constructed
    // is not recorded.
    log = std::make_unique<EventLog>(launcher->form);
    return launcher->form;
}
