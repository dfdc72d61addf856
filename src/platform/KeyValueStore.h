#pragma once
// The persistent key-value store: a flat map from text keys to 32-bit integers, 32-bit floats or
// texts. Game code uses the static PlayerPrefs facade; the backing store is an IKeyValueStore so
// that tests can run on an in-memory one.
//
// Contracts shared by every store:
// - A key holds one value of one type. Setting a key with another type replaces it.
// - A read of a missing key, or of a key holding another type, returns the caller's default.
// - A read sees every change made before it, at once.
// - Each Set/Delete/SetMany is stored as a whole (SqliteKeyValueStore: in one transaction, on its
//   own writer thread, so no frame waits on the disk). A change is confirmed once Flush has
//   returned true after it: a confirmed change survives the app being killed at any moment.
//   Save() additionally asks for the data to reach the disk (also off the calling thread).
// - Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sw {

enum class PrefType { Int = 1, Float = 2, String = 3 };

using PrefValue = std::variant<int32_t, float, std::string>;

class IKeyValueStore {
public:
    virtual ~IKeyValueStore() = default;
    virtual std::optional<PrefValue> Get(std::string_view key) const = 0;
    // False when the change could not be stored (the error is logged; the value is kept in
    // memory for this run so the game goes on).
    virtual bool Set(std::string_view key, const PrefValue& value) = 0;
    virtual bool Delete(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;
    virtual bool Save() = 0;
    // Waits until every change made so far is stored; false when one of the changes since the
    // last Flush could not be (logged). Not for the frame loop: a slow disk makes it wait.
    virtual bool Flush() { return true; }
    virtual std::vector<std::string> Keys() const = 0;
    // Several changes stored together: after a kill either all of them are kept or none
    // (SqliteKeyValueStore: one transaction). The default sets them one by one.
    virtual bool SetMany(const std::vector<std::pair<std::string, PrefValue>>& values);
};

// Process memory only; tests and --no-save runs.
class MemoryKeyValueStore : public IKeyValueStore {
public:
    MemoryKeyValueStore();
    ~MemoryKeyValueStore() override;
    std::optional<PrefValue> Get(std::string_view key) const override;
    bool Set(std::string_view key, const PrefValue& value) override;
    bool Delete(std::string_view key) override;
    bool DeleteAll() override;
    bool Save() override { return true; }
    std::vector<std::string> Keys() const override;
private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

enum class StoreDurability {
    // Survives the app being killed at any moment (WAL, synchronous=NORMAL). Save() syncs.
    AppCrash,
    // Also survives power loss after each write (synchronous=FULL; an fsync per change).
    PowerLoss,
};

// SQLite in WAL mode. A file that cannot be opened or read as a store is renamed aside to
// "<path>.corrupt-<yyyyMMdd-HHmmss>" (with its -wal/-shm companions), an error is logged and a
// fresh store is started; RecoveredFrom() then names the file kept for recovery.
//
// The file belongs to a writer thread of the store's own: the constructor returns once the file
// has been read (an existing store's values are then in memory), and everything that writes or
// syncs (making a new file a store, the changes, Save) is done by the writer in the order asked,
// the changes waiting at any moment committed together. The destructor stores what is left.
class SqliteKeyValueStore : public IKeyValueStore {
public:
    explicit SqliteKeyValueStore(std::string path, StoreDurability durability = StoreDurability::AppCrash);
    ~SqliteKeyValueStore() override;

    std::optional<PrefValue> Get(std::string_view key) const override;
    bool Set(std::string_view key, const PrefValue& value) override;
    bool Delete(std::string_view key) override;
    bool DeleteAll() override;
    bool Save() override;
    std::vector<std::string> Keys() const override;
    bool SetMany(const std::vector<std::pair<std::string, PrefValue>>& values) override;
    bool Flush() override;

    const std::string& Path() const;
    // False when even a fresh store could not be created (then values live in memory).
    bool IsPersistent() const;
    // The path the damaged file was moved to at open, or empty.
    const std::string& RecoveredFrom() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Static facade over the current store. Without SetStore the first use opens
// "<DataDirectory>/prefs.db" (see Storage.h). A read of a key that holds another type than the
// one asked for returns the default and warns once per key, naming the key and the stored type.
class PlayerPrefs {
public:
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    // Stores the values together (see IKeyValueStore::SetMany).
    static void SetMany(const std::vector<std::pair<std::string, PrefValue>>& values);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
    // Waits until every change made so far is stored (see IKeyValueStore::Flush); true without
    // a store open.
    static bool Flush();

    // Replaces the backing store (null closes it; the next use opens the default file again).
    static void SetStore(std::shared_ptr<IKeyValueStore> store);
    static IKeyValueStore& Store();
    // Tests: a fresh in-memory store.
    static void UseMemoryStore();
};

}  // namespace sw
