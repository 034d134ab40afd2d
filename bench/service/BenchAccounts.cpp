// Adds the load bench's accounts to a service's data folder (or its PostgreSQL database) and
// prints "email password" for each on standard output.
// Their password hashes are Argon2id at its lowest cost: the bench measures the requests of
// launchers already logged in, and thousands of logins at the service's own cost would take far
// longer than the measurement. Logins still take the service's real path: the hash's cost is
// read from the stored hash when a password is checked.
// Usage: quorvel-service-bench-accounts DATA_DIR COUNT [--database URL]
#include "service/Accounts.h"
#include "service/Backend.h"
#include "service/ServiceError.h"
#include "service/SessionStore.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

int main(int argc, char **argv)
{
    const std::string_view count = argc > 2 ? argv[2] : "";
    int accounts = 0;
    const bool counted = std::from_chars(count.data(), count.data() + count.size(), accounts).ec == std::errc()
                         && accounts > 0;
    const bool databaseGiven = argc == 5 && std::string_view(argv[3]) == "--database";
    if (!counted || (argc != 3 && !databaseGiven)) {
        std::fprintf(stderr, "usage: %s DATA_DIR COUNT [--database URL]\n", argv[0]);
        return 2;
    }
    try {
        const service::ServiceData data{{argv[1]}, databaseGiven ? argv[4] : ""};
        const service::Backend backend = service::OpenBackend(data, false);
        for (int i = 1; i <= accounts; ++i) {
            const std::string email = "player" + std::to_string(i) + "@example.com";
            // Random hex, as a login id is.
            const std::string password = service::NewLoginId();
            backend.database->addAccount(service::LowerCaseEmail(email), "player" + std::to_string(i),
                                         service::HashPassword(password, service::HashCost::Lowest));
            std::printf("%s %s\n", email.c_str(), password.c_str());
        }
    } catch (const service::ServiceError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
