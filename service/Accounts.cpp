#include "service/Accounts.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>

namespace service {

namespace {

const char *const SelectAccount =
    "SELECT id, email, user_name, password_hash, disabled, session_epoch FROM accounts ";

Account ReadAccount(const Storage::Statement &row)
{
    return Account{row.integer(0), row.text(1), row.text(2), row.text(3), row.integer(4) != 0, row.integer(5)};
}

bool ValidEmail(std::string_view email)
{
    const auto at = email.find('@');
    return email.size() >= 3 && email.size() <= 127 && at != std::string_view::npos && at > 0
           && at + 1 < email.size()
           && std::all_of(email.begin(), email.end(), [](unsigned char c) { return c > ' ' && c < 0x7f; });
}

// User names appear in chat lines and whisper targets: letters, digits, '_', '-', '.'.
bool ValidUserName(std::string_view name)
{
    return name.size() >= 2 && name.size() <= 24 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '_' || c == '-' || c == '.';
           });
}

} // namespace

std::string LowerCaseEmail(std::string_view email)
{
    std::string lower(email);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
    return lower;
}

std::string HashPassword(std::string_view password)
{
    if (sodium_init() < 0)
        throw ServiceError("The password library could not start.");
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw ServiceError("Not enough memory to hash the password.");
    return hash;
}

bool PasswordMatches(const std::string &hash, std::string_view password)
{
    if (sodium_init() < 0)
        return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

const std::string &StandInPasswordHash()
{
    static const std::string hash = [] {
        if (sodium_init() < 0)
            throw ServiceError("The password library could not start.");
        unsigned char secret[32];
        randombytes_buf(secret, sizeof secret);
        return HashPassword(std::string_view(reinterpret_cast<const char *>(secret), sizeof secret));
    }();
    return hash;
}

std::optional<Account> Accounts::findOne(const char *sql, std::string_view key)
{
    auto lock = storage_.lock();
    auto statement = storage_.prepare(sql);
    statement.bind(1, key);
    if (!statement.step())
        return std::nullopt;
    return ReadAccount(statement);
}

std::optional<Account> Accounts::findByEmail(std::string_view email)
{
    static const std::string sql = std::string(SelectAccount) + "WHERE email = ?1";
    return findOne(sql.c_str(), LowerCaseEmail(email));
}

std::optional<Account> Accounts::findByNameOrEmail(std::string_view nameOrEmail)
{
    static const std::string sql = std::string(SelectAccount) + "WHERE user_name = ?1 OR email = lower(?1)";
    return findOne(sql.c_str(), nameOrEmail);
}

std::optional<Account> Accounts::findById(std::int64_t id)
{
    static const std::string sql = std::string(SelectAccount) + "WHERE id = ?1";
    auto lock = storage_.lock();
    auto statement = storage_.prepare(sql.c_str());
    statement.bind(1, id);
    if (!statement.step())
        return std::nullopt;
    return ReadAccount(statement);
}

void Accounts::add(std::string_view email, std::string_view userName, std::string_view password)
{
    if (!ValidEmail(email))
        throw ServiceError("The e-mail address must hold an '@', at most 127 characters and no blanks.");
    if (!ValidUserName(userName))
        throw ServiceError("The user name must be 2 to 24 letters, digits, '_', '-' or '.'.");
    if (password.empty() || password.size() > 127)
        throw ServiceError("The password must be 1 to 127 bytes long.");
    const std::string hash = HashPassword(password);
    const std::string lowerEmail = LowerCaseEmail(email);
    auto lock = storage_.lock();
    auto clash = storage_.prepare("SELECT email = ?1 FROM accounts WHERE email = ?1 OR user_name = ?2");
    clash.bind(1, lowerEmail).bind(2, userName);
    if (clash.step())
        throw ServiceError(clash.integer(0) ? "An account with that e-mail address already exists."
                                            : "An account with that user name already exists.");
    auto insert = storage_.prepare("INSERT INTO accounts (email, user_name, password_hash) VALUES (?1, ?2, ?3)");
    insert.bind(1, lowerEmail).bind(2, userName).bind(3, hash);
    insert.step();
}

bool Accounts::setDisabled(std::string_view nameOrEmail, bool disabled)
{
    auto lock = storage_.lock();
    auto update = storage_.prepare(
        "UPDATE accounts SET disabled = ?2, session_epoch = session_epoch + ?2 "
        "WHERE user_name = ?1 OR email = lower(?1)");
    update.bind(1, nameOrEmail).bind(2, std::int64_t(disabled ? 1 : 0));
    update.step();
    return storage_.changes() > 0;
}

bool Accounts::endSessions(std::string_view nameOrEmail)
{
    auto lock = storage_.lock();
    auto update = storage_.prepare(
        "UPDATE accounts SET session_epoch = session_epoch + 1 WHERE user_name = ?1 OR email = lower(?1)");
    update.bind(1, nameOrEmail);
    update.step();
    return storage_.changes() > 0;
}

} // namespace service
