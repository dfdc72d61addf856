/*
 * Turns skeleton JSON into shared read-only data, plays its animations on numbered tracks and
 * draws the posed result as textured parts. Loading checks the content and resolves bone, slot and
 * event names to indices, on which posing relies without further range checks. At each update the
 * component advances the playheads, resets the pose to the setup values, applies the tracks and
 * then recomputes the bone matrices, in that order, since a timeline that has not reached its
 * first key writes nothing and the matrices are stale until recomputed. Prepare then turns the
 * pose into screen parts for Draw. Loaded data sits in one cache behind a mutex, while pose and
 * tracks belong to the component instance.
 */
#include "platform/Skeleton.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <set>

#include "platform/Resources.h"
#include "platform/Log.h"
#include "platform/RenderSystem.h"
#include "platform/Storage.h"
#include "platform/Time.h"

namespace sw {

SW_REGISTER_COMPONENT(SkeletonAnimation);

using nlohmann::json;

// --- loading -------------------------------------------------------------------------

namespace {

// Checks and converts one document. The helpers return false on failure so that callers can chain
// them with || and stop at the first bad field. An absent optional key counts as success and
// leaves the output alone, so the initial values of the data structs act as the format's defaults.
struct Loader {
    std::string error;
    bool Fail(const std::string& field, const std::string& msg) {
        // The first message is kept, because later ones may just follow from it.
        if (error.empty()) error = "field '" + field + "': " + msg;
        return false;
    }
    // The caller sets the default in out before the call. Whole numbers are accepted as well,
    // since is_number covers both kinds.
    bool Num(const json& j, const char* key, float& out, const std::string& path) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_number()) return Fail(path + key, "must be a number");
        out = it->get<float>();
        return true;
    }
    // The required flag concerns absence alone: an empty string passes. A JSON null is present but
    // not a string, so it fails here, which is why Keys handles a null attachment name itself.
    bool Text(const json& j, const char* key, std::string& out, const std::string& path, bool required = false) {
        auto it = j.find(key);
        if (it == j.end()) return required ? Fail(path + key, "missing") : true;
        if (!it->is_string()) return Fail(path + key, "must be a text");
        out = it->get<std::string>();
        return true;
    }
    // Takes exactly four numbers, unlike the field lists, where alpha may be left out and hex text
    // is allowed. The values are gathered in v first, so c stays as it was when one of them is
    // bad. Their range is not checked.
    bool ColorOf(const json& j, const char* key, Color& c, const std::string& path) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_array() || it->size() != 4) return Fail(path + key, "must be [r, g, b, a]");
        float v[4];
        for (size_t i = 0; i < 4; ++i) {
            if (!(*it)[i].is_number()) return Fail(path + key, "must be [r, g, b, a]");
            v[i] = (*it)[i].get<float>();
        }
        c = Color(v[0], v[1], v[2], v[3]);
        return true;
    }
    // The curve describes the span from its own key to the next one, so on the last key of a
    // timeline it has no effect.
    bool Curve(const json& k, CurveType& c, const std::string& path) {
        auto it = k.find("curve");
        if (it == k.end()) return true;
        if (it->is_string() && it->get<std::string>() == "stepped") c = CurveType::Stepped;
        else if (it->is_string() && it->get<std::string>() == "linear") c = CurveType::Linear;
        else return Fail(path + "curve", "must be \"linear\" or \"stepped\"");
        return true;
    }

    // The caller must set tl.kind first, as it decides which members of a key are read. The
    // duration is raised but not lowered, so one variable can collect the latest key time over the
    // timelines of an animation.
    bool Keys(const json& arr, Timeline& tl, const std::string& path, float& duration) {
        if (!arr.is_array() || arr.empty()) return Fail(path, "must be a non-empty array of keys");
        // Starts below any valid time so that the first key passes. Equal times are allowed and
        // make a jump: with keys 0 at 0 s, 10 at 0.5 s and 40 at 0.5 s, the value climbs towards
        // 10 and is 40 from 0.5 s on, because Sample takes the later of two equal keys.
        float last = -1;
        for (size_t i = 0; i < arr.size(); ++i) {
            std::string kp = path + "[" + std::to_string(i) + "].";
            const json& k = arr[i];
            if (!k.is_object()) return Fail(kp, "must be an object");
            Timeline::Key key;
            if (!Num(k, "time", key.time, kp)) return false;
            if (key.time < 0) return Fail(kp + "time", "must not be negative");
            if (key.time < last) return Fail(kp + "time", "keys must be in time order");
            last = key.time;
            switch (tl.kind) {
                case Timeline::Kind::Rotate:
                    if (!Num(k, "angle", key.v[0], kp)) return false;
                    break;
                case Timeline::Kind::Translate:
                    if (!Num(k, "x", key.v[0], kp) || !Num(k, "y", key.v[1], kp)) return false;
                    break;
                case Timeline::Kind::Scale:
                    // Scale keys multiply the setup scale, so an omitted axis has to be 1: {"x":
                    // 2} doubles the width and keeps the height, where 0 would flatten the bone.
                    key.v[0] = key.v[1] = 1;
                    if (!Num(k, "x", key.v[0], kp) || !Num(k, "y", key.v[1], kp)) return false;
                    break;
                case Timeline::Kind::Color: {
                    Color c = Color::White();
                    if (!ColorOf(k, "color", c, kp)) return false;
                    key.v[0] = c.r; key.v[1] = c.g; key.v[2] = c.b; key.v[3] = c.a;
                    break;
                }
                case Timeline::Kind::Attachment:
                    // Null and a missing name both leave the name empty, which Apply turns into an
                    // empty slot. The contains test must come first, because operator[] on a const
                    // object needs the key to exist.
                    if (k.contains("name") && k["name"].is_null()) key.name.clear();
                    else if (!Text(k, "name", key.name, kp)) return false;
                    break;
            }
            if (!Curve(k, key.curve, kp)) return false;
            duration = std::max(duration, key.time);
            tl.keys.push_back(std::move(key));
        }
        return true;
    }

    // Sections are read in order of dependence: slots name bones and attachments, and animations
    // name bones, slots, attachments and events. Null is returned at the first structural error
    // with the reason in error, and the half-built data is dropped.
    std::shared_ptr<SkeletonData> Parse(const json& j) {
        auto d = std::make_shared<SkeletonData>();
        if (!j.is_object()) { Fail("", "a skeleton must be a JSON object"); return nullptr; }
        Text(j, "name", d->name, "");
        // bones
        auto bones = j.find("bones");
        if (bones == j.end() || !bones->is_array() || bones->empty()) { Fail("bones", "must be a non-empty array"); return nullptr; }
        for (size_t i = 0; i < bones->size(); ++i) {
            std::string p = "bones[" + std::to_string(i) + "].";
            const json& b = (*bones)[i];
            if (!b.is_object()) { Fail(p, "must be an object"); return nullptr; }
            BoneData bd;
            std::string parent;
            if (!Text(b, "name", bd.name, p, true) || !Text(b, "parent", parent, p) || !Num(b, "x", bd.x, p) ||
                !Num(b, "y", bd.y, p) || !Num(b, "rotation", bd.rotation, p) || !Num(b, "scaleX", bd.scaleX, p) ||
                !Num(b, "scaleY", bd.scaleY, p) || !Num(b, "length", bd.length, p))
                return nullptr;
            // Parents, slots and timelines refer to bones by name and FindBone returns the first
            // match, so a second bone of the same name could not be reached.
            if (d->FindBone(bd.name) >= 0) { Fail(p + "name", "duplicate bone '" + bd.name + "'"); return nullptr; }
            if (!parent.empty()) {
                // The search covers just the bones already stored, so a parent's index is lower
                // than its child's. UpdateWorldTransform depends on this to finish in one forward
                // pass. With root, arm and hand listed in that order, arm gets parent 0 and hand
                // gets parent 1; listing hand before arm is an error.
                bd.parent = d->FindBone(parent);
                if (bd.parent < 0) { Fail(p + "parent", "no earlier bone named '" + parent + "'"); return nullptr; }
            } else if (i > 0) {
                // An empty parent text counts as no parent, so it is accepted for the first bone
                // and rejected here for the others.
                Fail(p + "parent", "only the first bone may be the root"); return nullptr;
            }
            d->bones.push_back(bd);
        }
        // attachments
        if (auto at = j.find("attachments"); at != j.end()) {
            if (!at->is_array()) { Fail("attachments", "must be an array"); return nullptr; }
            for (size_t i = 0; i < at->size(); ++i) {
                std::string p = "attachments[" + std::to_string(i) + "].";
                const json& a = (*at)[i];
                if (!a.is_object()) { Fail(p, "must be an object"); return nullptr; }
                AttachmentData ad;
                if (!Text(a, "name", ad.name, p, true) || !Text(a, "sprite", ad.sprite, p, true) || !Num(a, "x", ad.x, p) ||
                    !Num(a, "y", ad.y, p) || !Num(a, "rotation", ad.rotation, p) || !Num(a, "width", ad.width, p) ||
                    !Num(a, "height", ad.height, p))
                    return nullptr;
                d->attachments.push_back(ad);
            }
        }
        // slots, in draw order
        if (auto sl = j.find("slots"); sl != j.end()) {
            if (!sl->is_array()) { Fail("slots", "must be an array"); return nullptr; }
            for (size_t i = 0; i < sl->size(); ++i) {
                std::string p = "slots[" + std::to_string(i) + "].";
                const json& s = (*sl)[i];
                if (!s.is_object()) { Fail(p, "must be an object"); return nullptr; }
                SlotData sd;
                std::string bone;
                if (!Text(s, "name", sd.name, p, true) || !Text(s, "bone", bone, p, true) ||
                    !Text(s, "attachment", sd.attachment, p) || !ColorOf(s, "color", sd.color, p))
                    return nullptr;
                sd.bone = d->FindBone(bone);
                if (sd.bone < 0) { Fail(p + "bone", "no bone named '" + bone + "'"); return nullptr; }
                // An empty attachment is valid and means the slot shows nothing until an animation
                // puts something in it.
                if (!sd.attachment.empty() && !d->FindAttachment(sd.attachment)) {
                    Fail(p + "attachment", "no attachment named '" + sd.attachment + "'"); return nullptr;
                }
                d->slots.push_back(sd);
            }
        }
        // events
        if (auto ev = j.find("events"); ev != j.end()) {
            if (!ev->is_array()) { Fail("events", "must be an array"); return nullptr; }
            for (size_t i = 0; i < ev->size(); ++i) {
                std::string p = "events[" + std::to_string(i) + "].";
                const json& e = (*ev)[i];
                if (!e.is_object()) { Fail(p, "must be an object"); return nullptr; }
                EventData ed;
                float iv = 0;
                if (!Text(e, "name", ed.name, p, true) || !Num(e, "int", iv, p) || !Num(e, "float", ed.floatValue, p) ||
                    !Text(e, "string", ed.stringValue, p))
                    return nullptr;
                // The number came through Num as a float and is cut towards zero here: 2.9 becomes
                // 2 and -2.9 becomes -2.
                ed.intValue = int(iv);
                d->events.push_back(ed);
            }
        }
        // animations
        if (auto an = j.find("animations"); an != j.end()) {
            if (!an->is_object()) { Fail("animations", "must be an object of named animations"); return nullptr; }
            // The default nlohmann object is sorted by key, so the animations are stored in name
            // order and not in file order. Look them up by name, not by position.
            for (auto& [name, a] : an->items()) {
                std::string p = "animations." + name + ".";
                if (!a.is_object()) { Fail(p, "must be an object"); return nullptr; }
                Animation anim;
                anim.name = name;
                if (auto bt = a.find("bones"); bt != a.end()) {
                    if (!bt->is_object()) { Fail(p + "bones", "must be an object"); return nullptr; }
                    for (auto& [bname, tls] : bt->items()) {
                        std::string bp = p + "bones." + bname + ".";
                        int bone = d->FindBone(bname);
                        if (bone < 0) { Fail(p + "bones." + bname, "no bone named '" + bname + "'"); return nullptr; }
                        if (!tls.is_object()) { Fail(bp, "must be an object"); return nullptr; }
                        // Keys of a JSON object are unique, so an animation has at most one
                        // timeline of a kind for a given bone. No two of its timelines write the
                        // same field, and the order they are stored in does not affect the pose.
                        for (auto& [kind, keys] : tls.items()) {
                            Timeline tl;
                            tl.target = bone;
                            if (kind == "rotate") tl.kind = Timeline::Kind::Rotate;
                            else if (kind == "translate") tl.kind = Timeline::Kind::Translate;
                            else if (kind == "scale") tl.kind = Timeline::Kind::Scale;
                            else { Fail(bp + kind, "unknown bone timeline (rotate, translate, scale)"); return nullptr; }
                            if (!Keys(keys, tl, bp + kind, anim.duration)) return nullptr;
                            anim.timelines.push_back(std::move(tl));
                        }
                    }
                }
                if (auto st = a.find("slots"); st != a.end()) {
                    if (!st->is_object()) { Fail(p + "slots", "must be an object"); return nullptr; }
                    for (auto& [sname, tls] : st->items()) {
                        std::string sp = p + "slots." + sname + ".";
                        int slot = d->FindSlot(sname);
                        if (slot < 0) { Fail(p + "slots." + sname, "no slot named '" + sname + "'"); return nullptr; }
                        if (!tls.is_object()) { Fail(sp, "must be an object"); return nullptr; }
                        for (auto& [kind, keys] : tls.items()) {
                            Timeline tl;
                            tl.target = slot;
                            if (kind == "color") tl.kind = Timeline::Kind::Color;
                            else if (kind == "attachment") tl.kind = Timeline::Kind::Attachment;
                            else { Fail(sp + kind, "unknown slot timeline (color, attachment)"); return nullptr; }
                            if (!Keys(keys, tl, sp + kind, anim.duration)) return nullptr;
                            // Keys has no access to the skeleton, so the names are checked
                            // afterwards. It stores one key for each array element, which makes k
                            // the right index for the message. In a colour timeline the names are
                            // empty and pass.
                            for (size_t k = 0; k < tl.keys.size(); ++k) {
                                auto& n = tl.keys[k].name;
                                if (tl.kind == Timeline::Kind::Attachment && !n.empty() && !d->FindAttachment(n)) {
                                    Fail(sp + kind + "[" + std::to_string(k) + "].name", "no attachment named '" + n + "'");
                                    return nullptr;
                                }
                            }
                            anim.timelines.push_back(std::move(tl));
                        }
                    }
                }
                if (auto ev = a.find("events"); ev != a.end()) {
                    if (!ev->is_array()) { Fail(p + "events", "must be an array"); return nullptr; }
                    for (size_t i = 0; i < ev->size(); ++i) {
                        std::string ep = p + "events[" + std::to_string(i) + "].";
                        const json& e = (*ev)[i];
                        if (!e.is_object()) { Fail(ep, "must be an object"); return nullptr; }
                        EventKey k;
                        std::string en;
                        if (!Num(e, "time", k.time, ep) || !Text(e, "name", en, ep, true)) return nullptr;
                        if (k.time < 0) { Fail(ep + "time", "must not be negative"); return nullptr; }
                        k.event = d->FindEvent(en);
                        if (k.event < 0) { Fail(ep + "name", "no event named '" + en + "'"); return nullptr; }
                        // An event can lengthen the animation: with the last pose key at 0.8 and
                        // an event at 1.0 the duration is 1.0, so the playhead still reaches the
                        // event.
                        anim.duration = std::max(anim.duration, k.time);
                        anim.events.push_back(k);
                    }
                    // Event keys may be listed in any order, unlike timeline keys. Update walks
                    // them front to back and needs them by time; the stable sort keeps file order
                    // for events that share an instant.
                    std::stable_sort(anim.events.begin(), anim.events.end(),
                                     [](const EventKey& x, const EventKey& y) { return x.time < y.time; });
                }
                // A negative value means no duration was given, and a negative number in the file
                // is treated the same way. A given duration can add time but not cut keys: a last
                // key at 0.8 with duration 1.0 holds the final pose for 0.2 before a loop
                // restarts.
                float explicitDuration = -1;
                if (!Num(a, "duration", explicitDuration, p)) return nullptr;
                if (explicitDuration >= 0) {
                    if (explicitDuration < anim.duration) { Fail(p + "duration", "is shorter than its last key"); return nullptr; }
                    anim.duration = explicitDuration;
                }
                d->animations.push_back(std::move(anim));
            }
        }
        return d;
    }
};

