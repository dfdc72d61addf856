/*
 * Builds trees of game objects from JSON or from live objects, and copies them. ObjectTreeLoader
 * turns a document into nodes (Flatten), creates the objects (CreateNext) and then fills their
 * components (FillNext), with Step driving these stages in portions. A Template keeps a prototype
 * in a hidden scene and a CloneTape recorded from it; instances and placements inside other files
 * are played from that tape. Loader and tape both make objects and components first and fill
 * fields afterwards, so references can point forwards. TreeToJson writes a tree back as JSON.
 */
#include "platform/Template.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/Log.h"
#include "platform/ProjectSettings.h"
#include "platform/World.h"

namespace sw {

namespace {

// The names are collected from go upwards and joined in reverse, with root included, as in
// "Level/Wave/H1". If root is not met on the way, as when it is null, the path starts at the
// topmost object.
std::string PathOf(const GameObject* go, const GameObject* root) {
    std::vector<const std::string*> names;
    for (const Transform* t = go->transform(); t; t = t->Parent()) {
        names.push_back(&t->gameObject()->Name());
        if (t->gameObject() == root) break;
    }
    std::string out;
    for (size_t i = names.size(); i-- > 0;) {
        out += *names[i];
        if (i) out += '/';
    }
    return out;
}

// The registry is searched by type name, so the exact class is compared as well. A subclass that
// inherits its base's TypeName() would otherwise be copied as the base.
bool IsUsable(const ComponentInfo* info, const Component* c) {
    return info && info->type && *info->type == typeid(*c);
}

}  // namespace

// --- CloneTape ----------------------------------------------------------------------

namespace detail {

namespace {
using Value = CloneTape::Value;
using Kind = Value::Kind;

// Reads a component's fields into the tape; references become tree positions.
class TapeRecorder final : public FieldVisitor {
public:
    TapeRecorder(std::vector<Value>& out, const std::unordered_map<const Object*, std::pair<int, int>>& where)
        : out_(out), where_(where) {}
    bool IsReading() const override { return false; }
    void Visit(const char*, bool& v) override { Push(Kind::Bool).i = v ? 1 : 0; }
    void Visit(const char*, int& v) override { Push(Kind::Int).i = v; }
    void Visit(const char*, float& v) override { Push(Kind::Float).f[0] = v; }
    void Visit(const char*, std::string& v) override { Push(Kind::String).s = v; }
    void Visit(const char*, Vector2& v) override { Vec(v.x, v.y, 0, 0); }
    void Visit(const char*, Vector3& v) override { Vec(v.x, v.y, v.z, 0); }
    void Visit(const char*, Vector4& v) override { Vec(v.x, v.y, v.z, v.w); }
    void Visit(const char*, Color& v) override { Vec(v.r, v.g, v.b, v.a); }
    // A target inside the tree is stored as its node index and component index, where component -1
    // means the game object itself. A target outside the tree is kept as a reference, and a null
    // one is left with i at -1 and nothing set in outside.
    void VisitRef(const char*, RefBase& ref, const RefType&) override {
        Value& val = Push(Kind::Ref);
        val.i = -1;
        Object* target = ref.GetObject();
        if (!target) return;
        auto it = where_.find(target);
        if (it != where_.end()) {
            val.i = it->second.first;
            val.comp = it->second.second;
        } else {
            val.outside.Set(target);
        }
    }
    void VisitAsset(const char*, AssetRefBase& a) override { Push(Kind::Asset).s = a.path; }
    bool BeginObject(const char*) override { return true; }
    void EndObject() override {}
    // The length goes on the tape because the array of a freshly made component may have another
    // length when the tape is played.
    size_t BeginArray(const char*, size_t n) override {
        Push(Kind::Array).i = int(n);
        return n;
    }
    void EndArray() override {}

private:
    // Values carry a kind but no field name, so only their order ties them to fields. The returned
    // reference points into the vector and is valid only until the next Push.
    Value& Push(Kind k) {
        out_.emplace_back();
        out_.back().kind = k;
        return out_.back();
    }
    void Vec(float a, float b, float c, float d) {
        Value& v = Push(Kind::Vec);
        v.f[0] = a; v.f[1] = b; v.f[2] = c; v.f[3] = d;
    }
    std::vector<Value>& out_;
    const std::unordered_map<const Object*, std::pair<int, int>>& where_;
};

// Plays the tape into the fresh components of a copy.
class TapePlayer final : public FieldVisitor {
public:
    TapePlayer(const std::vector<Value>& in, const std::vector<GameObject*>& made,
               const std::vector<std::vector<Component*>>& comps)
        : in_(in), made_(made), comps_(comps) {}
    bool IsReading() const override { return true; }
    bool Failed() const { return failed_; }
    void Visit(const char*, bool& v) override { if (auto* x = Take(Kind::Bool)) v = x->i != 0; }
    void Visit(const char*, int& v) override { if (auto* x = Take(Kind::Int)) v = x->i; }
    void Visit(const char*, float& v) override { if (auto* x = Take(Kind::Float)) v = x->f[0]; }
    void Visit(const char*, std::string& v) override { if (auto* x = Take(Kind::String)) v = x->s; }
    void Visit(const char*, Vector2& v) override { if (auto* x = Take(Kind::Vec)) v = {x->f[0], x->f[1]}; }
    void Visit(const char*, Vector3& v) override { if (auto* x = Take(Kind::Vec)) v = {x->f[0], x->f[1], x->f[2]}; }
    void Visit(const char*, Vector4& v) override {
        if (auto* x = Take(Kind::Vec)) v = {x->f[0], x->f[1], x->f[2], x->f[3]};
    }
    void Visit(const char*, Color& v) override {
        if (auto* x = Take(Kind::Vec)) v = Color(x->f[0], x->f[1], x->f[2], x->f[3]);
    }
    void VisitRef(const char*, RefBase& ref, const RefType& type) override {
        const Value* x = Take(Kind::Ref);
        if (!x) return;
        Object* target = nullptr;
        // A stored position leads to the matching part of the new tree: node 2 with component 1
        // becomes comps_[2][1], and node 2 with component -1 becomes made_[2].
        if (x->i >= 0) {
            if (size_t(x->i) >= made_.size()) { failed_ = true; return; }
            if (x->comp < 0) target = made_[size_t(x->i)];
            else if (size_t(x->comp) < comps_[size_t(x->i)].size()) target = comps_[size_t(x->i)][size_t(x->comp)];
        } else {
            target = x->outside.GetObject();
        }
        // A target that the field's type does not accept is replaced by null instead of being
        // stored.
        ref.Set(target && type.accepts(target) ? target : nullptr);
    }
    void VisitAsset(const char*, AssetRefBase& a) override { if (auto* x = Take(Kind::Asset)) a.path = x->s; }
    bool BeginObject(const char*) override { return !failed_; }
    void EndObject() override {}
    size_t BeginArray(const char*, size_t n) override {
        const Value* x = Take(Kind::Array);
        // The caller gets the recorded length, so it visits as many elements as were recorded.
        // After a mismatch it gets 0 and visits none.
        return x ? size_t(x->i) : (failed_ ? 0 : n);
    }
    void EndArray() override {}

private:
    // Each successful call uses up one value, and only if its kind is the one the field expects.
    // After the first mismatch all later calls return null, so the remaining fields keep what they
    // have.
    const Value* Take(Kind k) {
        if (failed_) return nullptr;
        if (pos_ >= in_.size() || in_[pos_].kind != k) {
            // Fields() visited something else than when recorded: a field list that depends on
            // state it does not itself set. Stop rather than put values into the wrong fields.
            failed_ = true;
            return nullptr;
        }
        return &in_[pos_++];
    }
    const std::vector<Value>& in_;
    const std::vector<GameObject*>& made_;
    const std::vector<std::vector<Component*>>& comps_;
    size_t pos_ = 0;
    bool failed_ = false;
};
}  // namespace

// Works in two passes: walk lists the objects and components with their positions, then
// TapeRecorder visits the fields. The position map has to be complete before the second pass,
// since a field may refer to an object further on in the tree.
bool CloneTape::Record(GameObject* src, std::string& why) {
    nodes.clear();
    values.clear();
    std::vector<GameObject*> order;
    std::vector<std::vector<Component*>> comps;
    std::unordered_map<const Object*, std::pair<int, int>> where;
    auto walk = [&](auto& self, GameObject* go, int parent) -> bool {
        int index = int(nodes.size());
        Node n;
        n.parent = parent;
        n.name = go->Name();
        n.tag = go->Tag();
        n.layer = go->Layer();
        n.activeSelf = go->ActiveSelf();
        std::vector<Component*> list;
        for (auto& c : go->Components()) {
            if (c->IsDestroying()) continue;
            const ComponentInfo* info = ComponentRegistry::Find(c->TypeName());
            if (!IsUsable(info, c.get())) {
                why = fmt::format("component {} on '{}' cannot be copied: its class is not registered "
                                  "(SW_COMPONENT and SW_REGISTER_COMPONENT)",
                                  c->TypeName(), PathOf(go, src));
                return false;
            }
            where[c.get()] = {index, int(list.size())};
            n.components.push_back(info);
            list.push_back(c.get());
        }
        where[go] = {index, -1};
        nodes.push_back(std::move(n));
        order.push_back(go);
        comps.push_back(std::move(list));
        for (auto* child : go->transform()->Children())
            if (!child->gameObject()->IsDestroying() && !self(self, child->gameObject(), index)) return false;
        return true;
    };
    if (!walk(walk, src, -1)) {
        // An empty node list marks a tape with nothing to copy, and Build returns null for it.
        nodes.clear();
        return false;
    }
    // Components are visited in the order of comps, and Build visits its new ones in the same
    // order. The two loops must stay alike, or values would be played into the wrong components.
    TapeRecorder rec(values, where);
    for (auto& list : comps)
        for (Component* c : list) c->Fields(rec);
    return true;
}

// Makes a fresh tree below parent, or without a parent when it is null. The objects are created in
// construct mode, and Place calls FinishConstruction for instances. The tape itself is not
// changed, so it can be played again and again.
GameObject* CloneTape::Build(Transform* parent) const {
    if (nodes.empty()) return nullptr;
    World& world = World::Get();
    std::vector<GameObject*> made(nodes.size(), nullptr);
    std::vector<std::vector<Component*>> comps(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        // A parent of -1 marks the top node. The walk in Record adds a node before its children,
        // so made already holds the parent here.
        Transform* p = n.parent < 0 ? parent : made[size_t(n.parent)]->transform();
        GameObject* go = world.CreateGameObject(n.name, p, /*construct=*/true);
        go->SetTag(n.tag);
        go->SetLayer(n.layer);
        go->SetActive(n.activeSelf);
        auto& list = comps[i];
        list.reserve(n.components.size());
        for (const ComponentInfo* info : n.components) list.push_back(info->add(*go));
        made[i] = go;
    }
    TapePlayer player(values, made, comps);
    for (auto& list : comps)
        for (Component* c : list) c->Fields(player);
    if (player.Failed()) {
        Log::Error("copy of '{}' failed: a component's field list changed between recording and copying", nodes[0].name);
        // All other objects hang below the top one, so destroying it removes the whole half-filled
        // copy.
        world.DestroyImmediate(made[0]);
        return nullptr;
    }
    return made[0];
}

}  // namespace detail

// --- ObjectTreeLoader ------------------------------------------------------------------

struct ObjectTreeLoader::Pending {
    // This pointer, `set` and the ones in `components` lead into the loader's doc_, so the
    // document must stay unchanged until the last fill is done.
    const Json* json = nullptr;
    int parent = -1;
    int scope = -1;  // the nearest placement at or above this node: "@path" counts from its copy
    std::string path;
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    // These tell a written key from a default, so that PlaceCopy overrides the copy's own tag,
    // layer or active state only where the placement names one.
    bool hasTag = false, hasLayer = false, hasActive = false;
    // Components to add and fill (on a placement: the ones added to the copy).
    std::vector<std::pair<const ComponentInfo*, const Json*>> components;
    // A placement: the placed template, its overrides ("set") and the pose keys given on it.
    std::shared_ptr<Template> placed;
    std::string placedPath;
    const Json* set = nullptr;
    // Holds copies of the placement's pose keys. A queued fill points at this object, so it has to
    // live as long as the node.
    Json pose = Json::object();
    GameObject* go = nullptr;
};

namespace {
// The template files being built on this thread, outermost first: placing one of them again is
// a cycle. While a placement loads its template, `quiet` is above zero: the placing file reports
// the failure as one error line, so the inner loads do not log their own.
struct BuildStack {
    // Cycles are found by comparing the resolved file, so two asset paths that lead to the same
    // file count as one.
    std::vector<std::pair<std::string, std::string>> files;  // resolved file, asset path
    int quiet = 0;
};
thread_local BuildStack t_building;

// Ties the stack entry to a scope, so it is removed on every way out of Template::FromJson.
// Copying is forbidden because a second destructor run would pop somebody else's entry.
struct BuildingFile {
    explicit BuildingFile(const std::string& path) { t_building.files.emplace_back(Resources::Resolve(path), path); }
    ~BuildingFile() { t_building.files.pop_back(); }
    BuildingFile(const BuildingFile&) = delete;
    BuildingFile& operator=(const BuildingFile&) = delete;
};

void LogLoadError(const LoadError& e) {
    if (t_building.quiet == 0) Log::Error("{}", e.ToString());
}

// "Path/To:Type[2]": the object path, the component type (empty: none) and its index among the
// components of that type.
struct Target {
    std::string_view path, type;
    int index = 0;
};
// "Gun:Sprite[2]" gives path "Gun", type "Sprite" and index 2, while "Gun" alone gives an empty
// type. The results are views into s, so its text must outlive them.
bool SplitTarget(std::string_view s, Target& out, std::string& why) {
    out = {s, {}, 0};
    auto colon = s.find(':');
    if (colon == std::string_view::npos) return true;
    out.path = s.substr(0, colon);
    std::string_view type = s.substr(colon + 1);
    if (auto br = type.find('['); br != std::string_view::npos) {
        if (type.back() != ']') { why = "expected 'Type[N]' after ':'"; return false; }
        // In "Sprite[2]" the bracket is at 6 and the length is 9, so 9 - 6 - 2 = 1 character is
        // cut out, the "2".
        std::string idx(type.substr(br + 1, type.size() - br - 2));
        char* end = nullptr;
        long v = std::strtol(idx.c_str(), &end, 10);
        if (idx.empty() || *end || v < 0 || v > 1000) { why = "expected a component index 'Type[N]'"; return false; }
        out.index = int(v);
        type = type.substr(0, br);
    }
    if (type.empty()) { why = "no component type after ':'"; return false; }
    out.type = type;
    return true;
}

// The counter moves only on a live component whose type name matches, so index 1 is the second
// such component whatever lies between them. Null means there are too few.
Component* NthComponent(GameObject* go, std::string_view type, int index) {
    int seen = 0;
    for (auto& c : go->Components())
        if (!c->IsDestroying() && type == c->TypeName() && seen++ == index) return c.get();
    return nullptr;
}

std::string ComponentList(GameObject* go) {
    std::string out;
    for (auto& c : go->Components()) {
        if (c->IsDestroying()) continue;
        if (!out.empty()) out += ", ";
        out += c->TypeName();
    }
    return out;
}

// A reference path relative to the object holding it: "." is the holder, ".." its parent, other
// steps name children ("./Gun/Muzzle", "../Wave2/H1").
bool IsRelative(std::string_view path) {
    return path == "." || path == ".." || path.starts_with("./") || path.starts_with("../");
}
}  // namespace

ObjectTreeLoader::ObjectTreeLoader(Json document, std::string file, Scene* scene)
    : doc_(std::move(document)), file_(std::move(file)), scene_(scene) {}

// Objects that Take() has not handed over, from an unfinished load or an uncollected result, are
// removed here.
ObjectTreeLoader::~ObjectTreeLoader() { DestroyBuilt(); }

// Only the roots need destroying, as the other objects hang below them. A root's handle gives null
// if the object is already gone. The plain pointers in the nodes are cleared too, so that none is
// left pointing at a destroyed object.
void ObjectTreeLoader::DestroyBuilt() {
    for (auto& r : roots_)
        if (GameObject* go = r.Get()) World::Get().DestroyImmediate(go);
    roots_.clear();
    for (auto& n : nodes_) n->go = nullptr;
}

// Only the first error counts. Stage 3 stops Step for good, and Failed() is what tells this end
// from a finished load.
void ObjectTreeLoader::Fail(LoadError e) {
    if (Failed()) return;
    error_ = std::move(e);
    LogLoadError(error_);
    DestroyBuilt();
    stage_ = 3;
}

// Creating objects covers 0.1 to 0.5 and filling components covers 0.5 to 1. With 3 of 6 nodes
// created the result is 0.1 + 0.4 * 0.5 = 0.3.
float ObjectTreeLoader::Progress() const {
    switch (stage_) {
        case 0: return 0.0f;
        case 1: return 0.1f + 0.4f * (nodes_.empty() ? 1.0f : float(next_) / float(nodes_.size()));
        case 2: return 0.5f + 0.5f * (fills_.empty() ? 1.0f : float(next_) / float(fills_.size()));
        default: return 1.0f;
    }
}

// Hands the roots over to the caller; clearing roots_ keeps the destructor from destroying them.
// The list is empty before stage 3, after a failure and on a second call.
std::vector<GameObject*> ObjectTreeLoader::Take() {
    std::vector<GameObject*> out;
    if (Failed() || stage_ != 3) return out;
    for (auto& r : roots_)
        if (GameObject* go = r.Get()) out.push_back(go);
    roots_.clear();
    return out;
}

// Has to run before ReadObjectKeys, which looks at n.placed to choose the allowed keys and lets a
// written "name" replace the template's name set here.
bool ObjectTreeLoader::ReadPlacement(Pending& n, const Json& j) {
    const Json& p = j["place"];
    if (!p.is_string() || p.get_ref<const std::string&>().empty()) {
        Fail({file_, n.path, "place", "expected the asset path of a template, got " + p.dump()});
        return false;
    }
    n.placedPath = p.get<std::string>();
    std::string why;
    std::string file = Resources::Resolve(n.placedPath, &why);
    if (file.empty()) {
        Fail({file_, n.path, "place", fmt::format("no template '{}': {}", n.placedPath, why)});
        return false;
    }
    auto& files = t_building.files;
    // If A places B and B places A, the stack holds A and B when A turns up again, and the message
    // reads "A -> B -> A".
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].first != file) continue;
        std::string chain;
        for (size_t k = i; k < files.size(); ++k) chain += files[k].second + " -> ";
        Fail({file_, n.path, "place", "templates place each other: " + chain + n.placedPath});
        return false;
    }
    LoadError inner;
    ++t_building.quiet;
    auto asset = Resources::LoadTemplateAsset(n.placedPath, &inner);
    --t_building.quiet;
    if (!asset) {
        Fail({file_, n.path, "place", fmt::format("the placed template '{}' does not load: {}", n.placedPath,
                                                  inner.Empty() ? std::string("unknown error") : inner.ToString())});
        return false;
    }
    n.placed = std::static_pointer_cast<Template>(asset);
    n.name = n.placed->Name();
    if (j.contains("components")) {
        Fail({file_, n.path, "components",
              "a placement changes the placed components with \"set\" and adds new ones with \"add\""});
        return false;
    }
    // Only the shape of "set" is checked here. Its keys name children and components, which can be
    // looked up only in PlaceCopy, once the copy exists.
    if (auto it = j.find("set"); it != j.end()) {
        if (!it->is_object()) {
            Fail({file_, n.path, "set", "expected an object {\"Type\" or \"Child/Path:Type\": {fields}}, got " + it->dump()});
            return false;
        }
        for (auto& [key, v] : it->items())
            if (!v.is_object()) {
                Fail({file_, n.path, "set." + key, "expected an object of field values, got " + v.dump()});
                return false;
            }
        n.set = &*it;
    }
    // The pose keys go into an object of their own so that they can be filled into the copy's
    // transform like the fields of any component.
    for (const char* key : {"position", "rotation", "scale"})
        if (auto it = j.find(key); it != j.end()) n.pose[key] = *it;
    return true;
}

