// The sentences the core makes itself (console lines of the login endpoint's keywords, the Log
// In button's refusals, the version label, the chat's own lines, a card's genre) come out in
// the launcher's language; what the service sent in them (a user name, a version) stays as
// sent. A sentence built from an English literal would stay English here.
#include "catalog/GameCatalog.h"
#include "chat/ChatCommands.h"
#include "library/ShopList.h"
#include "library/ui/LibraryTexts.h"
#include "platform/UiLanguage.h"
#include "session/LoginReply.h"
#include "session/LoginRequest.h"
#include "session/InstallerVerifier.h"
#include "session/ServerStatusDecision.h"

#include <QtTest>

#include <functional>

Q_DECLARE_METATYPE(std::function<QString()>)

namespace {
QStringList ChatLines(const QString &line)
{
    ChatRequestState chat;
    ChatInputHistory history;
    return RunChatCommand(line, chat, history, QStringLiteral("1.0.0.5")).linesToAdd;
}

QString FirstLine(const QString &reply)
{
    return ParseLoginReply(reply).consoleLines.value(0);
}

// The console's sentence for a refused archive entry of an installation or an update.
std::function<QString()> RefusedEntryLine(ExtractionMode mode, std::string entry, EntryRefusal why,
                                          EntryNameFault name = EntryNameFault::EmptyOrTooLong, std::string other = {})
{
    return [=] {
        ExtractionFailure failure = RefusedEntry(entry, why, other);
        failure.Name = name;
        failure.Mode = mode;
        failure.Folder = QStringLiteral("/games/Arena");
        return ExtractionFailedText(failure);
    };
}

// The installer check's refusal for the publisher keys this launcher was built with; it stops
// before the download is opened.
std::function<QString()> PublisherKeyRefusal(QStringList keys)
{
    return [=] {
        InstallerVerifyRequest request;
        request.downloadPath = QStringLiteral("/nonexistent/QuorvelSetup.exe");
        request.publisherKeys = keys;
        return verifyInstaller(request).message;
    };
}
} // namespace

class CoreTextsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { UiLanguage::Load(*QCoreApplication::instance(), QString()); }

    void sentencesFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<std::function<QString()>>("make");
        QTest::addColumn<QString>("expected");
        const auto refusal = [](LoginRefusal r) { return [r] { return LoginRefusalText(r); }; };
        const auto reply = [](const char *text) { return [text] { return FirstLine(QString::fromLatin1(text)); }; };
        QTest::newRow("offline, de") << "de" << std::function<QString()>(refusal(LoginRefusal::ServerOffline)) << "Der Server ist OFFLINE!";
        QTest::newRow("offline, fr") << "fr" << std::function<QString()>(refusal(LoginRefusal::ServerOffline)) << "Le serveur est HORS LIGNE\u00a0!";
        QTest::newRow("offline, en") << "" << std::function<QString()>(refusal(LoginRefusal::ServerOffline)) << "Server Is OFFLINE !";
        QTest::newRow("missing credentials, fr") << "fr" << std::function<QString()>(refusal(LoginRefusal::MissingCredentials))
                                                 << "Saisissez votre e-mail et votre mot de passe pour vous connecter\u00a0!";
        // The user name is the service's and may hold what looks like a placeholder.
        QTest::newRow("welcome, de") << "de" << std::function<QString()>(reply("LogIn Granted! Dana %2|7")) << "Willkommen, Dana %2.";
        QTest::newRow("welcome, en") << "" << std::function<QString()>(reply("LogIn Granted! Dana %2|7")) << "Welcome Dana %2.";
        QTest::newRow("hint after welcome, fr") << "fr" << std::function<QString()>([] {
            return ParseLoginReply(QStringLiteral("LogIn Granted! Dana|7")).consoleLines.value(1);
        }) << "Tapez '/?' pour afficher les commandes.";
        QTest::newRow("disabled account, de") << "de" << std::function<QString()>(reply("AccDisabled!")) << "Dein Konto ist gesperrt!";
        QTest::newRow("bare error, fr") << "fr" << std::function<QString()>(reply("Error!")) << "Échec de la connexion\u00a0!";
        QTest::newRow("version label, de") << "de" << std::function<QString()>([] {
            return UpdateNoticeText(QStringLiteral("1.0.0.4"), QStringLiteral("1.0.0.5"));
        }) << "v1.0.0.4   Bitte aktualisieren!     Neu  v1.0.0.5";
        QTest::newRow("version label, en") << "" << std::function<QString()>([] {
            return UpdateNoticeText(QStringLiteral("1.0.0.4"), QStringLiteral("1.0.0.5"));
        }) << "v1.0.0.4   Please update !     New  v1.0.0.5";
        QTest::newRow("/ver, fr") << "fr" << std::function<QString()>([] { return ChatLines(QStringLiteral("/ver")).value(0); })
                                  << "Version de Quorvel\u00a0:  1.0.0.5";
        QTest::newRow("genre, de") << "de" << std::function<QString()>([] { return GenreText(QStringLiteral("Management")); }) << "Wirtschaftsspiel";
        QTest::newRow("genre, fr") << "fr" << std::function<QString()>([] { return GenreText(QStringLiteral("Role-Playing")); }) << "Jeu de rôle";
        QTest::newRow("genre, en") << "" << std::function<QString()>([] { return GenreText(QStringLiteral("Role-Playing")); }) << "Role-Playing";
        // A genre the translation does not know (a catalog of another build) is shown as it is.
        QTest::newRow("unknown genre, de") << "de" << std::function<QString()>([] { return GenreText(QStringLiteral("Rhythm")); }) << "Rhythm";
        QTest::newRow("shop card's genre, de") << "de" << std::function<QString()>([] {
            const GameEntry &row = TGameCatalog::Shipped()[GameId::All().front()];
            return ShopSlotText(row, false).section(QLatin1Char('\n'), 2, 2);
        }) << "Genre:   Arena-Shooter";
    }

    // The library's failures are built from parts: every part follows the language, the
    // archive's own names stay as they are (placeholders in them included), the name limit
    // is filled in after the translation.
    void failuresFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<std::function<QString()>>("make");
        QTest::addColumn<QString>("expected");
        QTest::newRow("update, backslash in a name, fr")
            << "fr" << RefusedEntryLine(ExtractionMode::Update, "bin\\game", EntryRefusal::BadName, EntryNameFault::Backslash)
            << QString::fromUtf8("Échec de la mise à jour de /games/Arena\u00a0: l'entrée d'archive \"bin\\game\" est refusée\u00a0: "
                                 "son nom contient une barre oblique inverse.");
        QTest::newRow("installation, name too long, de")
            << "de" << RefusedEntryLine(ExtractionMode::Install, "", EntryRefusal::BadName)
            << QString::fromUtf8("Installation von /games/Arena fehlgeschlagen: der Archiveintrag \"\" wird abgelehnt: "
                                 "sein Name ist leer oder länger als 4096 Bytes.");
        QTest::newRow("overlapping entries named like placeholders, de")
            << "de" << RefusedEntryLine(ExtractionMode::Update, "a%2", EntryRefusal::OverlapsNext, {}, "b%1")
            << QString::fromUtf8("Aktualisierung von /games/Arena fehlgeschlagen: der Archiveintrag \"a%2\" wird abgelehnt: "
                                 "seine Daten überschneiden sich mit denen von \"b%1\".");
        QTest::newRow("overlapping entries, en")
            << "" << RefusedEntryLine(ExtractionMode::Update, "a%2", EntryRefusal::OverlapsNext, {}, "b%1")
            << "Update of /games/Arena failed: the archive entry \"a%2\" is refused: its data overlap those of \"b%1\".";
        QTest::newRow("installer without a publisher key, fr")
            << "fr" << PublisherKeyRefusal({})
            << QString::fromUtf8("Ce lanceur a été compilé sans clé d'éditeur\u00a0; il ne lance aucun programme d'installation.");
        QTest::newRow("installer with a malformed publisher key, de")
            << "de" << PublisherKeyRefusal({QStringLiteral("zz")})
            << "Der Herausgeberschlüssel dieses Launchers besteht nicht aus 64 Hexadezimalziffern; er startet kein Installationsprogramm.";
        QTest::newRow("installer with a malformed publisher key, en")
            << "" << PublisherKeyRefusal({QStringLiteral("zz")})
            << "This launcher's publisher key is not 64 hexadecimal digits; it runs no installer.";
    }

    void failuresFollowTheLanguage() { sentencesFollowTheLanguage(); }

    void sentencesFollowTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(std::function<QString()>, make);
        QFETCH(QString, expected);
        QVERIFY(UiLanguage::Load(*QCoreApplication::instance(), language));
        QCOMPARE(make(), expected);
    }
};

QTEST_MAIN(CoreTextsTest)
#include "CoreTextsTest.moc"