// Both statics are created on first use, so they work even when called during static
// initialisation. Hold the mutex around any use of Cache().
std::mutex& CacheMutex() { static std::mutex m; return m; }
std::map<std::string, std::shared_ptr<const SkeletonData>>& Cache() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>> c;
    return c;
}

}  // namespace

// The last argument of parse turns exceptions off, so bad syntax comes back as a discarded value.
// Comments in the text count as bad syntax here, because parse is not told to skip them. The error
// pointer may be null.
std::shared_ptr<const SkeletonData> SkeletonData::FromJson(std::string_view text, const std::string& sourceName,
                                                           std::string* error) {
    json j = json::parse(text, nullptr, false);
    Loader l;
    std::shared_ptr<SkeletonData> d;
    if (j.is_discarded()) l.error = "malformed JSON";
    else d = l.Parse(j);
    if (!d) {
        if (error) *error = sourceName + ": " + l.error;
        return nullptr;
    }
    // The name identifies the skeleton in the messages of SetAnimation, so one without a name
    // takes that of its source.
    if (d->name.empty()) d->name = sourceName;
    return d;
}

// The lock is released while the file is read and parsed, so a slow load does not hold up other
// callers. Two threads that miss together may both load the file; the later store stays in the
// cache and each caller still gets usable data.
std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::string& assetPath) {
    {
        std::lock_guard lock(CacheMutex());
        auto it = Cache().find(assetPath);
        if (it != Cache().end()) return it->second;
    }
    std::string text, error;
    std::shared_ptr<const SkeletonData> d;
    std::string why, file = Resources::Resolve(assetPath, &why);
    if (file.empty()) error = assetPath + ": " + (why.empty() ? std::string("not found") : why);
    else if (!Storage::ReadFile(file, text)) error = assetPath + ": cannot read the file";
    else d = FromJson(text, assetPath, &error);
    if (!d) Log::Error("skeleton: {}", error);
    std::lock_guard lock(CacheMutex());
    // A failed load is stored as null. Later calls for that path return null without another
    // attempt or log line, until ClearCache.
    Cache()[assetPath] = d;
    return d;
}