// Serves plain objects and placements alike. A value of the wrong type, an unknown layer or an
// unknown component type fails the load, while an unlisted tag or an unknown key only logs a
// warning.
bool ObjectTreeLoader::ReadObjectKeys(Pending& n, const Json& j, const std::string& parentPath) {
    auto at = [&](const std::string& own) { return parentPath.empty() ? own : parentPath + "/" + own; };
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string()) { Fail({file_, n.path, "name", "expected a string, got " + it->dump()}); return false; }
        n.name = it->get<std::string>();
    }
    n.path = at(n.name);
    if (auto it = j.find("tag"); it != j.end()) {
        if (!it->is_string()) { Fail({file_, n.path, "tag", "expected a string, got " + it->dump()}); return false; }
        n.tag = it->get<std::string>();
        n.hasTag = true;
        if (!ProjectSettings::IsTagDefined(n.tag))
            Log::Warning("{}", LoadError{file_, n.path, "tag", "tag '" + n.tag + "' is not listed in " +
                                                                   ProjectSettings::PATH}.ToString());
    }
    if (auto it = j.find("layer"); it != j.end()) {
        n.hasLayer = true;
        if (it->is_string()) {
            n.layer = Layers::NameToLayer(it->get<std::string>());
            if (n.layer < 0) {
                Fail({file_, n.path, "layer", fmt::format("unknown layer '{}' (layers are named in {})",
                                                          it->get<std::string>(), ProjectSettings::PATH)});
                return false;
            }
        } else if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() < Layers::COUNT) {
            n.layer = int(it->get<int64_t>());
        } else {
            Fail({file_, n.path, "layer", "expected a layer name or a number 0..31, got " + it->dump()});
            return false;
        }
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean()) { Fail({file_, n.path, "active", "expected true or false, got " + it->dump()}); return false; }
        n.active = it->get<bool>();
        n.hasActive = true;
    }
    const char* listKey = n.placed ? "add" : "components";
    if (auto it = j.find(listKey); it != j.end()) {
        if (!it->is_array()) { Fail({file_, n.path, listKey, "expected an array, got " + it->dump()}); return false; }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& c = (*it)[i];
            std::string field = fmt::format("{}[{}]", listKey, i);
            auto type = c.is_object() ? c.find("type") : c.end();
            if (!c.is_object() || type == c.end() || !type->is_string()) {
                Fail({file_, n.path, field, "expected an object with a string \"type\""});
                return false;
            }
            const ComponentInfo* info = ComponentRegistry::Find(type->get<std::string>());
            if (!info) {
                Fail({file_, n.path, field + ".type", "unknown component type '" + type->get<std::string>() + "'"});
                return false;
            }
            n.components.emplace_back(info, &c);
        }
    }
    static const char* const OBJECT_KEYS[] = {"name", "tag", "layer", "active", "components", "children"};
    static const char* const PLACEMENT_KEYS[] = {"place", "name",  "tag",      "layer", "active", "position",
                                                 "rotation", "scale", "set", "add",   "children"};
    for (auto& [key, v] : j.items()) {
        bool known = n.placed ? std::any_of(std::begin(PLACEMENT_KEYS), std::end(PLACEMENT_KEYS), [&](const char* k) { return key == k; })
                              : std::any_of(std::begin(OBJECT_KEYS), std::end(OBJECT_KEYS), [&](const char* k) { return key == k; });
        // Keys that begin with an underscore are ignored without a warning.
        if (!known && key[0] != '_') Log::Warning("{}", LoadError{file_, n.path, key, "unknown field (ignored)"}.ToString());
    }
    return true;
}

