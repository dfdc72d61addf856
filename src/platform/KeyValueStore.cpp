#include "platform/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <climits>
#include <ctime>
#include <limits>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/Log.h"
#include "platform/Storage.h"

namespace sw {

namespace {
using Cache = std::map<std::string, PrefValue, std::less<>>;

std::vector<std::string> KeysOf(const Cache& c) {
    std::vector<std::string> out;
    out.reserve(c.size());
    for (auto& [k, v] : c) out.push_back(k);
    return out;
}
}  // namespace

bool IKeyValueStore::SetMany(const std::vector<std::pair<std::string, PrefValue>>& values) {
    bool ok = true;
    for (auto& [key, value] : values) ok = Set(key, value) && ok;
    return ok;
}

// --- MemoryKeyValueStore -------------------------------------------------------

struct MemoryKeyValueStore::Impl {
    Cache values;
};

MemoryKeyValueStore::MemoryKeyValueStore() : impl_(std::make_unique<Impl>()) {}
MemoryKeyValueStore::~MemoryKeyValueStore() = default;

std::optional<PrefValue> MemoryKeyValueStore::Get(std::string_view key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return std::nullopt;
    return it->second;
}
bool MemoryKeyValueStore::Set(std::string_view key, const PrefValue& value) {
    impl_->values.insert_or_assign(std::string(key), value);
    return true;
}
bool MemoryKeyValueStore::Delete(std::string_view key) {
    auto it = impl_->values.find(key);
    if (it != impl_->values.end()) impl_->values.erase(it);
    return true;
}
bool MemoryKeyValueStore::DeleteAll() {
    impl_->values.clear();
    return true;
}
std::vector<std::string> MemoryKeyValueStore::Keys() const { return KeysOf(impl_->values); }

// --- SqliteKeyValueStore -------------------------------------------------------

namespace {

// Why an open failed: a damaged file is moved aside; a busy or unreachable one is left alone
// (another process may own it) and the run goes on in memory.
enum class OpenResult { Ok, Damaged, Unavailable };

std::string TimestampForName() {
    auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

const char* StoredKindName(int sqliteType) {
    switch (sqliteType) {
        case SQLITE_INTEGER: return "an integer";
        case SQLITE_FLOAT: return "a float";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "a blob";
        default: return "null";
    }
}

bool IsDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
           primary == SQLITE_ERROR || primary == SQLITE_MISMATCH || primary == SQLITE_RANGE;
}

}  // namespace

// --- the file layer: every sync of the store goes through Storage::BeforeSync -----------------

// A thin layer over the platform's own file system for SQLite: everything is passed through, and
// each sync (and each delete that syncs its directory) is announced to Storage first, so tests
// can see on which thread the store syncs and make the disk slow.
namespace diskvfs {

constexpr const char* NAME = "sw-disk";

struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the platform file, allocated right after this one
};
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gVfs;
sqlite3_io_methods gMethods;

int Close(sqlite3_file* f) {
    sqlite3_file* r = Real(f);
    int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    r->pMethods = nullptr;
    return rc;
}
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); }
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xWrite(Real(f), b, n, o); }
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
    Storage::BeforeSync();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int i, int sz, int extend, void volatile** p) {
    return Real(f)->pMethods->xShmMap(Real(f), i, sz, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return Real(f)->pMethods->xFetch(Real(f), o, n, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); }

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->real->pMethods = nullptr;
    int rc = gReal->xOpen(gReal, name, file->real, flags, outFlags);
    // Without methods SQLite never calls xClose on it, so a failed open leaves nothing behind.
    f->pMethods = file->real->pMethods ? &gMethods : nullptr;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    if (syncDir) Storage::BeforeSync();
    return gReal->xDelete(gReal, name, syncDir);
}

// The layer's name, registered on first use (not as the default).
const char* Name() {
    static std::once_flag once;
    std::call_once(once, [] {
        gReal = sqlite3_vfs_find(nullptr);
        gVfs = *gReal;
        gVfs.iVersion = std::min(gReal->iVersion, 3);
        gVfs.zName = NAME;
        gVfs.pNext = nullptr;
        gVfs.szOsFile = int(sizeof(File)) + gReal->szOsFile;
        gVfs.xOpen = Open;
        gVfs.xDelete = Delete;
        gMethods = sqlite3_io_methods{3, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock,
                                      FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier,
                                      ShmUnmap, Fetch, Unfetch};
        if (sqlite3_vfs_register(&gVfs, 0) != SQLITE_OK) gReal = nullptr;
    });
    return gReal ? NAME : nullptr;
}

}  // namespace diskvfs

