/*
 * Converts generated structures to JSON and back by visiting their fields. WithConcrete turns a
 * class id into the concrete type, whose VisitAllFields then calls one visitor method per field,
 * and nested structures recurse through FieldsToJson or FromJson. Polymorphic values carry a
 * "class" key that selects the type on reading; plain nested ones are written without it. Reading
 * counts the keys it recognises so that leftovers can be reported, and passes a slash-separated
 * path down so that a failure names its place.
 */
#include "game/autogen/AutogenJson.h"

#include <charconv>
#include <limits>
#include <type_traits>

#include "engine/core/Exceptions.h"
#include "game/autogen/AutogenBundle.h"

namespace game {

using json = AutogenJson::Json;

namespace {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};

// The path is empty for the outermost value, which is reported as "/".
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw engine::FormatException((where.empty() ? std::string("/") : where) + ": " + what);
}

json FloatToJson(float f) {
    // Shortest text that reads back as the same float, so 0.1f prints as 0.1.
    char buf[32];
    // Going through double would print 0.1f as 0.10000000149011612. to_chars writes no terminator,
    // so r.ptr marks the end. The value must be finite, since inf and nan are not JSON. 2.0f
    // prints as 2, an integer that the float branch of Read still accepts.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return json::parse(std::string(buf, r.ptr));
}

template <class T>
T& Deref(T& v) {
    return v;
}
// Lets Nested treat fields held by value and by shared pointer alike. A null pointer is filled in,
// so even writing a structure out can create its nested parts; this is one reason the structures
// are not const here.
template <class T>
T& Deref(std::shared_ptr<T>& v) {
    if (!v) v = std::make_shared<T>();
    return *v;
}

// The callable is compiled for each type in AllStructures, so it must be generic. The cast is
// sound because the class id has just matched T. An id outside the list raises ArgumentException,
// not the FormatException used for bad JSON.
template <class F>
void WithConcrete(metagen::IMetaStruct& s, F&& f) {
    bool known = AutogenBundle::WithType(s.CLASS_ID(), [&](auto tag) {
        using T = typename decltype(tag)::type;
        f(static_cast<T&>(s));
    });
    if (!known) throw engine::ArgumentException("Not a generated structure: class id " + std::to_string(s.CLASS_ID()));
}

struct ToJsonVisitor {
    json& out;

    template <class T>
    static json Value(T& v) {
        if constexpr (std::is_same_v<T, float>) {
            return FloatToJson(v);
        } else if constexpr (std::is_enum_v<T>) {
            auto name = EnumName(v);
            // A value without a name is written as its number, which Read takes back, so it
            // survives a round trip.
            return name.empty() ? json(static_cast<int32_t>(v)) : json(std::string(name));
        } else if constexpr (IsShared<T>::value) {
            // The pointer may hold a derived class, so this goes through ToJson, which adds the
            // "class" key CreatePoly needs to recreate the same type.
            return v ? AutogenJson::ToJson(*v) : json(nullptr);
        } else if constexpr (std::is_base_of_v<metagen::IMetaStruct, T>) {
            return AutogenJson::FieldsToJson(v);
        } else {
            return json(v);
        }
    }
    template <class T>
    static json Array(std::vector<T>& v) {
        json a = json::array();
        for (auto& e : v) a.push_back(Value(e));
        return a;
    }

    template <class T, class D> void Scalar(const char* n, T& f, const D&) { out[n] = Value(f); }
    template <class T, class D> void Enum(const char* n, T& f, const D&) { out[n] = Value(f); }
    template <class T> void Nested(const char* n, T& f) { out[n] = AutogenJson::FieldsToJson(Deref(f)); }
    template <class T> void Poly(const char* n, T& f) { out[n] = Value(f); }
    template <class T> void List(const char* n, T& f) { out[n] = Array(f); }
    template <class T> void EnumList(const char* n, T& f) { out[n] = Array(f); }
    template <class T> void PolyList(const char* n, T& f) { out[n] = Array(f); }
};