// Drops the cache's references alone. Skeletons in use keep their data through their own shared
// pointers, and the next Load of a path reads the file again into a separate object.
void SkeletonData::ClearCache() {
    std::lock_guard lock(CacheMutex());
    Cache().clear();
}

// An exact, case-sensitive search that returns -1 when nothing matches. Parse stores the result as
// an index, so the order of the vector must not change afterwards.
int SkeletonData::FindBone(std::string_view n) const {
    for (size_t i = 0; i < bones.size(); ++i) if (bones[i].name == n) return int(i);
    return -1;
}
int SkeletonData::FindSlot(std::string_view n) const {
    for (size_t i = 0; i < slots.size(); ++i) if (slots[i].name == n) return int(i);
    return -1;
}
int SkeletonData::FindEvent(std::string_view n) const {
    for (size_t i = 0; i < events.size(); ++i) if (events[i].name == n) return int(i);
    return -1;
}
// The pointer leads into the vector and lasts as long as this data does. Track entries keep such a
// pointer, which is one reason AnimationState holds on to the shared data.
const Animation* SkeletonData::FindAnimation(std::string_view n) const {
    for (auto& a : animations) if (a.name == n) return &a;
    return nullptr;
}
const AttachmentData* SkeletonData::FindAttachment(std::string_view n) const {
    for (auto& a : attachments) if (a.name == n) return &a;
    return nullptr;
}

