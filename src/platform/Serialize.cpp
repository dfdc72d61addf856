/*
 * Loads and saves object fields as JSON through two visitors with matching Visit calls, and words
 * load errors so that they name the file, object and field. The reader walks a parsed tree with a
 * stack of frames, one per open object or array; Next finds the value for each visit and the typed
 * overloads check it before storing it. An absent field leaves the caller's value as it was, and
 * after the first failure Next yields nothing, so the remaining visits change nothing. The writer
 * keeps a stack of pointers into the output tree and gets its place to write from Slot. Begin and
 * End calls must nest properly, and Finish comes last to check the root's unread fields.
 */
#include "platform/Serialize.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fmt/format.h>

#include "platform/Log.h"

namespace sw {

// Leaves out the parts that are empty: with both object and field it reads "a.json: object 'Door',
// field 'size': message", without an object "a.json: field 'size': message".
std::string LoadError::ToString() const {
    std::string s = file.empty() ? std::string("(no file)") : file;
    if (!objectPath.empty()) s += fmt::format(": object '{}'", objectPath);
    if (!field.empty()) s += fmt::format("{} field '{}'", objectPath.empty() ? ":" : ",", field);
    s += ": ";
    s += message;
    return s;
}

// On malformed text err is filled and a discarded value comes back, which is distinct from a valid
// JSON null. On success err is left untouched, so the caller must not take an old error in it for
// a new one.
Json ParseJson(std::string_view text, const std::string& file, LoadError& err) {
    try {
        return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        std::string what = e.what();
        // Cuts through the first "] ", so the exception's id is dropped and the line and column
        // stay.
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        err = {file, "", "", "malformed JSON: " + what};
        return Json(Json::value_t::discarded);
    }
}

namespace {
const char* KindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "an invalid value";
    }
}
std::string Shown(const Json& j) {
    std::string s = j.dump();
    // 37 characters plus the three dots keep the quoted value to 40, so a wrongly placed large
    // object does not flood the message.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return fmt::format("{} {}", KindName(j), s);
}
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

// --- JsonReader -------------------------------------------------------------------

JsonReader::JsonReader(const Json& node, std::string file, std::string objectPath, std::string fieldPrefix)
    : file_(std::move(file)), objectPath_(std::move(objectPath)) {
    Frame f;
    // Only the address is kept: the parsed tree must outlive the reader.
    f.node = &node;
    f.label = std::move(fieldPrefix);
    frames_.push_back(std::move(f));
}

// Joins the labels of all open frames with a dot, except before an index: "items", "[2]" and "pos"
// give "items[2].pos". An empty label, such as a root without a prefix, adds nothing.
std::string JsonReader::FieldPath(const std::string& label) const {
    std::string out;
    auto add = [&](const std::string& part) {
        if (part.empty()) return;
        if (!out.empty() && part[0] != '[') out += '.';
        out += part;
    };
    for (auto& f : frames_) add(f.label);
    add(label);
    return out;
}

void JsonReader::Fail(const std::string& label, std::string message) {
    // The first error wins; later ones are often only its consequences. The path is built from the
    // frames open now, so a failure must be reported before its frame is popped.
    if (Failed()) return;
    error_ = {file_, objectPath_, FieldPath(label), std::move(message)};
}

const Json* JsonReader::Next(const char* name, std::string& label) {
    if (Failed()) return nullptr;
    Frame& f = frames_.back();
    // A frame without a node stands for an array that was absent or of the wrong type; everything
    // visited inside it counts as absent.
    if (!f.node) return nullptr;
    if (name) {
        label = name;
        // Noted before the lookup, so seen holds every name asked for in this frame; WarnUnread
        // reports the keys that are not in it.
        f.seen.emplace_back(name);
        auto it = f.node->find(name);
        return it == f.node->end() ? nullptr : &*it;
    }
    label = fmt::format("[{}]", f.index);
    // Unnamed visits take the elements in order. The index moves on even past the end, where the
    // element counts as absent.
    size_t i = f.index++;
    return i < f.node->size() ? &(*f.node)[i] : nullptr;
}