// Without a "class" key the field's declared type is created. With one, the named type must be
// that type or derive from it, and this is checked before anything is created, so the cast below
// cannot give null.
template <class T>
std::shared_ptr<T> CreatePoly(const json& j, const AutogenJson::RefResolver& refs, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object");
    uint32_t cls = T::META_CLASS_ID;
    if (auto it = j.find("class"); it != j.end()) {
        if (!it->is_string()) Fail(where + "/class", "expected a class name");
        const AutogenType* t = AutogenBundle::FindType(it->get<std::string>());
        if (!t) Fail(where + "/class", "unknown class " + it->get<std::string>());
        if (!AutogenBundle::IsSubclassOf(t->classId, T::META_CLASS_ID))
            Fail(where + "/class", it->get<std::string>() + " does not derive from the field's class");
        cls = t->classId;
    }
    // Uses FindType rather than createById, which would return nothing for the Data classes other
    // than DataGame.
    auto s = std::dynamic_pointer_cast<T>(AutogenBundle::FindType(cls)->create());
    AutogenJson::FromJson(j, *s, refs, where);
    return s;
}

struct FromJsonVisitor {
    const json& in;
    const AutogenJson::RefResolver& refs;
    const std::string& where;
    // Keys of the object matched by a field so far; FromJson compares the total with the object's
    // size.
    size_t used = 0;

    template <class T>
    void Read(const json& j, T& v, const std::string& at) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) Fail(at, "expected true or false");
            v = j.get<bool>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) Fail(at, "expected a string");
            v = j.get<std::string>();
        } else if constexpr (std::is_same_v<T, float>) {
            if (!j.is_number()) Fail(at, "expected a number");
            v = j.get<float>();
        } else if constexpr (std::is_same_v<T, uint32_t>) {
            if (j.is_string()) {
                // Without a resolver every textual reference is reported as unknown; plain numbers
                // still work.
                auto id = refs ? refs(j.get<std::string>()) : std::nullopt;
                if (!id) Fail(at, "unknown reference " + j.get<std::string>());
                v = *id;
            } else {
                // The range is tested in 64 bits before narrowing, otherwise 4294967296 would
                // quietly become 0.
                if (!j.is_number_integer() || j.get<int64_t>() < 0 || j.get<int64_t>() > std::numeric_limits<uint32_t>::max())
                    Fail(at, "expected an unsigned 32-bit number or a reference");
                v = j.get<uint32_t>();
            }
        } else if constexpr (std::is_same_v<T, int32_t>) {
            if (!j.is_number_integer() || j.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                j.get<int64_t>() > std::numeric_limits<int32_t>::max())
                Fail(at, "expected a signed 32-bit number");
            v = j.get<int32_t>();
        } else if constexpr (std::is_enum_v<T>) {
            if (j.is_string()) {
                auto e = EnumFromName<T>(j.get<std::string>());
                if (!e) Fail(at, "unknown " + std::string(EnumTraits<T>::NAME) + " value " + j.get<std::string>());
                v = *e;
            } else if (j.is_number_integer()) {
                // The number is not compared with the named values, matching the writer, which
                // emits numbers for unnamed ones.
                v = static_cast<T>(j.get<int32_t>());
            } else {
                Fail(at, "expected a " + std::string(EnumTraits<T>::NAME) + " name");
            }
        } else if constexpr (IsShared<T>::value) {
            v = CreatePoly<typename T::element_type>(j, refs, at);
        } else {
            static_assert(std::is_base_of_v<metagen::IMetaStruct, T>);
            if (!j.is_object()) Fail(at, "expected an object");
            // Keys missing from the object then get their reset values instead of what the
            // structure held before.
            v.reset();
            AutogenJson::FromJson(j, v, refs, at);
        }
    }
    template <class T>
    void ReadArray(const json& j, std::vector<T>& v, const std::string& at) {
        if (!j.is_array()) Fail(at, "expected an array");
        // The array replaces the old contents rather than adding to them; an empty array empties
        // the list.
        v.clear();
        for (size_t i = 0; i < j.size(); ++i) {
            T e{};
            // The index joins the path, so a bad third element of a field "items" is reported
            // under "/items/2".
            Read(j[i], e, at + "/" + std::to_string(i));
            v.push_back(std::move(e));
        }
    }
    template <class T>
    void Field(const char* n, T& f) {
        // A missing key leaves the field untouched and uncounted, so reading into a filled
        // structure changes only the fields its JSON names.
        auto it = in.find(n);
        if (it == in.end()) return;
        ++used;
        std::string at = where + "/" + n;
        if constexpr (IsVector<T>::value)
            ReadArray(*it, f, at);
        else
            Read(*it, f, at);
    }

    template <class T, class D> void Scalar(const char* n, T& f, const D&) { Field(n, f); }
    template <class T, class D> void Enum(const char* n, T& f, const D&) { Field(n, f); }
    template <class T> void Nested(const char* n, T& f) {
        auto it = in.find(n);
        if (it == in.end()) return;
        ++used;
        // Done only once the key is known to exist, so an absent one does not create the object.
        // An existing object is refilled in place, unlike in Poly, which puts a new one in the
        // field.
        auto& target = Deref(f);
        if (!it->is_object()) Fail(where + "/" + n, "expected an object");
        target.reset();
        AutogenJson::FromJson(*it, target, refs, where + "/" + n);
    }
    template <class T> void Poly(const char* n, T& f) { Field(n, f); }
    template <class T> void List(const char* n, T& f) { Field(n, f); }
    template <class T> void EnumList(const char* n, T& f) { Field(n, f); }
    template <class T> void PolyList(const char* n, T& f) { Field(n, f); }
};

} // namespace

