#pragma once

namespace demo {

class Database;

// Creates the service's tables where they are missing.
void createSchema(Database& db);

} // namespace demo
