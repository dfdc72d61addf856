#pragma once
// Where the game keeps its files (saved data, receipts, local event logs), and JSON read/write of
// plain records.
//
// Plain records are either types with a Fields(FieldVisitor&) function (as components use), or
// types nlohmann-json knows (to_json/from_json, NLOHMANN_DEFINE_TYPE_* macros).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "platform/Fields.h"

namespace sw {

class Storage {
public:
    // The user's data directory, with a trailing '/': the one set by SetDataDirectory
    // (--data-dir), else SDL's preference path for this game. Created on first use.
    static const std::string& DataDirectory();
    static void SetDataDirectory(std::string path);
    // DataDirectory() + name.
    static std::string PathFor(std::string_view fileName);

    // Whole-file helpers. WriteFileAtomic writes a sibling temporary file, syncs it and renames
    // it over the target, so a crash leaves the old or the new content, never a mix.
    static bool ReadFile(const std::string& path, std::string& out);
    static bool WriteFileAtomic(const std::string& path, std::string_view content);
    static bool AppendLine(const std::string& path, std::string_view line);

    // Every disk sync of the game's files (the saved-data store's and WriteFileAtomic's) goes
    // through here: SyncFile syncs a descriptor, BeforeSync is called by the store's own syncs.
    static bool SyncFile(int fd);
    static void BeforeSync();
    // Tests and benchmarks: each sync first waits this many milliseconds, as on a slow disk (0,
    // the default, waits nothing); and an observer called on the syncing thread before each
    // sync (null: none). Set them while no sync runs.
    static void SetSyncDelayMs(int ms);
    static void SetSyncObserver(std::function<void()> observer);
};

namespace detail {
nlohmann::json FieldsToJson(const std::function<void(FieldVisitor&)>& fields);
// Returns false with a message naming the field on a type mismatch; missing fields keep their value.
bool FieldsFromJson(const nlohmann::json& j, const std::function<void(FieldVisitor&)>& fields, std::string* error);
}  // namespace detail

class JsonUtility {
public:
    template <class T> static nlohmann::json ToJsonValue(const T& record) {
        if constexpr (sw::detail::HasFields<T>) {
            T& r = const_cast<T&>(record);  // a writing visitor only reads the fields
            return detail::FieldsToJson([&](FieldVisitor& v) { r.Fields(v); });
        } else {
            return nlohmann::json(record);
        }
    }
    template <class T> static std::string ToJson(const T& record, bool pretty = false) {
        return ToJsonValue(record).dump(pretty ? 2 : -1);
    }
    // Fills record from text. False (record partly filled, error set) on malformed JSON or a
    // field of the wrong type; never throws.
    template <class T> static bool FromJson(std::string_view text, T& record, std::string* error = nullptr) {
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded()) {
            if (error) *error = "malformed JSON";
            return false;
        }
        if constexpr (sw::detail::HasFields<T>) {
            return detail::FieldsFromJson(j, [&](FieldVisitor& v) { record.Fields(v); }, error);
        } else {
            try {
                record = j.get<T>();
                return true;
            } catch (const std::exception& e) {
                if (error) *error = e.what();
                return false;
            }
        }
    }
};

}  // namespace sw