// Turns the nested document into the flat list nodes_ and creates none of its objects yet. The
// structure of the whole document is checked here, so such errors show up before creation starts.
// Component field values and the targets of "set" are checked in the later stages.
bool ObjectTreeLoader::Flatten() {
    ProjectSettings::EnsureLoaded();
    std::vector<const Json*> tops;
    if (isTemplate_) {
        if (!doc_.is_object()) {
            Fail({file_, "", "", "a template must be one JSON object"});
            return false;
        }
        tops.push_back(&doc_);
    } else {
        auto it = doc_.is_object() ? doc_.find("objects") : doc_.end();
        if (!doc_.is_object() || it == doc_.end() || !it->is_array()) {
            Fail({file_, "", "objects", "a scene must be a JSON object with an array \"objects\""});
            return false;
        }
        for (auto& [key, v] : doc_.items())
            if (key != "objects" && key != "name" && key[0] != '_')
                Log::Warning("{}", LoadError{file_, "", key, "unknown field (ignored)"}.ToString());
        for (auto& o : *it) tops.push_back(&o);
    }
    // Depth-first, so that nodes come in the order objects are created (parents first).
    struct Item { const Json* json; int parent; std::string where; };
    std::vector<Item> stack;
    // Items are pushed in reverse so that the first one comes off the stack first. For roots A and
    // B, where A has children A1 and A2, the nodes come out as A, A1, A2, B.
    for (size_t i = tops.size(); i-- > 0;) stack.push_back({tops[i], -1, isTemplate_ ? "" : fmt::format("objects[{}]", i)});
    while (!stack.empty()) {
        Item item = std::move(stack.back());
        stack.pop_back();
        auto n = std::make_unique<Pending>();
        n->json = item.json;
        n->parent = item.parent;
        n->scope = item.parent >= 0 ? nodes_[size_t(item.parent)]->scope : -1;
        const std::string parentPath = item.parent >= 0 ? nodes_[size_t(item.parent)]->path : std::string();
        n->path = parentPath.empty() ? item.where : parentPath + "/" + item.where;
        const Json& j = *item.json;
        if (!j.is_object()) {
            Fail({file_, n->path, "", "expected an object {\"name\": ..., \"components\": [...]} or {\"place\": ...}"});
            return false;
        }
        if (auto name = j.find("name"); name != j.end() && name->is_string())
            n->path = parentPath.empty() ? name->get<std::string>() : parentPath + "/" + name->get<std::string>();
        if (j.contains("place") && !ReadPlacement(*n, j)) return false;
        if (!ReadObjectKeys(*n, j, parentPath)) return false;
        const Json* children = nullptr;
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) { Fail({file_, n->path, "children", "expected an array, got " + it->dump()}); return false; }
            children = &*it;
        }
        int index = int(nodes_.size());
        // A placement is its own scope, so "@path" in its "set" and "add" values, and in children
        // written below it, counts from the root of the copy.
        if (n->placed) n->scope = index;
        nodes_.push_back(std::move(n));
        if (children)
            for (size_t i = children->size(); i-- > 0;)
                stack.push_back({&(*children)[i], index, fmt::format("children[{}]", i)});
    }
    return true;
}

