#pragma once
// Operations of components that content can call, and the fields that hold such calls.
//
// A component type offers a parameterless operation to content by registering it in its .cpp:
//
//   SW_REGISTER_METHOD(KhoanMay, StartAttack);
//
// and a field of type SceneAction (a list of calls, run in order) or MethodRef (one call) lets a
// template or scene bind a moment to it:
//
//   "onStartAttack": [{"target": "@../Arm:KhoanMay", "method": "StartAttack"}]
//
// `target` is a reference as for any Ref field ("@./Child", "@..", ":Type" to pick a component);
// without ":Type" it names the object's first component that offers the operation. A target that
// names nothing, or that offers no operation of that name, is a load error naming the file, the
// object and the field, as a dangling reference is. An operation registered on a base class is
// offered by every class derived from it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Event.h"
#include "platform/GameObject.h"

namespace sw {

struct MethodInfo {
    std::string typeName;   // the registering class
    std::string name;       // the operation
    bool (*accepts)(Object*);                  // the target is of the registering class
    std::function<void(Object*)> invoke;       // called with an accepted target
};

class MethodRegistry {
public:
    template <class T, class F>
    static bool Register(const char* typeName, const char* name, F call) {
        Add(MethodInfo{typeName, name, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; },
                       [call](Object* o) {
                           if (auto* t = dynamic_cast<T*>(o)) call(*t);
                       }});
        return true;
    }
    // The operation `name` that `target` offers, or null.
    static const MethodInfo* Find(Object* target, std::string_view name);
    // "Type.Name" of every operation `target` offers, sorted (for error messages).
    static std::vector<std::string> OfferedBy(Object* target);

private:
    static void Add(MethodInfo info);
};

#define SW_REGISTER_METHOD(Type, Method)                                                               \
    [[maybe_unused]] static const bool sw_method_##Type##_##Method =                                   \
        ::sw::MethodRegistry::Register<Type>(#Type, #Method, [](Type& sw_self) { sw_self.Method(); })

// One bound call: an operation of a component in the same template or scene.
struct MethodRef {
    RefBase target;         // the component (a GameObject only until the load picks its component)
    std::string method;

    bool Empty() const { return method.empty() && !target.GetObject(); }
    // Calls the operation; false when the target is gone or offers no such operation.
    bool Invoke() const;
    // Binds from code (tests, objects built by hand).
    static MethodRef To(Component* target, std::string method);

    // Reading visitors check the binding and report a bad one through Reject.
    void Fields(FieldVisitor& v);
};

// What content binds to a moment: calls run in list order, then the handlers code added.
struct SceneAction {
    std::vector<MethodRef> calls;
    Event<> listeners;      // not content: added at run time

    void Invoke() const;
    void AddListener(std::function<void()> fn, Object* owner = nullptr) { listeners.Add(std::move(fn), owner); }
    bool Empty() const { return calls.empty() && listeners.Count() == 0; }
    // The field is the list of calls.
    std::vector<MethodRef>& FieldValue() { return calls; }
};

}  // namespace sw
