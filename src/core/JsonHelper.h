#pragma once
// Stores a list as JSON text: an object with one member "Items" holding the array of the
// elements ({"Items":[]} for an empty list). Elements are plain records (Fields() or types
// nlohmann-json knows).
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Storage.h"

namespace sw {

struct JsonHelper {
    template <class T>
    static std::string ToJson(const std::vector<T>& list) {
        nlohmann::json items = nlohmann::json::array();
        for (const auto& e : list) items.push_back(JsonUtility::ToJsonValue(e));
        nlohmann::json wrapper;
        wrapper["Items"] = std::move(items);
        return wrapper.dump();
    }

    // The list in "Items"; empty (with error set) for malformed text or a missing "Items" array.
    // Elements that do not read are skipped and named in error.
    template <class T>
    static std::vector<T> FromJson(std::string_view text, std::string* error = nullptr) {
        std::vector<T> out;
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("Items") || !j["Items"].is_array()) {
            if (error) *error = "expected an object with an \"Items\" array";
            return out;
        }
        size_t index = 0;
        for (const auto& item : j["Items"]) {
            T value{};
            std::string itemError;
            if (JsonUtility::FromJson(item.dump(), value, &itemError)) out.push_back(std::move(value));
            else if (error) *error += "Items[" + std::to_string(index) + "]: " + itemError + "; ";
            ++index;
        }
        return out;
    }
};

}  // namespace sw
