/*
 * Turns asset paths into files below one root folder, reads them, and keeps the loaded assets in a
 * cache that belongs to the current world. A load builds a key from the kind and the requested
 * path, normally asks Cached and then FailedBefore, and ends in Store or RememberFailure. Store
 * files the asset under the resolved file and records the requested spelling as an alias to it.
 * Queued loads run the same load functions later, when the world reaches its Input phase.
 */
#include "platform/Resources.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/Log.h"
#include "platform/Serialize.h"
#include "platform/Template.h"
#include "platform/World.h"

#ifndef SW_ASSET_DIR
#define SW_ASSET_DIR "assets"
#endif

namespace sw {

namespace fs = std::filesystem;

namespace {
std::string& RootOverride() {
    static std::string r;
    return r;
}

// The cache lives in the world, so a fresh world (tests, bot runs) starts with no assets and
// template prototypes never outlive the objects they are made of.
struct AssetCache : WorldService {
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets;  // kind|file
    // With the root "assets", loading the template "templates/Bullet" files it under
    // "template|assets/templates/Bullet.json" and maps "template|templates/Bullet" to that key.
    std::map<std::string, std::string, std::less<>> alias;              // kind|requested -> kind|file
    std::set<std::string, std::less<>> failed;                          // kind|requested
    ~AssetCache() override {
        // Templates first release what they hold, newest last; plain map order is fine.
        assets.clear();
    }
};
AssetCache& Cache() { return World::Get().Service<AssetCache>(); }

}  // namespace

// Requests made with LoadAsync, served at the start of the next frame.
struct AssetRequests : WorldService {
    std::vector<std::shared_ptr<ResourceRequest>> pending;
    AssetRequests() {
        World::Get().AddSystem(Phase::Input, [this] {
            // The queue is moved out before any load runs, so a load that enqueues another request
            // adds to the emptied queue and does not change the vector being walked.
            auto batch = std::move(pending);
            pending.clear();
            for (auto& r : batch) {
                r->asset_ = r->load_();
                // Dropping the function frees what it captured. done_ is set even when the load
                // gave null, so a waiting routine goes on and must check asset().
                r->load_ = nullptr;
                r->done_ = true;
            }
        }, INT_MIN);
    }
};

namespace {
const char* const EXTENSIONS[] = {".json", ".txt", ".csv"};
}  // namespace

void Resources::SetAssetRoot(std::string dir) { RootOverride() = std::move(dir); }

const std::string& Resources::AssetRoot() {
    // Read once, on the first call, so later changes to the environment are not seen; a variable
    // set to nothing counts as unset.
    static std::string fromEnv = [] {
        const char* e = std::getenv("SW_ASSETS");
        return std::string(e && *e ? e : SW_ASSET_DIR);
    }();
    return RootOverride().empty() ? fromEnv : RootOverride();
}

std::string Resources::Resolve(std::string_view assetPath, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return std::string();
    };
    if (assetPath.empty()) return refuse("empty path");
    fs::path rel(assetPath);
    // On Windows a path such as "/x" has no drive and is not absolute to std::filesystem, so the
    // first character is tested as well.
    if (rel.is_absolute() || assetPath.front() == '/' || assetPath.front() == '\\')
        return refuse("absolute paths are not allowed; use a path inside the asset folder");
    // Compares whole segments: "a/../b" is refused, while a name like "a..b" passes.
    for (auto& part : rel)
        if (part == "..") return refuse("'..' is not allowed in asset paths");
    fs::path base = fs::path(AssetRoot()) / rel;
    std::error_code ec;
    if (fs::is_regular_file(base, ec)) return base.string();
    // A name such as "v1.2" already has the extension ".2", so nothing is added to it. Otherwise
    // the order of EXTENSIONS decides: with both tips.json and tips.txt present, "tips" gives
    // tips.json.
    if (!rel.has_extension()) {
        for (const char* ext : EXTENSIONS) {
            fs::path p = base;
            p += ext;
            if (fs::is_regular_file(p, ec)) return p.string();
        }
    }
    return refuse("no such file under the asset folder");
}

