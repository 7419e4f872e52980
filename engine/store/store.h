// Store: the durable integer preference store the game keeps all its saved state in.
// One SQLite file, table `prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)`.
// Writes are staged in memory and reads see them at once; flush() commits everything staged in
// one transaction and is durable when it returns, so killing the game after a flush loses
// nothing. A file that is not a readable store is moved aside and the game starts empty.
// See engine/store/README.md for the file layout and the durability settings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Store {
public:
    struct Failure {
        int code;  // SQLite's primary result code
        std::string message;
    };

    // Opens (creating if needed, with parent folders) the SQLite file. A file that is not our
    // store (not a database, corrupt, not exactly our table, a value that is not a 32-bit
    // integer) is renamed aside to "<file>.corrupt-<UTC timestamp>" with one line on `log`
    // starting "STORE:" naming both paths and the reason; the store then starts empty.
    // Any other failure (I/O error, full disk, read-only file or folder, a file that cannot be
    // opened, another process's lock) leaves the file untouched: one "STORE:" line, and the
    // store lives in memory with whatever could be read, saving() false. Never throws.
    // `log` must outlive the store: failed flushes are reported there too.
    [[nodiscard]] static std::unique_ptr<Store> open(const std::filesystem::path& file,
                                                     std::ostream& log = std::cerr);
    // For tests: the same behaviour on a private in-memory database; nothing touches the disk.
    [[nodiscard]] static std::unique_ptr<Store> open_in_memory();

    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Keys are compared exactly (bytes, case included). Reads see staged writes.
    bool has(std::string_view key) const;
    int32_t read(std::string_view key) const;  // 0 when absent
    void write(std::string_view key, int32_t value);  // staged until flush()

    // Commits every staged change in one transaction; durable (synchronous) on return. With
    // nothing staged it touches no file. If the disk refuses the commit, the changes stay
    // staged, so the next flush retries them; one "STORE:" line goes to the log per kind of
    // failure until a commit succeeds. Another process's lock is waited for (2 s) once, then
    // flushes fail at once until one succeeds.
    void flush();
    // Forgets every key; staged like a write, so the file changes at the next flush().
    void delete_all();

    // Every key with its value, sorted by key (byte order), as reads see them.
    std::vector<std::pair<std::string, int32_t>> entries() const;

    // The file behind the store; empty for an in-memory store.
    const std::filesystem::path& file() const { return file_; }
    // False when open() could not use the file: flushes then keep the values in memory only.
    bool saving() const { return saving_; }

    // Observers for the trace; each is told after the change has been staged or flushed.
    std::function<void(std::string_view key, int32_t value)> on_write;
    std::function<void()> on_flush;                                // a commit succeeded
    std::function<void(std::string_view why)> on_flush_failed;      // it did not; still staged
    std::function<void()> on_delete_all;

private:
    using Map = std::map<std::string, int32_t, std::less<>>;
    Store(std::filesystem::path file, std::ostream& log, sqlite3* db, Map values);
    std::optional<Failure> commit();  // empty on success

    std::filesystem::path file_;
    std::ostream* log_;
    sqlite3* db_;
    sqlite3_stmt* upsert_ = nullptr;
    Map values_;   // what reads see: the file's contents plus everything staged
    Map pending_;  // written since the last successful flush
    bool pending_delete_all_ = false;
    bool saving_ = true;
    std::set<int> reported_;  // kinds of flush failure logged since the last good commit
};

}  // namespace engine