// Copies the template, applies the placement's name, tag, layer and active state, and queues fills
// for its pose and "set" values. Those fills run in stage 2, after the tape has filled the copy,
// so they replace the template's own values.
bool ObjectTreeLoader::PlaceCopy(Pending& n, Transform* parent) {
    GameObject* go = n.placed->IsValid() ? n.placed->tape_.Build(parent) : nullptr;
    if (!go) {
        Fail({file_, n.path, "place", fmt::format("the placed template '{}' could not be copied", n.placedPath)});
        return false;
    }
    n.go = go;
    go->SetName(n.name);
    if (!parent) {
        if (scene_ && go->GetScene() != scene_) World::Get().MoveToScene(go, scene_);
        // Entered before the "set" keys below can fail, so that Fail() destroys this copy too. A
        // copy that has a parent goes away together with its root.
        roots_.emplace_back(go);
    }
    if (n.hasTag) go->SetTag(n.tag);
    if (n.hasLayer) go->SetLayer(n.layer);
    if (n.hasActive) go->SetActive(n.active);
    int index = int(next_);
    // The fill keeps the address of n.pose, which does not move because nodes_ holds its nodes
    // through unique_ptr.
    if (!n.pose.empty()) fills_.push_back({go->transform(), &n.pose, index, true, ""});
    if (n.set) {
        for (auto& [key, values] : n.set->items()) {
            std::string field = "set." + key;
            Target target;
            std::string why;
            if (!SplitTarget(key, target, why)) { Fail({file_, n.path, field, why}); return false; }
            // SplitTarget reads an index only after a colon, so the second Sprite on the placed
            // root is written ":Sprite[1]".
            if (target.type.empty()) std::swap(target.path, target.type);  // "Type": on the placed root
            GameObject* holder = go;
            if (!target.path.empty()) {
                Transform* t = go->transform()->Find(target.path);
                if (!t) {
                    Fail({file_, n.path, field, fmt::format("no child '{}' in the placed template '{}'", target.path, n.placedPath)});
                    return false;
                }
                holder = t->gameObject();
            }
            Component* c = NthComponent(holder, target.type, target.index);
            if (!c) {
                Fail({file_, n.path, field,
                      fmt::format("'{}' has no component {}{} (it has {})", PathOf(holder, go), target.type,
                                  target.index ? fmt::format("[{}]", target.index) : "", ComponentList(holder))});
                return false;
            }
            fills_.push_back({c, &values, index, true, field});
        }
    }
    return true;
}

