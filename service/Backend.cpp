/*
 * Builds the matching set of database, session store and login back-off from one decision: whether
 * a database address was given.
 */
#include "service/Backend.h"

#include "service/PostgresDatabase.h"
#include "service/PostgresLoginThrottle.h"
#include "service/PostgresSessions.h"
#include "service/Sessions.h"
#include "service/SqliteDatabase.h"

namespace service {

Backend OpenBackend(const ServiceData &data, bool create)
{
    if (data.databaseUrl.empty())
        return {std::make_shared<SqliteDatabase>(data.folder, create), std::make_shared<SessionTable>(),
                std::make_shared<LoginThrottle>()};
    auto connections = std::make_shared<PostgresConnections>(data.databaseUrl);
    // Sessions get connections of their own because their commits don't wait for the disk;
    // accounts and the login back-off share the ordinary ones.
    auto sessionConnections =
        std::make_shared<PostgresConnections>(data.databaseUrl, PostgresConnections::Commits::WithoutWaitingForDisk);
    return {std::make_shared<PostgresDatabase>(connections), std::make_shared<PostgresSessions>(sessionConnections),
            std::make_shared<PostgresLoginThrottle>(connections)};
}

} // namespace service
