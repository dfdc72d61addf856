#pragma once
// Build settings: the ad mediation SDK key, ad unit ids, the attribution key and app id and the
// app-open ad unit ids. They come from the build's settings file
// (settings/app-config.json in the asset folder), never from code, and are never written to the log: a value
// of the wrong shape is reported by field name only and left empty (that feature stays off).
#include <array>
#include <string>

namespace sw {

struct AppConfig {
    static constexpr const char* DEFAULT_FILE = "settings/app-config.json";  // under assets/

    std::string MaxSdkKey;                     // 86 characters
    std::string InterstitialAdUnitId;          // 16 hexadecimal digits
    std::string RewardedAdUnitId;              // 16 hexadecimal digits
    std::string BannerAdUnitId;                // 16 hexadecimal digits
    std::string RewardedInterstitialAdUnitId;  // empty: feature off
    std::string MRecAdUnitId;                  // empty: feature off
    std::string AppFlyerDevKey;                // 22 characters
    std::string AppFlyerAppId;                 // 19 characters
    std::array<std::string, 3> AdmobOpenAppIds;  // "ca-app-pub-" + 16 digits + "/" + 10 digits

    // The configuration of this run, read on first use from the asset folder in use.
    static const AppConfig& Get();
    // Reads a settings file (absolute path, or relative to the asset folder in use); replaces
    // Get()'s answer.
    static bool Load(const std::string& path);
    // From settings text; sourceName names the file in messages.
    static AppConfig Parse(const std::string& text, const std::string& sourceName, bool* ok = nullptr);
    static void Set(AppConfig config);

    // Shape checks (no value is ever printed).
    static bool IsHex16(const std::string& s);
    static bool IsAppOpenUnitId(const std::string& s);
};

}  // namespace sw
