#pragma once
// Stores a list as JSON text: an object with one member "Items" holding the array of the
// elements ({"Items":[]} for an empty list). Elements are records with Fields() or plain values
// nlohmann-json knows.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Serialize.h"

namespace sw {

struct JsonHelper {
    template <class T>
    static std::string ToJson(const std::vector<T>& list) {
        Json items = Json::array();
        for (const auto& e : list) {
            if constexpr (detail::HasFields<T>) {
                Json j = Json::object();
                JsonWriter w(j);
                const_cast<T&>(e).Fields(w);  // a writing visitor only reads the fields
                items.push_back(std::move(j));
            } else {
                items.push_back(Json(e));
            }
        }
        Json wrapper = Json::object();
        wrapper["Items"] = std::move(items);
        return wrapper.dump();
    }

    // The list in "Items"; empty (with error set) for malformed text or a missing "Items" array.
    // Elements that do not read are skipped and named in error.
    template <class T>
    static std::vector<T> FromJson(std::string_view text, std::string* error = nullptr) {
        std::vector<T> out;
        LoadError parseError;
        Json j = ParseJson(text, "json", parseError);
        if (!parseError.Empty() || !j.is_object() || !j.contains("Items") || !j["Items"].is_array()) {
            if (error) *error = "expected an object with an \"Items\" array";
            return out;
        }
        size_t index = 0;
        for (const auto& item : j["Items"]) {
            T value{};
            bool ok = true;
            if constexpr (detail::HasFields<T>) {
                JsonReader r(item, "json", "", "Items[" + std::to_string(index) + "]");
                value.Fields(r);
                ok = !r.Failed() && item.is_object();
            } else {
                try {
                    value = item.get<T>();
                } catch (const std::exception&) {
                    ok = false;
                }
            }
            if (ok) out.push_back(std::move(value));
            else if (error) *error += "Items[" + std::to_string(index) + "] does not read; ";
            ++index;
        }
        return out;
    }
};

}  // namespace sw
