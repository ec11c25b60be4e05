#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace demo {

// One row of a result: the text of each column ("" for NULL).
using Row = std::vector<std::string>;

// The service's SQLite database. Every value reaches SQL as a bound parameter. The HTTP worker
// threads share one connection, so each call holds a lock.
class Database {
public:
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs trusted SQL text of several statements (schema, seed) as one transaction.
    void runScript(const std::string& sql);
    std::vector<Row> rows(std::string_view sql, const std::vector<std::string>& params = {});
    // Runs one changing statement; returns the number of rows it changed.
    int change(std::string_view sql, const std::vector<std::string>& params);
    // Runs changing statements as one transaction: all of them take effect, or (when one fails,
    // which throws) none.
    struct Change {
        std::string sql;
        std::vector<std::string> params;
    };
    void changeAll(const std::vector<Change>& changes);

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

    Statement prepare(std::string_view sql, const std::vector<std::string>& params);
    [[noreturn]] void fail(const char* what);

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

} // namespace demo
