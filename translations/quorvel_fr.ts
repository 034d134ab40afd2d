<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>AdsView</name>
    <message>
        <source>Advertisement</source>
        <translation>Publicité</translation>
    </message>
</context>
<context>
    <name>ChatCommands</name>
    <message>
        <source>/ver                           -&gt; Quorvel Version</source>
        <translation>/ver                           -&gt; Version de Quorvel</translation>
    </message>
    <message>
        <source>/w User Message      -&gt; Sends private message to User</source>
        <translation>/w Nom Message      -&gt; Envoie un message privé à Nom</translation>
    </message>
    <message>
        <source>/clear                        -&gt; Clears chat window.</source>
        <translation>/clear                        -&gt; Vide la fenêtre du chat.</translation>
    </message>
    <message>
        <source>Quorvel Version :  %1</source>
        <translation>Version de Quorvel&#xa0;:  %1</translation>
    </message>
    <message>
        <source>Too many lines are waiting to be sent; this one was dropped.</source>
        <translation>Trop de lignes attendent d&apos;être envoyées&#xa0;; celle-ci a été abandonnée.</translation>
    </message>
</context>
<context>
    <name>DownloadFigures</name>
    <message>
        <source>Downloading:      %1</source>
        <translation>Téléchargement&#xa0;:      %1</translation>
    </message>
    <message>
        <source>Size: (%1 MB)</source>
        <translation>Taille&#xa0;: (%1&#xa0;Mo)</translation>
    </message>
    <message>
        <source>%1       Downloaded: (%2 MB)</source>
        <extracomment>%1 is the size text (&quot;Size: (... MB)&quot;), %2 the megabytes received so far.</extracomment>
        <translation>%1       Reçu&#xa0;: (%2&#xa0;Mo)</translation>
    </message>
    <message>
        <source>Download speed: %1 MB/s</source>
        <translation>Vitesse&#xa0;: %1&#xa0;Mo/s</translation>
    </message>
    <message>
        <source>Remain: -:-- min.</source>
        <translation>Reste&#xa0;: -:-- min</translation>
    </message>
    <message>
        <source>Remain: %1:%2 min.</source>
        <extracomment>Minutes and seconds left, as in &quot;Remain: 3:07 min.&quot;.</extracomment>
        <translation>Reste&#xa0;: %1:%2&#xa0;min</translation>
    </message>
</context>
<context>
    <name>GameGenre</name>
    <message>
        <source>Arena Shooter</source>
        <translation>Jeu de tir en arène</translation>
    </message>
    <message>
        <source>Board Game</source>
        <translation>Jeu de plateau</translation>
    </message>
    <message>
        <source>Racing</source>
        <translation>Course</translation>
    </message>
    <message>
        <source>Strategy</source>
        <translation>Stratégie</translation>
    </message>
    <message>
        <source>Adventure</source>
        <translation>Aventure</translation>
    </message>
    <message>
        <source>Puzzle</source>
        <translation>Réflexion</translation>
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
        <translation>Jeu d&apos;ambiance</translation>
    </message>
    <message>
        <source>Management</source>
        <translation>Gestion</translation>
    </message>
    <message>
        <source>Role-Playing</source>
        <translation>Jeu de rôle</translation>
    </message>
    <message>
        <source>Casual</source>
        <translation>Jeu grand public</translation>
    </message>
    <message>
        <source>Horror</source>
        <translation>Horreur</translation>
    </message>
</context>
<context>
    <name>JobEndNotice</name>
    <message>
        <source>%1: update failed</source>
        <translation>%1&#xa0;: échec de la mise à jour</translation>
    </message>
    <message>
        <source>%1: delete failed</source>
        <translation>%1&#xa0;: échec de la suppression</translation>
    </message>
    <message>
        <source>%1: install failed</source>
        <translation>%1&#xa0;: échec de l&apos;installation</translation>
    </message>
    <message>
        <source>%1 is updated</source>
        <translation>%1 est à jour</translation>
    </message>
    <message>
        <source>The update is installed: ready to play.</source>
        <translation>La mise à jour est installée&#xa0;: prêt à jouer.</translation>
    </message>
    <message>
        <source>%1 is deleted</source>
        <translation>%1 est supprimé</translation>
    </message>
    <message>
        <source>The game was removed from this computer.</source>
        <translation>Le jeu a été supprimé de cet ordinateur.</translation>
    </message>
    <message>
        <source>%1 is installed</source>
        <translation>%1 est installé</translation>
    </message>
    <message>
        <source>The game is ready to play.</source>
        <translation>Le jeu est prêt à être lancé.</translation>
    </message>
</context>
<context>
    <name>LibraryTexts</name>
    <message>
        <source>A download or another job is running: let it end (or cancel it) before deleting a game.</source>
        <translation>Un téléchargement ou une autre tâche est en cours&#xa0;: attendez qu&apos;il se termine (ou annulez-le) avant de supprimer un jeu.</translation>
    </message>
    <message>
        <source>Delete %1?
The game&apos;s folder and everything in it will be removed.</source>
        <translation>Supprimer %1&#xa0;?
