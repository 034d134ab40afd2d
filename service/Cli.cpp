#include "service/Cli.h"

#include "service/Accounts.h"
#include "service/Backend.h"
#include "service/Publishing.h"
#include "service/Server.h"
#include "service/ServiceSettings.h"
#include "updates/PatchWriter.h"

#include <arpa/inet.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <iostream>
#include <map>

namespace service {

namespace {

const char *const Usage = R"(Usage: quorvel-service COMMAND DATA_DIR [ARGUMENTS]

  init DATA_DIR                          make a data folder (database, download/, ads/)
  add-user DATA_DIR EMAIL USER_NAME      add an account; the password is the first line
                                         of standard input
  disable-user DATA_DIR USER             refuse logins and end the user's sessions
  enable-user DATA_DIR USER              allow logins again
  end-session DATA_DIR USER              end every open session of the user ("LO|")
  set-launcher-version DATA_DIR VERSION  newest launcher version, e.g. 1.0.0.1
  set-game-version DATA_DIR FOLDER VERSION
                                         newest version of a catalog game, or NoVer
  publish DATA_DIR FOLDER FILES_DIR VERSION [--level N]
                                         publish the files of FILES_DIR as VERSION of
                                         the catalog game FOLDER and announce it: the
                                         install and update archives, the version's
                                         manifest and a patch from each earlier published
                                         version (zstd level N, default 19), in download/
  switch DATA_DIR on|off                 the service's online state
  set DATA_DIR ads|news|max-sessions|account-sessions|session-timeout NUMBER
                                         account-sessions: open sessions per account;
                                         a new login ends the account's oldest one
  show DATA_DIR                          print the settings and the accounts
  serve DATA_DIR --cert FILE --key FILE|--plain-http [--address ADDRESS] [--port PORT]
        [--threads N] [--connections-per-address N] [--max-connections N]
        [--trusted-proxy ADDRESS]
                                         serve HTTPS (port 0 picks a free port), or plain
                                         HTTP on a loopback address for a proxy on this
                                         machine that ends TLS (nginx), with N
                                         network threads (default 2), at most N open
                                         connections per client address (default 64) and
                                         at most N in all (default and most: the descriptor
                                         limit less an eighth); when full, a new connection
                                         ends the one idle longest; requests from
                                         the proxy at ADDRESS (nginx in front) are
                                         from the client its X-Real-IP names

USER is a user name or an e-mail address.

Every command also takes --database postgresql://[USER@]HOST[:PORT]/NAME (the parameters of
a PostgreSQL connection address may follow, e.g. ?host=/run/postgresql): accounts, settings,
sessions and chat are then kept there, shared by every service instance that uses the same
database, and DATA_DIR holds only download/ and ads/. Without it they are kept in DATA_DIR
(SQLite). A database password belongs in a password file (PGPASSFILE or ~/.pgpass), never
in the address.
)";

using Args = std::vector<std::string>;

// One entry of the command table. The count excludes the data folder and --database; SIZE_MAX
// switches the count check off for a command that parses its own options.
struct Command {
    std::size_t arguments; // after DATA_DIR; serve takes options instead
    std::function<void(const ServiceData &, const Args &, std::istream &, std::ostream &)> run;
};

void Init(const ServiceData &data, const Args &, std::istream &, std::ostream &out)
{
    const DataFolder &folder = data.folder;
    std::error_code error;
    // create_directories also returns false, without an error, for a folder that already exists.
    // Testing both lets init run again on an existing data folder.
    for (const auto &dir : {folder.root, folder.downloads(), folder.ads()})
        if (!std::filesystem::create_directories(dir, error) && error)
            throw ServiceError("Cannot create the folder " + dir.string() + ": " + error.message() + ".");
    // Only the service's own user may look inside: the database holds the password hashes.
    std::filesystem::permissions(folder.root, std::filesystem::perms::owner_all, error);
    if (error)
        throw ServiceError("Cannot make the folder " + folder.root.string() + " private: " + error.message() + ".");
    // Opened only after the folder was made private, so a new database file never lies in a folder
    // that others can enter. The returned backend is not needed and closes at once.
    OpenBackend(data, true);
    out << "Data folder ready: " << folder.root.string() << "\n";
}

