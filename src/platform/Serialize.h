#pragma once
// JSON through the field lists: a reading visitor (content files into components and records) and
// a writing visitor (components and records back to JSON). Plain records for saved data go
// through JsonUtility (Storage.h).
//
// Value forms (see assets/README.md): bool, integer, number, string; vectors as [x, y(, z(, w))];
// colours as [r, g, b(, a)] floats 0..1 or "#RRGGBB(AA)"; references as "@Child/Grandchild" or
// "@Child:TypeName" (null = none); asset references as asset paths (null or "" = none).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Fields.h"

namespace sw {

using Json = nlohmann::json;

// One content error: which file, which object in it, which field, and what is wrong.
struct LoadError {
    std::string file;
    std::string objectPath;  // "Ship/Gun/Muzzle"; empty when the error is not about one object
    std::string field;       // "Shooter.waves[2].count", "components[1].type", ...
    std::string message;
    bool Empty() const { return message.empty(); }
    std::string ToString() const;  // "file: object 'path', field 'field': message"
};

// Parses JSON text (comments allowed). On failure fills err (file + position) and returns discarded.
Json ParseJson(std::string_view text, const std::string& file, LoadError& err);

// Reads fields from a JSON object into a Fields() list. Absent keys keep their current values;
// the first wrong value stops the reader and is kept in Error(). Keys no field asked for are
// reported as warnings (they are usually typos).
class JsonReader final : public FieldVisitor {
public:
    // Turns "@path" into the object it names; false with a reason when it names nothing suitable.
    using RefResolver = std::function<bool(std::string_view ref, const RefType& type, Object*& out, std::string& why)>;
    // Checks that an asset path names an existing asset; false with a reason otherwise.
    using AssetChecker = std::function<bool(std::string_view path, std::string& why)>;

    // node must outlive the reader. fieldPrefix names the record in messages ("Shooter").
    JsonReader(const Json& node, std::string file, std::string objectPath, std::string fieldPrefix);
    void SetRefResolver(RefResolver r) { resolveRef_ = std::move(r); }
    void SetAssetChecker(AssetChecker c) { checkAsset_ = std::move(c); }
    void IgnoreKey(std::string key) { frames_.front().ignored.push_back(std::move(key)); }
    // Overrides of a placed template: a key that names no field is an error, not a warning
    // (an override that changes nothing is a typo the designer must see).
    void SetStrict(bool strict) { strict_ = strict; }
    // Call after Fields(): warns about keys nobody read.
    void Finish();

    bool Failed() const { return !error_.Empty(); }
    const LoadError& Error() const { return error_; }

    bool IsReading() const override { return true; }
    void Visit(const char* name, bool& v) override;
    void Visit(const char* name, int& v) override;
    void Visit(const char* name, float& v) override;
    void Visit(const char* name, std::string& v) override;
    void Visit(const char* name, Vector2& v) override;
    void Visit(const char* name, Vector3& v) override;
    void Visit(const char* name, Vector4& v) override;
    void Visit(const char* name, Color& v) override;
    void VisitRef(const char* name, RefBase& ref, const RefType& type) override;
    void VisitAsset(const char* name, AssetRefBase& asset) override;
    bool BeginObject(const char* name) override;
    void EndObject() override;
    size_t BeginArray(const char* name, size_t currentSize) override;
    void EndArray() override;

private:
    struct Frame {
        const Json* node = nullptr;  // null: absent in the source (visits change nothing)
        std::string label;           // "waves[2]" etc. for messages
        size_t index = 0;            // next element, in arrays
        std::vector<std::string> seen;
        std::vector<std::string> ignored;
    };
    const Json* Next(const char* name, std::string& label);
    void Fail(const std::string& label, std::string message);
    std::string FieldPath(const std::string& label) const;
    bool ReadFloats(const Json& j, float* out, size_t minN, size_t maxN, const std::string& label);
    void WarnUnread(const Frame& f);

    std::vector<Frame> frames_;
    std::string file_, objectPath_;
    LoadError error_;
    RefResolver resolveRef_;
    AssetChecker checkAsset_;
    bool strict_ = false;
};

// Writes a Fields() list into a JSON object.
class JsonWriter final : public FieldVisitor {
public:
    // Names a referenced object as "@path" (or returns an empty string for null).
    using RefNamer = std::function<std::string(Object* target)>;
    explicit JsonWriter(Json& out);
    void SetRefNamer(RefNamer n) { nameRef_ = std::move(n); }

    bool IsReading() const override { return false; }
    void Visit(const char* name, bool& v) override { Put(name, v); }
    void Visit(const char* name, int& v) override { Put(name, v); }
    void Visit(const char* name, float& v) override;
    void Visit(const char* name, std::string& v) override { Put(name, v); }
    void Visit(const char* name, Vector2& v) override;
    void Visit(const char* name, Vector3& v) override;
    void Visit(const char* name, Vector4& v) override;
    void Visit(const char* name, Color& v) override;
    void VisitRef(const char* name, RefBase& ref, const RefType& type) override;
    void VisitAsset(const char* name, AssetRefBase& asset) override;
    bool BeginObject(const char* name) override;
    void EndObject() override { stack_.pop_back(); }
    size_t BeginArray(const char* name, size_t currentSize) override;
    void EndArray() override { stack_.pop_back(); }

private:
    Json& Slot(const char* name);
    void Put(const char* name, Json v) { Slot(name) = std::move(v); }
    std::vector<Json*> stack_;
    RefNamer nameRef_;
};

}  // namespace sw