// One change as the writer carries it out: a value to store, a key to delete (no value), or
// everything to delete (no key, no value).
struct StoreChange {
    std::string key;
    std::optional<PrefValue> value;
    bool all = false;
};

struct SqliteKeyValueStore::Impl {
    // --- the frame loop's side (main thread) ---
    std::string path;
    StoreDurability durability;
    Cache cache;
    std::string recoveredFrom;

    // --- shared with the writer, under m ---
    std::mutex m;
    std::condition_variable wake, progress;
    struct Job {
        std::vector<StoreChange> changes;  // committed in one transaction
        bool checkpoint = false;           // then the log copied into the file and synced
        uint64_t ticket = 0;
    };
    std::deque<Job> jobs;
    uint64_t queued = 0;        // ticket of the last job queued
    uint64_t done = 0;          // ticket of the last job carried out
    bool ready = false;         // the file has been read (cache filled)
    bool open = false;          // the file is open (false: this run lives in memory)
    bool failed = false;        // a change could not be stored since the last Flush
    bool stop = false;
    std::thread writer;

    // --- the writer's side ---
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    std::string lastError;
    Cache loaded;               // what the file held, handed to the cache at ready

    ~Impl() { CloseDb(); }

    void CloseDb() {
        for (auto** s : {&upsert, &remove, &removeAll}) {
            if (*s) sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    bool Exec(const char* sql, int* rcOut = nullptr) {
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        if (rcOut) *rcOut = rc;
        if (rc != SQLITE_OK) {
            lastError = err ? err : sqlite3_errstr(rc);
            sqlite3_free(err);
            return false;
        }
        return true;
    }

    // Hands what was read to the frame loop's side: the store's constructor waits for this only,
    // not for the writing that makes a new file a store (a first launch's syncs).
    void Ready(bool isOpen) {
        std::lock_guard lock(m);
        ready = true;
        open = isOpen;
        progress.notify_all();
    }

    // Opens the file and reads it. Reading comes first and writes nothing: an existing store is in
    // memory as soon as it is read; only then is the file made a store where it is not one yet
    // (the log mode, the table), which on a first launch means several syncs.
    OpenResult TryOpen() {
        loaded.clear();
        std::error_code ec;
        const bool existing = std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) > 0 && !ec;
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 diskvfs::Name());
        if (rc != SQLITE_OK) {
            lastError = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            return IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* st = nullptr;
        if (existing) {
            // Reading the journal mode is the first access to the file: a non-database fails here.
            rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_step(st);
            sqlite3_finalize(st);
            if (rc != SQLITE_ROW) return Fail(rc);

            // A truncated or overwritten file often opens; the check reads every page.
            rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
            std::string check;
            if (rc == SQLITE_OK) {
                while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                    auto* t = sqlite3_column_text(st, 0);
                    if (t) check += reinterpret_cast<const char*>(t);
                }
            }
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE) return Fail(rc);
            if (check != "ok") {
                lastError = "integrity check: " + check.substr(0, 200);
                return OpenResult::Damaged;
            }

            rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
            if (rc == SQLITE_OK) {
                while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                    auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                    if (!k) continue;
                    if (auto v = ReadValue(st, k)) loaded.insert_or_assign(k, std::move(*v));
                }
                sqlite3_finalize(st);
                if (rc != SQLITE_DONE) return Fail(rc);
            } else {
                sqlite3_finalize(st);  // a database without our table yet: nothing saved
            }
        }
        return OpenResult::Ok;
    }

    // Makes the open file a store: log mode, durability, the table, the statements.
    bool Prepare() {
        int rc = SQLITE_OK;
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        std::string mode = (rc == SQLITE_ROW && sqlite3_column_text(st, 0))
                               ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW) {
            lastError = sqlite3_errmsg(db);
            return false;
        }
        if (mode != "wal") {
            lastError = "journal mode is '" + mode + "', not wal";
            return false;
        }
        if (!Exec(durability == StoreDurability::PowerLoss ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL") ||
            !Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                  "WITHOUT ROWID"))
            return false;
        if (sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                               SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v3(db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &remove,
                               nullptr) != SQLITE_OK ||
            sqlite3_prepare_v3(db, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &removeAll, nullptr) != SQLITE_OK) {
            lastError = sqlite3_errmsg(db);
            return false;
        }
        return true;
    }

    // One stored row as the value its type column names. A value of another kind (text, null or
    // a blob where a number belongs) is left out with a warning, so the caller's default is read
    // until the game writes the key again; a number outside the type's range is clamped, also
    // with a warning.
    static std::optional<PrefValue> ReadValue(sqlite3_stmt* st, const char* key) {
        int type = sqlite3_column_int(st, 1);
        int stored = sqlite3_column_type(st, 2);
        auto wrongKind = [&](const char* expected) {
            Log::Warning("saved data: key '{}' should hold {} but holds {}; the default is read until it is written again",
                         key, expected, StoredKindName(stored));
            return std::nullopt;
        };
        switch (PrefType(type)) {
            case PrefType::Int: {
                if (stored != SQLITE_INTEGER) return wrongKind("an integer");
                int64_t v = sqlite3_column_int64(st, 2);
                int64_t clamped = std::clamp<int64_t>(v, INT32_MIN, INT32_MAX);
                if (clamped != v)
                    Log::Warning("saved data: key '{}' holds {}, outside the 32-bit range; read as {}", key, v, clamped);
                return PrefValue(int32_t(clamped));
            }
            case PrefType::Float: {
                if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) return wrongKind("a number");
                double v = sqlite3_column_double(st, 2);
                double limit = double(std::numeric_limits<float>::max());
                double clamped = std::clamp(v, -limit, limit);
                if (clamped != v)
                    Log::Warning("saved data: key '{}' holds {}, outside the range of a float; read as {}", key, v, clamped);
                return PrefValue(float(clamped));
            }
            case PrefType::String: {
                if (stored != SQLITE_TEXT) return wrongKind("text");
                auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
                return PrefValue(std::string(t ? t : "", size_t(sqlite3_column_bytes(st, 2))));
            }
        }
        Log::Warning("saved data: key '{}' has unknown type {}; ignored", key, type);
        return std::nullopt;
    }

    OpenResult Fail(int rc) {
        if (lastError.empty() || rc != SQLITE_OK) lastError = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        int primary = rc & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_CANTOPEN ||
            primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_FULL || primary == SQLITE_NOMEM)
            return OpenResult::Unavailable;
        return IsDamageCode(rc) || primary == SQLITE_IOERR ? OpenResult::Damaged : OpenResult::Unavailable;
    }

    // Moves the damaged file and its journal companions aside; returns the new name or empty.
    std::string MoveAside() {
        namespace fs = std::filesystem;
        std::string base = path + ".corrupt-" + TimestampForName();
        std::string target = base;
        std::error_code ec;
        for (int n = 1; fs::exists(target, ec) && n < 1000; ++n) target = base + "-" + std::to_string(n);
        fs::rename(path, target, ec);
        if (ec) {
            Log::Error("saved data: could not move damaged store '{}' aside: {}", path, ec.message());
            return {};
        }
        for (const char* suffix : {"-wal", "-shm"}) {
            std::error_code e2;
            if (fs::exists(path + suffix, e2)) fs::rename(path + suffix, target + suffix, e2);
        }
        return target;
    }

    // The writer's first work: read the file (damaged: move it aside and start afresh), hand it
    // over, then make it a store.
    void Open() {
        OpenResult r = TryOpen();
        if (r == OpenResult::Damaged) {
            std::string err = lastError;
            CloseDb();
            recoveredFrom = MoveAside();
            Log::Error("saved data: '{}' could not be read as a store ({}); kept as '{}', starting a fresh store",
                       path, err, recoveredFrom.empty() ? std::string("(not moved)") : recoveredFrom);
            if (recoveredFrom.empty()) {
                loaded.clear();
                Ready(false);  // the damaged file is still there: leave it untouched, run in memory
                return;
            }
            lastError.clear();
            r = TryOpen();
        }
        if (r != OpenResult::Ok) {
            Log::Error("saved data: cannot open '{}' ({}); this run's changes will not be kept", path, lastError);
            CloseDb();
            loaded.clear();
            Ready(false);
            return;
        }
        Ready(true);
        if (!Prepare()) {
            Log::Error("saved data: cannot use '{}' ({}); this run's changes will not be kept", path, lastError);
            CloseDb();
            std::lock_guard lock(m);
            open = false;
            failed = true;
        }
    }

    bool Step(sqlite3_stmt* st, std::string_view what, std::string_view key) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (rc != SQLITE_DONE) {
            Log::Error("saved data: {} '{}' failed: {}", what, key, sqlite3_errmsg(db));
            return false;
        }
        return true;
    }

    bool Apply(const StoreChange& c) {
        if (c.all) return Step(removeAll, "deleting", "*");
        if (!c.value) {
            sqlite3_bind_text(remove, 1, c.key.data(), int(c.key.size()), SQLITE_STATIC);
            return Step(remove, "deleting", c.key);
        }
        sqlite3_stmt* st = upsert;
        sqlite3_bind_text(st, 1, c.key.data(), int(c.key.size()), SQLITE_STATIC);
        std::visit([&](auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int32_t>) {
                sqlite3_bind_int(st, 2, int(PrefType::Int));
                sqlite3_bind_int(st, 3, v);
            } else if constexpr (std::is_same_v<T, float>) {
                sqlite3_bind_int(st, 2, int(PrefType::Float));
                sqlite3_bind_double(st, 3, double(v));
            } else {
                sqlite3_bind_int(st, 2, int(PrefType::String));
                sqlite3_bind_text(st, 3, v.data(), int(v.size()), SQLITE_STATIC);
            }
        }, *c.value);
        return Step(st, "writing", c.key);
    }

    // Commits the changes of several jobs in one transaction (each job's changes then stand or
    // fall together, as each job asks); if that fails, job by job, so one refused change costs
    // only its own job.
    bool Commit(const std::vector<const Job*>& batch) {
        auto transaction = [&](auto&& each) {
            if (!Exec("BEGIN IMMEDIATE")) {
                Log::Error("saved data: could not begin a transaction: {}", lastError);
                return false;
            }
            bool ok = each();
            if (!Exec(ok ? "COMMIT" : "ROLLBACK")) {
                Log::Error("saved data: could not end a transaction: {}", lastError);
                Exec("ROLLBACK");
                ok = false;
            }
            return ok;
        };
        auto applyAll = [&](const Job& j) {
            for (auto& c : j.changes)
                if (!Apply(c)) return false;
            return true;
        };
        bool any = false;
        for (auto* j : batch) any = any || !j->changes.empty();
        if (!any) return true;
        if (batch.size() > 1 && transaction([&] {
                for (auto* j : batch)
                    if (!applyAll(*j)) return false;
                return true;
            }))
            return true;
        bool ok = true;
        for (auto* j : batch)
            if (!j->changes.empty()) ok = transaction([&] { return applyAll(*j); }) && ok;
        return ok;
    }

    void Checkpoint() {
        // Copies the log into the database file and syncs it.
        if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr) != SQLITE_OK)
            Log::Error("saved data: save failed: {}", sqlite3_errmsg(db));
    }

    // The writer thread: opens the store, then carries out the queued jobs in order, every job
    // waiting at that moment in one go, until told to stop with nothing left.
    void Run() {
        Open();
        std::unique_lock lock(m);
        for (;;) {
            wake.wait(lock, [&] { return stop || !jobs.empty(); });
            if (jobs.empty()) break;  // stopping, and nothing left
            std::deque<Job> batch;
            batch.swap(jobs);
            lock.unlock();
            bool ok = true;
            if (db) {
                // Runs of jobs up to each checkpoint commit together.
                std::vector<const Job*> run;
                for (auto& j : batch) {
                    run.push_back(&j);
                    if (j.checkpoint) {
                        ok = Commit(run) && ok;
                        run.clear();
                        Checkpoint();
                    }
                }
                ok = Commit(run) && ok;
            } else {
                for (auto& j : batch) ok = ok && j.changes.empty();
            }
            lock.lock();
            if (!ok) failed = true;
            done = batch.back().ticket;
            progress.notify_all();
        }
        lock.unlock();
        CloseDb();
    }

    // Main thread: queues a job; false when this run's changes cannot be kept.
    bool Queue(std::vector<StoreChange> changes, bool checkpoint = false) {
        std::lock_guard lock(m);
        if (!open) return false;
        jobs.push_back(Job{std::move(changes), checkpoint, ++queued});
        wake.notify_one();
        return true;
    }
};

