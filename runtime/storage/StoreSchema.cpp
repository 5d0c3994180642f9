// The store file's layout: one table of typed values keyed by store and key, and a view that
// shows dates and booleans as a person reads them.
#include "runtime/storage/StoreSchema.hpp"

#include <set>

namespace vimble::store_schema {

namespace {

// The CHECK keeps every value in its SQL kind, so the file reads right in any SQLite tool.
// A real NaN is kept as NULL, the one value SQLite has for it.
constexpr const char* kCreateSql = R"sql(
CREATE TABLE store_value(
    store TEXT NOT NULL,
    key   TEXT NOT NULL,
    type  TEXT NOT NULL CHECK (type IN ('integer', 'real', 'boolean', 'text', 'date', 'json')),
    value CHECK (CASE type
        WHEN 'integer' THEN typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647
        WHEN 'real'    THEN typeof(value) IN ('real', 'null')
        WHEN 'boolean' THEN typeof(value) = 'integer' AND value IN (0, 1)
        WHEN 'text'    THEN typeof(value) = 'text'
        WHEN 'date'    THEN typeof(value) = 'integer'
        WHEN 'json'    THEN typeof(value) = 'text'
    END),
    PRIMARY KEY (store, key)
) WITHOUT ROWID;
CREATE VIEW store_value_readable AS
SELECT store, key, type,
       CASE type
           WHEN 'date'    THEN strftime('%Y-%m-%dT%H:%M:%fZ', value / 1000.0, 'unixepoch')
           WHEN 'boolean' THEN CASE value WHEN 1 THEN 'true' ELSE 'false' END
           ELSE value
       END AS value
FROM store_value;
)sql";

const std::set<std::string> kOurObjects = {"store_value", "store_value_readable"};

}  // namespace

Inspection inspect(sqlite::Connection& db) {
    {
        sqlite::Statement check = db.prepare("PRAGMA integrity_check");
        std::string faults;
        while (check.step()) {
            const std::string line = check.columnText(0);
            if (line == "ok") continue;
            if (!faults.empty()) faults += "; ";
            faults += line;
        }
        if (!faults.empty()) return {Verdict::Damaged, "integrity check: " + faults};
    }

    std::set<std::string> objects;
    sqlite::Statement list = db.prepare("SELECT name FROM sqlite_schema");
    while (list.step()) objects.insert(list.columnText(0));
    const std::int64_t appId = db.queryInt("PRAGMA application_id");
    const std::int64_t version = db.queryInt("PRAGMA user_version");

    if (objects.empty() && appId == 0 && version == 0) return {Verdict::Empty, {}};
    if (appId != kApplicationId) return {Verdict::Foreign, "application id " + std::to_string(appId)};
    if (version != kSchemaVersion) return {Verdict::Foreign, "schema version " + std::to_string(version)};
    if (objects != kOurObjects) return {Verdict::Foreign, "unexpected tables"};
    return {Verdict::Ours, {}};
}

void create(sqlite::Connection& db) {
    db.exec("BEGIN IMMEDIATE");
    try {
        db.exec(kCreateSql);
        db.exec("PRAGMA application_id = " + std::to_string(kApplicationId));
        db.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
        db.exec("COMMIT");
    } catch (...) {
        db.rollbackQuietly();
        throw;
    }
}

}  // namespace vimble::store_schema