// Creates the object or copy for one node, adds its components and queues their fills. Returns the
// work done in units, or 0 after a failure. Parents come earlier in nodes_, so the parent's object
// already exists.
size_t ObjectTreeLoader::CreateNext() {
    Pending& n = *nodes_[next_];
    World& world = World::Get();
    Transform* parent = n.parent >= 0 ? nodes_[size_t(n.parent)]->go->transform() : nullptr;
    GameObject* go = nullptr;
    size_t units = 1;
    if (n.placed) {
        if (!PlaceCopy(n, parent)) return 0;
        go = n.go;
        // A copy counts as the objects and components it made, as when written out in full,
        // so staged loads keep their pace and progress.
        const auto& nodes = n.placed->tape_.nodes;
        // A copy of 3 objects with 2 components each counts as 3 + 6 = 9 units.
        units = nodes.size();
        for (const auto& node : nodes) units += node.components.size();
    } else {
        go = world.CreateGameObject(n.name, parent, /*construct=*/true);
        if (!parent) {
            if (scene_ && go->GetScene() != scene_) world.MoveToScene(go, scene_);
            roots_.emplace_back(go);
        }
        go->SetTag(n.tag);
        go->SetLayer(n.layer);
        go->SetActive(n.active);
        n.go = go;
    }
    for (auto& [info, json] : n.components) {
        Component* c = info->add(*go);
        fills_.push_back({c, json, int(next_), false, c->TypeName()});
    }
    ++next_;
    return units;
}