Le dossier du jeu et tout son contenu seront effacés.</translation>
    </message>
    <message>
        <source>This game&apos;s last job is still running: let it end before starting another.</source>
        <translation>La dernière tâche de ce jeu est encore en cours&#xa0;: attendez qu&apos;elle se termine avant d&apos;en lancer une autre.</translation>
    </message>
    <message>
        <source>A download or another job is running: let it end (or cancel it) before updating a game.</source>
        <translation>Un téléchargement ou une autre tâche est en cours&#xa0;: attendez qu&apos;il se termine (ou annulez-le) avant de mettre un jeu à jour.</translation>
    </message>
    <message>
        <source>You need to LogIn!</source>
        <translation>Vous devez vous connecter&#xa0;!</translation>
    </message>
    <message>
        <source>You don&apos;t have enough free space on this disk drive to install the game !</source>
        <translation>Il n&apos;y a pas assez d&apos;espace libre sur ce disque pour installer le jeu&#xa0;!</translation>
    </message>
    <message>
        <source>Plaese choose a Game from Shop and Install.</source>
        <translation>Choisissez un jeu dans la boutique et installez-le.</translation>
    </message>
    <message>
        <source>Back to main Menu</source>
        <translation>Retour au menu principal</translation>
    </message>
    <message>
        <source>   Search...</source>
        <translation>   Rechercher...</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Jouer</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Start this game</source>
        <translation>Lancer ce jeu</translation>
    </message>
    <message>
        <source>Download and install this game&apos;s update</source>
        <translation>Télécharger et installer la mise à jour de ce jeu</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Téléchargement</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>Shop</source>
        <translation>Boutique</translation>
    </message>
    <message>
        <source>My Games</source>
        <translation>Mes jeux</translation>
    </message>
    <message>
        <source>No game here: choose one in the shop</source>
        <translation>Aucun jeu ici&#xa0;: choisissez-en un dans la boutique</translation>
    </message>
    <message>
        <source>Installing:   %1...</source>
        <translation>Installation&#xa0;:   %1...</translation>
    </message>
    <message>
        <source>Updating   %1...</source>
        <translation>Mise à jour de   %1...</translation>
    </message>
    <message>
        <source>Deleting   %1...</source>
        <translation>Suppression de   %1...</translation>
    </message>
    <message>
        <source>Updating Quorvel...</source>
        <translation>Mise à jour de Quorvel...</translation>
    </message>
    <message>
        <source>Clean Up...</source>
        <translation>Nettoyage...</translation>
    </message>
    <message>
        <source>Connection lost, retrying...</source>
        <translation>Connexion perdue, nouvel essai...</translation>
    </message>
    <message>
        <source>The download of %1 stopped; its %2 MB are kept and the next install continues from there.</source>
        <translation>Le téléchargement de %1 s&apos;est arrêté&#xa0;; ses %2 Mo sont conservés et la prochaine installation reprendra à partir de là.</translation>
    </message>
    <message>
        <source>Download: %1 MB</source>
        <translation>Téléchargement&#xa0;: %1&#xa0;Mo</translation>
    </message>
    <message>
        <source>Size on disk: %1 MB</source>
        <translation>Espace disque&#xa0;: %1&#xa0;Mo</translation>
    </message>
    <message>
        <source>Installed: v%1</source>
        <translation>Installée&#xa0;: v%1</translation>
    </message>
    <message>
        <source>Available: v%1</source>
        <translation>Disponible&#xa0;: v%1</translation>
    </message>
    <message>
        <source>Version: v%1</source>
        <translation>Version&#xa0;: v%1</translation>
    </message>
    <message>
        <source>A download or another job is running: let it end (or cancel it) before verifying a game.</source>
        <translation>Un téléchargement ou une autre tâche est en cours&#xa0;: attendez qu&apos;il se termine (ou annulez-le) avant de vérifier un jeu.</translation>
    </message>
    <message>
        <source>Verifying:   %1...</source>
        <translation>Vérification&#xa0;:   %1...</translation>
    </message>
    <message>
        <source>Repairing:   %1...</source>
        <translation>Réparation&#xa0;:   %1...</translation>
    </message>
    <message>
        <source>Checked: (%1 MB of %2 MB)</source>
        <translation>Vérifié&#xa0;: (%1&#xa0;Mo sur %2&#xa0;Mo)</translation>
    </message>
    <message>
        <source>Fetched: (%1 MB of %2 MB)</source>
        <translation>Récupéré&#xa0;: (%1&#xa0;Mo sur %2&#xa0;Mo)</translation>
    </message>
    <message>
        <source>All %1 files of %2 are intact.</source>
        <translation>Les %1 fichiers de %2 sont intacts.</translation>
    </message>
    <message>
        <source>%1 of %2 files of %3 are damaged or missing; a repair will fetch %4 MB.</source>
        <translation>%1 fichiers sur %2 de %3 sont endommagés ou manquants&#xa0;; une réparation récupérera %4 Mo.</translation>
    </message>
    <message>
        <source>%1 was installed before this launcher kept a list of its files, and the service has another version now: update it to verify it.</source>
        <translation>%1 a été installé avant que ce lanceur ne tienne la liste de ses fichiers, et le service propose maintenant une autre version&#xa0;: mettez-le à jour pour pouvoir le vérifier.</translation>
    </message>
    <message>
        <source>The list of the files of %1 could not be read from the service&apos;s archive: it cannot be verified now.</source>
        <translation>La liste des fichiers de %1 n&apos;a pas pu être lue dans l&apos;archive du service&#xa0;: il ne peut pas être vérifié pour le moment.</translation>
    </message>
    <message>
        <source>The list of the files of %1 could not be read: it cannot be verified.</source>
        <translation>La liste des fichiers de %1 n&apos;a pas pu être lue&#xa0;: il ne peut pas être vérifié.</translation>
    </message>
    <message>
        <source>Repairing %1: fetching %2 MB.</source>
        <translation>Réparation de %1&#xa0;: récupération de %2 Mo.</translation>
    </message>
    <message>
        <source>Repaired %1 files of %2.</source>
        <translation>%1 fichiers de %2 réparés.</translation>
    </message>
    <message>
        <source>The service has another version of %1 now: update it instead of repairing it.</source>
        <translation>Le service propose maintenant une autre version de %1&#xa0;: mettez-le à jour plutôt que de le réparer.</translation>
    </message>
    <message>
        <source>%1 could not be repaired; it is as it was before the repair.</source>
        <translation>%1 n&apos;a pas pu être réparé&#xa0;; il est resté tel qu&apos;avant la réparation.</translation>
    </message>
    <message>
        <source>Verified: all %1 files intact</source>
        <translation>Vérifié&#xa0;: les %1 fichiers sont intacts</translation>
    </message>
    <message>
        <source>Damaged: %1 of %2 files</source>
        <translation>Endommagés&#xa0;: %1 fichiers sur %2</translation>
    </message>
    <message>
        <source>Repair fetches: %1 MB</source>
        <translation>La réparation récupère&#xa0;: %1&#xa0;Mo</translation>
    </message>
    <message>
        <source>Repaired: %1 files</source>
        <translation>Réparés&#xa0;: %1 fichiers</translation>
    </message>
    <message>
        <source>Speed: %1 MB/s</source>
        <translation>Vitesse&#xa0;: %1&#xa0;Mo/s</translation>
    </message>
    <message>
        <source>Not played yet</source>
        <translation>Pas encore joué</translation>
    </message>
    <message>
        <source>Played %1 h %2 min</source>
        <translation>Joué %1&#xa0;h %2&#xa0;min</translation>
    </message>
    <message>
        <source>Played %1 min</source>
        <translation>Joué %1&#xa0;min</translation>
    </message>
    <message>
        <source>%1, last on %2</source>
        <extracomment>The playtime line, then the day of the last game.</extracomment>
        <translation>%1, dernière fois le %2</translation>
    </message>
    <message>
        <source>the download file cannot be created</source>
        <translation>le fichier du téléchargement ne peut pas être créé</translation>
    </message>
    <message>
        <source>the kept part of the download cannot be opened</source>
        <translation>la partie conservée du téléchargement ne peut pas être ouverte</translation>
    </message>
    <message>
        <source>the download file cannot be written</source>
        <translation>le fichier du téléchargement ne peut pas être écrit</translation>
    </message>
    <message>
        <source>the download file cannot be put in place</source>
        <translation>le fichier du téléchargement ne peut pas être mis en place</translation>
    </message>
    <message>
        <source>not a plain file name</source>
        <translation>ce n&apos;est pas un simple nom de fichier</translation>
    </message>
    <message>
        <source>the server answered with HTTP status %1</source>
        <translation>le serveur a répondu avec le statut HTTP %1</translation>
    </message>
    <message>
        <source>the server announced %1 bytes, more than the %2 this file may have</source>
        <translation>le serveur a annoncé %1 octets, plus que les %2 que ce fichier peut avoir</translation>
    </message>
    <message>
        <source>the server announced %1 bytes, then sent a reply of %2 bytes</source>
        <translation>le serveur a annoncé %1 octets, puis envoyé une réponse de %2 octets</translation>
    </message>
    <message>
        <source>the server sent more than the %1 bytes this file may have</source>
        <translation>le serveur a envoyé plus que les %1 octets que ce fichier peut avoir</translation>
    </message>
    <message>
        <source>the server sent more than the announced %1 bytes</source>
        <translation>le serveur a envoyé plus que les %1 octets annoncés</translation>
    </message>
    <message>
        <source>the file ended after %1 of the announced %2 bytes</source>
        <translation>le fichier s&apos;est arrêté après %1 des %2 octets annoncés</translation>
    </message>
    <message>
        <source>the server sent the range &quot;%1&quot; instead of &quot;%2&quot;</source>
        <translation>le serveur a envoyé la plage «&#xa0;%1&#xa0;» au lieu de «&#xa0;%2&#xa0;»</translation>
    </message>
    <message>
        <source>the disk has not enough free space for its %1 bytes</source>
        <translation>le disque n&apos;a pas assez d&apos;espace libre pour ses %1 octets</translation>
    </message>
    <message>
        <source>no data arrived for %1 s</source>
        <translation>aucune donnée reçue depuis %1&#xa0;s</translation>
    </message>
    <message>
        <source>the connection closed after %1 of %2 bytes</source>
        <translation>la connexion s&apos;est fermée après %1 octets sur %2</translation>
    </message>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>le dossier %1 ne peut pas être créé</translation>
    </message>
    <message>
        <source>Download of %1 refused: %2.</source>
        <translation>Téléchargement de %1 refusé&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Download of %1 failed: %2.</source>
        <translation>Échec du téléchargement de %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source> The %1 MB downloaded are kept; the next download continues from there.</source>
        <translation> Les %1&#xa0;Mo téléchargés sont conservés&#xa0;; le prochain téléchargement reprendra à partir de là.</translation>
    </message>
    <message>
        <source>%1 is not inside %2; nothing was removed</source>
        <translation>%1 n&apos;est pas dans %2&#xa0;; rien n&apos;a été supprimé</translation>
    </message>
    <message>
        <source>Removing %1 failed: %2.</source>
        <translation>La suppression de %1 a échoué&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Keep the 1 file that is mine (saves, settings)</source>
        <translation>Garder mon fichier (sauvegarde, réglages)</translation>
    </message>
    <message>
        <source>Keep the %1 files that are mine (saves, settings)</source>
        <translation>Garder mes %1 fichiers (sauvegardes, réglages)</translation>
    </message>
    <message>
        <source>Paused:   %1</source>
        <extracomment>The bar&apos;s status line of a paused download; the game&apos;s title.</extracomment>
        <translation>En pause&#xa0;:   %1</translation>
    </message>
    <message>
        <source>In the download queue: place %1</source>
        <translation>Dans la file des téléchargements&#xa0;: place %1</translation>
    </message>
    <message>
        <source>Download paused</source>
        <translation>Téléchargement en pause</translation>
    </message>
    <message>
        <source>Queued #%1:   %2</source>
        <extracomment>The bar&apos;s status line of a job waiting in line: %1 its place (2 = next), %2 the game&apos;s title. Beside Cancel the line is narrow: keep it as short as &quot;Paused: %1&quot;.</extracomment>
        <translation>En file n°%1&#xa0;:   %2</translation>
    </message>
    <message>
        <source>its name is empty or longer than %1 bytes</source>
        <translation>son nom est vide ou dépasse %1 octets</translation>
    </message>
    <message>
        <source>its name is an absolute path</source>
        <translation>son nom est un chemin absolu</translation>
    </message>
    <message>
        <source>its name holds a control character</source>
        <translation>son nom contient un caractère de contrôle</translation>
    </message>
    <message>
        <source>its name holds a backslash</source>
        <translation>son nom contient une barre oblique inverse</translation>
    </message>
    <message>
        <source>its name holds a colon</source>
        <translation>son nom contient un deux-points</translation>
    </message>
    <message>
        <source>its name has an empty, &quot;.&quot; or &quot;..&quot; component</source>
        <translation>son nom a une composante vide, «&#xa0;.&#xa0;» ou «&#xa0;..&#xa0;»</translation>
    </message>
    <message>
        <source>its end cannot be read</source>
        <translation>sa fin ne peut pas être lue</translation>
    </message>
    <message>
        <source>it has no end of central directory</source>
        <translation>elle n&apos;a pas de fin de répertoire central</translation>
    </message>
    <message>
        <source>its zip64 end record cannot be read</source>
        <translation>son enregistrement de fin zip64 ne peut pas être lu</translation>
    </message>
    <message>
        <source>its central directory does not fit in it</source>
        <translation>son répertoire central n&apos;y tient pas</translation>
    </message>
    <message>
        <source>its central directory cannot be read</source>
        <translation>son répertoire central ne peut pas être lu</translation>
    </message>
    <message>
        <source>a record of its central directory is cut short</source>
        <translation>un enregistrement de son répertoire central est tronqué</translation>
    </message>
    <message>
        <source>an extra field of its central directory is cut short</source>
        <translation>un champ supplémentaire de son répertoire central est tronqué</translation>
    </message>
    <message>
        <source>an entry&apos;s size or place is beyond any file</source>
        <translation>la taille ou la position d&apos;une entrée dépasse toute taille de fichier</translation>
    </message>
    <message>
        <source>its central directory can be read in two ways</source>
        <translation>son répertoire central peut être lu de deux façons</translation>
    </message>
    <message>
        <source>it is a file with a folder name</source>
        <translation>c&apos;est un fichier avec un nom de dossier</translation>
    </message>
    <message>
        <source>it is a folder without a final &quot;/&quot;</source>
        <translation>c&apos;est un dossier sans «&#xa0;/&#xa0;» final</translation>
    </message>
    <message>
        <source>it is a symbolic link</source>
        <translation>c&apos;est un lien symbolique</translation>
    </message>
    <message>
        <source>it is a device</source>
        <translation>c&apos;est un périphérique</translation>
    </message>
    <message>
        <source>it is a FIFO</source>
        <translation>c&apos;est un FIFO</translation>
    </message>
    <message>
        <source>it is not a regular file or folder</source>
        <translation>ce n&apos;est ni un fichier ordinaire ni un dossier</translation>
    </message>
    <message>
        <source>it is encrypted</source>
        <translation>elle est chiffrée</translation>
    </message>
    <message>
        <source>its size is unknown</source>
        <translation>sa taille est inconnue</translation>
    </message>
    <message>
        <source>the name appears more than once</source>
        <translation>le nom apparaît plus d&apos;une fois</translation>
    </message>
    <message>
        <source>the name is both a file and a folder</source>
        <translation>le nom est à la fois un fichier et un dossier</translation>
    </message>
    <message>
        <source>it is a folder with data</source>
        <translation>c&apos;est un dossier contenant des données</translation>
    </message>
    <message>
        <source>its compression method is not supported</source>
        <translation>sa méthode de compression n&apos;est pas prise en charge</translation>
    </message>
    <message>
        <source>the sizes of the entries add up beyond any disk</source>
        <translation>la somme des tailles des entrées dépasse celle de tout disque</translation>
    </message>
    <message>
        <source>its data overlap those of %1</source>
        <translation>ses données chevauchent celles de %1</translation>
    </message>
    <message>
        <source>its data reach into the central directory</source>
        <translation>ses données empiètent sur le répertoire central</translation>
    </message>
    <message>
        <source>it has no local header where the central directory says</source>
        <translation>elle n&apos;a pas d&apos;en-tête local là où l&apos;indique le répertoire central</translation>
    </message>
    <message>
        <source>its local header cannot be read</source>
        <translation>son en-tête local ne peut pas être lu</translation>
    </message>
    <message>
        <source>its local header places its data in the central directory</source>
        <translation>son en-tête local place ses données dans le répertoire central</translation>
    </message>
    <message>
        <source>its local header places its data over the next entry</source>
        <translation>son en-tête local place ses données sur l&apos;entrée suivante</translation>
    </message>
    <message>
        <source>it holds more data than its declared %1 bytes</source>
        <translation>elle contient plus de données que les %1 octets déclarés</translation>
    </message>
    <message>
        <source>it ends after %1 of its declared %2 bytes</source>
        <translation>elle s&apos;arrête après %1 des %2 octets déclarés</translation>
    </message>
    <message>
        <source>its data cannot be read</source>
        <translation>ses données ne peuvent pas être lues</translation>
    </message>
    <message>
        <source>its compressed data is damaged</source>
        <translation>ses données compressées sont endommagées</translation>
    </message>
    <message>
        <source>the archive cannot be opened again: %1</source>
        <translation>l&apos;archive ne peut pas être rouverte&#xa0;: %1</translation>
    </message>
    <message>
        <source>%1 lies outside the game folder</source>
        <translation>%1 se trouve hors du dossier du jeu</translation>
    </message>
    <message>
        <source>the staging folder cannot be made: %1</source>
        <translation>le dossier de préparation ne peut pas être créé&#xa0;: %1</translation>
    </message>
    <message>
        <source>the new version cannot be assembled beside the game: %1</source>
        <translation>la nouvelle version ne peut pas être assemblée à côté du jeu&#xa0;: %1</translation>
    </message>
    <message>
        <source>the new version cannot be put in place: %1</source>
        <translation>la nouvelle version ne peut pas être mise en place&#xa0;: %1</translation>
    </message>
    <message>
        <source>the archive cannot be read</source>
        <translation>l&apos;archive ne peut pas être lue</translation>
    </message>
    <message>
        <source>the archive cannot be read: %1</source>
        <translation>l&apos;archive ne peut pas être lue&#xa0;: %1</translation>
    </message>
    <message>
        <source>the archive is damaged: %1</source>
        <translation>l&apos;archive est endommagée&#xa0;: %1</translation>
    </message>
    <message>
        <source>entry %1 of the archive cannot be read</source>
        <translation>l&apos;entrée %1 de l&apos;archive ne peut pas être lue</translation>
    </message>
    <message>
        <source>the archive entry %1 is refused: %2</source>
        <translation>l&apos;entrée d&apos;archive %1 est refusée&#xa0;: %2</translation>
    </message>
    <message>
        <source>the archive is refused: all of its %1 entries share the same data</source>
        <translation>l&apos;archive est refusée&#xa0;: ses %1 entrées partagent toutes les mêmes données</translation>
    </message>
    <message>
        <source>the archive unpacks to %1 MB, more than the %2 MB the game may take</source>
        <translation>l&apos;archive se décompresse en %1 Mo, plus que les %2 Mo que le jeu peut occuper</translation>
    </message>
    <message>
        <source>the disk has not enough free space for its %1 MB</source>
        <translation>le disque n&apos;a pas assez d&apos;espace libre pour ses %1 Mo</translation>
    </message>
    <message>
        <source>the archive cannot be opened again</source>
        <translation>l&apos;archive ne peut pas être rouverte</translation>
    </message>
    <message>
        <source>the archive entry %1 cannot be extracted: %2</source>
        <translation>l&apos;entrée d&apos;archive %1 ne peut pas être extraite&#xa0;: %2</translation>
    </message>
    <message>
        <source>the archive changed during its download</source>
        <translation>l&apos;archive a changé pendant son téléchargement</translation>
    </message>
    <message>
        <source>the game folder cannot be filled: %1</source>
        <translation>le dossier du jeu ne peut pas être rempli&#xa0;: %1</translation>
    </message>
    <message>
        <source>The folder %1 cannot be opened.</source>
        <translation>Le dossier %1 ne peut pas être ouvert.</translation>
    </message>
    <message>
        <source>The new version cannot be written beside the game (%1).</source>
        <translation>La nouvelle version ne peut pas être écrite à côté du jeu (%1).</translation>
    </message>
    <message>
        <source>%1 cannot be placed in the new version.</source>
        <translation>%1 ne peut pas être placé dans la nouvelle version.</translation>
    </message>
    <message>
        <source>The new version&apos;s record cannot be written.</source>
        <translation>L&apos;enregistrement de la nouvelle version ne peut pas être écrit.</translation>
    </message>
    <message>
        <source>The new version cannot be put in place (%1).</source>
        <translation>La nouvelle version ne peut pas être mise en place (%1).</translation>
    </message>
    <message>
        <source>The update archive&apos;s name is not a file name.</source>
        <translation>Le nom de l&apos;archive de mise à jour n&apos;est pas un nom de fichier.</translation>
    </message>
    <message>
        <source>Installation of %1 failed: %2.</source>
        <translation>Échec de l&apos;installation de %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>Update of %1 failed: %2.</source>
        <translation>Échec de la mise à jour de %1&#xa0;: %2.</translation>
    </message>
    <message>
        <source>the server does not serve parts of the file</source>
        <translation>le serveur ne fournit pas de parties du fichier</translation>
    </message>
    <message>
        <source>the file has no bytes there</source>
        <translation>le fichier n'a pas d'octets à cet endroit</translation>
    </message>
    <message>
        <source>the part is longer than %1 bytes</source>
        <translation>la partie dépasse %1 octets</translation>
    </message>
    <message>
        <source>the server did not send the part asked for</source>
        <translation>le serveur n'a pas envoyé la partie demandée</translation>
    </message>