json AutogenJson::FieldsToJson(metagen::IMetaStruct& s) {
    json out = json::object();
    WithConcrete(s, [&](auto& t) {
        ToJsonVisitor v{out};
        t.VisitAllFields(v);
    });
    return out;
}

json AutogenJson::ToJson(metagen::IMetaStruct& s) {
    json out = json::object();
    out["class"] = AutogenBundle::FindType(s.CLASS_ID()) ? AutogenBundle::FindType(s.CLASS_ID())->name : "";
    // Also rejects an id outside the table by throwing, so the empty class name above does not
    // reach the caller.
    json fields = FieldsToJson(s);
    for (auto& [k, v] : fields.items()) out[k] = v;
    return out;
}

// Fields are stored as they are read, so after an exception the structure keeps those already set.
void AutogenJson::FromJson(const json& j, metagen::IMetaStruct& s, const RefResolver& refs, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object");
    size_t known = 0;
    if (auto it = j.find("class"); it != j.end()) {
        const AutogenType* t = AutogenBundle::FindType(s.CLASS_ID());
        // The object already exists, so the name must match its class exactly; a derived class is
        // refused too. The key is optional here.
        if (!it->is_string() || !t || it->get<std::string>() != t->name) Fail(where + "/class", "does not name the class " + std::string(t ? t->name : "?"));
        ++known;
    }
    WithConcrete(s, [&](auto& t) {
        FromJsonVisitor v{j, refs, where};
        t.VisitAllFields(v);
        known += v.used;
    });
    // With "class" and three other keys the size is 4; if only two of them match fields, known is
    // 3 and the search below starts. FieldsToJson supplies the field names, since its visitor
    // writes each visited field even when the input omitted it.
    if (known != j.size()) {
        // Name the first key that is no field of the class.
        json fields = FieldsToJson(s);
        for (auto& [k, v] : j.items())
            if (k != "class" && !fields.contains(k)) Fail(where + "/" + k, "no such field");
    }
}

std::shared_ptr<metagen::IMetaStruct> AutogenJson::CreateFromJson(const json& j, const RefResolver& refs, const std::string& where) {
    // There is no field type to fall back on, so unlike in CreatePoly the name is required.
    // contains must come before the lookup because a const object cannot add a missing key.
    if (!j.is_object() || !j.contains("class") || !j["class"].is_string()) Fail(where + "/class", "expected a class name");
    const AutogenType* t = AutogenBundle::FindType(j["class"].get<std::string>());
    if (!t) Fail(where + "/class", "unknown class " + j["class"].get<std::string>());
    auto s = t->create();
    FromJson(j, *s, refs, where);
    return s;
}

} // namespace game