void JsonReader::Visit(const char* name, bool& v) {
    std::string label;
    const Json* j = Next(name, label);
    if (!j) return;
    if (!j->is_boolean()) return Fail(label, "expected true or false, got " + Shown(*j));
    v = j->get<bool>();
}

void JsonReader::Visit(const char* name, int& v) {
    std::string label;
    const Json* j = Next(name, label);
    if (!j) return;
    if (j->is_number_integer()) {
        // nlohmann stores non-negative literals as unsigned, so they are compared as uint64_t:
        // 18446744073709551615 read as int64_t would become -1 and pass the range check.
        if (j->is_number_unsigned() ? j->get<uint64_t>() > uint64_t(INT_MAX)
                                    : (j->get<int64_t>() < INT_MIN || j->get<int64_t>() > INT_MAX))
            return Fail(label, "integer out of range: " + j->dump());
        v = int(j->get<int64_t>());
    } else if (j->is_number_float() && std::floor(j->get<double>()) == j->get<double>() &&
               std::fabs(j->get<double>()) <= double(INT_MAX)) {
        // A whole number written as a float is accepted: 3.0 reads as 3, while 2.5 is refused.
        v = int(j->get<double>());
    } else {
        Fail(label, "expected an integer, got " + Shown(*j));
    }
}

void JsonReader::Visit(const char* name, float& v) {
    std::string label;
    const Json* j = Next(name, label);
    if (!j) return;
    // Integers pass too, so 3 is as good as 3.0.
    if (!j->is_number()) return Fail(label, "expected a number, got " + Shown(*j));
    v = j->get<float>();
}

void JsonReader::Visit(const char* name, std::string& v) {
    std::string label;
    const Json* j = Next(name, label);
    if (!j) return;
    if (!j->is_string()) return Fail(label, "expected a string, got " + Shown(*j));
    v = j->get<std::string>();
}

// Everything is checked before the first write, so out is unchanged on failure. It must have room
// for maxN floats; with a shorter array the entries past its end keep what the caller put there,
// which is how optional components get their defaults.
bool JsonReader::ReadFloats(const Json& j, float* out, size_t minN, size_t maxN, const std::string& label) {
    bool ok = j.is_array() && j.size() >= minN && j.size() <= maxN &&
              std::all_of(j.begin(), j.end(), [](const Json& e) { return e.is_number(); });
    if (!ok) {
        Fail(label, minN == maxN ? fmt::format("expected an array of {} numbers, got {}", minN, Shown(j))
                                 : fmt::format("expected an array of {} to {} numbers, got {}", minN, maxN, Shown(j)));
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) out[i] = j[i].get<float>();
    return true;
}

void JsonReader::Visit(const char* name, Vector2& v) {
    std::string label;
    if (const Json* j = Next(name, label)) {
        float f[2] = {v.x, v.y};
        if (ReadFloats(*j, f, 2, 2, label)) v = {f[0], f[1]};
    }
}

void JsonReader::Visit(const char* name, Vector3& v) {
    std::string label;
    if (const Json* j = Next(name, label)) {
        float f[3] = {v.x, v.y, v.z};  // [x, y] keeps z: most content is flat
        if (ReadFloats(*j, f, 2, 3, label)) v = {f[0], f[1], f[2]};
    }
}

void JsonReader::Visit(const char* name, Vector4& v) {
    std::string label;
    if (const Json* j = Next(name, label)) {
        float f[4];
        if (ReadFloats(*j, f, 4, 4, label)) v = {f[0], f[1], f[2], f[3]};
    }
}