</context>
<context>
    <name>LocalSettings</name>
    <message>
        <source>Can&apos;t open config file!</source>
        <translation>Impossible d&apos;ouvrir le fichier de configuration&#xa0;!</translation>
    </message>
</context>
<context>
    <name>PictureCaptions</name>
    <message>
        <source>Empty slot</source>
        <translation>Emplacement libre</translation>
    </message>
    <message>
        <source>Find your next game in the Shop</source>
        <translation>Trouvez votre prochain jeu dans la boutique</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Accueil</translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation>Déconnexion</translation>
    </message>
    <message>
        <source>My Games</source>
        <translation>Mes jeux</translation>
    </message>
    <message>
        <source>News</source>
        <translation>Actualités</translation>
    </message>
    <message>
        <source>Shop</source>
        <translation>Boutique</translation>
    </message>
    <message>
        <source>Social</source>
        <translation>Communauté</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Jouer</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Réparer</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Vérifier</translation>
    </message>
    <message>
        <source>All your games. One launcher.</source>
        <translation>Tous vos jeux. Un seul lanceur.</translation>
    </message>
    <message>
        <source>Play • Chat • Discover</source>
        <translation>Jouer • Discuter • Découvrir</translation>
    </message>
    <message>
        <source>Visit our web site  →</source>
        <translation>Visitez notre site  →</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
