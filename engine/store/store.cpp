#include "engine/store/store.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <system_error>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sqlite3.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// sqlite_schema keeps the statement as written, less "IF NOT EXISTS": the check compares it.
constexpr const char* kTableSql = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// How long a commit waits for another process's lock; waited once, see Store::commit().
constexpr int kBusyWaitMs = 2000;

using Failure = Store::Failure;
using Result = std::optional<Failure>;  // empty on success

Failure failure(sqlite3* db, std::string_view what) {
    return {sqlite3_errcode(db) & 0xff, fmt::format("{}: {}", what, sqlite3_errmsg(db))};
}

class Statement {
public:
    ~Statement() { sqlite3_finalize(stmt_); }
    Result prepare(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            return failure(db, "cannot read it");
        return {};
    }
    sqlite3_stmt* get() const { return stmt_; }
    std::string_view text(int column) const {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                 : std::string_view();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

Result exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return failure(db, sql);
    return {};
}

Failure bad_content(std::string message) { return {SQLITE_CORRUPT, std::move(message)}; }

// The file must be intact and either hold nothing yet or exactly our one table: a trigger, a
// view, a CHECK or an ON CONFLICT clause could silently drop or rewrite a player's saves.
Result check_schema(sqlite3* db, bool& has_prefs) {
    Statement check;
    if (auto f = check.prepare(db, "PRAGMA quick_check(1)")) return f;
    int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return failure(db, "integrity check failed");
    if (check.text(0) != "ok") return bad_content(fmt::format("integrity check failed: {}", check.text(0)));

    Statement objects;
    if (auto f = objects.prepare(db, "SELECT type, name, sql FROM sqlite_schema")) return f;
    std::string others;
    has_prefs = false;
    while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
        std::string_view type = objects.text(0), name = objects.text(1), sql = objects.text(2);
        if (type == "table" && name == "prefs" && sql == kTableSql)
            has_prefs = true;
        else if (type == "table" && name == "prefs")
            return bad_content(fmt::format("table 'prefs' is ({}), expected exactly ({})", sql, kTableSql));
        else if (!(type == "index" && name == "sqlite_autoindex_prefs_1"))
            others += fmt::format("{}{} '{}'", others.empty() ? "" : ", ", type, name);
    }
    if (rc != SQLITE_DONE) return failure(db, "cannot read its schema");
    if (!others.empty())
        return bad_content(has_prefs ? fmt::format("it holds more than the 'prefs' table: {}", others)
                                     : fmt::format("it is an SQLite database without a 'prefs' table ({})", others));
    return {};  // without the table: a brand-new database, the table is created next
}

Result load_values(sqlite3* db, std::map<std::string, int32_t, std::less<>>& values) {
    Statement rows;
    if (auto f = rows.prepare(db, "SELECT key, value FROM prefs")) return f;
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(rows.get(), 0) != SQLITE_TEXT)
            return bad_content("table 'prefs' holds a key that is not text");
        std::string key(rows.text(0));
        sqlite3_int64 v = sqlite3_column_int64(rows.get(), 1);
        if (sqlite3_column_type(rows.get(), 1) != SQLITE_INTEGER || v < INT32_MIN || v > INT32_MAX)
            return bad_content(fmt::format("key '{}' holds '{}', not a 32-bit integer", key, rows.text(1)));
        values.emplace(std::move(key), static_cast<int32_t>(v));
    }
    if (rc != SQLITE_DONE) return failure(db, "cannot read table 'prefs'");
    return {};
}

struct Opened {
    sqlite3* db = nullptr;
    std::map<std::string, int32_t, std::less<>> values;
};

// Opens `name` as our store: checks it, loads it, and only then switches it to WAL, so that a
// file we reject is left exactly as it was.
Result open_store(const std::string& name, Opened& out) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite quietly opens a read-only file read-only; our saves would then fail one by one.
    if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close(db);
        return Failure{SQLITE_READONLY, "it is read-only"};
    }
    Result r;
    if (rc != SQLITE_OK) {
        r = db ? failure(db, "cannot open it") : Failure{rc, "cannot open it: out of memory"};
    } else {
        // Another copy of the game may hold the file for a moment.
        sqlite3_busy_timeout(db, kBusyWaitMs);
        bool has_prefs = false;
        r = check_schema(db, has_prefs);
        if (!r && has_prefs) r = load_values(db, out.values);
        // Each commit then costs one fsync of the log; see README.md.
        if (!r) r = exec(db, "PRAGMA journal_mode = WAL");
        if (!r) r = exec(db, "PRAGMA synchronous = FULL");
        if (!r) r = exec(db, kCreateTable);
    }
    if (r) {
        sqlite3_close(db);
        out.values.clear();
        return r;
    }
    out.db = db;
    return {};
}

// Only these say the file's bytes are not our store. Every other failure (I/O error, full
// disk, read-only file or folder, a file that cannot be opened, another process's lock, no
// memory) is the machine's, and the file stays exactly as it is.
bool is_busy(int code) { return code == SQLITE_BUSY || code == SQLITE_LOCKED; }

bool is_bad_file(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

// The values of a store we may not write, so that play shows the player's progress even when
// nothing can be saved. Empty when even reading fails.
std::map<std::string, int32_t, std::less<>> read_only_values(const std::string& name) {
    std::map<std::string, int32_t, std::less<>> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        bool has_prefs = false;
        if (check_schema(db, has_prefs) || (has_prefs && load_values(db, values))) values.clear();
    }
    sqlite3_close(db);
    return values;
}

