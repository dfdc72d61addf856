#pragma once
// Content by asset path, relative to the asset root ("templates/Bullet.json", "PlayerData/tips").
// Loaded assets are cached per world; UnloadUnusedAssets drops the ones nothing holds any more.
//
//   auto text = Resources::LoadText("PlayerData/Upgrade/upgrade-data");   // .txt/.csv/.json tried
//   auto bullet = Resources::Load<Template>("templates/Bullet");
//   auto levels = Resources::Load<LevelData>("data/LevelData");           // a data asset: Fields()
//
// A path without an extension finds the file with ".json", ".txt" or ".csv" added. Paths are
// confined to the asset root: absolute paths and ".." segments are refused.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Fields.h"

namespace sw {

struct LoadError;

// Base of everything Resources loads.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& Path() const { return path_; }
    // False once the asset lost what it stands for (a template whose prototype died with its world).
    virtual bool IsValid() const { return true; }
private:
    friend class Resources;
    friend class Template;
    std::string path_;
};

// A text file's contents.
class TextAsset final : public Asset {
public:
    std::string text;
};

// A JSON data asset holding a record T (a struct with Fields()).
template <class T>
class DataAsset final : public Asset {
public:
    T data;
};

// An asset load finishing on a later frame (Resources::LoadAsync).
class ResourceRequest {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    // The loaded asset once done; null before, or when the load failed (logged).
    const std::shared_ptr<Asset>& asset() const { return asset_; }
    template <class T> std::shared_ptr<T> As() const { return std::dynamic_pointer_cast<T>(asset_); }

private:
    friend class Resources;
    friend struct AssetRequests;
    std::function<std::shared_ptr<Asset>()> load_;
    std::shared_ptr<Asset> asset_;
    bool done_ = false;
};

class Resources {
public:
    // The asset root: SetAssetRoot, else the SW_ASSETS environment variable, else the build's
    // SW_ASSET_DIR.
    static void SetAssetRoot(std::string dir);
    static const std::string& AssetRoot();
    // The file for an asset path (extension search included); empty when there is none or the
    // path is refused (why says which).
    static std::string Resolve(std::string_view assetPath, std::string* why = nullptr);
    static bool Exists(std::string_view assetPath) { return !Resolve(assetPath).empty(); }
    // Raw file contents, uncached. Null with a logged error when missing.
    static std::optional<std::string> ReadText(std::string_view assetPath, bool logMissing = true);

    // Cached loads. Null (and one logged error per path until the next unload) on failure.
    static std::shared_ptr<TextAsset> LoadText(std::string_view assetPath);
    template <class T> static std::shared_ptr<T> Load(std::string_view assetPath);
    // Loads at the start of the next frame (before any script runs), for code that waits:
    //   auto req = Resources::LoadAsync<Template>(path);
    //   co_await WaitUntil([req] { return req->isDone(); });
    template <class T> static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view assetPath) {
        std::string p(assetPath);
        return Enqueue([p]() -> std::shared_ptr<Asset> { return Load<T>(p); });
    }

    // Drops cached assets that nothing outside the cache holds (repeats until none is left, since
    // a template may hold others). Returns how many were dropped.
    static size_t UnloadUnusedAssets();
    static size_t CachedCount();

    // Internals of Load<T> and LoadAsync<T>.
    static std::shared_ptr<ResourceRequest> Enqueue(std::function<std::shared_ptr<Asset>()> load);
    static std::shared_ptr<Asset> Cached(const std::string& key);
    static void Store(const std::string& key, std::shared_ptr<Asset> asset, std::string_view path);
    static bool FailedBefore(const std::string& key);
    static void RememberFailure(const std::string& key);
    // With err: a load for a placement inside another file. The failure is not logged or
    // remembered here; err receives it for the placing file to report.
    static std::shared_ptr<Asset> LoadTemplateAsset(std::string_view assetPath, LoadError* err = nullptr);
    static bool ReadRecord(std::string_view assetPath, void* record, void (*fields)(void*, FieldVisitor&));
};

template <class T> struct IsDataAsset : std::false_type {};
template <class T> struct IsDataAsset<DataAsset<T>> : std::true_type { using record = T; };

class Template;

template <class T>
std::shared_ptr<T> Resources::Load(std::string_view assetPath) {
    if constexpr (std::is_same_v<T, TextAsset>) {
        return LoadText(assetPath);
    } else if constexpr (std::is_same_v<T, Template>) {
        return std::static_pointer_cast<T>(LoadTemplateAsset(assetPath));
    } else {
        // A data asset: T itself derives from Asset and has Fields(), or DataAsset<Record>.
        std::string key = std::string(typeid(T).name()) + "|" + std::string(assetPath);
        if (auto a = Cached(key)) return std::static_pointer_cast<T>(a);
        if (FailedBefore(key)) return nullptr;
        auto asset = std::make_shared<T>();
        bool ok;
        if constexpr (IsDataAsset<T>::value) {
            using R = typename IsDataAsset<T>::record;
            ok = ReadRecord(assetPath, &asset->data, [](void* r, FieldVisitor& v) { static_cast<R*>(r)->Fields(v); });
        } else {
            static_assert(std::is_base_of_v<Asset, T>, "Resources::Load<T>: T must be an Asset with Fields()");
            ok = ReadRecord(assetPath, asset.get(), [](void* r, FieldVisitor& v) { static_cast<T*>(r)->Fields(v); });
        }
        if (!ok) { RememberFailure(key); return nullptr; }
        Store(key, asset, assetPath);
        return asset;
    }
}

// A reference to another asset by path, loaded on first use and then kept.
template <class T>
struct AssetRef : AssetRefBase {
    AssetRef() = default;
    AssetRef(std::string p) { path = std::move(p); }
    AssetRef(const char* p) { path = p; }

    // Null for an empty path or a load failure (logged once).
    T* Get() const {
        if (path.empty()) return nullptr;
        if (!cache_ || cachedFor_ != path || !cache_->IsValid()) {
            cache_ = Resources::Load<T>(path);
            cachedFor_ = path;
        }
        return cache_.get();
    }
    std::shared_ptr<T> Shared() const { Get(); return cache_; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Release() { cache_.reset(); }

private:
    mutable std::shared_ptr<T> cache_;
    mutable std::string cachedFor_;
};

}  // namespace sw