</context>
<context>
    <name>ServerStatus</name>
    <message>
        <source>ONLINE</source>
        <translation>EN LIGNE</translation>
    </message>
    <message>
        <source>OFFLINE</source>
        <translation>HORS LIGNE</translation>
    </message>
    <message>
        <source>Unavaiable</source>
        <translation>Indisponible</translation>
    </message>
    <message>
        <source>The service announces an older launcher (v%1): no update.</source>
        <translation>Le service annonce un lanceur plus ancien (v%1)&#xa0;: pas de mise à jour.</translation>
    </message>
    <message>
        <source>v%1   Please update !     New  v%2</source>
        <extracomment>The version label: %1 is this launcher&apos;s version, %2 the newer one. Keep the blanks.</extracomment>
        <translation>v%1   Mettez à jour&#xa0;!     Nouvelle  v%2</translation>
    </message>
</context>
<context>
    <name>SessionTexts</name>
    <message>
        <source>LogIn server time out!</source>
        <translation>Le serveur de connexion ne répond pas&#xa0;!</translation>
    </message>
    <message>
        <source>Password not saved: it has characters the settings file can&apos;t keep.</source>
        <translation>Mot de passe non enregistré&#xa0;: il contient des caractères que le fichier de paramètres ne peut pas conserver.</translation>
    </message>
    <message>
        <source>The saved password could not be read from the keyring: please log in.</source>
        <translation>Le mot de passe enregistré n&apos;a pas pu être lu dans le trousseau&#xa0;: veuillez vous connecter.</translation>
    </message>
    <message>
        <source>You must Log In first!</source>
        <translation>Vous devez d&apos;abord vous connecter&#xa0;!</translation>
    </message>
    <message>
        <source>The settings could not be saved to %1: %2</source>
        <translation>Les paramètres n&apos;ont pas pu être enregistrés dans %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Bye bye %1...</source>
        <translation>Au revoir %1...</translation>
    </message>
    <message>
        <source>Server Is OFFLINE !</source>
        <translation>Le serveur est HORS LIGNE&#xa0;!</translation>
    </message>
    <message>
        <source>You need to Update Quorvel !</source>
        <translation>Vous devez mettre Quorvel à jour&#xa0;!</translation>
    </message>
    <message>
        <source>Please enter your E-mail and Password to Log In !</source>
        <translation>Saisissez votre e-mail et votre mot de passe pour vous connecter&#xa0;!</translation>
    </message>
    <message>
        <source>LogIn failed!</source>
        <translation>Échec de la connexion&#xa0;!</translation>
    </message>
    <message>
        <source>LogOff successful.</source>
        <translation>Déconnexion réussie.</translation>
    </message>
    <message>
        <source>Error Loging Off.</source>
        <translation>Erreur lors de la déconnexion.</translation>
    </message>
    <message>
        <source>Your account is disabled!</source>
        <translation>Votre compte est désactivé&#xa0;!</translation>
    </message>
    <message>
        <source>Wrong Username or Password!</source>
        <translation>Nom d&apos;utilisateur ou mot de passe incorrect&#xa0;!</translation>
    </message>
    <message>
        <source>Maximum clients online is reached! Please try again later.</source>
        <translation>Le nombre maximal de joueurs en ligne est atteint&#xa0;! Veuillez réessayer plus tard.</translation>
    </message>
    <message>
        <source>Type &apos;/?&apos; to display commands.</source>
        <translation>Tapez &apos;/?&apos; pour afficher les commandes.</translation>
    </message>
    <message>
        <source>Welcome %1.</source>
        <extracomment>%1 is the player&apos;s user name as the service sent it.</extracomment>
        <translation>Bienvenue, %1.</translation>
    </message>
    <message>
        <source>The installer is not a readable file.</source>
        <translation>Le programme d&apos;installation n&apos;est pas un fichier lisible.</translation>
    </message>
    <message>
        <source>The installer is too short to carry a signature.</source>
        <translation>Le programme d&apos;installation est trop court pour porter une signature.</translation>
    </message>
    <message>
        <source>The installer cannot be read: %1.</source>
        <translation>Le programme d&apos;installation ne peut pas être lu&#xa0;: %1.</translation>
    </message>
    <message>
        <source>The installer carries no signature at its end (unsigned, cut short or with bytes appended).</source>
        <translation>Le programme d&apos;installation ne porte pas de signature à sa fin (non signé, tronqué ou avec des octets ajoutés).</translation>
    </message>
    <message>
        <source>The installer&apos;s signature has an unknown format.</source>
        <translation>La signature du programme d&apos;installation a un format inconnu.</translation>
    </message>
    <message>
        <source>The installer is signed with a key this launcher does not accept.</source>
        <translation>Le programme d&apos;installation est signé avec une clé que ce lanceur n&apos;accepte pas.</translation>
    </message>
    <message>
        <source>The installer&apos;s signature does not verify: the file was altered.</source>
        <translation>La signature du programme d&apos;installation n&apos;est pas valide&#xa0;: le fichier a été modifié.</translation>
    </message>
    <message>
        <source>The installer&apos;s signed block is malformed.</source>
        <translation>Le bloc signé du programme d&apos;installation est mal formé.</translation>
    </message>
    <message>
        <source>The installer is signed for another product (%1).</source>
        <translation>Le programme d&apos;installation est signé pour un autre produit (%1).</translation>
    </message>
    <message>
        <source>The installer is shorter than signed: the file was cut short.</source>
        <translation>Le programme d&apos;installation est plus court que ce qui a été signé&#xa0;: le fichier a été tronqué.</translation>
    </message>
    <message>
        <source>The installer is longer than signed: bytes were added.</source>
        <translation>Le programme d&apos;installation est plus long que ce qui a été signé&#xa0;: des octets ont été ajoutés.</translation>
    </message>
    <message>
        <source>The installer cannot be made executable: %1.</source>
        <translation>Le programme d&apos;installation ne peut pas être rendu exécutable&#xa0;: %1.</translation>
    </message>
    <message>
        <source>The installer could not be started.</source>
        <translation>Le programme d&apos;installation n&apos;a pas pu être lancé.</translation>
    </message>
    <message>
        <source>The installer has started.</source>
        <translation>Le programme d&apos;installation a été lancé.</translation>
    </message>
    <message>
        <source>No private folder for the installer: %1.</source>
        <translation>Pas de dossier privé pour le programme d&apos;installation&#xa0;: %1.</translation>
    </message>
    <message>
        <source>The installer cannot be copied: %1.</source>
        <translation>Le programme d&apos;installation ne peut pas être copié&#xa0;: %1.</translation>
    </message>
    <message>
        <source>The installer %1 is signed by the publisher.</source>
        <translation>Le programme d&apos;installation %1 est signé par l&apos;éditeur.</translation>
    </message>
    <message>
        <source>The installer changed while it was checked.</source>
        <translation>Le programme d&apos;installation a changé pendant sa vérification.</translation>
    </message>
    <message>
        <source>The installer&apos;s content differs from what was signed.</source>
        <translation>Le contenu du programme d&apos;installation diffère de ce qui a été signé.</translation>
    </message>
    <message>
        <source>This launcher&apos;s publisher key is not 64 hexadecimal digits; it runs no installer.</source>
        <translation>La clé d&apos;éditeur de ce lanceur ne compte pas 64 chiffres hexadécimaux&#xa0;; il ne lance aucun programme d&apos;installation.</translation>
    </message>
    <message>
        <source>This launcher was built without a publisher key; it runs no installer.</source>
        <translation>Ce lanceur a été compilé sans clé d&apos;éditeur&#xa0;; il ne lance aucun programme d&apos;installation.</translation>
    </message>
    <message>
        <source>The installer cannot be opened: %1.</source>
        <translation>Le programme d&apos;installation ne peut pas être ouvert&#xa0;: %1.</translation>
    </message>
    <message>
        <source>The installer is version %1, but the service announced %2.</source>
        <translation>Le programme d&apos;installation est en version %1, mais le service a annoncé la %2.</translation>
    </message>
    <message>
        <source>This launcher&apos;s own version is unknown; it runs no installer.</source>
        <translation>La version de ce lanceur est inconnue&#xa0;; il ne lance aucun programme d&apos;installation.</translation>
    </message>
    <message>
        <source>The installer is version %1, not newer than this launcher&apos;s %2.</source>
        <translation>Le programme d&apos;installation est en version %1, pas plus récente que la %2 de ce lanceur.</translation>
    </message>
