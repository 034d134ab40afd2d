// Player accounts: e-mail (stored and compared in lower case), user name, Argon2id password hash.
#pragma once

#include "service/Database.h"
#include "service/ServiceError.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace service {

// ASCII lower case, the form in which e-mail addresses are stored and compared.
std::string LowerCaseEmail(std::string_view email);

// Argon2id through libsodium; the plain password is never stored. The cost is kept in the hash,
// and a check reads it from there. Lowest is for accounts made only to be logged in by the
// thousand (the load bench), never for players'.
enum class HashCost { Interactive, Lowest };
std::string HashPassword(std::string_view password, HashCost cost = HashCost::Interactive);
bool PasswordMatches(const std::string &hash, std::string_view password);
// The hash of a random secret, checked in place of a missing account's hash so that an unknown
// e-mail address costs the same time as a wrong password. Made once, on first use.
const std::string &StandInPasswordHash();

class Accounts {
public:
    explicit Accounts(Database &database) : database_(database) {}

    std::optional<Account> findByEmail(std::string_view email);
    std::optional<Account> findById(std::int64_t id);
    // The operator names an account by its user name or its e-mail.
    std::optional<Account> findByNameOrEmail(std::string_view nameOrEmail);

    // Throws ServiceError with a sentence for an invalid or duplicate entry.
    void add(std::string_view email, std::string_view userName, std::string_view password);
    // These return false when no such account exists. Disabling also ends its sessions.
    bool disable(std::string_view nameOrEmail) { return setDisabled(nameOrEmail, true); }
    bool enable(std::string_view nameOrEmail) { return setDisabled(nameOrEmail, false); }
    bool endSessions(std::string_view nameOrEmail);

private:
    bool setDisabled(std::string_view nameOrEmail, bool disabled);
    Database &database_;
};

} // namespace service