SqliteKeyValueStore::SqliteKeyValueStore(std::string path, StoreDurability durability) : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(path);
    impl_->durability = durability;
    Impl* impl = impl_.get();
    impl->writer = std::thread([impl] { impl->Run(); });
    std::unique_lock lock(impl->m);
    impl->progress.wait(lock, [impl] { return impl->ready; });
    impl->cache = std::move(impl->loaded);
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    {
        std::lock_guard lock(impl_->m);
        impl_->stop = true;
        impl_->wake.notify_one();
    }
    if (impl_->writer.joinable()) impl_->writer.join();
}

std::optional<PrefValue> SqliteKeyValueStore::Get(std::string_view key) const {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return std::nullopt;
    return it->second;
}

bool SqliteKeyValueStore::Set(std::string_view key, const PrefValue& value) {
    auto it = impl_->cache.find(key);
    if (it != impl_->cache.end() && it->second == value) return IsPersistent();  // not a change
    if (it != impl_->cache.end()) it->second = value;
    else impl_->cache.emplace(std::string(key), value);
    return impl_->Queue({StoreChange{std::string(key), value}});
}

bool SqliteKeyValueStore::SetMany(const std::vector<std::pair<std::string, PrefValue>>& values) {
    std::vector<StoreChange> changes;
    changes.reserve(values.size());
    for (auto& [key, value] : values) {
        auto it = impl_->cache.find(key);
        if (it != impl_->cache.end() && it->second == value) continue;
        if (it != impl_->cache.end()) it->second = value;
        else impl_->cache.emplace(key, value);
        changes.push_back({key, value});
    }
    if (changes.empty()) return IsPersistent();
    return impl_->Queue(std::move(changes));
}

