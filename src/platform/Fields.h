#pragma once
// One field list per component type drives loading from JSON, cloning and inspection:
//
//   void Fields(FieldVisitor& v) override {
//       Behaviour::Fields(v);          // keep the base's fields
//       v("speed", speed);
//       v("target", target);           // Ref<Transform>: a reference inside the template/scene
//       v("bulletTemplate", bullet);   // AssetRef<Template>: another asset, by path
//       v("waves", waves);             // std::vector of records that have their own Fields()
//   }
//
// Reading visitors assign the fields; writing ones only look at them.
#include <charconv>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sw {

class GameObject;
class Component;

// What a reference field may point at.
struct RefType {
    const char* typeName;
    bool (*accepts)(Object*);
    Object* (*fromGameObject)(GameObject*);  // the GameObject itself, or its component of that type
};

template <class T> const RefType& RefTypeOf();

// Base of asset references (by path, resolved lazily by the resource system).
struct AssetRefBase {
    std::string path;
    bool Empty() const { return path.empty(); }
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual bool IsReading() const = 0;

    virtual void Visit(const char* name, bool& v) = 0;
    virtual void Visit(const char* name, int& v) = 0;
    virtual void Visit(const char* name, float& v) = 0;
    virtual void Visit(const char* name, std::string& v) = 0;
    virtual void Visit(const char* name, Vector2& v) = 0;
    virtual void Visit(const char* name, Vector3& v) = 0;
    virtual void Visit(const char* name, Vector4& v) = 0;
    virtual void Visit(const char* name, Color& v) = 0;
    virtual void VisitRef(const char* name, RefBase& ref, const RefType& type) = 0;
    virtual void VisitAsset(const char* name, AssetRefBase& asset) = 0;
    // Nested record; false skips it (absent in the source).
    virtual bool BeginObject(const char* name) = 0;
    virtual void EndObject() = 0;
    // Array: given the current size, returns the size to use (readers resize to it).
    virtual size_t BeginArray(const char* name, size_t currentSize) = 0;
    virtual void EndArray() = 0;

    // Front end: v("name", field) for every supported field type. Array elements have a null name.
    template <class T>
    void operator()(const char* name, T& value);

    // A number field with its sane range: v("score", score, 0, 1'000'000). A reading visitor takes
    // a value outside [lo, hi] (or not a number) as a load error naming the field, and the field
    // keeps the value it had.
    template <class T>
        requires std::is_arithmetic_v<T>
    void operator()(const char* name, T& value, T lo, T hi) {
        T before = value;
        (*this)(name, value);
        if (IsReading() && !(value >= lo && value <= hi)) {
            Reject(name, NumberText(value) + " is outside the range [" + NumberText(lo) + ", " + NumberText(hi) + "]");
            value = before;
        }
    }

    // A value read for the field `name` is not acceptable. Content readers report it as a load
    // error naming the field; other visitors ignore it.
    virtual void Reject(const char* name, const std::string& message) {
        (void)name;
        (void)message;
    }

private:
    template <class T> static std::string NumberText(T v) {
        char buf[48];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        return std::string(buf, r.ptr);
    }
};

namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using type = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using type = T; };
template <class T> concept HasFields = requires(T t, FieldVisitor& v) { t.Fields(v); };
// A field type that is stored as another field kind (an action as its list of calls).
template <class T> concept HasFieldValue = requires(T t) { t.FieldValue(); };
}  // namespace detail

template <class T>
void FieldVisitor::operator()(const char* name, T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                  std::is_same_v<T, Vector4> || std::is_same_v<T, Color>) {
        Visit(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        int tmp = int(value);
        Visit(name, tmp);
        if (IsReading()) value = T(tmp);
    } else if constexpr (std::is_same_v<T, double>) {
        float tmp = float(value);
        Visit(name, tmp);
        if (IsReading()) value = tmp;
    } else if constexpr (detail::IsRef<T>::value) {
        VisitRef(name, value, RefTypeOf<typename detail::IsRef<T>::type>());
    } else if constexpr (std::is_base_of_v<AssetRefBase, T>) {
        VisitAsset(name, value);
    } else if constexpr (detail::IsVector<T>::value) {
        using E = typename detail::IsVector<T>::type;
        size_t n = BeginArray(name, value.size());
        if (IsReading()) value.resize(n);
        for (size_t i = 0; i < n && i < value.size(); ++i) {
            if constexpr (std::is_same_v<E, bool>) {
                bool b = value[i];
                (*this)(nullptr, b);
                if (IsReading()) value[i] = b;
            } else {
                (*this)(nullptr, value[i]);
            }
        }
        EndArray();
    } else if constexpr (detail::HasFieldValue<T>) {
        (*this)(name, value.FieldValue());
    } else if constexpr (detail::HasFields<T>) {
        if (BeginObject(name)) {
            value.Fields(*this);
            EndObject();
        }
    } else {
        static_assert(sizeof(T) == 0, "field type not supported by FieldVisitor");
    }
}

// --- component registry ------------------------------------------------------

struct ComponentInfo {
    std::string name;
    // Adds a fresh component of this type. Transform types replace the object's transform instead
    // (every object has exactly one), returning the existing one when it already has this type.
    Component* (*add)(GameObject&);
    const std::type_info* type = nullptr;  // the registered class itself, to spot unregistered subclasses
};

class ComponentRegistry {
public:
    template <class T>
    static bool Register(const char* name);
    static const ComponentInfo* Find(std::string_view name);
    static const std::map<std::string, ComponentInfo, std::less<>>& All();
private:
    static void Add(ComponentInfo info);
};

// Inside a component class: gives it its registered type name.
#define SW_COMPONENT(Type)                                                  \
public:                                                                     \
    static constexpr const char* StaticTypeName = #Type;                    \
    const char* TypeName() const override { return #Type; }                 \
private:

// In the component's .cpp: makes the type loadable by name from scenes and templates.
#define SW_REGISTER_COMPONENT(Type) \
    [[maybe_unused]] static const bool sw_registered_##Type = ::sw::ComponentRegistry::Register<Type>(#Type)

}  // namespace sw