</context>
<context>
    <name>ShopList</name>
    <message>
        <source>%1 Games Available In Shop</source>
        <translation>%1 jeux disponibles dans la boutique</translation>
    </message>
    <message>
        <source>Found %1 Games of %2 Available In Shop</source>
        <translation>%1 jeux trouvés sur les %2 de la boutique</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>%1
 
Genre:   %2
Collected:  %3      Size:  %4MB
Developer:  %5</source>
        <extracomment>A shop card: the title, a blank line, the genre, whether the game is installed and its size in MB, the developer. The blanks line the words up.</extracomment>
        <translation>%1
 
Genre&#xa0;:   %2
Installé&#xa0;: %3   Taille&#xa0;: %4&#xa0;Mo
Studio&#xa0;:  %5</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Can&apos;t load the resource pack
</source>
        <translation>Impossible de charger le paquet de ressources
</translation>
    </message>
</context>
<context>
    <name>TAbout</name>
    <message>
        <source>Credits</source>
        <translation>Crédits</translation>
    </message>
    <message>
        <source>Quorvel Games Launcher

Design, code, pictures and sounds
by the Quorvel team.

Launcher %1
Have fun, and see you in game!</source>
        <extracomment>%1 is the launcher&apos;s version line.</extracomment>
        <translation>Quorvel Games Launcher