std::optional<std::string> Resources::ReadText(std::string_view assetPath, bool logMissing) {
    std::string why;
    std::string file = Resolve(assetPath, &why);
    if (file.empty()) {
        if (logMissing) Log::Error("{}: {} (asset folder {})", assetPath, why, AssetRoot());
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (logMissing) Log::Error("{}: cannot be read", assetPath);
        return std::nullopt;
    }
    // An empty file yields an empty string, not nullopt, so callers can tell it from a missing
    // one.
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// An asset that is no longer valid counts as a miss, so the caller loads it afresh and Store
// overwrites the entry.
std::shared_ptr<Asset> Resources::Cached(const std::string& key) {
    auto& c = Cache();
    auto a = c.alias.find(key);
    if (a == c.alias.end()) return nullptr;
    auto it = c.assets.find(a->second);
    if (it == c.assets.end() || !it->second->IsValid()) return nullptr;
    return it->second;
}

bool Resources::FailedBefore(const std::string& key) { return Cache().failed.count(key) != 0; }
void Resources::RememberFailure(const std::string& key) { Cache().failed.insert(key); }

void Resources::Store(const std::string& key, std::shared_ptr<Asset> asset, std::string_view path) {
    auto& c = Cache();
    std::string file = Resolve(path);
    std::string kind = key.substr(0, key.find('|'));
    // The kind stays in the key, so one file loaded both as text and as a template gets two
    // separate entries.
    std::string fileKey = kind + "|" + (file.empty() ? std::string(path) : file);
    asset->path_ = std::string(path);
    c.assets[fileKey] = std::move(asset);
    c.alias[key] = fileKey;
}

std::shared_ptr<TextAsset> Resources::LoadText(std::string_view assetPath) {
    std::string key = "text|" + std::string(assetPath);
    if (auto a = Cached(key)) return std::static_pointer_cast<TextAsset>(a);
    if (FailedBefore(key)) return nullptr;
    auto text = ReadText(assetPath);
    if (!text) { RememberFailure(key); return nullptr; }
    auto asset = std::make_shared<TextAsset>();
    asset->text = std::move(*text);
    Store(key, asset, assetPath);
    return asset;
}

std::shared_ptr<Asset> Resources::LoadTemplateAsset(std::string_view assetPath, LoadError* err) {
    std::string key = "template|" + std::string(assetPath);
    if (auto a = Cached(key)) return a;
    // With err set, an earlier failure does not end the load here, because the caller needs the
    // reason and not just null.
    if (!err && FailedBefore(key)) return nullptr;
    // The same file under another spelling ("x" and "x.json") shares one prototype.
    std::string why;
    std::string file = Resolve(assetPath, &why);
    auto& c = Cache();
    if (!file.empty()) {
        auto it = c.assets.find("template|" + file);
        if (it != c.assets.end() && it->second->IsValid()) {
            c.alias[key] = it->first;
            return it->second;
        }
    }
    auto text = ReadText(assetPath, /*logMissing=*/!err);
    if (!text) {
        // If the path resolved, why was never filled in, so a fixed reason is given instead.
        if (err) *err = {std::string(assetPath), "", "", file.empty() ? why : "cannot be read"};
        else RememberFailure(key);
        return nullptr;
    }
    auto t = Template::FromJson(*text, std::string(assetPath), err);
    if (!t) {
        if (!err) RememberFailure(key);
        return nullptr;
    }
    Store(key, t, assetPath);
    return t;
}

// The record's type is hidden behind the void pointer and the fields callback. Each stage runs
// only while err is empty, so the first problem is the one logged. A false result can leave the
// record partly filled; Load<T> then drops it uncached.
bool Resources::ReadRecord(std::string_view assetPath, void* record, void (*fields)(void*, FieldVisitor&)) {
    auto text = ReadText(assetPath);
    if (!text) return false;
    std::string file(assetPath);
    LoadError err;
    Json j = ParseJson(*text, file, err);
    if (err.Empty() && !j.is_object()) err = {file, "", "", "expected a JSON object"};
    if (err.Empty()) {
        JsonReader r(j, file, "", "");
        r.SetAssetChecker([](std::string_view p, std::string& why) {
            if (Resolve(p, &why).empty()) return false;
            return true;
        });
        fields(record, r);
        r.Finish();
        if (r.Failed()) err = r.Error();
    }
    if (!err.Empty()) {
        Log::Error("{}", err.ToString());
        return false;
    }
    return true;
}

size_t Resources::UnloadUnusedAssets() {
    auto& c = Cache();
    size_t dropped = 0;
    // Scans until a full pass drops nothing. If A holds B and B sorts first, B has two owners and
    // is skipped, A is dropped, and the restarted scan finds B with one owner; the result is 2.
    for (bool again = true; again;) {
        again = false;
        for (auto it = c.assets.begin(); it != c.assets.end();) {
            if (it->second.use_count() == 1 || !it->second->IsValid()) {
                std::string key = it->first;
                // The asset is moved out and its entry erased before it is destroyed, so
                // destructors that reach the cache find the map in a consistent state.
                auto hold = std::move(it->second);
                c.assets.erase(it);
                hold.reset();  // may release other assets (held by a template's fields)
                std::erase_if(c.alias, [&](const auto& a) { return a.second == key; });
                ++dropped;
                again = true;
                break;  // the map may have changed under us
            }
            ++it;
        }
    }
    c.failed.clear();  // a file fixed since may load now
    return dropped;
}

// Queue and caller share the request, so the load still runs if the caller lets go of its copy.
std::shared_ptr<ResourceRequest> Resources::Enqueue(std::function<std::shared_ptr<Asset>()> load) {
    auto r = std::make_shared<ResourceRequest>();
    r->load_ = std::move(load);
    World::Get().Service<AssetRequests>().pending.push_back(r);
    return r;
}

size_t Resources::CachedCount() { return Cache().assets.size(); }

}  // namespace sw