bool SqliteKeyValueStore::Delete(std::string_view key) {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return true;
    impl_->cache.erase(it);
    return impl_->Queue({StoreChange{std::string(key), std::nullopt}});
}

bool SqliteKeyValueStore::DeleteAll() {
    impl_->cache.clear();
    return impl_->Queue({StoreChange{{}, std::nullopt, true}});
}

bool SqliteKeyValueStore::Save() { return impl_->Queue({}, true); }

bool SqliteKeyValueStore::Flush() {
    std::unique_lock lock(impl_->m);
    const uint64_t ticket = impl_->queued;
    impl_->progress.wait(lock, [&] { return impl_->done >= ticket; });
    bool ok = !impl_->failed && impl_->open;
    impl_->failed = false;
    return ok;
}

std::vector<std::string> SqliteKeyValueStore::Keys() const { return KeysOf(impl_->cache); }
const std::string& SqliteKeyValueStore::Path() const { return impl_->path; }
bool SqliteKeyValueStore::IsPersistent() const {
    std::lock_guard lock(impl_->m);
    return impl_->open;
}
const std::string& SqliteKeyValueStore::RecoveredFrom() const { return impl_->recoveredFrom; }

// --- PlayerPrefs ---------------------------------------------------------------

namespace {
std::shared_ptr<IKeyValueStore>& CurrentStore() {
    static std::shared_ptr<IKeyValueStore> store;
    return store;
}
// Keys already reported as holding another type, for the current store.
std::set<std::string, std::less<>>& WarnedKeys() {
    static std::set<std::string, std::less<>> keys;
    return keys;
}
const char* KindName(const PrefValue& v) {
    switch (v.index()) {
        case 0: return "an integer";
        case 1: return "a float";
        default: return "text";
    }
}
template <class T> std::optional<T> Typed(std::string_view key) {
    auto v = PlayerPrefs::Store().Get(key);
    if (!v) return std::nullopt;
    if (auto* p = std::get_if<T>(&*v)) return *p;
    if (WarnedKeys().insert(std::string(key)).second) {
        const char* asked = std::is_same_v<T, int32_t> ? "an integer" : std::is_same_v<T, float> ? "a float" : "text";
        Log::Warning("saved data: key '{}' holds {} where {} is read; the default is used until it is written again",
                     key, KindName(*v), asked);
    }
    return std::nullopt;
}
}  // namespace

IKeyValueStore& PlayerPrefs::Store() {
    auto& s = CurrentStore();
    if (!s) s = std::make_shared<SqliteKeyValueStore>(Storage::PathFor("prefs.db"));
    return *s;
}
void PlayerPrefs::SetStore(std::shared_ptr<IKeyValueStore> store) {
    CurrentStore() = std::move(store);
    WarnedKeys().clear();
}
void PlayerPrefs::UseMemoryStore() { SetStore(std::make_shared<MemoryKeyValueStore>()); }

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t d) { return Typed<int32_t>(key).value_or(d); }
float PlayerPrefs::GetFloat(std::string_view key, float d) { return Typed<float>(key).value_or(d); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view d) {
    auto v = Typed<std::string>(key);
    return v ? *v : std::string(d);
}
void PlayerPrefs::SetInt(std::string_view key, int32_t value) { Store().Set(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().Set(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().Set(key, std::string(value)); }
void PlayerPrefs::SetMany(const std::vector<std::pair<std::string, PrefValue>>& values) { Store().SetMany(values); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().Get(key).has_value(); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().Delete(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Save(); }
bool PlayerPrefs::Flush() {
    auto& s = CurrentStore();
    return !s || s->Flush();
}

}  // namespace sw