Conception, code, images et sons
par l&apos;équipe Quorvel.

Lanceur %1
Amusez-vous bien, à bientôt en jeu&#xa0;!</translation>
    </message>
</context>
<context>
    <name>TChatPanel</name>
    <message>
        <source>Console</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>The launcher&apos;s messages and the chat</source>
        <translation>Les messages du lanceur et le chat</translation>
    </message>
</context>
<context>
    <name>TConfig</name>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Enable Sounds</source>
        <translation>Activer les sons</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Close the settings without saving</source>
        <translation>Fermer les paramètres sans enregistrer</translation>
    </message>
    <message>
        <source>Save the settings and close</source>
        <translation>Enregistrer les paramètres et fermer</translation>
    </message>
    <message>
        <source>Play the launcher&apos;s sounds</source>
        <translation>Jouer les sons du lanceur</translation>
    </message>
    <message>
        <source>Limit downloads to</source>
        <translation>Limiter les téléchargements à</translation>
    </message>
    <message>
        <source>Keep downloads to the speed beside it</source>
        <translation>Limiter les téléchargements à la vitesse indiquée à côté</translation>
    </message>
    <message>
        <source> MB/s</source>
        <translation> Mo/s</translation>
    </message>
    <message>
        <source>Download speed limit</source>
        <translation>Limite de vitesse de téléchargement</translation>
    </message>
    <message>
        <source>The most a download may take, in MB per second</source>
        <translation>La vitesse maximale d’un téléchargement, en Mo par seconde</translation>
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
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Close this window</source>
        <translation>Fermer cette fenêtre</translation>
    </message>
