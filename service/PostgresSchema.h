// The tables of the PostgreSQL store, made when missing.
#pragma once

#include <pqxx/connection>

namespace service {

// Idempotent, and safe when several instances start at once.
void CreatePostgresSchema(pqxx::connection &connection);

} // namespace service