// Finds the object that "@path:Type[N]" stands for. A relative path starts at the holder;
// otherwise the path starts at the nearest placed copy or the template's root, and in a scene
// outside placements its first step names a root object. False leaves the reason in why.
bool ObjectTreeLoader::ResolveRef(std::string_view ref, const RefType& type, GameObject* holder, int scope,
                                  Object*& out, std::string& why) const {
    Target target;
    if (!SplitTarget(ref.substr(1), target, why)) return false;  // after '@'
    std::string_view path = target.path;
    GameObject* go = nullptr;
    if (IsRelative(path)) {
        // From the holder: its own children, or up through its parents. In a scene, '..' from
        // a root object reaches the scene, whose children are its root objects.
        Transform* t = holder->transform();
        // Marks a position above the root objects, which no Transform stands for. From the scene
        // root "Wave1", "../Wave2/H1" first sets this, then finds the root "Wave2" among the nodes
        // and last its child "H1".
        bool atScene = false;
        for (std::string_view rest = path; !rest.empty();) {
            size_t slash = rest.find('/');
            std::string_view step = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            if (step.empty() || step == ".") continue;
            if (step == "..") {
                if (!atScene && t->Parent()) {
                    t = t->Parent();
                } else if (!atScene && !isTemplate_) {
                    atScene = true;
                } else {
                    why = fmt::format("'..' climbs above the top object '{}'", t->gameObject()->Name());
                    return false;
                }
            } else if (atScene) {
                Transform* root = nullptr;
                for (auto& n : nodes_)
                    if (n->parent < 0 && n->go && n->go->Name() == step) { root = n->go->transform(); break; }
                if (!root) { why = fmt::format("no object '{}' in the scene", step); return false; }
                t = root;
                atScene = false;
            } else {
                Transform* child = t->Find(step);
                if (!child) { why = fmt::format("no child '{}' below '{}'", step, PathOf(t->gameObject(), nullptr)); return false; }
                t = child;
            }
        }
        if (atScene) { why = "a reference names an object, not the scene"; return false; }
        go = t->gameObject();
    } else if (scope >= 0 || isTemplate_) {
        // From the root of the template the holder belongs to: the nearest placed copy, else
        // this file's root.
        GameObject* root = scope >= 0 ? nodes_[size_t(scope)]->go : (nodes_.empty() ? nullptr : nodes_[0]->go);
        if (!root) { why = "nothing built"; return false; }
        if (path.empty()) go = root;
        else if (Transform* t = root->transform()->Find(path)) go = t->gameObject();
        if (!go) { why = fmt::format("no object '{}' below the root '{}'", path, root->Name()); return false; }
    } else {
        if (path.empty()) { why = "a scene has no single root; name a root object (\"@Name\") or write \"@./Child\""; return false; }
        // For "Level/Door/Handle" the root "Level" is looked up first and Find gets "Door/Handle".
        // The first root with that name is used, even if the rest of the path is not found below
        // it.
        std::string_view first = path.substr(0, path.find('/'));
        for (auto& n : nodes_)
            if (n->parent < 0 && n->go && n->go->Name() == first) { go = n->go; break; }
        if (go && first.size() < path.size()) {
            Transform* t = go->transform()->Find(path.substr(first.size() + 1));
            go = t ? t->gameObject() : nullptr;
        }
        if (!go) { why = fmt::format("no object '{}' in the scene", path); return false; }
    }
    // Without a written type, the type of the reference decides what is taken from the object.
    // With one, the component is found by name and must also be accepted by the reference.
    if (target.type.empty()) {
        out = type.fromGameObject(go);
        if (!out) { why = fmt::format("object '{}' has no {}", go->Name(), type.typeName); return false; }
        return true;
    }
    Component* c = NthComponent(go, target.type, target.index);
    if (!c) {
        why = fmt::format("object '{}' has no {}{}", go->Name(), target.type,
                          target.index ? fmt::format("[{}]", target.index) : "");
        return false;
    }
    if (!type.accepts(c)) {
        why = fmt::format("{} is not a {}", c->TypeName(), type.typeName);
        return false;
    }
    out = c;
    return true;
}

