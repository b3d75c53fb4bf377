#pragma once
// Reads the authored fields of one component from content. Every problem is
// collected with the file and the field path named; loading fails once at the
// end with all of them, so a designer sees every mistake of a file at once.
//
//   void Mover::LoadFields(host::FieldReader& in) {
//       in.Float("speed", speed_, host::Need::Required);
//       in.Object("target", target_);            // a path in the same file
//       in.Template("bullet", bulletTemplate_);  // a template by name
//   }
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/draw/Colour.h"
#include "host/scene/Math.h"
#include "host/scene/Ref.h"

namespace host {

class TemplateRef;
class GameObject;

enum class Need { Optional, Required };

// The files of the content folder that a field names: checked to exist once
// the content is loaded (see ContentFiles).
enum class ContentFileKind { Sprite, Clip };

class FieldReader {
public:
    virtual ~FieldReader() = default;

    // Each returns whether the field was present and well-formed. A missing
    // optional field leaves `out` unchanged.
    virtual bool Float(std::string_view key, float& out, Need need = Need::Optional) = 0;
    virtual bool Double(std::string_view key, double& out, Need need = Need::Optional) = 0;
    virtual bool Int(std::string_view key, int& out, Need need = Need::Optional) = 0;
    virtual bool Bool(std::string_view key, bool& out, Need need = Need::Optional) = 0;
    virtual bool String(std::string_view key, std::string& out, Need need = Need::Optional) = 0;
    virtual bool StringList(std::string_view key, std::vector<std::string>& out, Need need = Need::Optional) = 0;
    virtual bool FloatList(std::string_view key, std::vector<float>& out, Need need = Need::Optional) = 0;
    virtual bool Vector(std::string_view key, Vec3& out, Need need = Need::Optional) = 0;  // [x, y] or [x, y, z]
    virtual bool Colour(std::string_view key, host::Colour& out, Need need = Need::Optional) = 0;  // "#rrggbb"

    // A sprite or a sound clip by its content path ("ui/buy_can.png",
    // "sfx/shot.wav"); an empty one names none. Noted for the check that the
    // file is there.
    bool Sprite(std::string_view key, std::string& out, Need need = Need::Optional) {
        return NamedFile(ContentFileKind::Sprite, key, out, need);
    }
    bool Clip(std::string_view key, std::string& out, Need need = Need::Optional) {
        return NamedFile(ContentFileKind::Clip, key, out, need);
    }

    // An enumeration written as one of `names` (or as its number).
    template <class E>
    bool Enum(std::string_view key, E& out, std::span<const std::pair<std::string_view, E>> names,
              Need need = Need::Optional) {
        std::string text;
        if (!String(key, text, need)) return false;
        for (auto& [name, value] : names)
            if (name == text) {
                out = value;
                return true;
            }
        Error(key, "unknown value '" + text + "'");
        return false;
    }

    // A path to an object of the same file ("Gunner/Muzzle"; a leading '/'
    // starts at the file's roots). Resolved when the whole file is built.
    virtual bool Object(std::string_view key, ObjectRef& out, Need need = Need::Optional) = 0;
    virtual bool ObjectList(std::string_view key, std::vector<ObjectRef>& out, Need need = Need::Optional) = 0;
    // A path to an object that must carry a component of type T.
    template <class T>
    bool Component(std::string_view key, Ref<T>& out, Need need = Need::Optional) {
        return ComponentImpl(
            key, out, need, [](host::Component* c) { return dynamic_cast<T*>(c) != nullptr; }, T::kTypeName);
    }
    // The same, kept as a reference to one of T's bases, so one list can hold
    // fields of different types.
    template <class T, class Base>
    bool ComponentAs(std::string_view key, Ref<Base>& out, Need need = Need::Optional) {
        static_assert(std::is_base_of_v<Base, T>);
        return ComponentImpl(
            key, out, need, [](host::Component* c) { return dynamic_cast<T*>(c) != nullptr; }, T::kTypeName);
    }
    // A template by its name in the content's template folder.
    virtual bool Template(std::string_view key, TemplateRef& out, Need need = Need::Optional) = 0;

    // A list of records: `each` reads the fields of element i.
    virtual bool Records(std::string_view key, const std::function<void(FieldReader&, size_t)>& each,
                         Need need = Need::Optional) = 0;

    virtual void Error(std::string_view key, std::string message) = 0;
    // The file being read, for messages of the caller's own.
    virtual const std::string& FileName() const = 0;

protected:
    // Told of every file a field names; readers that check nothing ignore it.
    virtual void NoteFile(ContentFileKind, std::string_view /*key*/, const std::string& /*name*/) {}
    bool NamedFile(ContentFileKind kind, std::string_view key, std::string& out, Need need) {
        if (!String(key, out, need)) return false;
        if (!out.empty()) NoteFile(kind, key, out);
        return true;
    }
    virtual bool ComponentImpl(std::string_view key, ComponentRefBase& out, Need need,
                               std::function<bool(host::Component*)> isType, std::string_view typeName) = 0;
};

class GameObject;

// Reaches every reference field of a component (see Component::VisitRefs).
class RefVisitor {
public:
    virtual ~RefVisitor() = default;
    virtual void Visit(ObjectRef& ref) = 0;
    virtual void Visit(ComponentRefBase& ref) = 0;
    void operator()(ObjectRef& r) { Visit(r); }
    void operator()(ComponentRefBase& r) { Visit(r); }
    void operator()(std::vector<ObjectRef>& refs) {
        for (auto& r : refs) Visit(r);
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& refs) {
        for (auto& r : refs) Visit(r);
    }
};

}  // namespace host
