/*
 * Wraps one SQLite connection. Each public call takes the mutex and builds its statement through
 * prepare, which binds every parameter as text by position. fail turns any SQLite failure into a
 * runtime_error that carries sqlite3_errmsg. Statements are held by unique_ptr with Finalizer, so
 * a throw while stepping still finalizes them. runScript and changeAll run their work between
 * BEGIN and COMMIT and roll back when it fails.
 */
#include "Database.h"

#include <sqlite3.h>
#include <stdexcept>

namespace demo {

void Database::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

Database::Database(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        fail("cannot open the database");
    }
    // Write-ahead logging lets tests read the database while the service writes it.
    sqlite3_busy_timeout(db_, 5000);
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail("cannot switch to write-ahead logging");
    }
}

Database::~Database() {
    sqlite3_close(db_);
}

void Database::runScript(const std::string& sql) {
    std::lock_guard lock(mutex_);
    const std::string transaction = "BEGIN;\n" + sql + "\nCOMMIT;";
    if (sqlite3_exec(db_, transaction.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The message is copied before ROLLBACK runs, because ROLLBACK would replace it.
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw std::runtime_error("database script failed: " + message);
    }
}

std::vector<Row> Database::rows(std::string_view sql, const std::vector<std::string>& params) {
    std::lock_guard lock(mutex_);
    Statement statement = prepare(sql, params);
    std::vector<Row> result;
    int step;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
        Row& row = result.emplace_back();
        // Every column is read back as text, so integers arrive as digits: a user_version of 3
        // comes back as "3".
        for (int column = 0; column < sqlite3_column_count(statement.get()); ++column) {
            const auto* text = sqlite3_column_text(statement.get(), column);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    // Any other step result ends the loop; the rows gathered so far are dropped by the throw.
    if (step != SQLITE_DONE) {
        fail("query failed");
    }
    return result;
}

int Database::change(std::string_view sql, const std::vector<std::string>& params) {
    std::lock_guard lock(mutex_);
    Statement statement = prepare(sql, params);
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        fail("update failed");
    }
    // sqlite3_changes reports the connection's latest statement; holding the lock keeps another
    // thread's statement from running in between.
    return sqlite3_changes(db_);
}

void Database::changeAll(const std::vector<Change>& changes) {
    std::lock_guard lock(mutex_);
    if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail("cannot begin a transaction");
    }
    try {
        for (const Change& change : changes) {
            Statement statement = prepare(change.sql, change.params);
            if (sqlite3_step(statement.get()) != SQLITE_DONE) {
                fail("update failed");
            }
        }
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            fail("cannot commit a transaction");
        }
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

Database::Statement Database::prepare(std::string_view sql,
                                      const std::vector<std::string>& params) {
    sqlite3_stmt* handle = nullptr;
    // Passing the length means sql need not be NUL-terminated; only its first statement is
    // prepared.
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &handle, nullptr) !=
        SQLITE_OK) {
        fail("cannot prepare a statement");
    }
    Statement statement(handle);
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers placeholders from 1, so params[0] binds ?1; SQLITE_TRANSIENT makes SQLite
        // copy the text, so params may go away after binding.
        if (sqlite3_bind_text(handle, static_cast<int>(i + 1), params[i].data(),
                              static_cast<int>(params[i].size()), SQLITE_TRANSIENT) != SQLITE_OK) {
            fail("cannot bind a parameter");
        }
    }
    return statement;
}

void Database::fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db_));
}

} // namespace demo