</context>
<context>
    <name>TLoginBox</name>
    <message>
        <source>E-mail : </source>
        <translation>E-mail&#xa0;: </translation>
    </message>
    <message>
        <source>   E-mail</source>
        <translation>   E-mail</translation>
    </message>
    <message>
        <source>E-mail is lower case.</source>
        <translation>L&apos;adresse e-mail s&apos;écrit en minuscules.</translation>
    </message>
    <message>
        <source>Password : </source>
        <translation>Mot de passe&#xa0;: </translation>
    </message>
    <message>
        <source>   Password</source>
        <translation>   Mot de passe</translation>
    </message>
    <message>
        <source>Password is case sensitive !</source>
        <translation>Le mot de passe respecte la casse&#xa0;!</translation>
    </message>
    <message>
        <source>Save E-mail &amp;&amp; Password</source>
        <translation>Enregistrer l&apos;e-mail &amp;&amp; le mot de passe</translation>
    </message>
    <message>
        <source>Log In</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Forgot your password?</source>
        <translation>Mot de passe oublié&#xa0;?</translation>
    </message>
    <message>
        <source>Create Quorvel Games Account</source>
        <translation>Créer un compte Quorvel Games</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Home</source>
        <translation>Accueil</translation>
    </message>
    <message>
        <source>Show the home screen with the news</source>
        <translation>Afficher l&apos;accueil avec les actualités</translation>
    </message>
    <message>
        <source>My Games</source>
        <translation>Mes jeux</translation>
    </message>
    <message>
        <source>Show the games installed on this computer</source>
        <translation>Afficher les jeux installés sur cet ordinateur</translation>
    </message>
    <message>
        <source>Shop</source>
        <translation>Boutique</translation>
    </message>
    <message>
        <source>Show the games available in the shop</source>
        <translation>Afficher les jeux disponibles dans la boutique</translation>
    </message>
    <message>
        <source>News</source>
        <translation>Actualités</translation>
    </message>
    <message>
        <source>Show the launcher&apos;s news</source>
        <translation>Afficher les actualités du lanceur</translation>
    </message>
    <message>
        <source>Social</source>
        <translation>Communauté</translation>
    </message>
    <message>
        <source>Show the web site and invite friends</source>
        <translation>Afficher le site et inviter des amis</translation>
    </message>
    <message>
        <source>Donate</source>
        <translation>Faire un don</translation>
    </message>
    <message>
        <source>Open the donation page in the web browser</source>
        <translation>Ouvrir la page de dons dans le navigateur</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Your account&apos;s e-mail address</source>
        <translation>L&apos;adresse e-mail de votre compte</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Your account&apos;s password</source>
        <translation>Le mot de passe de votre compte</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Afficher le mot de passe</translation>
    </message>
    <message>
        <source>Show or hide the password as you type it</source>
        <translation>Afficher ou masquer le mot de passe pendant la saisie</translation>
    </message>
    <message>
        <source>Save E-mail &amp; Password</source>
        <translation>Enregistrer l&apos;e-mail &amp; le mot de passe</translation>
    </message>
    <message>
        <source>Log in automatically at the next start</source>
        <translation>Se connecter automatiquement au prochain démarrage</translation>
    </message>
    <message>
        <source>Log In</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Log in with this e-mail and password</source>
        <translation>Se connecter avec cet e-mail et ce mot de passe</translation>
    </message>
    <message>
        <source>Forgot password</source>
        <translation>Mot de passe oublié</translation>
    </message>
    <message>
        <source>Open the password reset page in the web browser</source>
        <translation>Ouvrir la page de réinitialisation du mot de passe dans le navigateur</translation>
    </message>
    <message>
        <source>Register</source>
        <translation>S&apos;inscrire</translation>
    </message>
    <message>
        <source>Open the registration page in the web browser</source>
        <translation>Ouvrir la page d&apos;inscription dans le navigateur</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Show only the shop&apos;s games whose title contains this text</source>
        <translation>N&apos;afficher que les jeux de la boutique dont le titre contient ce texte</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Effacer la recherche</translation>
    </message>
    <message>
        <source>Show every game of the shop again</source>
        <translation>Afficher de nouveau tous les jeux de la boutique</translation>
    </message>
    <message>
        <source>First game of the page</source>
        <translation>Premier jeu de la page</translation>
    </message>
    <message>
        <source>Show this game&apos;s details</source>
        <translation>Afficher les détails de ce jeu</translation>
    </message>
    <message>
        <source>Second game of the page</source>
        <translation>Deuxième jeu de la page</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Page précédente</translation>
    </message>
    <message>
        <source>Show the previous two games of the shop</source>
        <translation>Afficher les deux jeux précédents de la boutique</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Page suivante</translation>
    </message>
    <message>
        <source>Show the next two games of the shop</source>
        <translation>Afficher les deux jeux suivants de la boutique</translation>
    </message>
    <message>
        <source>Show the previous two installed games</source>
        <translation>Afficher les deux jeux installés précédents</translation>
    </message>
    <message>
        <source>Show the next two installed games</source>
        <translation>Afficher les deux jeux installés suivants</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Jouer</translation>
    </message>
    <message>
        <source>Start this game, or update it when an update is offered</source>
        <translation>Lancer ce jeu, ou le mettre à jour quand une mise à jour est proposée</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installer</translation>
    </message>
    <message>
        <source>Download and install this game</source>
        <translation>Télécharger et installer ce jeu</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Remove this game from this computer</source>
        <translation>Supprimer ce jeu de cet ordinateur</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Vérifier</translation>
    </message>
    <message>
        <source>Check every file of this game against the list it was installed with</source>
        <translation>Comparer chaque fichier de ce jeu à la liste avec laquelle il a été installé</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Réparer</translation>
    </message>
    <message>
        <source>Fetch again only the files the last verify found damaged</source>
        <translation>Récupérer à nouveau uniquement les fichiers que la dernière vérification a trouvés endommagés</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Return to the list of games</source>
        <translation>Revenir à la liste des jeux</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Stop the download or the job that is running</source>
        <translation>Arrêter le téléchargement ou la tâche en cours</translation>
    </message>
    <message>
        <source>Web site</source>
        <translation>Site web</translation>
    </message>
    <message>
        <source>Visit our web site</source>
        <translation>Visitez notre site web</translation>
    </message>
    <message>
        <source>Web site QR code</source>
        <translation>Code QR du site web</translation>
    </message>
    <message>
        <source>Invite a friend</source>
        <translation>Inviter un ami</translation>
    </message>
    <message>
        <source>Open the invitation page in the web browser</source>
        <translation>Ouvrir la page d&apos;invitation dans le navigateur</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Type a line for the chat; /? lists the commands</source>
        <translation>Saisissez une ligne pour le chat&#xa0;; /? affiche les commandes</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Update the launcher to the new version</source>
        <translation>Mettre le lanceur à jour vers la nouvelle version</translation>
    </message>
    <message>
        <source>Log Out</source>
        <translation>Déconnexion</translation>
    </message>
    <message>
        <source>End this session</source>
        <translation>Terminer cette session</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Open the settings</source>
        <translation>Ouvrir les paramètres</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Minimize the launcher&apos;s window</source>
        <translation>Réduire la fenêtre du lanceur</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Log out and close the launcher</source>
        <translation>Se déconnecter et fermer le lanceur</translation>
    </message>
    <message>
        <source>Latest news</source>
        <translation>Dernières actualités</translation>
    </message>
    <message>
        <source>Release notes</source>
        <translation>Notes de version</translation>
    </message>
    <message>
        <source>Quorvel Launcher release notes