// Fills one queued component from its JSON. The objects of the document all exist by now, so a
// reference may name one that was written later. One failed field discards the whole load through
// Fail().
bool ObjectTreeLoader::FillNext() {
    const Fill& f = fills_[next_];
    const Pending& n = *nodes_[size_t(f.node)];
    JsonReader reader(*f.json, file_, n.path, f.prefix);
    // The pose and "set" values of a placement are read strictly. A component entry also holds the
    // "type" key that chose its class, so the reader is told to pass over it.
    if (f.strict) reader.SetStrict(true);
    else reader.IgnoreKey("type");
    // Relative references start at the object that owns the component, which for "set" may be a
    // child inside the copy. Other references use the scope of the node.
    GameObject* holder = f.comp->gameObject();
    int scope = n.scope;
    reader.SetRefResolver([this, holder, scope](std::string_view r, const RefType& t, Object*& out, std::string& why) {
        return ResolveRef(r, t, holder, scope, out, why);
    });
    reader.SetAssetChecker([](std::string_view p, std::string& why) { return !Resources::Resolve(p, &why).empty(); });
    f.comp->Fields(reader);
    reader.Finish();
    ++next_;
    if (reader.Failed()) {
        Fail(reader.Error());
        return false;
    }
    return true;
}

// Spends up to budget units of work and returns true once the load is over, finished or failed, so
// the caller has to check Failed() as well. Flattening costs one unit whatever the document's
// size, and so does each fill.
bool ObjectTreeLoader::Step(size_t budget) {
    // A copy is made in one go, so one that costs more than the remaining budget leaves a debt.
    // With a budget of 10, a copy of 25 units leaves 15: the next Step(10) only pays, and the one
    // after pays 5 and has 5 left to work with.
    size_t paid = std::min(budget, debt_);
    debt_ -= paid;
    budget -= paid;
    while (budget > 0 && stage_ < 3) {
        switch (stage_) {
            case 0:
                if (doc_.is_discarded()) { Fail({file_, "", "", "malformed JSON"}); return true; }
                if (!Flatten()) return true;
                stage_ = 1;
                next_ = 0;
                --budget;
                break;
            case 1: {
                // next_ counts nodes in this stage and fills in the next, so it starts again at 0.
                // The change of stage itself costs no budget.
                if (next_ >= nodes_.size()) { stage_ = 2; next_ = 0; break; }
                size_t units = CreateNext();
                if (units == 0) return true;
                if (units > budget) debt_ += units - budget;
                budget -= std::min(budget, units);
                break;
            }
            case 2:
                if (next_ >= fills_.size()) { stage_ = 3; break; }
                if (!FillNext()) return true;
                --budget;
                break;
        }
    }
    return stage_ == 3;
}

// --- Template --------------------------------------------------------------------------

Scene* TemplateScene() {
    World& w = World::Get();
    for (auto& s : w.Scenes())
        if (s->IsHidden() && s->Name() == "Templates") return s.get();
    return w.CreateScene("Templates", /*hidden=*/true);
}

// The handle gives null if the prototype was already destroyed elsewhere.
Template::~Template() {
    if (GameObject* p = prototype_.Get()) World::Get().DestroyImmediate(p);
}

// Takes over root in either case: it becomes the prototype, or it is destroyed when it cannot be
// recorded. The caller must not destroy it afterwards.
std::shared_ptr<Template> Template::Adopt(GameObject* root, const std::string& path, std::string& why) {
    auto t = std::make_shared<Template>();
    if (!t->tape_.Record(root, why)) {
        World::Get().DestroyImmediate(root);
        return nullptr;
    }
    t->prototype_ = root;
    t->name_ = root->Name();
    t->path_ = path;
    return t;
}

std::shared_ptr<Template> Template::FromJson(std::string_view text, const std::string& path, LoadError* err) {
    LoadError e;
    Json doc = ParseJson(text, path, e);
    if (!e.Empty()) {
        LogLoadError(e);
        if (err) *err = e;
        return nullptr;
    }
    // The entry has to be on the stack before Step() runs, so that ReadPlacement finds this file
    // if a template inside it places it again.
    BuildingFile building(path);
    ObjectTreeLoader loader(std::move(doc), path, TemplateScene());
    loader.ExpectTemplate();
    loader.Step();
    if (loader.Failed()) {
        if (err) *err = loader.Error();
        return nullptr;
    }
    auto roots = loader.Take();
    std::string why;
    // Take() gives an empty list before stage 3, so at(0) relies on the single Step() call having
    // run the load to its end. A template document yields exactly one root.
    auto t = Adopt(roots.at(0), path, why);
    if (!t) {
        LoadError le{path, "", "", why};
        LogLoadError(le);
        if (err) *err = le;
    }
    return t;
}

