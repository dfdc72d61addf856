/*
 * Chooses and creates the directory for the game's files, and reads, replaces and appends files by
 * path. WriteFileAtomic syncs through SyncFile, which calls BeforeSync first, so the test delay
 * and observer take effect ahead of its fsync. The directory is picked on first use under a mutex,
 * with an empty string meaning that none is chosen yet. The helpers at the end turn records into
 * JSON and back by handing a writer or reader to the record's field function.
 */
#include "platform/Storage.h"

#include "platform/Serialize.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/Log.h"

namespace sw {

namespace {
std::atomic<int> gSyncDelayMs{0};
// Function-local statics are built on first use, so these can be reached even while other globals
// are still being initialised.
std::function<void()>& SyncObserver() { static std::function<void()> f; return f; }
std::mutex& DirMutex() { static std::mutex m; return m; }
std::string& DirValue() { static std::string d; return d; }

std::string WithSlash(std::string p) {
    // An empty path stays empty, because DataDirectory() takes empty to mean that the default is
    // still to be chosen.
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}
}  // namespace

const std::string& Storage::DataDirectory() {
    std::lock_guard lock(DirMutex());
    auto& d = DirValue();
    if (d.empty()) {
        char* pref = SDL_GetPrefPath("Starwarden", "Starwarden");
        if (pref) {
            d = WithSlash(pref);
            SDL_free(pref);
        } else {
            d = "./data/";
            Log::Warning("storage: no user data directory ({}); using {}", SDL_GetError(), d);
        }
        std::error_code ec;
        std::filesystem::create_directories(d, ec);
    }
    return d;
}

void Storage::SetDataDirectory(std::string path) {
    std::lock_guard lock(DirMutex());
    auto& d = DirValue();
    d = WithSlash(std::move(path));
    if (d.empty()) return;  // back to the default on next use
    std::error_code ec;
    std::filesystem::create_directories(d, ec);
    if (ec) Log::Error("storage: cannot create data directory '{}': {}", d, ec.message());
}

std::string Storage::PathFor(std::string_view fileName) { return DataDirectory() + std::string(fileName); }

bool Storage::ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    // An empty file puts only ss into a failed state, so it still counts as read and leaves out
    // empty.
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

bool Storage::WriteFileAtomic(const std::string& path, std::string_view content) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("storage: cannot write '{}'", tmp);
        return false;
    }
    size_t done = 0;
    bool ok = true;
    // write() may take fewer bytes than asked, so the loop goes on from where the last call
    // stopped.
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n <= 0) { ok = false; break; }
        done += size_t(n);
    }
    // The data has to be on disk before the rename, or a crash could leave the target name on
    // incomplete content.
    ok = ok && SyncFile(fd);
    ::close(fd);
    // If either step fails, the target keeps its old content and only the temporary file is
    // removed.
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("storage: writing '{}' failed", path);
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool Storage::AppendLine(const std::string& path, std::string_view line) {
    // One write() of the whole line on an O_APPEND descriptor: lines from several threads never
    // interleave, and a crash leaves at worst a partial last line.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::string buf(line);
    buf += '\n';
    // A partial write is reported as a failure, though the part already written stays in the file.
    // Nothing is synced here.
    bool ok = ::write(fd, buf.data(), buf.size()) == ssize_t(buf.size());
    ::close(fd);
    return ok;
}

void Storage::BeforeSync() {
    if (auto& observer = SyncObserver()) observer();
    if (int ms = gSyncDelayMs.load(std::memory_order_relaxed); ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool Storage::SyncFile(int fd) {
    BeforeSync();
    return ::fsync(fd) == 0;
}

// A negative delay is stored as 0, which means no wait.
void Storage::SetSyncDelayMs(int ms) { gSyncDelayMs.store(std::max(ms, 0)); }
void Storage::SetSyncObserver(std::function<void()> observer) { SyncObserver() = std::move(observer); }

// --- plain records through Fields ---------------------------------------------------

namespace detail {

// Saved records use the same field visitors as content files (Serialize.h), without references.
nlohmann::json FieldsToJson(const std::function<void(FieldVisitor&)>& fields) {
    nlohmann::json root = nlohmann::json::object();
    JsonWriter w(root);
    fields(w);
    return root;
}

bool FieldsFromJson(const nlohmann::json& j, const std::function<void(FieldVisitor&)>& fields, std::string* error) {
    if (!j.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    JsonReader r(j, "", "", "");
    fields(r);
    if (r.Failed()) {
        if (error) *error = "field '" + r.Error().field + "': " + r.Error().message;
        return false;
    }
    return true;
}

}  // namespace detail
}  // namespace sw
