/*
 * Keeps one table of named operations that content can call on components, and turns the calls
 * written in templates and scenes into bound targets. Registrations add to the table. While a call
 * is read, its target is checked against the table and an object is narrowed to one of its
 * components. Invoking looks the operation up again by name, so a target that has since died
 * simply yields no call.
 */
#include "platform/Methods.h"

#include <algorithm>
#include <mutex>

#include "platform/Log.h"

namespace sw {

namespace {
std::vector<MethodInfo>& Table() {
    // Built on first use, because registrations run from static initializers in other source files
    // whose order is not fixed. Find hands out pointers into this vector, so a later Add may
    // invalidate them.
    static std::vector<MethodInfo> t;
    return t;
}
std::mutex& TableMutex() {
    static std::mutex m;
    return m;
}

// A target written as an object ("@./Arm") or as one of its components ("@./Arm:KhoanMay").
const RefType& MethodTargetType() {
    static const RefType type{
        "object or component",
        [](Object* o) { return dynamic_cast<GameObject*>(o) != nullptr || dynamic_cast<Component*>(o) != nullptr; },
        [](GameObject* go) -> Object* { return go; }};
    return type;
}

std::string Join(const std::vector<std::string>& names) {
    std::string s;
    for (auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}
}  // namespace

void MethodRegistry::Add(MethodInfo info) {
    std::lock_guard l(TableMutex());
    Table().push_back(std::move(info));
}

const MethodInfo* MethodRegistry::Find(Object* target, std::string_view name) {
    if (!target) return nullptr;
    std::lock_guard l(TableMutex());
    // The first match in registration order wins. The lock ends with this function, so the
    // operation itself runs unlocked and may use the registry.
    for (const MethodInfo& m : Table())
        if (m.name == name && m.accepts(target)) return &m;
    return nullptr;
}

std::vector<std::string> MethodRegistry::OfferedBy(Object* target) {
    std::vector<std::string> out;
    if (!target) return out;
    std::lock_guard l(TableMutex());
    for (const MethodInfo& m : Table())
        if (m.accepts(target)) out.push_back(m.typeName + "." + m.name);
    std::sort(out.begin(), out.end());
    // Sorting brings equal names together, which unique needs to drop repeats.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// --- MethodRef -------------------------------------------------------------------------

MethodRef MethodRef::To(Component* target, std::string method) {
    MethodRef r;
    r.target.Set(target);
    r.method = std::move(method);
    return r;
}

bool MethodRef::Invoke() const {
    Object* t = target.GetObject();
    const MethodInfo* m = MethodRegistry::Find(t, method);
    if (!m) return false;
    m->invoke(t);
    return true;
}

void MethodRef::Fields(FieldVisitor& v) {
    v.VisitRef("target", target, MethodTargetType());
    v("method", method);
    // Only reading resolves and checks the binding; other visitors leave it as it stands. A call
    // with neither target nor method passes as empty.
    if (!v.IsReading()) return;
    Object* t = target.GetObject();
    if (!t) {
        if (!method.empty()) v.Reject("target", "a call to '" + method + "' needs a target (\"@path\")");
        return;
    }
    if (method.empty()) {
        v.Reject("method", "names no operation");
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(t)) {
        // An object: the first of its components that offers the operation.
        for (auto& c : go->Components()) {
            if (MethodRegistry::Find(c.get(), method)) {
                // Storing the component lets Invoke match directly, since the accepts test is made
                // against the target itself and not against an object's components.
                target.Set(c.get());
                return;
            }
        }
        std::vector<std::string> offered;
        for (auto& c : go->Components())
            for (auto& n : MethodRegistry::OfferedBy(c.get())) offered.push_back(n);
        v.Reject("method", "no component of object '" + go->Name() + "' offers an operation '" + method + "'" +
                               (offered.empty() ? std::string(" (it offers none)") : " (it offers: " + Join(offered) + ")"));
        // Clears the unresolved object, so Invoke later returns false and SceneAction logs no
        // warning for it.
        target.Reset();
        return;
    }
    if (!MethodRegistry::Find(t, method)) {
        auto* c = dynamic_cast<Component*>(t);
        std::vector<std::string> offered = MethodRegistry::OfferedBy(t);
        v.Reject("method", std::string(c ? c->TypeName() : "the target") + " offers no operation '" + method + "'" +
                               (offered.empty() ? std::string(" (it offers none)") : " (it offers: " + Join(offered) + ")"));
    }
}

// --- SceneAction -----------------------------------------------------------------------

void SceneAction::Invoke() const {
    // A copy: a call may change the action it was run from (content rebinding itself).
    const std::vector<MethodRef> now = calls;
    for (const MethodRef& c : now) {
        if (c.Empty()) continue;
        // Warns only when the target is alive but lacks the operation; an unset or destroyed
        // target is passed over silently.
        if (!c.Invoke() && !c.target.IsDangling() && c.target.GetObject())
            Log::Warning("action: {} offers no operation '{}'", c.target.GetObject()->Name(), c.method);
    }
    // Runs after the content calls, even if some of them failed.
    listeners.Raise();
}

// --- operations every behaviour and object offers -----------------------------------

namespace {
// Registered directly because the macro can only call a member without arguments, and SetEnabled
// takes one.
[[maybe_unused]] const bool sw_method_Behaviour_Enable =
    MethodRegistry::Register<Behaviour>("Behaviour", "Enable", [](Behaviour& b) { b.SetEnabled(true); });
[[maybe_unused]] const bool sw_method_Behaviour_Disable =
    MethodRegistry::Register<Behaviour>("Behaviour", "Disable", [](Behaviour& b) { b.SetEnabled(false); });
// Offered through Transform because an object target is resolved by searching its components.
[[maybe_unused]] const bool sw_method_Transform_Activate =
    MethodRegistry::Register<Transform>("Transform", "Activate", [](Transform& t) { t.gameObject()->SetActive(true); });
[[maybe_unused]] const bool sw_method_Transform_Deactivate =
    MethodRegistry::Register<Transform>("Transform", "Deactivate", [](Transform& t) { t.gameObject()->SetActive(false); });
}  // namespace

}  // namespace sw