void JsonReader::Visit(const char* name, Color& v) {
    std::string label;
    const Json* j = Next(name, label);
    if (!j) return;
    if (j->is_string()) {
        const std::string& s = j->get_ref<const std::string&>();
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  std::all_of(s.begin() + 1, s.end(), [](char c) { return HexDigit(c) >= 0; });
        if (!ok) return Fail(label, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + Shown(*j));
        // Two hex digits make one channel: in "#FF8000" byte(3) reads "80", 8 * 16 + 0 = 128, and
        // 128 / 255 is about 0.502.
        auto byte = [&](size_t i) { return float(HexDigit(s[i]) * 16 + HexDigit(s[i + 1])) / 255.0f; };
        v = Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
        return;
    }
    // Alpha starts at 1 instead of the old v.a, so [r, g, b] means opaque, just as "#RRGGBB" does.
    float f[4] = {v.r, v.g, v.b, 1.0f};
    if (!j->is_array()) return Fail(label, "expected a colour [r, g, b, a] or \"#RRGGBB\", got " + Shown(*j));
    if (ReadFloats(*j, f, 3, 4, label)) v = Color(f[0], f[1], f[2], f[3]);
}

// The reference changes only on an explicit null, which resets it, or once the path has been
// resolved; the resolver gets the path with its leading '@'. Without a resolver a non-null
// reference is an error.
void JsonReader::VisitRef(const char* name, RefBase& ref, const RefType& type) {
    std::string label;
    const Json* j = Next(name, label);
    if (!j) return;
    if (j->is_null()) { ref.Reset(); return; }
    if (!j->is_string() || j->get_ref<const std::string&>().empty() || j->get_ref<const std::string&>()[0] != '@')
        return Fail(label, fmt::format("expected a reference \"@path\" to a {} or null, got {}", type.typeName, Shown(*j)));
    const std::string& path = j->get_ref<const std::string&>();
    if (!resolveRef_) return Fail(label, "references to scene objects are not allowed here");
    Object* target = nullptr;
    std::string why;
    if (!resolveRef_(path, type, target, why)) return Fail(label, fmt::format("dangling reference '{}': {}", path, why));
    ref.Set(target);
}

void JsonReader::VisitAsset(const char* name, AssetRefBase& asset) {
    std::string label;
    const Json* j = Next(name, label);
    if (!j) return;
    if (j->is_null()) { asset.path.clear(); return; }
    if (!j->is_string()) return Fail(label, "expected an asset path or null, got " + Shown(*j));
    std::string path = j->get<std::string>();
    std::string why;
    // An empty path means no asset and is not checked.
    if (!path.empty() && checkAsset_ && !checkAsset_(path, why))
        return Fail(label, fmt::format("asset '{}': {}", path, why));
    asset.path = std::move(path);
}

// A frame is pushed only when true is returned, so EndObject must be called only then; an extra
// call would close the enclosing object's frame.
bool JsonReader::BeginObject(const char* name) {
    std::string label;
    const Json* j = Next(name, label);
    if (!j) return false;
    // Reported before the push, since FieldPath would otherwise add the label twice.
    if (!j->is_object()) { Fail(label, "expected an object, got " + Shown(*j)); return false; }
    Frame f;
    f.node = j;
    f.label = std::move(label);
    frames_.push_back(std::move(f));
    return true;
}

void JsonReader::EndObject() {
    if (frames_.size() <= 1) return;
    // After a failure Next stops noting names, so fields that were never reached would be reported
    // as unknown. The check runs before the pop because FieldPath needs this frame's label.
    if (!Failed()) WarnUnread(frames_.back());
    frames_.pop_back();
}

// Unlike BeginObject, this pushes a frame in every case, so EndArray must always follow. The
// result is the number of elements to visit: the file's count, or currentSize when there is no
// usable array.
size_t JsonReader::BeginArray(const char* name, size_t currentSize) {
    std::string label;
    const Json* j = Next(name, label);
    Frame f;
    f.label = label;
    if (j && !j->is_array()) {
        Fail(label, "expected an array, got " + Shown(*j));
        j = nullptr;
    }
    f.node = j;
    frames_.push_back(std::move(f));
    return j ? j->size() : currentSize;  // absent: keep what is there (elements are left alone)
}

void JsonReader::EndArray() {
    if (frames_.size() > 1) frames_.pop_back();
}