// --- pose --------------------------------------------------------------------------------

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones.resize(data_->bones.size());
    slots.resize(data_->slots.size());
    setupAttachment_.assign(slots.size(), -1);
    for (size_t i = 0; i < slots.size(); ++i) {
        auto& name = data_->slots[i].attachment;
        if (name.empty()) continue;
        for (size_t a = 0; a < data_->attachments.size(); ++a)
            if (data_->attachments[a].name == name) setupAttachment_[i] = int(a);
    }
    // The reset reads setupAttachment_, so it has to follow the loop above; the matrices in turn
    // need the local values it writes.
    SetToSetupPose();
    UpdateWorldTransform();
}

// Restores local bone values, slots and draw order, but not the world matrices, which keep the old
// pose until UpdateWorldTransform. A changed draw order or slot colour therefore lasts only until
// the next reset.
void Skeleton::SetToSetupPose() {
    for (size_t i = 0; i < bones.size(); ++i) {
        auto& b = data_->bones[i];
        bones[i].x = b.x;
        bones[i].y = b.y;
        bones[i].rotation = b.rotation;
        bones[i].scaleX = b.scaleX;
        bones[i].scaleY = b.scaleY;
    }
    drawOrder.resize(slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        auto& s = data_->slots[i];
        slots[i].color = s.color;
        slots[i].attachment = setupAttachment_[i];
        drawOrder[i] = int(i);
    }
}

