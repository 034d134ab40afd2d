<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AdsView</name>
    <message>
        <source>Advertisement</source>
        <translation>Werbung</translation>
    </message>
</context>
<context>
    <name>ChatCommands</name>
    <message>
        <source>/ver                           -&gt; Quorvel Version</source>
        <translation>/ver                           -&gt; Quorvel-Version</translation>
    </message>
    <message>
        <source>/w User Message      -&gt; Sends private message to User</source>
        <translation>/w Name Nachricht      -&gt; Sendet Name eine private Nachricht</translation>
    </message>
    <message>
        <source>/clear                        -&gt; Clears chat window.</source>
        <translation>/clear                        -&gt; Leert das Chatfenster.</translation>
    </message>
    <message>
        <source>Quorvel Version :  %1</source>
        <translation>Quorvel-Version:  %1</translation>
    </message>
    <message>
        <source>Too many lines are waiting to be sent; this one was dropped.</source>
        <translation>Zu viele Zeilen warten auf das Senden; diese wurde verworfen.</translation>
    </message>
</context>
<context>
    <name>DownloadFigures</name>
    <message>
        <source>Downloading:      %1</source>
        <translation>Lade herunter:      %1</translation>
    </message>
    <message>
        <source>Size: (%1 MB)</source>
        <translation>Größe: (%1&#xa0;MB)</translation>
    </message>
    <message>
        <source>%1       Downloaded: (%2 MB)</source>
        <extracomment>%1 is the size text (&quot;Size: (... MB)&quot;), %2 the megabytes received so far.</extracomment>
        <translation>%1       Geladen: (%2&#xa0;MB)</translation>
    </message>
    <message>
        <source>Download speed: %1 MB/s</source>
        <translation>Geschwindigkeit: %1&#xa0;MB/s</translation>
    </message>
    <message>
        <source>Remain: -:-- min.</source>
        <translation>Noch -:-- Min.</translation>
    </message>
    <message>
        <source>Remain: %1:%2 min.</source>
        <extracomment>Minutes and seconds left, as in &quot;Remain: 3:07 min.&quot;.</extracomment>
        <translation>Noch %1:%2&#xa0;Min.</translation>
    </message>
</context>
<context>
    <name>GameGenre</name>
    <message>
        <source>Arena Shooter</source>
        <translation>Arena-Shooter</translation>
    </message>
    <message>
        <source>Board Game</source>
        <translation>Brettspiel</translation>
    </message>
    <message>
        <source>Racing</source>
        <translation>Rennspiel</translation>
    </message>
    <message>
        <source>Strategy</source>
        <translation>Strategie</translation>
    </message>
    <message>
        <source>Adventure</source>
        <translation>Abenteuer</translation>
    </message>
    <message>
        <source>Puzzle</source>
        <translation>Knobelspiel</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Simulation</source>
        <translation>Simulation</translation>
    </message>
    <message>
        <source>Party</source>
        <translation>Partyspiel</translation>
    </message>
    <message>
        <source>Management</source>
        <translation>Wirtschaftsspiel</translation>
    </message>
    <message>
        <source>Role-Playing</source>
        <translation>Rollenspiel</translation>
    </message>
    <message>
        <source>Casual</source>
        <translation>Gelegenheitsspiel</translation>
    </message>
    <message>
        <source>Horror</source>
        <translation>Horror</translation>
    </message>
</context>
<context>
    <name>JobEndNotice</name>
    <message>
        <source>%1: update failed</source>
        <translation>%1: Aktualisierung fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1: delete failed</source>
        <translation>%1: Löschen fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1: install failed</source>
        <translation>%1: Installation fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1 is updated</source>
        <translation>%1 ist aktualisiert</translation>
    </message>
    <message>
        <source>The update is installed: ready to play.</source>
        <translation>Das Update ist installiert: bereit zum Spielen.</translation>
    </message>
    <message>
        <source>%1 is deleted</source>
        <translation>%1 ist gelöscht</translation>
    </message>
    <message>
        <source>The game was removed from this computer.</source>
        <translation>Das Spiel wurde von diesem Computer entfernt.</translation>
    </message>
    <message>
        <source>%1 is installed</source>
        <translation>%1 ist installiert</translation>
    </message>
    <message>
        <source>The game is ready to play.</source>
        <translation>Das Spiel ist bereit zum Spielen.</translation>
    </message>
</context>
<context>
    <name>LibraryTexts</name>
    <message>
        <source>A download or another job is running: let it end (or cancel it) before deleting a game.</source>
        <translation>Ein Download oder eine andere Aufgabe läuft: Lass sie erst enden (oder brich sie ab), bevor du ein Spiel löschst.</translation>
    </message>
    <message>
        <source>Delete %1?
The game&apos;s folder and everything in it will be removed.</source>
        <translation>%1 löschen?
Der Ordner des Spiels und alles darin werden entfernt.</translation>
    </message>
    <message>
        <source>This game&apos;s last job is still running: let it end before starting another.</source>
        <translation>Die letzte Aufgabe dieses Spiels läuft noch: Lass sie enden, bevor du eine neue startest.</translation>
    </message>
    <message>
        <source>A download or another job is running: let it end (or cancel it) before updating a game.</source>
        <translation>Ein Download oder eine andere Aufgabe läuft: Lass sie erst enden (oder brich sie ab), bevor du ein Spiel aktualisierst.</translation>
    </message>
    <message>
        <source>You need to LogIn!</source>
        <translation>Du musst dich anmelden!</translation>
    </message>
    <message>
        <source>You don&apos;t have enough free space on this disk drive to install the game !</source>
        <translation>Auf diesem Laufwerk ist nicht genug Platz frei, um das Spiel zu installieren!</translation>
    </message>
    <message>
        <source>Plaese choose a Game from Shop and Install.</source>
        <translation>Bitte wähle ein Spiel im Shop aus und installiere es.</translation>
    </message>
    <message>
        <source>Back to main Menu</source>
        <translation>Zurück zum Hauptmenü</translation>
    </message>
    <message>
        <source>   Search...</source>
        <translation>   Suchen...</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Spielen</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Start this game</source>
        <translation>Dieses Spiel starten</translation>
    </message>
    <message>
        <source>Download and install this game&apos;s update</source>
        <translation>Das Update dieses Spiels herunterladen und installieren</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Shop</source>
        <translation>Shop</translation>
    </message>
    <message>
        <source>My Games</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>No game here: choose one in the shop</source>
        <translation>Hier ist kein Spiel: Wähle eines im Shop aus</translation>
    </message>
    <message>
        <source>Installing:   %1...</source>
        <translation>Installiere:   %1...</translation>
    </message>
    <message>
        <source>Updating   %1...</source>
        <translation>Aktualisiere   %1...</translation>
    </message>
    <message>
        <source>Deleting   %1...</source>
        <translation>Lösche   %1...</translation>
    </message>
    <message>
        <source>Updating Quorvel...</source>
        <translation>Quorvel wird aktualisiert...</translation>
    </message>
    <message>
        <source>Clean Up...</source>
        <translation>Aufräumen...</translation>
    </message>
    <message>
        <source>Connection lost, retrying...</source>
        <translation>Neuer Verbindungsversuch...</translation>
    </message>
    <message>
        <source>The download of %1 stopped; its %2 MB are kept and the next install continues from there.</source>
        <translation>Der Download von %1 wurde angehalten; die %2 MB bleiben erhalten, und die nächste Installation setzt dort fort.</translation>
    </message>
    <message>
        <source>Download: %1 MB</source>
        <translation>Download: %1&#xa0;MB</translation>
    </message>
    <message>
        <source>Size on disk: %1 MB</source>
        <translation>Speicherbedarf: %1&#xa0;MB</translation>
    </message>
    <message>
        <source>Installed: v%1</source>
        <translation>Installiert: v%1</translation>
    </message>
    <message>
        <source>Available: v%1</source>
        <translation>Verfügbar: v%1</translation>
    </message>
    <message>
        <source>Version: v%1</source>
        <translation>Version: v%1</translation>
    </message>
    <message>
        <source>A download or another job is running: let it end (or cancel it) before verifying a game.</source>
        <translation>Ein Download oder eine andere Aufgabe läuft: Lass sie erst enden (oder brich sie ab), bevor du ein Spiel prüfst.</translation>
    </message>
    <message>
        <source>Verifying:   %1...</source>
        <translation>Prüfe:   %1...</translation>
    </message>
    <message>
        <source>Repairing:   %1...</source>
        <translation>Repariere:   %1...</translation>
    </message>
    <message>
        <source>Checked: (%1 MB of %2 MB)</source>
        <translation>Geprüft: (%1&#xa0;MB von %2&#xa0;MB)</translation>
    </message>
    <message>
        <source>Fetched: (%1 MB of %2 MB)</source>
        <translation>Geladen: (%1&#xa0;MB von %2&#xa0;MB)</translation>
    </message>
    <message>
        <source>All %1 files of %2 are intact.</source>
        <translation>Alle %1 Dateien von %2 sind intakt.</translation>
    </message>
    <message>
        <source>%1 of %2 files of %3 are damaged or missing; a repair will fetch %4 MB.</source>
        <translation>%1 von %2 Dateien von %3 sind beschädigt oder fehlen; eine Reparatur lädt %4 MB.</translation>
    </message>
    <message>
        <source>%1 was installed before this launcher kept a list of its files, and the service has another version now: update it to verify it.</source>
        <translation>%1 wurde installiert, bevor dieser Launcher eine Liste seiner Dateien führte, und der Dienst hat inzwischen eine andere Version: Aktualisiere es, um es zu prüfen.</translation>
    </message>
    <message>
        <source>The list of the files of %1 could not be read from the service&apos;s archive: it cannot be verified now.</source>
        <translation>Die Dateiliste von %1 konnte nicht aus dem Archiv des Dienstes gelesen werden: Es kann jetzt nicht geprüft werden.</translation>
    </message>
    <message>
        <source>The list of the files of %1 could not be read: it cannot be verified.</source>
        <translation>Die Dateiliste von %1 konnte nicht gelesen werden: Es kann nicht geprüft werden.</translation>
    </message>
    <message>
        <source>Repairing %1: fetching %2 MB.</source>
        <translation>Repariere %1: %2 MB werden geladen.</translation>
    </message>
    <message>
        <source>Repaired %1 files of %2.</source>
        <translation>%1 Dateien von %2 repariert.</translation>
    </message>
    <message>
        <source>The service has another version of %1 now: update it instead of repairing it.</source>
        <translation>Der Dienst hat inzwischen eine andere Version von %1: Aktualisiere es, statt es zu reparieren.</translation>
    </message>
    <message>
        <source>%1 could not be repaired; it is as it was before the repair.</source>
        <translation>%1 konnte nicht repariert werden; es ist so wie vor der Reparatur.</translation>
    </message>
    <message>
        <source>Verified: all %1 files intact</source>
        <translation>Geprüft: alle %1 Dateien intakt</translation>
    </message>
    <message>
        <source>Damaged: %1 of %2 files</source>
        <translation>Beschädigt: %1 von %2 Dateien</translation>
    </message>
    <message>
        <source>Repair fetches: %1 MB</source>
        <translation>Reparatur lädt: %1&#xa0;MB</translation>
    </message>
    <message>
        <source>Repaired: %1 files</source>
        <translation>Repariert: %1 Dateien</translation>
    </message>
    <message>
        <source>Speed: %1 MB/s</source>
        <translation>Geschwindigkeit: %1&#xa0;MB/s</translation>
    </message>
    <message>
        <source>Not played yet</source>
        <translation>Noch nicht gespielt</translation>
    </message>
    <message>
        <source>Played %1 h %2 min</source>
        <translation>Gespielt: %1 Std. %2 Min.</translation>
    </message>
    <message>
        <source>Played %1 min</source>
        <translation>Gespielt: %1 Min.</translation>
    </message>
    <message>
        <source>%1, last on %2</source>
        <extracomment>The playtime line, then the day of the last game.</extracomment>
        <translation>%1, zuletzt am %2</translation>
    </message>
    <message>
        <source>the download file cannot be created</source>
        <translation>die Download-Datei kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>the kept part of the download cannot be opened</source>
        <translation>der aufbewahrte Teil des Downloads kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>the download file cannot be written</source>
        <translation>die Download-Datei kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the download file cannot be put in place</source>
        <translation>die Download-Datei kann nicht an ihren Platz gebracht werden</translation>
    </message>
    <message>
        <source>not a plain file name</source>
        <translation>kein einfacher Dateiname</translation>
    </message>
    <message>
        <source>the server answered with HTTP status %1</source>
        <translation>der Server antwortete mit HTTP-Status %1</translation>
    </message>
    <message>
        <source>the server announced %1 bytes, more than the %2 this file may have</source>
        <translation>der Server kündigte %1 Bytes an, mehr als die %2, die diese Datei haben darf</translation>
    </message>
    <message>
        <source>the server announced %1 bytes, then sent a reply of %2 bytes</source>
        <translation>der Server kündigte %1 Bytes an und schickte dann eine Antwort von %2 Bytes</translation>
    </message>
    <message>
        <source>the server sent more than the %1 bytes this file may have</source>
        <translation>der Server schickte mehr als die %1 Bytes, die diese Datei haben darf</translation>
    </message>
    <message>
        <source>the server sent more than the announced %1 bytes</source>
        <translation>der Server schickte mehr als die angekündigten %1 Bytes</translation>
    </message>
    <message>
        <source>the file ended after %1 of the announced %2 bytes</source>
        <translation>die Datei endete nach %1 der angekündigten %2 Bytes</translation>
    </message>
    <message>
        <source>the server sent the range &quot;%1&quot; instead of &quot;%2&quot;</source>
        <translation>der Server schickte den Bereich „%1“ statt „%2“</translation>
    </message>
    <message>
        <source>the disk has not enough free space for its %1 bytes</source>
        <translation>auf dem Datenträger ist nicht genug Platz für seine %1 Bytes</translation>
    </message>
    <message>
        <source>no data arrived for %1 s</source>
        <translation>seit %1&#xa0;s sind keine Daten angekommen</translation>
    </message>
    <message>
        <source>the connection closed after %1 of %2 bytes</source>
        <translation>die Verbindung wurde nach %1 von %2 Bytes geschlossen</translation>
    </message>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Download of %1 refused: %2.</source>
        <translation>Download von %1 abgelehnt: %2.</translation>
    </message>
    <message>
        <source>Download of %1 failed: %2.</source>
        <translation>Download von %1 fehlgeschlagen: %2.</translation>
    </message>
    <message>
        <source> The %1 MB downloaded are kept; the next download continues from there.</source>
        <translation> Die %1&#xa0;MB bleiben erhalten; der nächste Download setzt dort fort.</translation>
    </message>
    <message>
        <source>%1 is not inside %2; nothing was removed</source>
        <translation>%1 liegt nicht in %2; nichts wurde entfernt</translation>
    </message>
    <message>
        <source>Removing %1 failed: %2.</source>
        <translation>Entfernen von %1 fehlgeschlagen: %2.</translation>
    </message>
    <message>
        <source>Keep the 1 file that is mine (saves, settings)</source>
        <translation>Meine Datei behalten (Spielstand, Einstellungen)</translation>
    </message>
    <message>
        <source>Keep the %1 files that are mine (saves, settings)</source>
        <translation>Meine %1 Dateien behalten (Spielstände, Einstellungen)</translation>
    </message>
    <message>
        <source>Paused:   %1</source>
        <extracomment>The bar&apos;s status line of a paused download; the game&apos;s title.</extracomment>
        <translation>Angehalten:   %1</translation>
    </message>
    <message>
        <source>In the download queue: place %1</source>
        <translation>In der Download-Warteschlange: Platz %1</translation>
    </message>
    <message>
        <source>Download paused</source>
        <translation>Download angehalten</translation>
    </message>
    <message>
        <source>Queued #%1:   %2</source>
        <extracomment>The bar&apos;s status line of a job waiting in line: %1 its place (2 = next), %2 the game&apos;s title. Beside Cancel the line is narrow: keep it as short as &quot;Paused: %1&quot;.</extracomment>
        <translation>Wartet #%1:   %2</translation>
    </message>
    <message>
        <source>its name is empty or longer than %1 bytes</source>
        <translation>sein Name ist leer oder länger als %1 Bytes</translation>
    </message>
    <message>
        <source>its name is an absolute path</source>
        <translation>sein Name ist ein absoluter Pfad</translation>
    </message>
    <message>
        <source>its name holds a control character</source>
        <translation>sein Name enthält ein Steuerzeichen</translation>
    </message>
    <message>
        <source>its name holds a backslash</source>
        <translation>sein Name enthält einen Backslash</translation>
    </message>
    <message>
        <source>its name holds a colon</source>
        <translation>sein Name enthält einen Doppelpunkt</translation>
    </message>
    <message>
        <source>its name has an empty, &quot;.&quot; or &quot;..&quot; component</source>
        <translation>sein Name hat einen leeren Bestandteil, „.“ oder „..“</translation>
    </message>
    <message>
        <source>its end cannot be read</source>
        <translation>sein Ende kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>it has no end of central directory</source>
        <translation>es hat kein Ende des zentralen Verzeichnisses</translation>
    </message>
    <message>
        <source>its zip64 end record cannot be read</source>
        <translation>sein zip64-Endeintrag kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>its central directory does not fit in it</source>
        <translation>sein zentrales Verzeichnis passt nicht hinein</translation>
    </message>
    <message>
        <source>its central directory cannot be read</source>
        <translation>sein zentrales Verzeichnis kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>a record of its central directory is cut short</source>
        <translation>ein Eintrag seines zentralen Verzeichnisses ist abgeschnitten</translation>
    </message>
    <message>
        <source>an extra field of its central directory is cut short</source>
        <translation>ein Zusatzfeld seines zentralen Verzeichnisses ist abgeschnitten</translation>
    </message>
    <message>
        <source>an entry&apos;s size or place is beyond any file</source>
        <translation>Größe oder Lage eines Eintrags liegt jenseits jeder Datei</translation>
    </message>
    <message>
        <source>its central directory can be read in two ways</source>
        <translation>sein zentrales Verzeichnis lässt sich auf zwei Arten lesen</translation>
    </message>
    <message>
        <source>it is a file with a folder name</source>
        <translation>er ist eine Datei mit einem Ordnernamen</translation>
    </message>
    <message>
        <source>it is a folder without a final &quot;/&quot;</source>
        <translation>er ist ein Ordner ohne abschließendes „/“</translation>
    </message>
    <message>
        <source>it is a symbolic link</source>
        <translation>er ist ein symbolischer Link</translation>
    </message>
    <message>
        <source>it is a device</source>
        <translation>er ist ein Gerät</translation>
    </message>
    <message>
        <source>it is a FIFO</source>
        <translation>er ist ein FIFO</translation>
    </message>
    <message>
        <source>it is not a regular file or folder</source>
        <translation>er ist weder eine gewöhnliche Datei noch ein Ordner</translation>
    </message>
    <message>
        <source>it is encrypted</source>
        <translation>er ist verschlüsselt</translation>
    </message>
    <message>
        <source>its size is unknown</source>
        <translation>seine Größe ist unbekannt</translation>
    </message>
    <message>
        <source>the name appears more than once</source>
        <translation>der Name kommt mehr als einmal vor</translation>
    </message>
    <message>
        <source>the name is both a file and a folder</source>
        <translation>der Name ist zugleich eine Datei und ein Ordner</translation>
    </message>
    <message>
        <source>it is a folder with data</source>
        <translation>er ist ein Ordner mit Daten</translation>
    </message>
    <message>
        <source>its compression method is not supported</source>
        <translation>seine Kompressionsmethode wird nicht unterstützt</translation>
    </message>
    <message>
        <source>the sizes of the entries add up beyond any disk</source>
        <translation>die Größen der Einträge ergeben zusammen mehr als jede Festplatte fasst</translation>
    </message>
    <message>
        <source>its data overlap those of %1</source>
        <translation>seine Daten überschneiden sich mit denen von %1</translation>
    </message>
    <message>
        <source>its data reach into the central directory</source>
        <translation>seine Daten reichen in das zentrale Verzeichnis hinein</translation>
    </message>
    <message>
        <source>it has no local header where the central directory says</source>
        <translation>er hat keinen lokalen Header an der Stelle, die das zentrale Verzeichnis angibt</translation>
    </message>
    <message>
        <source>its local header cannot be read</source>
        <translation>sein lokaler Header kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>its local header places its data in the central directory</source>
        <translation>sein lokaler Header legt seine Daten in das zentrale Verzeichnis</translation>
    </message>
    <message>
        <source>its local header places its data over the next entry</source>
        <translation>sein lokaler Header legt seine Daten über den nächsten Eintrag</translation>
    </message>
    <message>
        <source>it holds more data than its declared %1 bytes</source>
        <translation>er enthält mehr Daten als die angegebenen %1 Bytes</translation>
    </message>
    <message>
        <source>it ends after %1 of its declared %2 bytes</source>
        <translation>er endet nach %1 der angegebenen %2 Bytes</translation>
    </message>
    <message>
        <source>its data cannot be read</source>
        <translation>seine Daten können nicht gelesen werden</translation>
    </message>
    <message>
        <source>its compressed data is damaged</source>
        <translation>seine komprimierten Daten sind beschädigt</translation>
    </message>
    <message>
        <source>the archive cannot be opened again: %1</source>
        <translation>das Archiv kann nicht erneut geöffnet werden: %1</translation>
    </message>
    <message>
        <source>%1 lies outside the game folder</source>
        <translation>%1 liegt außerhalb des Spielordners</translation>
    </message>
    <message>
        <source>the staging folder cannot be made: %1</source>
        <translation>der Vorbereitungsordner kann nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>the new version cannot be assembled beside the game: %1</source>
        <translation>die neue Version kann nicht neben dem Spiel zusammengestellt werden: %1</translation>
    </message>
    <message>
        <source>the new version cannot be put in place: %1</source>
        <translation>die neue Version kann nicht eingesetzt werden: %1</translation>
    </message>
    <message>
        <source>the archive cannot be read</source>
        <translation>das Archiv kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the archive cannot be read: %1</source>
        <translation>das Archiv kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>the archive is damaged: %1</source>
        <translation>das Archiv ist beschädigt: %1</translation>
    </message>
    <message>
        <source>entry %1 of the archive cannot be read</source>
        <translation>Eintrag %1 des Archivs kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the archive entry %1 is refused: %2</source>
        <translation>der Archiveintrag %1 wird abgelehnt: %2</translation>
    </message>
    <message>
        <source>the archive is refused: all of its %1 entries share the same data</source>
        <translation>das Archiv wird abgelehnt: alle seine %1 Einträge teilen dieselben Daten</translation>
    </message>
    <message>
        <source>the archive unpacks to %1 MB, more than the %2 MB the game may take</source>
        <translation>das Archiv entpackt sich zu %1 MB, mehr als die %2 MB, die das Spiel belegen darf</translation>
    </message>
    <message>
        <source>the disk has not enough free space for its %1 MB</source>
        <translation>auf der Festplatte ist nicht genug Platz für seine %1 MB</translation>
    </message>
    <message>
        <source>the archive cannot be opened again</source>
        <translation>das Archiv kann nicht erneut geöffnet werden</translation>
    </message>
    <message>
        <source>the archive entry %1 cannot be extracted: %2</source>
        <translation>der Archiveintrag %1 kann nicht entpackt werden: %2</translation>
    </message>
    <message>
        <source>the archive changed during its download</source>
        <translation>das Archiv hat sich während seines Downloads geändert</translation>
    </message>
    <message>
        <source>the game folder cannot be filled: %1</source>
        <translation>der Spielordner kann nicht gefüllt werden: %1</translation>
    </message>
    <message>
        <source>The folder %1 cannot be opened.</source>
        <translation>Der Ordner %1 kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The new version cannot be written beside the game (%1).</source>
        <translation>Die neue Version kann nicht neben das Spiel geschrieben werden (%1).</translation>
    </message>
    <message>
        <source>%1 cannot be placed in the new version.</source>
        <translation>%1 kann nicht in die neue Version gelegt werden.</translation>
    </message>
    <message>
        <source>The new version&apos;s record cannot be written.</source>
        <translation>Der Eintrag der neuen Version kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>The new version cannot be put in place (%1).</source>
        <translation>Die neue Version kann nicht eingesetzt werden (%1).</translation>
    </message>
    <message>
        <source>The update archive&apos;s name is not a file name.</source>
        <translation>Der Name des Update-Archivs ist kein Dateiname.</translation>
    </message>
    <message>
        <source>Installation of %1 failed: %2.</source>
        <translation>Installation von %1 fehlgeschlagen: %2.</translation>
    </message>
    <message>
        <source>Update of %1 failed: %2.</source>
        <translation>Aktualisierung von %1 fehlgeschlagen: %2.</translation>
    </message>
    <message>
        <source>the server does not serve parts of the file</source>
        <translation>der Server liefert keine Teile der Datei</translation>
    </message>
    <message>
        <source>the file has no bytes there</source>
        <translation>die Datei hat an dieser Stelle keine Bytes</translation>
    </message>
    <message>
        <source>the part is longer than %1 bytes</source>
        <translation>der Teil ist länger als %1 Bytes</translation>
    </message>
    <message>
        <source>the server did not send the part asked for</source>
        <translation>der Server hat nicht den angeforderten Teil gesendet</translation>
    </message>
</context>
<context>
    <name>LocalSettings</name>
    <message>
        <source>Can&apos;t open config file!</source>
        <translation>Die Einstellungsdatei kann nicht geöffnet werden!</translation>
    </message>
</context>
<context>
    <name>PictureCaptions</name>
    <message>
        <source>Empty slot</source>
        <translation>Freier Platz</translation>
    </message>
    <message>
        <source>Find your next game in the Shop</source>
        <translation>Finde dein nächstes Spiel im Shop</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>My Games</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>News</source>
        <translation>Neuigkeiten</translation>
    </message>
    <message>
        <source>Shop</source>
        <translation>Shop</translation>
    </message>
    <message>
        <source>Social</source>
        <translation>Community</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Spielen</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Reparieren</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>All your games. One launcher.</source>
        <translation>Alle deine Spiele. Ein Launcher.</translation>
    </message>
    <message>
        <source>Play • Chat • Discover</source>
        <translation>Spielen • Chatten • Entdecken</translation>
    </message>
    <message>
        <source>Visit our web site  →</source>
        <translation>Besuche unsere Website  →</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausieren</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
</context>
<context>
    <name>ServerStatus</name>
    <message>
        <source>ONLINE</source>
        <translation>ONLINE</translation>
    </message>
    <message>
        <source>OFFLINE</source>
        <translation>OFFLINE</translation>
    </message>
    <message>
        <source>Unavaiable</source>
        <translation>Nicht erreichbar</translation>
    </message>
    <message>
        <source>The service announces an older launcher (v%1): no update.</source>
        <translation>Der Dienst meldet einen älteren Launcher (v%1): keine Aktualisierung.</translation>
    </message>
    <message>
        <source>v%1   Please update !     New  v%2</source>
        <extracomment>The version label: %1 is this launcher&apos;s version, %2 the newer one. Keep the blanks.</extracomment>
        <translation>v%1   Bitte aktualisieren!     Neu  v%2</translation>
    </message>
</context>
<context>
    <name>SessionTexts</name>
    <message>
        <source>LogIn server time out!</source>
        <translation>Der Anmeldeserver antwortet nicht!</translation>
    </message>
    <message>
        <source>Password not saved: it has characters the settings file can&apos;t keep.</source>
        <translation>Passwort nicht gespeichert: Es enthält Zeichen, die die Einstellungsdatei nicht aufnehmen kann.</translation>
    </message>
    <message>
        <source>The saved password could not be read from the keyring: please log in.</source>
        <translation>Das gespeicherte Passwort konnte nicht aus dem Schlüsselbund gelesen werden: Bitte melde dich an.</translation>
    </message>
    <message>
        <source>You must Log In first!</source>
        <translation>Du musst dich zuerst anmelden!</translation>
    </message>
    <message>
        <source>The settings could not be saved to %1: %2</source>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Bye bye %1...</source>
        <translation>Tschüss %1...</translation>
    </message>
    <message>
        <source>Server Is OFFLINE !</source>
        <translation>Der Server ist OFFLINE!</translation>
    </message>
    <message>
        <source>You need to Update Quorvel !</source>
        <translation>Du musst Quorvel aktualisieren!</translation>
    </message>
    <message>
        <source>Please enter your E-mail and Password to Log In !</source>
        <translation>Bitte gib zum Anmelden deine E-Mail und dein Passwort ein!</translation>
    </message>
    <message>
        <source>LogIn failed!</source>
        <translation>Anmeldung fehlgeschlagen!</translation>
    </message>
    <message>
        <source>LogOff successful.</source>
        <translation>Abmeldung erfolgreich.</translation>
    </message>
    <message>
        <source>Error Loging Off.</source>
        <translation>Fehler beim Abmelden.</translation>
    </message>
    <message>
        <source>Your account is disabled!</source>
        <translation>Dein Konto ist gesperrt!</translation>
    </message>
    <message>
        <source>Wrong Username or Password!</source>
        <translation>Falscher Benutzername oder falsches Passwort!</translation>
    </message>
    <message>
        <source>Maximum clients online is reached! Please try again later.</source>
        <translation>Die Höchstzahl an Spielern online ist erreicht! Bitte versuche es später noch einmal.</translation>
    </message>
    <message>
        <source>Type &apos;/?&apos; to display commands.</source>
        <translation>Gib &apos;/?&apos; ein, um die Befehle anzuzeigen.</translation>
    </message>
    <message>
        <source>Welcome %1.</source>
        <extracomment>%1 is the player&apos;s user name as the service sent it.</extracomment>
        <translation>Willkommen, %1.</translation>
    </message>
    <message>
        <source>The installer is not a readable file.</source>
        <translation>Das Installationsprogramm ist keine lesbare Datei.</translation>
    </message>
    <message>
        <source>The installer is too short to carry a signature.</source>
        <translation>Das Installationsprogramm ist zu kurz, um eine Signatur zu tragen.</translation>
    </message>
    <message>
        <source>The installer cannot be read: %1.</source>
        <translation>Das Installationsprogramm kann nicht gelesen werden: %1.</translation>
    </message>
    <message>
        <source>The installer carries no signature at its end (unsigned, cut short or with bytes appended).</source>
        <translation>Das Installationsprogramm trägt an seinem Ende keine Signatur (unsigniert, abgeschnitten oder mit angehängten Bytes).</translation>
    </message>
    <message>
        <source>The installer&apos;s signature has an unknown format.</source>
        <translation>Die Signatur des Installationsprogramms hat ein unbekanntes Format.</translation>
    </message>
    <message>
        <source>The installer is signed with a key this launcher does not accept.</source>
        <translation>Das Installationsprogramm ist mit einem Schlüssel signiert, den dieser Launcher nicht annimmt.</translation>
    </message>
    <message>
        <source>The installer&apos;s signature does not verify: the file was altered.</source>
        <translation>Die Signatur des Installationsprogramms ist ungültig: die Datei wurde verändert.</translation>
    </message>
    <message>
        <source>The installer&apos;s signed block is malformed.</source>
        <translation>Der signierte Block des Installationsprogramms ist fehlerhaft.</translation>
    </message>
    <message>
        <source>The installer is signed for another product (%1).</source>
        <translation>Das Installationsprogramm ist für ein anderes Produkt signiert (%1).</translation>
    </message>
    <message>
        <source>The installer is shorter than signed: the file was cut short.</source>
        <translation>Das Installationsprogramm ist kürzer als signiert: die Datei wurde abgeschnitten.</translation>
    </message>
    <message>
        <source>The installer is longer than signed: bytes were added.</source>
        <translation>Das Installationsprogramm ist länger als signiert: es wurden Bytes angehängt.</translation>
    </message>
    <message>
        <source>The installer cannot be made executable: %1.</source>
        <translation>Das Installationsprogramm kann nicht ausführbar gemacht werden: %1.</translation>
    </message>
    <message>
        <source>The installer could not be started.</source>
        <translation>Das Installationsprogramm konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>The installer has started.</source>
        <translation>Das Installationsprogramm wurde gestartet.</translation>
    </message>
    <message>
        <source>No private folder for the installer: %1.</source>
        <translation>Kein privater Ordner für das Installationsprogramm: %1.</translation>
    </message>
    <message>
        <source>The installer cannot be copied: %1.</source>
        <translation>Das Installationsprogramm kann nicht kopiert werden: %1.</translation>
    </message>
    <message>
        <source>The installer %1 is signed by the publisher.</source>
        <translation>Das Installationsprogramm %1 ist vom Herausgeber signiert.</translation>
    </message>
    <message>
        <source>The installer changed while it was checked.</source>
        <translation>Das Installationsprogramm hat sich während der Prüfung verändert.</translation>
    </message>
    <message>
        <source>The installer&apos;s content differs from what was signed.</source>
        <translation>Der Inhalt des Installationsprogramms weicht vom Signierten ab.</translation>
    </message>
    <message>
        <source>This launcher&apos;s publisher key is not 64 hexadecimal digits; it runs no installer.</source>
        <translation>Der Herausgeberschlüssel dieses Launchers besteht nicht aus 64 Hexadezimalziffern; er startet kein Installationsprogramm.</translation>
    </message>
    <message>
        <source>This launcher was built without a publisher key; it runs no installer.</source>
        <translation>Dieser Launcher wurde ohne Herausgeberschlüssel gebaut; er startet kein Installationsprogramm.</translation>
    </message>
    <message>
        <source>The installer cannot be opened: %1.</source>
        <translation>Das Installationsprogramm kann nicht geöffnet werden: %1.</translation>
    </message>
    <message>
        <source>The installer is version %1, but the service announced %2.</source>
        <translation>Das Installationsprogramm hat die Version %1, der Dienst hat aber %2 angekündigt.</translation>
    </message>
    <message>
        <source>This launcher&apos;s own version is unknown; it runs no installer.</source>
        <translation>Die eigene Version dieses Launchers ist unbekannt; er startet kein Installationsprogramm.</translation>
    </message>
    <message>
        <source>The installer is version %1, not newer than this launcher&apos;s %2.</source>
        <translation>Das Installationsprogramm hat die Version %1, nicht neuer als die %2 dieses Launchers.</translation>
    </message>
</context>
<context>
    <name>ShopList</name>
    <message>
        <source>%1 Games Available In Shop</source>
        <translation>%1 Spiele im Shop erhältlich</translation>
    </message>
    <message>
        <source>Found %1 Games of %2 Available In Shop</source>
        <translation>%1 von %2 Spielen im Shop gefunden</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>%1
 
Genre:   %2
Collected:  %3      Size:  %4MB
Developer:  %5</source>
        <extracomment>A shop card: the title, a blank line, the genre, whether the game is installed and its size in MB, the developer. The blanks line the words up.</extracomment>
        <translation>%1
 
Genre:   %2
Installiert: %3   Größe: %4MB
Entwickler:  %5</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Can&apos;t load the resource pack
</source>
        <translation>Das Ressourcenpaket kann nicht geladen werden
</translation>
    </message>
</context>
<context>
    <name>TAbout</name>
    <message>
        <source>Credits</source>
        <translation>Mitwirkende</translation>
    </message>
    <message>
        <source>Quorvel Games Launcher

Design, code, pictures and sounds
by the Quorvel team.

Launcher %1
Have fun, and see you in game!</source>
        <extracomment>%1 is the launcher&apos;s version line.</extracomment>
        <translation>Quorvel Games Launcher

Gestaltung, Code, Bilder und Klänge
vom Quorvel-Team.

Launcher %1
Viel Spaß, wir sehen uns im Spiel!</translation>
    </message>
</context>
<context>
    <name>TChatPanel</name>
    <message>
        <source>Console</source>
        <translation>Konsole</translation>
    </message>
    <message>
        <source>The launcher&apos;s messages and the chat</source>
        <translation>Die Meldungen des Launchers und der Chat</translation>
    </message>
</context>
<context>
    <name>TConfig</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Enable Sounds</source>
        <translation>Klänge einschalten</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close the settings without saving</source>
        <translation>Die Einstellungen schließen, ohne zu speichern</translation>
    </message>
    <message>
        <source>Save the settings and close</source>
        <translation>Die Einstellungen speichern und schließen</translation>
    </message>
    <message>
        <source>Play the launcher&apos;s sounds</source>
        <translation>Die Klänge des Launchers abspielen</translation>
    </message>
    <message>
        <source>Limit downloads to</source>
        <translation>Downloads begrenzen auf</translation>
    </message>
    <message>
        <source>Keep downloads to the speed beside it</source>
        <translation>Downloads auf die Geschwindigkeit daneben begrenzen</translation>
    </message>
    <message>
        <source> MB/s</source>
        <translation> MB/s</translation>
    </message>
    <message>
        <source>Download speed limit</source>
        <translation>Download-Geschwindigkeitslimit</translation>
    </message>
    <message>
        <source>The most a download may take, in MB per second</source>
        <translation>Die höchste Geschwindigkeit eines Downloads, in MB pro Sekunde</translation>
    </message>
</context>
<context>
    <name>TCreditsDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close this window</source>
        <translation>Dieses Fenster schließen</translation>
    </message>
</context>
<context>
    <name>TLoginBox</name>
    <message>
        <source>E-mail : </source>
        <translation>E-Mail: </translation>
    </message>
    <message>
        <source>   E-mail</source>
        <translation>   E-Mail</translation>
    </message>
    <message>
        <source>E-mail is lower case.</source>
        <translation>Die E-Mail-Adresse wird kleingeschrieben.</translation>
    </message>
    <message>
        <source>Password : </source>
        <translation>Passwort: </translation>
    </message>
    <message>
        <source>   Password</source>
        <translation>   Passwort</translation>
    </message>
    <message>
        <source>Password is case sensitive !</source>
        <translation>Beim Passwort zählt Groß- und Kleinschreibung!</translation>
    </message>
    <message>
        <source>Save E-mail &amp;&amp; Password</source>
        <translation>E-Mail &amp;&amp; Passwort speichern</translation>
    </message>
    <message>
        <source>Log In</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Forgot your password?</source>
        <translation>Passwort vergessen?</translation>
    </message>
    <message>
        <source>Create Quorvel Games Account</source>
        <translation>Quorvel-Games-Konto erstellen</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Home</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Show the home screen with the news</source>
        <translation>Die Startseite mit den Neuigkeiten zeigen</translation>
    </message>
    <message>
        <source>My Games</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>Show the games installed on this computer</source>
        <translation>Die auf diesem Computer installierten Spiele zeigen</translation>
    </message>
    <message>
        <source>Shop</source>
        <translation>Shop</translation>
    </message>
    <message>
        <source>Show the games available in the shop</source>
        <translation>Die im Shop erhältlichen Spiele zeigen</translation>
    </message>
    <message>
        <source>News</source>
        <translation>Neuigkeiten</translation>
    </message>
    <message>
        <source>Show the launcher&apos;s news</source>
        <translation>Die Neuigkeiten des Launchers zeigen</translation>
    </message>
    <message>
        <source>Social</source>
        <translation>Community</translation>
    </message>
    <message>
        <source>Show the web site and invite friends</source>
        <translation>Die Website zeigen und Freunde einladen</translation>
    </message>
    <message>
        <source>Donate</source>
        <translation>Spenden</translation>
    </message>
    <message>
        <source>Open the donation page in the web browser</source>
        <translation>Die Spendenseite im Webbrowser öffnen</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Your account&apos;s e-mail address</source>
        <translation>Die E-Mail-Adresse deines Kontos</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Your account&apos;s password</source>
        <translation>Das Passwort deines Kontos</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Passwort zeigen</translation>
    </message>
    <message>
        <source>Show or hide the password as you type it</source>
        <translation>Das Passwort beim Tippen zeigen oder verbergen</translation>
    </message>
    <message>
        <source>Save E-mail &amp; Password</source>
        <translation>E-Mail &amp; Passwort speichern</translation>
    </message>
    <message>
        <source>Log in automatically at the next start</source>
        <translation>Beim nächsten Start automatisch anmelden</translation>
    </message>
    <message>
        <source>Log In</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Log in with this e-mail and password</source>
        <translation>Mit dieser E-Mail-Adresse und diesem Passwort anmelden</translation>
    </message>
    <message>
        <source>Forgot password</source>
        <translation>Passwort vergessen</translation>
    </message>
    <message>
        <source>Open the password reset page in the web browser</source>
        <translation>Die Seite zum Zurücksetzen des Passworts im Webbrowser öffnen</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>Registrieren</translation>
    </message>
    <message>
        <source>Open the registration page in the web browser</source>
        <translation>Die Registrierungsseite im Webbrowser öffnen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Show only the shop&apos;s games whose title contains this text</source>
        <translation>Nur die Spiele des Shops zeigen, deren Titel diesen Text enthält</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Suche löschen</translation>
    </message>
    <message>
        <source>Show every game of the shop again</source>
        <translation>Wieder alle Spiele des Shops zeigen</translation>
    </message>
    <message>
        <source>First game of the page</source>
        <translation>Erstes Spiel der Seite</translation>
    </message>
    <message>
        <source>Show this game&apos;s details</source>
        <translation>Die Details dieses Spiels zeigen</translation>
    </message>
    <message>
        <source>Second game of the page</source>
        <translation>Zweites Spiel der Seite</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Vorherige Seite</translation>
    </message>
    <message>
        <source>Show the previous two games of the shop</source>
        <translation>Die vorigen zwei Spiele des Shops zeigen</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <source>Show the next two games of the shop</source>
        <translation>Die nächsten zwei Spiele des Shops zeigen</translation>
    </message>
    <message>
        <source>Show the previous two installed games</source>
        <translation>Die vorigen zwei installierten Spiele zeigen</translation>
    </message>
    <message>
        <source>Show the next two installed games</source>
        <translation>Die nächsten zwei installierten Spiele zeigen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Spielen</translation>
    </message>
    <message>
        <source>Start this game, or update it when an update is offered</source>
        <translation>Dieses Spiel starten oder aktualisieren, wenn ein Update angeboten wird</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>Download and install this game</source>
        <translation>Dieses Spiel herunterladen und installieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Remove this game from this computer</source>
        <translation>Dieses Spiel von diesem Computer entfernen</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>Check every file of this game against the list it was installed with</source>
        <translation>Jede Datei dieses Spiels mit der Liste vergleichen, mit der es installiert wurde</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Reparieren</translation>
    </message>
    <message>
        <source>Fetch again only the files the last verify found damaged</source>
        <translation>Nur die Dateien neu laden, die die letzte Prüfung als beschädigt fand</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Return to the list of games</source>
        <translation>Zurück zur Liste der Spiele</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Stop the download or the job that is running</source>
        <translation>Den laufenden Download oder die laufende Aufgabe anhalten</translation>
    </message>
    <message>
        <source>Web site</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Visit our web site</source>
        <translation>Besuche unsere Website</translation>
    </message>
    <message>
        <source>Web site QR code</source>
        <translation>QR-Code der Website</translation>
    </message>
    <message>
        <source>Invite a friend</source>
        <translation>Freund einladen</translation>
    </message>
    <message>
        <source>Open the invitation page in the web browser</source>
        <translation>Die Einladungsseite im Webbrowser öffnen</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Type a line for the chat; /? lists the commands</source>
        <translation>Eine Zeile für den Chat eingeben; /? listet die Befehle</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Update the launcher to the new version</source>
        <translation>Den Launcher auf die neue Version aktualisieren</translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>End this session</source>
        <translation>Diese Sitzung beenden</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Open the settings</source>
        <translation>Die Einstellungen öffnen</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Minimize the launcher&apos;s window</source>
        <translation>Das Fenster des Launchers minimieren</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Log out and close the launcher</source>
        <translation>Abmelden und den Launcher schließen</translation>
    </message>
    <message>
        <source>Latest news</source>
        <translation>Aktuelle Neuigkeiten</translation>
    </message>
    <message>
        <source>Release notes</source>
        <translation>Versionshinweise</translation>
    </message>
    <message>
        <source>Quorvel Launcher release notes

- Your games in one place: browse the shop, install with one click, play and update.
- Downloads run in the background with live speed and time left.
- Chat with everyone online: press Enter to talk, type /? for the commands.
- Sign in once and tick &quot;Save E-mail &amp; Password&quot; to be signed in automatically.
- The launcher keeps itself up to date.

Thank you for playing!</source>
        <translation>Versionshinweise des Quorvel Launchers

- Deine Spiele an einem Ort: Stöbere im Shop, installiere mit einem Klick, spiele und aktualisiere.
- Downloads laufen im Hintergrund, mit aktueller Geschwindigkeit und Restzeit.
- Chatte mit allen, die online sind: Enter zum Schreiben, /? für die Befehle.
- Melde dich einmal an und setze das Häkchen bei „E-Mail &amp; Passwort speichern“, um automatisch angemeldet zu werden.
- Der Launcher hält sich selbst aktuell.

Danke fürs Spielen!</translation>
    </message>
</context>
<context>
    <name>TMenuColumn</name>
    <message>
        <source>Donate</source>
        <translation>Spenden</translation>
    </message>
</context>
<context>
    <name>TMessageForm</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Close this window and change nothing</source>
        <translation>Dieses Fenster schließen und nichts ändern</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>Ticked, it goes with OK</source>
        <translation>Angehakt gilt es mit OK</translation>
    </message>
</context>
<context>
    <name>TSelfUpdate</name>
    <message>
        <source>Updating Quorvel to v%1: the installer has started.</source>
        <translation>Quorvel wird auf v%1 aktualisiert: Das Installationsprogramm wurde gestartet.</translation>
    </message>
    <message>
        <source>Quorvel was not updated: %1</source>
        <translation>Quorvel wurde nicht aktualisiert: %1</translation>
    </message>
</context>
<context>
    <name>TShopView</name>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
</context>
<context>
    <name>TStatusBar</name>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>UpdateMarker</name>
    <message>
        <source>Quorvel was updated.</source>
        <translation>Quorvel wurde aktualisiert.</translation>
    </message>
    <message>
        <source>Quorvel was updated to v%1.</source>
        <translation>Quorvel wurde auf v%1 aktualisiert.</translation>
    </message>
</context>
</TS>