void JsonReader::WarnUnread(const Frame& f) {
    if (!f.node || !f.node->is_object()) return;
    for (auto& [key, value] : f.node->items()) {
        if (std::find(f.seen.begin(), f.seen.end(), key) != f.seen.end()) continue;
        if (std::find(f.ignored.begin(), f.ignored.end(), key) != f.ignored.end()) continue;
        if (!key.empty() && key[0] == '_') continue;  // "_comment" and the like
        // In strict mode the first unknown key is an error and ends the check; otherwise each one
        // is logged and loading goes on.
        if (strict_) return Fail(key, "no such field to override");
        LoadError w{file_, objectPath_, FieldPath(key), "unknown field (ignored)"};
        Log::Warning("{}", w.ToString());
    }
}

// The root frame is never popped by EndObject, so its unread fields are checked here.
void JsonReader::Finish() {
    if (!Failed() && !frames_.empty()) WarnUnread(frames_.front());
}

// --- JsonWriter -------------------------------------------------------------------

namespace {
// Shortest text that reads back as the same float, so files stay readable (0.1, not 0.100000001).
double Tidy(float v) {
    // JSON has no NaN or infinity; nlohmann would write null, which the reader refuses as a
    // number.
    if (!std::isfinite(v)) return 0.0;
    // Widening 0.1f directly gives about 0.10000000149; going through fmt's shortest text "0.1"
    // gives the double that prints as 0.1.
    return std::stod(fmt::format("{}", v));
}
}  // namespace

// An existing object keeps its other members, and visited ones are overwritten; any other value is
// replaced by an empty object. The writer holds a pointer to out, which must outlive it.
JsonWriter::JsonWriter(Json& out) {
    if (!out.is_object()) out = Json::object();
    stack_.push_back(&out);
}

// Named slots need an object on top of the stack and unnamed ones an array, otherwise nlohmann
// throws. Only the top value grows here, so the pointers below it on the stack stay valid.
Json& JsonWriter::Slot(const char* name) {
    Json& top = *stack_.back();
    if (!name) {
        top.push_back(nullptr);
        return top.back();
    }
    return top[name];
}

void JsonWriter::Visit(const char* name, float& v) { Put(name, Tidy(v)); }
void JsonWriter::Visit(const char* name, Vector2& v) { Put(name, Json::array({Tidy(v.x), Tidy(v.y)})); }
void JsonWriter::Visit(const char* name, Vector3& v) { Put(name, Json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)})); }
void JsonWriter::Visit(const char* name, Vector4& v) {
    Put(name, Json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z), Tidy(v.w)}));
}
void JsonWriter::Visit(const char* name, Color& v) { Put(name, Json::array({Tidy(v.r), Tidy(v.g), Tidy(v.b), Tidy(v.a)})); }

void JsonWriter::VisitRef(const char* name, RefBase& ref, const RefType&) {
    Object* target = ref.GetObject();
    // No target, no naming function or an empty name all end up as null, which reads back as a
    // reset reference. VisitRef in the reader accepts only paths that begin with '@', so nameRef_
    // has to supply it.
    std::string path = target && nameRef_ ? nameRef_(target) : std::string();
    if (path.empty()) Put(name, nullptr);
    else Put(name, path);
}

void JsonWriter::VisitAsset(const char* name, AssetRefBase& asset) {
    // Null and an empty path are the same to the reader, which clears the path for null.
    if (asset.path.empty()) Put(name, nullptr);
    else Put(name, asset.path);
}

bool JsonWriter::BeginObject(const char* name) {
    Json& slot = Slot(name);
    // Whatever the slot held before is dropped, so members from an earlier write do not linger in
    // nested objects.
    slot = Json::object();
    stack_.push_back(&slot);
    return true;
}

size_t JsonWriter::BeginArray(const char* name, size_t currentSize) {
    Json& slot = Slot(name);
    slot = Json::array();
    stack_.push_back(&slot);
    // The caller's own count comes back, so the same visiting loop writes the elements it has,
    // where the reader would return the file's count.
    return currentSize;
}

}  // namespace sw