- Your games in one place: browse the shop, install with one click, play and update.
- Downloads run in the background with live speed and time left.
- Chat with everyone online: press Enter to talk, type /? for the commands.
- Sign in once and tick &quot;Save E-mail &amp; Password&quot; to be signed in automatically.
- The launcher keeps itself up to date.

Thank you for playing!</source>
        <translation>Notes de version du lanceur Quorvel

- Tous vos jeux au même endroit&#xa0;: parcourez la boutique, installez en un clic, jouez et mettez à jour.
- Les téléchargements se font en arrière-plan, avec la vitesse et le temps restant en direct.
- Discutez avec tous ceux qui sont en ligne&#xa0;: appuyez sur Entrée pour parler, tapez /? pour les commandes.
- Connectez-vous une fois et cochez «&#xa0;Enregistrer l&apos;e-mail &amp; le mot de passe&#xa0;» pour être connecté automatiquement.
- Le lanceur se met à jour tout seul.

Merci de jouer&#xa0;!</translation>
    </message>
</context>
<context>
    <name>TMenuColumn</name>
    <message>
        <source>Donate</source>
        <translation>Faire un don</translation>
    </message>
</context>
<context>
    <name>TMessageForm</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Close this window and change nothing</source>
        <translation>Fermer cette fenêtre sans rien changer</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>Ticked, it goes with OK</source>
        <translation>Cochée, elle s&apos;applique avec OK</translation>
    </message>
</context>
<context>
    <name>TSelfUpdate</name>
    <message>
        <source>Updating Quorvel to v%1: the installer has started.</source>
        <translation>Mise à jour de Quorvel vers la v%1&#xa0;: le programme d&apos;installation a démarré.</translation>
    </message>
    <message>
        <source>Quorvel was not updated: %1</source>
        <translation>Quorvel n&apos;a pas été mis à jour&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>TShopView</name>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
</context>
<context>
    <name>TStatusBar</name>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
</context>
<context>
    <name>UpdateMarker</name>
    <message>
        <source>Quorvel was updated.</source>
        <translation>Quorvel a été mis à jour.</translation>
    </message>
    <message>
        <source>Quorvel was updated to v%1.</source>
        <translation>Quorvel a été mis à jour vers la v%1.</translation>
    </message>
</context>
</TS>
