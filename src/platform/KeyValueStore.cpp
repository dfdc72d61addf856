#include "platform/KeyValueStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <limits>
#include <filesystem>
#include <map>
#include <set>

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

struct SqliteKeyValueStore::Impl {
    std::string path;
    StoreDurability durability;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    Cache cache;
    std::string recoveredFrom;
    std::string lastError;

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

    OpenResult TryOpen() {
        cache.clear();
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            lastError = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
            return IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);

        // Reading the journal mode is the first access to the file: a non-database fails here.
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        std::string mode = (rc == SQLITE_ROW && sqlite3_column_text(st, 0))
                               ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW) return Fail(rc);
        if (mode != "wal") {
            lastError = "journal mode is '" + mode + "', not wal";
            return OpenResult::Unavailable;
        }
        if (!Exec(durability == StoreDurability::PowerLoss ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL", &rc))
            return Fail(rc);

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

        if (!Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                  "WITHOUT ROWID", &rc))
            return Fail(rc);

        rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
        if (rc != SQLITE_OK) return Fail(rc);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!k) continue;
            if (auto v = ReadValue(st, k)) cache.insert_or_assign(k, std::move(*v));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return Fail(rc);

        if (sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                               SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v3(db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &remove,
                               nullptr) != SQLITE_OK ||
            sqlite3_prepare_v3(db, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &removeAll, nullptr) != SQLITE_OK) {
            lastError = sqlite3_errmsg(db);
            return OpenResult::Unavailable;
        }
        return OpenResult::Ok;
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

    void Open() {
        OpenResult r = TryOpen();
        if (r == OpenResult::Damaged) {
            std::string err = lastError;
            CloseDb();
            recoveredFrom = MoveAside();
            Log::Error("saved data: '{}' could not be read as a store ({}); kept as '{}', starting a fresh store",
                       path, err, recoveredFrom.empty() ? std::string("(not moved)") : recoveredFrom);
            if (recoveredFrom.empty()) {
                cache.clear();
                return;  // the damaged file is still there: leave it untouched, run in memory
            }
            lastError.clear();
            r = TryOpen();
        }
        if (r != OpenResult::Ok) {
            Log::Error("saved data: cannot open '{}' ({}); this run's changes will not be kept", path, lastError);
            CloseDb();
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
};

SqliteKeyValueStore::SqliteKeyValueStore(std::string path, StoreDurability durability) : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(path);
    impl_->durability = durability;
    impl_->Open();
}

SqliteKeyValueStore::~SqliteKeyValueStore() = default;

std::optional<PrefValue> SqliteKeyValueStore::Get(std::string_view key) const {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return std::nullopt;
    return it->second;
}

bool SqliteKeyValueStore::Set(std::string_view key, const PrefValue& value) {
    auto it = impl_->cache.find(key);
    if (it != impl_->cache.end() && it->second == value) return true;  // not a change
    if (it != impl_->cache.end()) it->second = value;
    else impl_->cache.emplace(std::string(key), value);
    if (!impl_->db) return false;
    sqlite3_stmt* st = impl_->upsert;
    sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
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
    }, value);
    return impl_->Step(st, "writing", key);
}

bool SqliteKeyValueStore::SetMany(const std::vector<std::pair<std::string, PrefValue>>& values) {
    if (!impl_->db) return IKeyValueStore::SetMany(values);
    if (!impl_->Exec("BEGIN IMMEDIATE")) {
        Log::Error("saved data: could not begin a transaction: {}", impl_->lastError);
        return IKeyValueStore::SetMany(values);
    }
    bool ok = IKeyValueStore::SetMany(values);
    if (!impl_->Exec(ok ? "COMMIT" : "ROLLBACK")) {
        Log::Error("saved data: could not end a transaction: {}", impl_->lastError);
        impl_->Exec("ROLLBACK");
        ok = false;
    }
    return ok;
}

bool SqliteKeyValueStore::Delete(std::string_view key) {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return true;
    impl_->cache.erase(it);
    if (!impl_->db) return false;
    sqlite3_bind_text(impl_->remove, 1, key.data(), int(key.size()), SQLITE_STATIC);
    return impl_->Step(impl_->remove, "deleting", key);
}

bool SqliteKeyValueStore::DeleteAll() {
    impl_->cache.clear();
    if (!impl_->db) return false;
    return impl_->Step(impl_->removeAll, "deleting", "*");
}

bool SqliteKeyValueStore::Save() {
    if (!impl_->db) return false;
    // Copies the WAL into the database file and syncs it.
    int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Error("saved data: save failed: {}", sqlite3_errmsg(impl_->db));
        return false;
    }
    return true;
}

std::vector<std::string> SqliteKeyValueStore::Keys() const { return KeysOf(impl_->cache); }
const std::string& SqliteKeyValueStore::Path() const { return impl_->path; }
bool SqliteKeyValueStore::IsPersistent() const { return impl_->db != nullptr; }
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

}  // namespace sw