fs::path with_suffix(const fs::path& p, std::string_view suffix) {
    fs::path r = p;
    r += std::string(suffix);
    return r;
}

// Renames the bad file (and its journal files, which SQLite would otherwise replay into the
// fresh store) to "<file>.corrupt-<UTC time>", numbered if that name is taken.
fs::path move_aside(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::string stamp = fmt::format("{:%Y%m%dT%H%M%SZ}", fmt::gmtime(now));
    fs::path aside = with_suffix(file, ".corrupt-" + stamp);
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(with_suffix(aside, "-wal"), ec); ++n)
        aside = with_suffix(file, fmt::format(".corrupt-{}-{}", stamp, n));
    fs::rename(file, aside, ec);
    if (ec) throw std::runtime_error(fmt::format("cannot move it to '{}': {}", aside.string(), ec.message()));
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        fs::path from = with_suffix(file, side);
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, with_suffix(aside, side), ec);
        if (ec) throw std::runtime_error(fmt::format("cannot move '{}' aside: {}", from.string(), ec.message()));
    }
    return aside;
}

}  // namespace

std::unique_ptr<Store> Store::open(const fs::path& file, std::ostream& log) {
    // Play goes on whatever the disk does: a store that cannot be used is replaced by one in
    // memory, seeded with what could still be read, and nothing is saved until the next start.
    auto play_on = [&](const std::string& why, Map values) {
        log << fmt::format("STORE: cannot use '{}' ({}); left it untouched, playing on without saving\n",
                           file.string(), why)
            << std::flush;
        auto store = open_in_memory();
        store->file_ = file;
        store->log_ = &log;
        store->values_ = std::move(values);
        store->saving_ = false;
        return store;
    };

    std::error_code ec;
    bool existed = fs::exists(fs::symlink_status(file, ec));
    if (!existed && file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec || !fs::is_directory(file.parent_path(), ec))
            return play_on(fmt::format("cannot create its folder '{}': {}", file.parent_path().string(),
                                       ec ? ec.message() : "a file of that name is in the way"),
                           {});
    }

    Opened opened;
    Result r = open_store(file.string(), opened);
    if (r && (!existed || !is_bad_file(r->code))) return play_on(r->message, read_only_values(file.string()));
    if (r) {
        fs::path aside;
        try {
            aside = move_aside(file);
        } catch (const std::exception& e) {
            return play_on(fmt::format("{}; {}", r->message, e.what()), {});
        }
        log << fmt::format("STORE: '{}' is not a readable preference store ({}); moved it to '{}' and starting empty\n",
                           file.string(), r->message, aside.string())
            << std::flush;
        if (Result again = open_store(file.string(), opened)) return play_on(again->message, {});
    }
    return std::unique_ptr<Store>(new Store(file, log, opened.db, std::move(opened.values)));
}

std::unique_ptr<Store> Store::open_in_memory() {
    Opened opened;
    if (Result r = open_store(":memory:", opened))
        throw std::runtime_error(fmt::format("STORE: cannot open an in-memory store: {}", r->message));
    return std::unique_ptr<Store>(new Store({}, std::cerr, opened.db, std::move(opened.values)));
}

Store::Store(fs::path file, std::ostream& log, sqlite3* db, Map values)
    : file_(std::move(file)), log_(&log), db_(db), values_(std::move(values)) {
    if (sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) != SQLITE_OK) {
        std::string why = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        throw std::runtime_error(fmt::format("STORE: cannot prepare writes to '{}': {}", file_.string(), why));
    }
}

Store::~Store() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
}

bool Store::has(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t Store::read(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

std::vector<std::pair<std::string, int32_t>> Store::entries() const {
    return {values_.begin(), values_.end()};
}

void Store::write(std::string_view key, int32_t value) {
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), value);
    if (on_write) on_write(key, value);
}

void Store::delete_all() {
    values_.clear();
    pending_.clear();
    pending_delete_all_ = true;
    if (on_delete_all) on_delete_all();
}

void Store::flush() {
    Result error = commit();
    if (!error) {
        if (!reported_.empty()) sqlite3_busy_timeout(db_, kBusyWaitMs);  // the next lock is waited for again
        reported_.clear();
        if (on_flush) on_flush();
        return;
    }
    // Waiting for a lock once is enough: until a commit succeeds again, flushes fail at once
    // rather than freezing the game at every write.
    if (is_busy(error->code)) sqlite3_busy_timeout(db_, 0);
    // One line per kind of failure until a commit succeeds, not one per flush.
    if (reported_.insert(error->code).second)
        *log_ << fmt::format("STORE: could not save to '{}': {}; the changes stay staged for the next flush\n",
                             file_.string(), error->message)
              << std::flush;
    if (on_flush_failed) on_flush_failed(error->message);
}

Result Store::commit() {
    if (pending_.empty() && !pending_delete_all_) return {};
    auto fail = [this] {
        Failure why = failure(db_, "commit failed");
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return why;
    };
    // IMMEDIATE takes the write lock up front, so a busy file fails here and not half-way.
    if (exec(db_, "BEGIN IMMEDIATE")) return fail();
    if (pending_delete_all_ && exec(db_, "DELETE FROM prefs")) return fail();
    for (const auto& [key, value] : pending_) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, value);
        if (sqlite3_step(upsert_) != SQLITE_DONE) return fail();
        sqlite3_reset(upsert_);
    }
    sqlite3_clear_bindings(upsert_);
    if (exec(db_, "COMMIT")) return fail();
    pending_.clear();
    pending_delete_all_ = false;
    return {};
}

}  // namespace engine