// The source is recorded and built once, and Adopt then records that copy as the prototype. The
// template's tape therefore describes the copy, and later changes to the source object's own
// fields do not reach it.
std::shared_ptr<Template> Template::FromObject(GameObject* source, const std::string& name) {
    if (!source) return nullptr;
    detail::CloneTape tape;
    std::string why;
    if (!tape.Record(source, why)) {
        Log::Error("template '{}': {}", name, why);
        return nullptr;
    }
    GameObject* copy = tape.Build(nullptr);
    if (!copy) return nullptr;
    World::Get().MoveToScene(copy, TemplateScene());
    auto t = Adopt(copy, name, why);
    if (!t) Log::Error("template '{}': {}", name, why);
    return t;
}

// --- writing ---------------------------------------------------------------------------

Json TreeToJson(GameObject* root) {
    auto refName = [root](Object* target) -> std::string {
        GameObject* go = dynamic_cast<GameObject*>(target);
        auto* comp = dynamic_cast<Component*>(target);
        if (comp) go = comp->gameObject();
        if (!go || !go->transform()->IsChildOf(root->transform())) {
            Log::Warning("'{}': a reference to '{}' outside the tree is written as null", root->Name(),
                         go ? go->Name() : std::string("?"));
            return {};
        }
        // PathOf includes the root, so its name and the slash are cut off: below "Ship", the
        // target "Ship/Gun/Muzzle" becomes "@Gun/Muzzle". The root itself is written as a bare
        // "@". ResolveRef reads both forms from a template's root.
        std::string path = go == root ? std::string() : PathOf(go, root).substr(root->Name().size() + 1);
        std::string out = "@" + path;
        if (comp) {
            int index = 0;
            for (auto& c : go->Components()) {
                if (c.get() == comp) break;
                if (std::strcmp(c->TypeName(), comp->TypeName()) == 0) ++index;
            }
            out += ":" + std::string(comp->TypeName());
            if (index) out += fmt::format("[{}]", index);
        }
        return out;
    };
    auto write = [&](auto& self, GameObject* go) -> Json {
        Json j = Json::object();
        j["name"] = go->Name();
        // Tag, layer and active state are left out when they equal the defaults in Pending, as the
        // loader then fills in the same values.
        if (go->Tag() != "Untagged") j["tag"] = go->Tag();
        if (go->Layer() != 0) {
            // A layer without a name is written as its number; the loader takes either form.
            std::string ln = Layers::LayerToName(go->Layer());
            if (ln.empty()) j["layer"] = go->Layer();
            else j["layer"] = ln;
        }
        if (!go->ActiveSelf()) j["active"] = false;
        Json comps = Json::array();
        for (auto& c : go->Components()) {
            if (c->IsDestroying()) continue;
            Json cj = Json::object();
            // ReadObjectKeys finds the class by this key, which sits in the same object as the
            // component's fields.
            cj["type"] = c->TypeName();
            JsonWriter w(cj);
            w.SetRefNamer(refName);
            c->Fields(w);
            comps.push_back(std::move(cj));
        }
        j["components"] = std::move(comps);
        if (go->transform()->ChildCount() > 0) {
            Json children = Json::array();
            for (auto* child : go->transform()->Children())
                if (!child->gameObject()->IsDestroying()) children.push_back(self(self, child->gameObject()));
            j["children"] = std::move(children);
        }
        return j;
    };
    return root ? write(write, root) : Json();
}

// --- Instantiate -------------------------------------------------------------------------

namespace {
// A null position or rotation leaves that part of the copied pose as it is. Construction is
// finished last, so the name and pose are already in place at that point. A null copy, from a
// failed Build, is passed on as null.
GameObject* Place(GameObject* copy, const Vector3* position, const Quaternion* rotation) {
    if (!copy) return nullptr;
    copy->SetName(copy->Name() + "(Clone)");
    if (position) copy->transform()->SetPosition(*position);
    if (rotation) copy->transform()->SetRotation(*rotation);
    World::Get().FinishConstruction(copy);
    return copy;
}
}  // namespace

// What gets copied is the tape recorded in Adopt, not the state of the prototype at this moment.
GameObject* InstantiateTemplate(const Template* t, const Vector3* position, const Quaternion* rotation, Transform* parent) {
    if (!t || !t->IsValid()) {
        Log::Error("Instantiate: {}", t ? "the template '" + t->Path() + "' is no longer loaded" : std::string("no template"));
        return nullptr;
    }
    return Place(t->tape_.Build(parent), position, rotation);
}

// The tape is recorded afresh for this one copy, so it shows the original's present state.
// References within the original's tree lead to the matching parts of the copy, while references
// to objects outside it keep their target.
GameObject* InstantiateObject(GameObject* original, const Vector3* position, const Quaternion* rotation, Transform* parent) {
    if (!original || original->IsDestroying()) {
        Log::Error("Instantiate: the original object is {}", original ? "being destroyed" : "null");
        return nullptr;
    }
    detail::CloneTape tape;
    std::string why;
    if (!tape.Record(original, why)) {
        Log::Error("Instantiate: {}", why);
        return nullptr;
    }
    return Place(tape.Build(parent), position, rotation);
}

}  // namespace sw
