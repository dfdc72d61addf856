/*
 * Reads the advertising and attribution settings from a JSON file, checks the shape of the values
 * and keeps one configuration for the whole process. Get loads the default file on first use; Load
 * reads the text, hands it to Parse and stores the result in Current. Beside it, LoadedRoot
 * remembers the asset folder of the last load, which is how Get notices a switch of folder. A
 * malformed field costs just that field, while an unreadable file or a text that is not a JSON
 * object gives an empty configuration.
 */
#include "core/AppConfig.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Storage.h"

namespace sw {

namespace {
std::optional<AppConfig>& Current() {
    static std::optional<AppConfig> config;
    return config;
}
// The asset folder the current configuration was read from (empty: set in code).
std::string& LoadedRoot() {
    static std::string root;
    return root;
}

bool AllDigits(const std::string& s, size_t from, size_t count) {
    // Checked first, so the loop cannot index past the end of a short string.
    if (from + count > s.size()) return false;
    for (size_t i = from; i < from + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}
}  // namespace

bool AppConfig::IsHex16(const std::string& s) {
    if (s.size() != 16) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool AppConfig::IsAppOpenUnitId(const std::string& s) {
    static const std::string PREFIX = "ca-app-pub-";
    // The length must be 11 + 16 + 1 + 10 = 38. Testing it first guarantees that the slash at
    // index 27 and the digits from index 28 exist.
    if (s.size() != PREFIX.size() + 16 + 1 + 10 || s.compare(0, PREFIX.size(), PREFIX) != 0) return false;
    return AllDigits(s, PREFIX.size(), 16) && s[PREFIX.size() + 16] == '/' && AllDigits(s, PREFIX.size() + 17, 10);
}

AppConfig AppConfig::Parse(const std::string& text, const std::string& sourceName, bool* ok) {
    AppConfig c;
    bool good = true;
    // The last argument turns exceptions off, so broken text comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("{}: not a JSON object; advertisements and attribution are off", sourceName);
        if (ok) *ok = false;
        return c;
    }
    // Reads one text field. A missing or empty field is no error and leaves the default; a wrong
    // type or shape clears good, but the remaining fields are still read.
    auto read = [&](const char* field, std::string& out, auto valid, const char* shape) {
        if (!j.contains(field)) return;
        if (!j[field].is_string()) {
            Log::Error("{}: field {} must be text", sourceName, field);
            good = false;
            return;
        }
        std::string v = j[field].get<std::string>();
        if (!v.empty() && !valid(v)) {
            Log::Error("{}: field {} is not {}; left empty", sourceName, field, shape);
            good = false;
            return;
        }
        out = std::move(v);
    };
    auto len = [](size_t n) { return [n](const std::string& s) { return s.size() == n; }; };
    read("MaxSdkKey", c.MaxSdkKey, len(86), "86 characters");
    read("InterstitialAdUnitId", c.InterstitialAdUnitId, IsHex16, "16 hexadecimal digits");
    read("RewardedAdUnitId", c.RewardedAdUnitId, IsHex16, "16 hexadecimal digits");
    read("BannerAdUnitId", c.BannerAdUnitId, IsHex16, "16 hexadecimal digits");
    read("RewardedInterstitialAdUnitId", c.RewardedInterstitialAdUnitId, IsHex16, "16 hexadecimal digits");
    read("MRecAdUnitId", c.MRecAdUnitId, IsHex16, "16 hexadecimal digits");
    read("AppFlyerDevKey", c.AppFlyerDevKey, len(22), "22 characters");
    read("AppFlyerAppId", c.AppFlyerAppId, len(19), "19 characters");
    if (j.contains("AdmobOpenAppIds")) {
        const auto& ids = j["AdmobOpenAppIds"];
        // A list of 2 or 4 ids is refused as a whole. In a list of 3 each id is judged alone and
        // keeps its index, and an empty id counts as an error here, unlike an empty text field.
        if (!ids.is_array() || ids.size() != 3) {
            Log::Error("{}: field AdmobOpenAppIds must list exactly 3 unit ids", sourceName);
            good = false;
        } else {
            for (size_t i = 0; i < 3; ++i) {
                if (ids[i].is_string() && IsAppOpenUnitId(ids[i].get<std::string>())) {
                    c.AdmobOpenAppIds[i] = ids[i].get<std::string>();
                } else {
                    Log::Error("{}: field AdmobOpenAppIds[{}] is not an app-open unit id; left empty", sourceName, i);
                    good = false;
                }
            }
        }
    }
    if (ok) *ok = good;
    return c;
}

bool AppConfig::Load(const std::string& path) {
    // A relative path is read from the asset folder in use (--assets, $SW_ASSETS or the build's).
    const std::string& root = Resources::AssetRoot();
    std::string file = (!path.empty() && path[0] == '/') ? path : root + "/" + path;
    // Recorded before the read, so a failed load also counts as done for this folder; otherwise
    // Get would try again and log the error on each call.
    LoadedRoot() = root;
    std::string text;
    if (!Storage::ReadFile(file, text)) {
        Log::Error("{}: cannot read the build settings; advertisements and attribution are off", file);
        Current() = AppConfig{};
        return false;
    }
    bool ok = false;
    // Fields that passed their check are installed even when ok is false.
    Current() = Parse(text, file, &ok);
    return ok;
}

const AppConfig& AppConfig::Get() {
    // Read again when the asset folder changed since (a test or tool switching folders).
    if (!Current() || (!LoadedRoot().empty() && LoadedRoot() != Resources::AssetRoot())) Load(DEFAULT_FILE);
    return *Current();
}

void AppConfig::Set(AppConfig config) {
    Current() = std::move(config);
    // With no folder recorded, Get keeps this configuration even when the asset folder changes.
    LoadedRoot().clear();
}

}  // namespace sw