void Skeleton::UpdateWorldTransform() {
    for (size_t i = 0; i < bones.size(); ++i) {
        Bone& b = bones[i];
        float r = b.rotation * Deg2Rad, c = std::cos(r), s = std::sin(r);
        // Rotation times scale as a 2x2 matrix: (a, c) is the bone's x axis and (b, d) its y axis.
        // A turn of 90 degrees with scaleX 2 and scaleY 1 gives a = 0, b = -1, c = 2, d = 0, so
        // the x axis points up with length 2.
        float la = c * b.scaleX, lb = -s * b.scaleY, lc = s * b.scaleX, ld = c * b.scaleY;
        int p = data_->bones[i].parent;
        if (p < 0) {
            b.a = la; b.b = lb; b.c = lc; b.d = ld;
            b.worldX = b.x;
            b.worldY = b.y;
        } else {
            // The parent has a lower index and is already up to date in this pass. For an unscaled
            // parent at (10, 0) turned by 90 degrees, a child at x = 5 lands at (10, 5).
            const Bone& pb = bones[size_t(p)];
            b.a = pb.a * la + pb.b * lc;
            b.b = pb.a * lb + pb.b * ld;
            b.c = pb.c * la + pb.d * lc;
            b.d = pb.c * lb + pb.d * ld;
            b.worldX = pb.a * b.x + pb.b * b.y + pb.worldX;
            b.worldY = pb.c * b.x + pb.d * b.y + pb.worldY;
        }
    }
}

// Needs a valid bone index and uses the matrices of the last UpdateWorldTransform. The result is
// in skeleton space; the object's own transform is applied later, in ForEachPart.
Vector2 Skeleton::BoneToSkeleton(int bone, Vector2 p) const {
    const Bone& b = bones[size_t(bone)];
    return {b.a * p.x + b.b * p.y + b.worldX, b.c * p.x + b.d * p.y + b.worldY};
}

// --- animation state ---------------------------------------------------------------------

const std::string& TrackEntry::AnimationName() const {
    // The function returns a reference, so the empty text must outlive the call.
    static const std::string none;
    return animation ? animation->name : none;
}

// The track time keeps growing while the playhead is mapped into the animation. With duration 2
// and track time 5, a loop gives 1 and a single play stays at 2. The test for zero duration comes
// first because fmod by zero is not a number.
float TrackEntry::AnimationTime() const {
    if (!animation) return 0;
    float d = animation->duration;
    if (d <= 0) return 0;
    if (loop) return std::fmod(trackTime, d);
    return std::min(trackTime, d);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

// An unknown name returns null and leaves the track playing what it had. Otherwise the old entry
// leaves the track, End is raised, the new entry goes in and Start is raised. The returned entry
// is owned by this state and is good only while it stays on its track.
TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const Animation* a = data_->FindAnimation(name);
    if (!a) {
        // Shared by all states, hence the mutex. A wrong name requested at every frame is logged
        // once for each pair of skeleton and animation.
        static std::mutex m;
        static std::set<std::string> reported;
        std::lock_guard l(m);
        if (reported.insert(data_->name + "/" + std::string(name)).second)
            Log::Error("skeleton '{}': no animation named '{}'", data_->name, name);
        return nullptr;
    }
    if (track < 0) track = 0;
    if (size_t(track) >= tracks_.size()) tracks_.resize(size_t(track) + 1);
    if (tracks_[size_t(track)]) {
        // The entry is taken off the track before End is raised, so a handler that changes or
        // clears the same track finds it empty and cannot end this entry twice.
        std::unique_ptr<TrackEntry> old = std::move(tracks_[size_t(track)]);
        End.Raise(old.get());
        retired_.push_back(std::move(old));   // a handler up the stack may still hold it
    }
    auto e = std::make_unique<TrackEntry>();
    e->animation = a;
    e->trackIndex = track;
    e->loop = loop;
    TrackEntry* raw = e.get();
    if (tracks_[size_t(track)]) {   // an End handler set another animation on this track
        retired_.push_back(std::move(tracks_[size_t(track)]));
    }
    tracks_[size_t(track)] = std::move(e);
    Start.Raise(raw);
    // Update holds a raw pointer to the entry it is advancing, so a call made from one of its
    // handlers must leave the retired entries alone; Update frees them when it finishes.
    if (updating_ == 0) retired_.clear();
    // A Start handler may have replaced or cleared the new entry, so the result is whatever is on
    // the track now, possibly null.
    return tracks_[size_t(track)].get() == raw ? raw : tracks_[size_t(track)].get();
}

// An unused or out-of-range track is ignored and raises no event. As in SetAnimation, the track is
// already empty when End is raised.
void AnimationState::ClearTrack(int track) {
    if (track < 0 || size_t(track) >= tracks_.size() || !tracks_[size_t(track)]) return;
    std::unique_ptr<TrackEntry> old = std::move(tracks_[size_t(track)]);
    End.Raise(old.get());
    retired_.push_back(std::move(old));
    if (updating_ == 0) retired_.clear();
}

void AnimationState::ClearTracks() {
    // The size is read again on each turn, because an End handler may add tracks.
    for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(int(i));
}

TrackEntry* AnimationState::GetCurrent(int track) {
    if (track < 0 || size_t(track) >= tracks_.size()) return nullptr;
    return tracks_[size_t(track)].get();
}

