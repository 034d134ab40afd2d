// The storage a service process works on, chosen by its database address: the SQLite file of
// the data folder with sessions and the login back-off in memory, or PostgreSQL for all.
#pragma once

#include "service/Database.h"
#include "service/DataFolder.h"
#include "service/LoginThrottle.h"
#include "service/SessionStore.h"

#include <memory>

namespace service {

struct Backend {
    std::shared_ptr<Database> database;
    std::shared_ptr<SessionStore> sessions;
    std::shared_ptr<LoginBackOff> loginBackOff;
};

// The SQLite file must exist unless `create` is set (then it is made); PostgreSQL tables are
// made whenever they are missing. Throws ServiceError with a sentence.
Backend OpenBackend(const ServiceData &data, bool create);

} // namespace service