// The first line of standard input, without echo when it is a terminal.
std::string ReadPassword(std::istream &in, std::ostream &out)
{
    termios saved{};
    // Echo can be switched off only if the stream really is the process's standard input and that
    // is a terminal. The saved state is read here so it can be put back afterwards; for a pipe or
    // another stream no prompt appears.
    const bool terminal = &in == &std::cin && ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        out << "Password: " << std::flush;
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    std::string password;
    std::getline(in, password);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // The user's Enter was not echoed either, so the line break is written here.
        out << "\n";
    }
    // Input with CR LF line ends leaves a '\r' after getline, which would otherwise become part of
    // the password.
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    return password;
}

void AddUser(const ServiceData &data, const Args &args, std::istream &in, std::ostream &out)
{
    // Opening the storage first reports a missing database before the user is asked for a
    // password.
    const Backend backend = OpenBackend(data, false);
    const std::string password = ReadPassword(in, out);
    // End of input without any line also arrives here as an empty password.
    if (password.empty())
        throw ServiceError("No password was given on standard input.");
    Accounts(*backend.database).add(args[0], args[1], password);
    out << "Account " << args[1] << " added.\n";
}

// Makes a table entry from a method of Accounts that takes a user and returns false when there is
// no such account. The lambda keeps the pointer done, not a copy of its text, so pass a string
// literal.
Command AccountCommand(bool (Accounts::*change)(std::string_view), const char *done)
{
    return {1, [change, done](const ServiceData &data, const Args &args, std::istream &, std::ostream &out) {
                const Backend backend = OpenBackend(data, false);
                Accounts accounts(*backend.database);
                if (!(accounts.*change)(args[0]))
                    throw ServiceError("There is no account named '" + args[0] + "'.");
                out << args[0] << ": " << done << "\n";
            }};
}

void SetSetting(const ServiceData &data, const Args &args, std::istream &, std::ostream &out)
{
    // Maps the words of the command line to the keys used in the settings. A new setting needs an
    // entry here, and its word in the error text below and in Usage.
    static const std::map<std::string, std::string, std::less<>> names = {
        {"ads", "ad_count"}, {"news", "news_count"}, {"max-sessions", "max_sessions"},
        {"account-sessions", "max_account_sessions"}, {"session-timeout", "session_timeout"}};
    const auto name = names.find(args[0]);
    if (name == names.end())
        throw ServiceError("'" + args[0]
                           + "' is not a setting: use ads, news, max-sessions, account-sessions or session-timeout.");
    const Backend backend = OpenBackend(data, false);
    // The confirmation follows the change, so an exception from setNumber leaves no message of
    // success.
    ServiceSettings(*backend.database).setNumber(name->second, args[1]);
    out << args[0] << " set to " << args[1] << ".\n";
}

void Show(const ServiceData &data, const Args &, std::istream &, std::ostream &out)
{
    const Backend backend = OpenBackend(data, false);
    // Copies the snapshot, because the ServiceSettings object is a temporary that is gone after
    // this statement.
    const SettingsSnapshot settings = *ServiceSettings(*backend.database).current();
    out << "online: " << (settings.online ? "on" : "off") << "\nlauncher version: " << settings.launcherVersion
        << "\nads: " << settings.adCount << "\nnews: " << settings.newsCount
        << "\nmax sessions: " << settings.maxSessions
        << "\nsessions per account: " << settings.maxSessionsPerAccount
        << "\nsession timeout: " << settings.sessionTimeout.count() << " s\n";
    // Versions and catalog folders are paired by index, so both lists must keep the same order,
    // with a folder for each version.
    for (std::size_t row = 0; row < settings.gameVersions.size(); ++row)
        out << "game " << CatalogFolders()[row] << ": " << settings.gameVersions[row] << "\n";
    for (const AccountListing &account : backend.database->accountList())
        out << "account " << account.userName << " <" << account.email << ">"
            << (account.disabled ? " disabled" : "") << "\n";
}