// Advances the playheads and raises events without touching a pose; that is left to Apply. The
// updating_ counter is a depth rather than a flag, so an Update called from a handler does not
// free entries the outer one still uses. A track that a handler adds at a higher number is
// advanced in this same call.
void AnimationState::Update(float delta) {
    ++updating_;
    for (size_t t = 0; t < tracks_.size(); ++t) {
        TrackEntry* e = tracks_[t].get();
        if (!e || !e->animation) continue;
        float d = delta * timeScale * e->timeScale;
        // Written this way round so that a delta that is not a number is skipped along with zero
        // and negative ones. A paused track fires nothing, not even its keys at 0.
        if (!(d > 0)) continue;
        const Animation& a = *e->animation;
        // The playhead covers (from, to]: an event fires on the frame that reaches its time. The
        // first advance of an entry also covers its start, so keys at 0 fire.
        const float dur = a.duration;
        const float from = e->trackTime, to = from + d;
        const bool first = !e->advanced;
        e->trackTime = to;
        e->advanced = true;
        // Has to be asked after each event, since a handler may replace or clear the track.
        // Comparing addresses works because the retired entry is still allocated, so a new entry
        // cannot have the same address.
        auto stillCurrent = [&] { return tracks_[t].get() == e; };
        // For a first step from 0 to 0.1, keys at 0 and at 0.1 both fire. The next step starts
        // from 0.1, which is no longer its first, so the key at 0.1 does not fire again.
        auto crossed = [&](float at) { return (at > from || (first && at == from)) && at <= to; };

        if (!e->loop) {
            // A finished entry stays on its track and holds its last pose without raising more
            // events. The test of first lets an animation of zero duration, where from equals dur
            // at the start, fire and complete once.
            if (from >= dur && !first) continue;
            for (auto& k : a.events) {
                if (!crossed(k.time)) continue;
                EventFired.Raise(e, data_->events[size_t(k.event)]);
                if (!stillCurrent()) break;
            }
            // Runs after the events, so a key at the very end fires before Complete.
            if (stillCurrent() && crossed(dur)) {
                e->completedOnce = true;
                Complete.Raise(e);
            }
            continue;
        }

        if (dur <= 0) {   // an empty loop completes once per update
            // The duration is at least the latest key time, so here the events sit at 0 and fire
            // on each update. Leaving early also avoids the division by dur below.
            for (auto& k : a.events) {
                EventFired.Raise(e, data_->events[size_t(k.event)]);
                if (!stillCurrent()) break;
            }
            if (stillCurrent()) { e->completedOnce = true; Complete.Raise(e); }
            continue;
        }
        // Walk the passes the playhead crossed in time order: each event once per pass, Complete
        // at each pass end (before the next pass's key at 0, which shares that instant).
        long pass = long(std::floor(from / dur));
        // With duration 1 and a step from 0.5 to 2.25, passes 0 to 2 are walked: a key at 0.25
        // fires at 1.25 and 2.25, and Complete is raised at 1 and 2. At most 1000 further passes
        // are walked, so a tiny duration with a long step cannot stall the frame; the track time
        // still moves the whole way.
        const long lastPass = std::min(long(std::floor(to / dur)), pass + 1000);
        for (; pass <= lastPass && stillCurrent(); ++pass) {
            float base = float(pass) * dur;
            for (auto& k : a.events) {
                if (k.time >= dur) continue;   // a key at the loop's end is the next pass's start
                if (!crossed(base + k.time)) continue;
                EventFired.Raise(e, data_->events[size_t(k.event)]);
                if (!stillCurrent()) break;
            }
            float end = base + dur;
            // Landing exactly on the end completes the pass now. The next update starts from that
            // instant and fails the first test, so Complete is not repeated.
            if (stillCurrent() && end > from && end <= to) {
                e->completedOnce = true;
                Complete.Raise(e);
            }
        }
    }
    if (--updating_ == 0) retired_.clear();
}

namespace {
// Value of a timeline at time t: before the first key, none (setup pose).
bool Sample(const Timeline& tl, float t, float out[4], const std::string** name) {
    auto& ks = tl.keys;
    // False means no value yet, so the target keeps what the setup pose or a lower track gave it.
    if (ks.empty() || t < ks.front().time) return false;
    // Ends on the last key whose time is not after t, the later one when several share that time.
    size_t i = 0;
    while (i + 1 < ks.size() && ks[i + 1].time <= t) ++i;
    const auto& k = ks[i];
    if (name) *name = &k.name;
    // The last key holds its value from then on, and a stepped key holds its own until the next
    // key's time.
    if (i + 1 == ks.size() || k.curve == CurveType::Stepped) {
        std::copy(k.v, k.v + 4, out);
        return true;
    }
    const auto& n = ks[i + 1];
    float span = n.time - k.time;
    // With keys 10 at 1 s and 30 at 3 s, t = 1.5 gives f = 0.25 and the value 15. Angles are
    // blended as plain numbers, so going from 350 to 10 turns back through 180 and not across 360.
    float f = span > 0 ? (t - k.time) / span : 0;
    for (int c = 0; c < 4; ++c) out[c] = k.v[c] + (n.v[c] - k.v[c]) * f;
    return true;
}
}  // namespace

