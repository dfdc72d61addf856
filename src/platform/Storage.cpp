#include "platform/Storage.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/Log.h"

namespace sw {

namespace {
std::mutex& DirMutex() { static std::mutex m; return m; }
std::string& DirValue() { static std::string d; return d; }

std::string WithSlash(std::string p) {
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
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n <= 0) { ok = false; break; }
        done += size_t(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ::close(fd);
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
    bool ok = ::write(fd, buf.data(), buf.size()) == ssize_t(buf.size());
    ::close(fd);
    return ok;
}

// --- plain records through Fields ---------------------------------------------------

namespace detail {
namespace {

class JsonWriter : public FieldVisitor {
public:
    nlohmann::json root = nlohmann::json::object();
    bool IsReading() const override { return false; }
    void Visit(const char* n, bool& v) override { Put(n, v); }
    void Visit(const char* n, int& v) override { Put(n, v); }
    void Visit(const char* n, float& v) override { Put(n, v); }
    void Visit(const char* n, std::string& v) override { Put(n, v); }
    void Visit(const char* n, Vector2& v) override { Put(n, nlohmann::json::array({v.x, v.y})); }
    void Visit(const char* n, Vector3& v) override { Put(n, nlohmann::json::array({v.x, v.y, v.z})); }
    void Visit(const char* n, Vector4& v) override { Put(n, nlohmann::json::array({v.x, v.y, v.z, v.w})); }
    void Visit(const char* n, Color& v) override { Put(n, nlohmann::json::array({v.r, v.g, v.b, v.a})); }
    void VisitRef(const char* n, RefBase&, const RefType&) override { Put(n, nullptr); }
    void VisitAsset(const char* n, AssetRefBase& a) override { Put(n, a.path); }
    bool BeginObject(const char* n) override {
        stack_.push_back({n ? n : "", nlohmann::json::object()});
        return true;
    }
    void EndObject() override { Pop(); }
    size_t BeginArray(const char* n, size_t size) override {
        stack_.push_back({n ? n : "", nlohmann::json::array()});
        return size;
    }
    void EndArray() override { Pop(); }

private:
    struct Frame { std::string name; nlohmann::json value; };
    std::vector<Frame> stack_;
    nlohmann::json& Top() { return stack_.empty() ? root : stack_.back().value; }
    void Put(const char* n, nlohmann::json v) {
        auto& t = Top();
        if (t.is_array()) t.push_back(std::move(v));
        else t[n ? n : ""] = std::move(v);
    }
    void Pop() {
        Frame f = std::move(stack_.back());
        stack_.pop_back();
        Put(f.name.c_str(), std::move(f.value));
    }
};

class JsonReader : public FieldVisitor {
public:
    explicit JsonReader(const nlohmann::json& j) { stack_.push_back({&j, 0, ""}); }
    std::string error;
    bool IsReading() const override { return true; }
    void Visit(const char* n, bool& v) override { if (auto* j = Find(n)) { if (j->is_boolean()) v = j->get<bool>(); else Bad(n, "a boolean"); } }
    void Visit(const char* n, int& v) override {
        if (auto* j = Find(n)) { if (j->is_number_integer()) v = j->get<int>(); else Bad(n, "an integer"); }
    }
    void Visit(const char* n, float& v) override { if (auto* j = Find(n)) { if (j->is_number()) v = j->get<float>(); else Bad(n, "a number"); } }
    void Visit(const char* n, std::string& v) override { if (auto* j = Find(n)) { if (j->is_string()) v = j->get<std::string>(); else Bad(n, "a string"); } }
    void Visit(const char* n, Vector2& v) override { Floats(n, &v.x, 2); }
    void Visit(const char* n, Vector3& v) override { Floats(n, &v.x, 3); }
    void Visit(const char* n, Vector4& v) override { Floats(n, &v.x, 4); }
    void Visit(const char* n, Color& v) override { Floats(n, &v.r, 4); }
    void VisitRef(const char* n, RefBase&, const RefType&) override { Find(n); }
    void VisitAsset(const char* n, AssetRefBase& a) override { if (auto* j = Find(n)) { if (j->is_string()) a.path = j->get<std::string>(); else Bad(n, "a path"); } }
    bool BeginObject(const char* n) override {
        auto* j = Find(n);
        if (!j) return false;
        if (!j->is_object()) { Bad(n, "an object"); return false; }
        stack_.push_back({j, 0, Path(n)});
        return true;
    }
    void EndObject() override { stack_.pop_back(); }
    size_t BeginArray(const char* n, size_t size) override {
        auto* j = Find(n);
        if (!j || !j->is_array()) {
            if (j) Bad(n, "an array");
            stack_.push_back({nullptr, 0, Path(n)});
            return size;
        }
        stack_.push_back({j, 0, Path(n)});
        return j->size();
    }
    void EndArray() override { stack_.pop_back(); }

private:
    struct Frame { const nlohmann::json* j; size_t next; std::string path; };
    std::vector<Frame> stack_;
    std::string Path(const char* n) {
        auto& f = stack_.back();
        std::string p = f.path;
        if (n) p += (p.empty() ? "" : ".") + std::string(n);
        else p += "[" + std::to_string(f.next ? f.next - 1 : 0) + "]";
        return p;
    }
    const nlohmann::json* Find(const char* n) {
        auto& f = stack_.back();
        if (!f.j) return nullptr;
        if (!n) {
            if (!f.j->is_array() || f.next >= f.j->size()) return nullptr;
            return &(*f.j)[f.next++];
        }
        if (!f.j->is_object()) return nullptr;
        auto it = f.j->find(n);
        return it == f.j->end() ? nullptr : &*it;
    }
    void Bad(const char* n, const char* expected) {
        if (error.empty()) error = "field '" + Path(n) + "' is not " + expected;
    }
    void Floats(const char* n, float* out, int count) {
        auto* j = Find(n);
        if (!j) return;
        if (!j->is_array() || int(j->size()) != count) { Bad(n, "an array of numbers"); return; }
        for (int i = 0; i < count; ++i) {
            if (!(*j)[size_t(i)].is_number()) { Bad(n, "an array of numbers"); return; }
            out[i] = (*j)[size_t(i)].get<float>();
        }
    }
};

}  // namespace

nlohmann::json FieldsToJson(const std::function<void(FieldVisitor&)>& fields) {
    JsonWriter w;
    fields(w);
    return w.root;
}

bool FieldsFromJson(const nlohmann::json& j, const std::function<void(FieldVisitor&)>& fields, std::string* error) {
    if (!j.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    JsonReader r(j);
    fields(r);
    if (!r.error.empty()) {
        if (error) *error = r.error;
        return false;
    }
    return true;
}

}  // namespace detail
}  // namespace sw