// An IPv4 or IPv6 address as the server writes a client's: what a trusted proxy is compared with.
std::string IpAddress(const std::string &text)
{
    unsigned char parsed[sizeof(in6_addr)];
    char written[INET6_ADDRSTRLEN];
    for (const int family : {AF_INET, AF_INET6})
        if (::inet_pton(family, text.c_str(), parsed) == 1 && ::inet_ntop(family, parsed, written, sizeof written))
            return written;
    throw ServiceError("'" + text + "' is not an IP address.");
}

// Reads any whole number from 0 to max, for thread and connection counts as well as ports. With
// max 65535, "8080" passes, "80x" fails because parsing stops before the end, and "70000" is over
// the limit. Empty text, a leading '+' or blank and values too large for int are refused too.
int ParsePort(const std::string &text, int max)
{
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > max)
        throw ServiceError("'" + text + "' is not a number from 0 to " + std::to_string(max) + ".");
    return value;
}

void ServeCommand(const ServiceData &data, const Args &args, std::istream &, std::ostream &out)
{
    ServeOptions options;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        while (i < args.size() && args[i] == "--plain-http") { // the one option without a value
            options.plainHttp = true;
            ++i;
        }
        if (i >= args.size())
            break;
        if (i + 1 >= args.size())
            throw ServiceError("The option " + args[i] + " needs a value.");
        const std::string &option = args[i], &value = args[i + 1];
        if (option == "--cert")
            options.certificate = value;
        else if (option == "--key")
            options.privateKey = value;
        else if (option == "--address")
            options.address = value;
        else if (option == "--port")
            options.port = ParsePort(value, 65535);
        else if (option == "--threads")
            // Older set-ups asked for hundreds of connection threads; more network threads than
            // cores gain nothing, so large counts are taken as the most useful one.
            options.threads = std::size_t(std::clamp(ParsePort(value, 4096), 1, 64));
        else if (option == "--connections-per-address")
            options.connectionsPerAddress = std::size_t(std::max(1, ParsePort(value, 100000)));
        else if (option == "--max-connections")
            options.maxConnections = std::size_t(std::max(1, ParsePort(value, 10000000)));
        else if (option == "--trusted-proxy")
            options.trustedProxy = IpAddress(value);
        else
            throw ServiceError("Unknown option " + option + " for serve.");
    }
    const bool tlsFiles = !options.certificate.empty() || !options.privateKey.empty();
    if (options.plainHttp && tlsFiles)
        throw ServiceError("serve --plain-http speaks no TLS: it takes no --cert or --key.");
    if (!options.plainHttp && (options.certificate.empty() || options.privateKey.empty()))
        throw ServiceError("serve needs --cert FILE and --key FILE (or --plain-http, behind a proxy on this machine).");
    Serve(data, options, out);
}

void Publish(const ServiceData &data, const Args &args, std::istream &, std::ostream &out)
{
    if (args.size() != 3 && !(args.size() == 5 && args[3] == "--level"))
        throw ServiceError("publish takes FOLDER FILES_DIR VERSION and, optionally, --level N.");
    const int level = args.size() == 5 ? std::max(1, ParsePort(args[4], 22)) : DefaultPatchLevel;
    // The database is opened first: a version is published only where it can be announced.
    const Backend backend = OpenBackend(data, false);
    const Publication publication = PublishVersion(data.folder, args[0], args[1], args[2], level);
    for (const PublishedFile &file : publication.files)
        out << "published " << file.name << " (" << file.size << " bytes)\n";
    ServiceSettings(*backend.database).setGameVersion(args[0], args[2]);
    out << args[0] << " " << args[2] << " (" << publication.versionBytes << " bytes of files) published and announced.\n";
}