// Tracks are applied in rising order, and where two animate the same field the higher one
// overwrites the lower without blending. Bone values are worked out from the setup pose, so
// applying twice does not add up. The skeleton must be built from the same data as this state, as
// targets are plain indices. World matrices have to be recomputed afterwards.
void AnimationState::Apply(Skeleton& sk) const {
    const SkeletonData& d = sk.Data();
    for (auto& tp : tracks_) {
        if (!tp || !tp->animation) continue;
        float t = tp->AnimationTime();
        for (auto& tl : tp->animation->timelines) {
            float v[4];
            const std::string* name = nullptr;
            if (!Sample(tl, t, v, &name)) continue;
            switch (tl.kind) {
                case Timeline::Kind::Rotate:
                    // Rotation and translation keys are offsets from the setup pose: setup 30 with
                    // key 15 gives 45.
                    sk.bones[size_t(tl.target)].rotation = d.bones[size_t(tl.target)].rotation + v[0];
                    break;
                case Timeline::Kind::Translate:
                    sk.bones[size_t(tl.target)].x = d.bones[size_t(tl.target)].x + v[0];
                    sk.bones[size_t(tl.target)].y = d.bones[size_t(tl.target)].y + v[1];
                    break;
                case Timeline::Kind::Scale:
                    // Scale keys are factors: setup 2 with key 0.5 gives 1.
                    sk.bones[size_t(tl.target)].scaleX = d.bones[size_t(tl.target)].scaleX * v[0];
                    sk.bones[size_t(tl.target)].scaleY = d.bones[size_t(tl.target)].scaleY * v[1];
                    break;
                case Timeline::Kind::Color:
                    // A colour key replaces the slot's setup colour outright instead of tinting
                    // it.
                    sk.slots[size_t(tl.target)].color = Color(v[0], v[1], v[2], v[3]);
                    break;
                case Timeline::Kind::Attachment: {
                    // An empty name leaves -1, which hides the slot. Names in loaded data were
                    // checked by Parse, so a non-empty one finds its index.
                    int idx = -1;
                    if (name && !name->empty())
                        for (size_t a = 0; a < d.attachments.size(); ++a)
                            if (d.attachments[a].name == *name) idx = int(a);
                    sk.slots[size_t(tl.target)].attachment = idx;
                    break;
                }
            }
        }
    }
}

// --- component -------------------------------------------------------------------------------

void SkeletonAnimation::Fields(FieldVisitor& v) {
    // The texts below are the keys in content files. Renaming one means existing files no longer
    // set that field.
    Renderer2D::Fields(v);
    v("skeletonData", skeletonData);
    v("startingAnimation", startingAnimation);
    v("startingLoop", startingLoop);
    v("timeScale", timeScale);
    v("color", color);
    v("visible", visible);
}

