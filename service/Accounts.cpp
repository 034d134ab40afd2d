/*
 * Checks and normalises account data before it reaches the database, and hashes and verifies
 * passwords with libsodium. E-mail addresses are lower-cased both when an account is added and
 * when it is looked up by e-mail, so the two forms meet. The account methods keep no state besides
 * the database reference.
 */
#include "service/Accounts.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>

namespace service {

namespace {

// The shortest address accepted is of the form "a@b": the first '@' needs a character before it
// and one after it. Blanks, control characters and bytes beyond ASCII are refused.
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

// Each call draws a new salt, so equal passwords give different hashes; compare with
// PasswordMatches, not with ==. The result is NUL-terminated text that also names the algorithm
// and its cost.
std::string HashPassword(std::string_view password, HashCost cost)
{
    if (sodium_init() < 0)
        throw ServiceError("The password library could not start.");
    const bool lowest = cost == HashCost::Lowest;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(),
                              lowest ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              lowest ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw ServiceError("Not enough memory to hash the password.");
    return hash;
}

// A library that cannot start, or a hash that cannot be parsed, counts as a wrong password and
// does not throw.
bool PasswordMatches(const std::string &hash, std::string_view password)
{
    if (sodium_init() < 0)
        return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

const std::string &StandInPasswordHash()
{
    // Initialised once even when several threads arrive together. If the initialiser throws, the
    // next call tries again.
    static const std::string hash = [] {
        if (sodium_init() < 0)
            throw ServiceError("The password library could not start.");
        unsigned char secret[32];
        randombytes_buf(secret, sizeof secret);
        return HashPassword(std::string_view(reinterpret_cast<const char *>(secret), sizeof secret));
    }();
    return hash;
}

std::optional<Account> Accounts::findByEmail(std::string_view email)
{
    return database_.accountByEmail(LowerCaseEmail(email));
}

std::optional<Account> Accounts::findByNameOrEmail(std::string_view nameOrEmail)
{
    return database_.accountByNameOrEmail(std::string(nameOrEmail));
}

std::optional<Account> Accounts::findById(std::int64_t id)
{
    return database_.accountById(id);
}

// The cheap checks come before the costly hash. Since a user name cannot hold '@' and an e-mail
// address must, the two can't be confused in a lookup that takes either.
void Accounts::add(std::string_view email, std::string_view userName, std::string_view password)
{
    if (!ValidEmail(email))
        throw ServiceError("The e-mail address must hold an '@', at most 127 characters and no blanks.");
    if (!ValidUserName(userName))
        throw ServiceError("The user name must be 2 to 24 letters, digits, '_', '-' or '.'.");
    if (password.empty() || password.size() > 127)
        throw ServiceError("The password must be 1 to 127 bytes long.");
    database_.addAccount(LowerCaseEmail(email), std::string(userName), HashPassword(password));
}

bool Accounts::setDisabled(std::string_view nameOrEmail, bool disabled)
{
    return database_.setDisabled(std::string(nameOrEmail), disabled);
}

bool Accounts::endSessions(std::string_view nameOrEmail)
{
    return database_.raiseSessionEpoch(std::string(nameOrEmail));
}

} // namespace service