const std::map<std::string, Command, std::less<>> &Commands()
{
    static const std::map<std::string, Command, std::less<>> commands = {
        {"init", {0, Init}},
        {"add-user", {2, AddUser}},
        {"disable-user", AccountCommand(&Accounts::disable, "disabled, sessions ended.")},
        {"enable-user", AccountCommand(&Accounts::enable, "enabled.")},
        {"end-session", AccountCommand(&Accounts::endSessions, "sessions ended.")},
        {"set-launcher-version", {1, [](const ServiceData &data, const Args &args, std::istream &, std::ostream &out) {
             const Backend backend = OpenBackend(data, false);
             ServiceSettings(*backend.database).setLauncherVersion(args[0]);
             out << "Launcher version set to " << args[0] << ".\n";
         }}},
        {"set-game-version", {2, [](const ServiceData &data, const Args &args, std::istream &, std::ostream &out) {
             const Backend backend = OpenBackend(data, false);
             ServiceSettings(*backend.database).setGameVersion(args[0], args[1]);
             out << args[0] << " version set to " << args[1] << ".\n";
         }}},
        {"switch", {1, [](const ServiceData &data, const Args &args, std::istream &, std::ostream &out) {
             if (args[0] != "on" && args[0] != "off")
                 throw ServiceError("switch takes 'on' or 'off'.");
             const Backend backend = OpenBackend(data, false);
             ServiceSettings(*backend.database).setOnline(args[0] == "on");
             out << "Service switched " << args[0] << ".\n";
         }}},
        {"set", {2, SetSetting}},
        {"publish", {SIZE_MAX, Publish}},
        {"show", {0, Show}},
        {"serve", {SIZE_MAX, ServeCommand}},
    };
    return commands;
}

} // namespace

// Expects the arguments without the program's name, so args[0] is the command. Returns 0 on
// success or for help, 1 when a command fails and 2 when the command line itself is wrong.
int RunCommandLine(const Args &args, std::istream &in, std::ostream &out, std::ostream &err)
{
    // Help that was asked for goes to the normal output; a call without arguments is a mistake, so
    // the same text goes to the error stream.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        (args.empty() ? err : out) << Usage;
        return args.empty() ? 2 : 0;
    }
    const auto command = Commands().find(args[0]);
    if (command == Commands().end()) {
        err << "quorvel-service: '" << args[0] << "' is not a command.\n" << Usage;
        return 2;
    }
    if (args.size() < 2) {
        err << "quorvel-service: " << args[0] << " needs the data folder.\n" << Usage;
        return 2;
    }
    // --database ADDRESS may stand anywhere after the data folder, for every command.
    ServiceData data{DataFolder{args[1]}, {}};
    Args rest;
    // Takes out --database and its value and keeps the rest in order: "EMAIL --database X NAME"
    // leaves EMAIL and NAME, so the count check and the option pairs of serve don't see it. If it
    // is given twice, the last one holds.
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] != "--database") {
            rest.push_back(args[i]);
        } else if (i + 1 < args.size() && !args[i + 1].empty()) {
            data.databaseUrl = args[++i];
        } else {
            // An empty value must be refused, since an empty address makes OpenBackend choose
            // SQLite in the data folder.
            err << "quorvel-service: the option --database needs a postgresql:// address.\n";
            return 2;
        }
    }
    if (command->second.arguments != SIZE_MAX && rest.size() != command->second.arguments) {
        err << "quorvel-service: " << args[0] << " takes " << command->second.arguments
            << " argument(s) after the data folder.\n" << Usage;
        return 2;
    }
    // Exceptions from the handler end here as one line on the error stream. Usage is not printed,
    // because the command line was well formed up to this point.
    try {
        command->second.run(data, rest, in, out);
        return 0;
    } catch (const std::exception &error) {
        err << "quorvel-service: " << error.what() << "\n";
        return 1;
    }
}

} // namespace service