// Null data leaves the present state as it was. Otherwise skeleton and state are both replaced, so
// entry pointers and event handlers of the old state are lost. The starting animation begins
// before anyone can subscribe to the new state, so its Start goes unheard.
void SkeletonAnimation::Initialize(std::shared_ptr<const SkeletonData> data) {
    if (!data) return;
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    state_->timeScale = timeScale;
    if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
    // Poses the skeleton at time 0 without advancing it, so a draw before the first Update shows
    // the start of the animation and not the bare setup pose. No keyed events fire here.
    skeleton_->SetToSetupPose();
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::Awake() {
    // A state made earlier through Initialize is kept. If the load fails, the component stays
    // without a state, and Update and Prepare do nothing.
    if (!state_ && !skeletonData.Empty()) Initialize(SkeletonData::Load(skeletonData.path));
}

void SkeletonAnimation::Update() {
    if (!state_) return;
    state_->Update(Time::deltaTime);
    if (!state_) return;   // a handler destroyed us
    // Starting from the setup pose is needed because timelines write just the fields they animate.
    // Without it, a bone moved by an animation that has since been replaced would stay where that
    // one left it.
    skeleton_->SetToSetupPose();
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

}  // namespace sw

namespace sw {

namespace {
// World corners of every drawn attachment, through the object's transform, with its slot index.
template <class F> void ForEachPart(const Skeleton& sk, const glm::mat4& m, F&& f) {
    const SkeletonData& d = sk.Data();
    for (int si : sk.drawOrder) {
        const auto& slot = sk.slots[size_t(si)];
        // Empty and fully transparent slots are left out here, so they add nothing to the bounds
        // either.
        if (slot.attachment < 0 || slot.color.a <= 0) continue;
        const AttachmentData& at = d.attachments[size_t(slot.attachment)];
        const auto& bone = sk.bones[size_t(d.slots[size_t(si)].bone)];
        Vector2 c = sk.BoneToSkeleton(d.slots[size_t(si)].bone, {at.x, at.y});
        // The attachment's axes in skeleton space: the bone's axes turned by its own rotation.
        float r = at.rotation * Deg2Rad, cs = std::cos(r), sn = std::sin(r);
        // The bone matrix applied to (cos, sin) and (-sin, cos). For an attachment turned by 90
        // degrees, its x axis becomes the bone's y axis and its y axis the bone's negated x axis.
        Vector2 ax{bone.a * cs + bone.b * sn, bone.c * cs + bone.d * sn};
        Vector2 ay{-bone.a * sn + bone.b * cs, -bone.c * sn + bone.d * cs};
        // The centre is a point, so w = 1 lets the translation in; the axes below are directions
        // and use w = 0.
        Vector4 wc = m * Vector4(c, 0, 1);
        Vector4 wx = m * Vector4(ax, 0, 0), wy = m * Vector4(ay, 0, 0);
        // The callback gets the centre and two edge vectors of full width and height, so users
        // must halve them to reach a corner.
        f(si, at, slot, Vector2(wc), Vector2(wx) * at.width, Vector2(wy) * at.height);
    }
}
}  // namespace

// The box grows from the object's position, so it contains that point even when no part is drawn.
Rect SkeletonAnimation::Bounds() const {
    Vector3 p = transform()->Position();
    if (!skeleton_) return {p.x, p.y, 0, 0};
    float x0 = p.x, y0 = p.y, x1 = p.x, y1 = p.y;
    ForEachPart(*skeleton_, transform()->LocalToWorldMatrix(), [&](int, const AttachmentData&, const Skeleton::Slot&, Vector2 c, Vector2 ex, Vector2 ey) {
        // Half the extent of a turned rectangle along each world axis. Edges (3, 4) and (-8, 6)
        // give hx = (3 + 8) / 2 = 5.5 and hy = (4 + 6) / 2 = 5.
        float hx = (std::fabs(ex.x) + std::fabs(ey.x)) * 0.5f, hy = (std::fabs(ex.y) + std::fabs(ey.y)) * 0.5f;
        x0 = std::min(x0, c.x - hx); x1 = std::max(x1, c.x + hx);
        y0 = std::min(y0, c.y - hy); y1 = std::max(y1, c.y + hy);
    });
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rebuilds parts_ for this context and tells whether there is anything to draw. The list is
// cleared before the early return, so a hidden or off-screen skeleton leaves no parts of an
// earlier frame for Draw.
bool SkeletonAnimation::Prepare(const RenderContext& ctx) {
    parts_.clear();
    if (!skeleton_ || !visible || color.a <= 0 || !ctx.Visible(Bounds())) return false;
    // Unlike parts_, these records last between calls, since they count how long a slot has kept
    // its size. A changed slot count starts the counting over.
    if (rasters_.size() != skeleton_->slots.size()) rasters_.assign(skeleton_->slots.size(), PartRaster{});
    ForEachPart(*skeleton_, transform()->LocalToWorldMatrix(), [&](int si, const AttachmentData& at, const Skeleton::Slot& slot, Vector2 c, Vector2 ex, Vector2 ey) {
        float w = glm::length(ex), h = glm::length(ey);
        if (w <= 0 || h <= 0 || at.sprite.empty()) return;
        Vector2 px{w * ctx.pixelsPerUnit, h * ctx.pixelsPerUnit};
        // Both sides must be under half a pixel, so a long thin part is still drawn.
        if (px.x < 0.5f && px.y < 0.5f) return;
        Vector2 centre = ctx.WorldToPixel(c);
        // The rectangle is unturned and centred on the part; Draw turns it about its middle by the
        // angle below.
        Rect dst{centre.x - px.x * 0.5f, centre.y - px.y * 0.5f, px.x, px.y};
        float a = std::atan2(ex.y, ex.x);
        // Tiny angles left by the matrix maths are snapped to 0, because the exact-size path below
        // requires exactly 0.
        const float angle = std::fabs(a) < 1e-5f ? 0.0f : -a * Rad2Deg;   // clockwise on screen
        // The cross product of the edges turns negative when one axis is flipped. With scaleX -1
        // the edges (-1, 0) and (0, 1) give -1: the angle is then half a turn, and together with
        // the vertical flip in Draw this amounts to a left-right mirror.
        const bool mirrored = ex.x * ey.y - ex.y * ey.x < 0;                // a bone scaled by -1
        // A part drawn upright at one size for a while gets a raster of exactly that size, which
        // the painter copies without scaling (as sprites do); turning or resizing parts use the
        // stepped sizes.
        PartRaster& pr = rasters_[size_t(si)];
        // Must run before pr.px is overwritten below. Moving without a change of size keeps the
        // count, any change of size resets it, and the cap stops it from growing without end.
        pr.steady = px == pr.px ? std::min(pr.steady + 1, SpriteRenderer::EXACT_RASTER_STEADY_FRAMES) : 0;
        pr.px = px;
        TextureHandle tex;
        if (angle == 0 && !mirrored) {
            // Rounds the two edges rather than the size, to get the pixels the part covers at this
            // position: from 10.4 with width 5.3 it spans 10 to 16, so 6, although the width alone
            // rounds to 5.
            const int dw = int(std::round(dst.xMax()) - std::round(dst.x)), dh = int(std::round(dst.yMax()) - std::round(dst.y));
            if (dw >= 1 && dh >= 1 && dw * dh <= SpriteRenderer::EXACT_RASTER_MAX_PIXELS) {
                tex = ctx.painter->CachedSpriteTexture(at.sprite, dw, dh);
                // One budget shared by all skeletons and renewed when the frame number changes.
                // When many parts become steady together, their exact rasters are spread over
                // several frames.
                static uint64_t budgetFrame = 0;
                static int made = 0;
                if (budgetFrame != Time::frameCount) { budgetFrame = Time::frameCount; made = 0; }
                if (!tex && pr.steady >= SpriteRenderer::EXACT_RASTER_STEADY_FRAMES && made < SpriteRenderer::EXACT_RASTERS_PER_FRAME) {
                    ++made;
                    tex = ctx.painter->SpriteTexture(at.sprite, dw, dh);
                }
            }
        }
        if (!tex) {
            // Parts that do not qualify for an exact raster, or are still waiting for one, take
            // this path, so they stay visible in the meantime.
            Vector2 raster = SpriteRenderer::RasterSize({w, h}, std::max(px.x, px.y));
            tex = ctx.painter->SpriteTexture(at.sprite, int(raster.x), int(raster.y));
        }
        if (!tex) return;
        // The component's colour tints the slot's: alpha 0.5 on both gives 0.25.
        Color col{slot.color.r * color.r, slot.color.g * color.g, slot.color.b * color.b, slot.color.a * color.a};
        parts_.push_back({tex, dst, angle, col, mirrored});
    });
    return !parts_.empty();
}

void SkeletonAnimation::Draw(const RenderContext& ctx) {
    // Parts are painted in the order Prepare stored them, which follows the skeleton's draw order,
    // so later ones cover earlier ones. Their rectangles are in the pixels of the context given to
    // Prepare, so Draw belongs with the latest Prepare for the same context.
    for (auto& p : parts_) ctx.painter->DrawTexture(p.tex, Rect{}, p.dst, p.color, p.angle, {0.5f, 0.5f}, false, p.flipY);
}

}  // namespace sw
