/*
 * Turns content JSON into objects in two passes. The first walks the JSON, creates objects and
 * components and lets each component read its fields through a reader; a field that names an
 * object, component or template is only noted, with the address to fill. The second looks those
 * names up once the whole scene file or template batch is built, since a name may point to
 * something built later. Mistakes are gathered in one list with their place, and a load succeeds
 * if it added none. The noted addresses must stay valid until the second pass has run.
 */
#include "host/content/ContentLoader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"
#include "host/system/Files.h"

namespace host {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Gives the last part of the message that Wrong builds, as in "must be a string, not a list". The
// default branch covers the integer, unsigned and floating-point types.
std::string TypeNameOf(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        default: return "a number";
    }
}

// Everything one batch of files leaves to resolve once all its objects exist.
struct Pending {
    // `target` is the field to write once the path resolves. Three starting points are kept
    // because the form of the path picks one later: `self` for ".", `fileRoots` for a leading "/",
    // `treeRoot` otherwise.
    struct ObjectPath {
        ObjectRef* target;
        std::string path;
        GameObject* treeRoot;
        GameObject* self;
        const std::vector<GameObject*>* fileRoots;
        std::string file, where;
    };
    struct ComponentPath {
        ComponentRefBase* target;
        std::string path;
        GameObject* treeRoot;
        GameObject* self;
        const std::vector<GameObject*>* fileRoots;
        // References to all component types share one list, so the wanted type survives only as
        // this test, and as `typeName` for the message.
        std::function<bool(host::Component*)> isType;
        std::string typeName;
        std::string file, where;
    };
    struct TemplateName {
        TemplateRef* target;
        std::string name;
        std::string file, where;
    };
    std::vector<ObjectPath> objects;
    std::vector<ComponentPath> components;
    std::vector<TemplateName> templates;
    std::vector<ContentFileRef> files;
};

// A number past the float range would become infinity (a speed that jumps
// across the field, a position nothing can reach); not a value to play with.
bool FitsFloat(const json& v) {
    const double d = v.get<double>();
    // 1e39 is finite as a double but above FLT_MAX (about 3.4e38), so it is refused.
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(FLT_MAX);
}

constexpr const char* kBeyondFloat = "is out of range for a float";

// Reads the fields of one component or record from its JSON object. A read that returns false
// leaves `out` as it was, so the default stands, and it adds an error only when a required key is
// missing or the value is bad. The JSON, the pending lists and the errors are borrowed and must
// outlive the reader.
class JsonFieldReader : public FieldReader {
public:
    JsonFieldReader(const json& fields, std::string file, std::string where, GameObject* treeRoot, GameObject* self,
                    const std::vector<GameObject*>* fileRoots, Pending& pending, std::vector<std::string>& errors)
        : j_(fields),
          file_(std::move(file)),
          where_(std::move(where)),
          treeRoot_(treeRoot),
          self_(self),
          fileRoots_(fileRoots),
          pending_(pending),
          errors_(errors) {}

    bool Float(std::string_view key, float& out, Need need) override {
        const json* v = Get(key, need);
        if (!v) return false;
        if (!v->is_number()) return Wrong(key, *v, "a number");
        if (!FitsFloat(*v)) {
            Error(key, kBeyondFloat);
            return false;
        }
        out = v->get<float>();
        return true;
    }
    bool Double(std::string_view key, double& out, Need need) override {
        const json* v = Get(key, need);
        if (!v) return false;
        if (!v->is_number()) return Wrong(key, *v, "a number");
        if (!std::isfinite(v->get<double>())) {
            Error(key, "is out of range");
            return false;
        }
        out = v->get<double>();
        return true;
    }
    bool Int(std::string_view key, int& out, Need need) override {
        const json* v = Get(key, need);
        if (!v) return false;
        // The parser stores 3.0 as floating point, so it is refused here although it is whole.
        if (!v->is_number_integer()) return Wrong(key, *v, "a whole number");
        // Read as 64 bits before the range test, so that 3000000000 is reported instead of being
        // cut down to an int.
        auto n = v->get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) {
            Error(key, "is out of the 32-bit range");
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }
    bool Bool(std::string_view key, bool& out, Need need) override {
        const json* v = Get(key, need);
        if (!v) return false;
        if (!v->is_boolean()) return Wrong(key, *v, "true or false");
        out = v->get<bool>();
        return true;
    }
    bool String(std::string_view key, std::string& out, Need need) override {
        const json* v = Get(key, need);
        if (!v) return false;
        if (!v->is_string()) return Wrong(key, *v, "a string");
        out = v->get<std::string>();
        return true;
    }
    bool StringList(std::string_view key, std::vector<std::string>& out, Need need) override {
        const json* v = Get(key, need);
        if (!v) return false;
        if (!v->is_array()) return Wrong(key, *v, "a list of strings");
        // Filled aside and moved out only when every entry has passed, so a bad entry cannot leave
        // half a list in `out`.
        std::vector<std::string> r;
        for (auto& e : *v) {
            if (!e.is_string()) return Wrong(key, e, "a list of strings");
            r.push_back(e.get<std::string>());
        }
        out = std::move(r);
        return true;
    }
    bool FloatList(std::string_view key, std::vector<float>& out, Need need) override {
        const json* v = Get(key, need);
        if (!v) return false;
        if (!v->is_array()) return Wrong(key, *v, "a list of numbers");
        std::vector<float> r;
        for (auto& e : *v) {
            if (!e.is_number()) return Wrong(key, e, "a list of numbers");
            if (!FitsFloat(e)) {
                Error(key, kBeyondFloat);
                return false;
            }
            r.push_back(e.get<float>());
        }
        out = std::move(r);
        return true;
    }
    bool Vector(std::string_view key, Vec3& out, Need need) override {
        const json* v = Get(key, need);
        if (!v) return false;
        if (!v->is_array() || v->size() < 2 || v->size() > 3) return Wrong(key, *v, "[x, y] or [x, y, z]");
        for (auto& e : *v) {
            if (!e.is_number()) return Wrong(key, *v, "[x, y] or [x, y, z]");
            if (!FitsFloat(e)) {
                Error(key, kBeyondFloat);
                return false;
            }
        }
        out = {(*v)[0].get<float>(), (*v)[1].get<float>(), v->size() == 3 ? (*v)[2].get<float>() : 0.f};
        return true;
    }
    bool Colour(std::string_view key, host::Colour& out, Need need) override {
        std::string text;
        if (!String(key, text, need)) return false;
        auto c = ParseHtmlColour(text);
        if (!c) {
            Error(key, "must be a colour written \"#rrggbb\"");
            return false;
        }
        out = *c;
        return true;
    }
    bool Object(std::string_view key, ObjectRef& out, Need need) override {
        std::string path;
        if (!String(key, path, need)) return false;
        // The object may not be built yet, so only the address of `out` is noted, and the field
        // must not move before ResolveObjects writes through it. A true result means that a path
        // was given, not that it leads anywhere.
        pending_.objects.push_back({&out, path, treeRoot_, self_, fileRoots_, file_, Where(key)});
        return true;
    }
    bool ObjectList(std::string_view key, std::vector<ObjectRef>& out, Need need) override {
        std::vector<std::string> paths;
        if (!StringList(key, paths, need)) return false;
        // Sized in full before any address is taken: growing the list entry by entry could move
        // the earlier references and leave their noted addresses dangling. For the same reason it
        // must not be resized before the references are resolved.
        out.assign(paths.size(), ObjectRef{});
        for (size_t i = 0; i < paths.size(); ++i)
            pending_.objects.push_back(
                {&out[i], paths[i], treeRoot_, self_, fileRoots_, file_, Where(key) + "[" + std::to_string(i) + "]"});
        return true;
    }
    bool Template(std::string_view key, TemplateRef& out, Need need) override {
        std::string name;
        if (!String(key, name, need)) return false;
        out.SetName(name);
        pending_.templates.push_back({&out, name, file_, Where(key)});
        return true;
    }
    // Calls `each` for every entry that is an object, with a reader of its own and the entry's
    // index in the JSON list. Other entries are reported and skipped, so indexes can have gaps:
    // with a number as the second of three entries, `each` sees 0 and 2. The result is true even
    // when entries had errors.
    bool Records(std::string_view key, const std::function<void(FieldReader&, size_t)>& each, Need need) override {
        const json* v = Get(key, need);
        if (!v) return false;
        if (!v->is_array()) return Wrong(key, *v, "a list of records");
        for (size_t i = 0; i < v->size(); ++i) {
            const json& e = (*v)[i];
            std::string where = Where(key) + "[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                errors_.push_back(file_ + ": " + where + ": must be a record");
                continue;
            }
            // The pending lists are shared, so a reference read inside a record is noted by
            // address too: the record must already be at its final place in memory when `each`
            // reads it.
            JsonFieldReader inner(e, file_, where, treeRoot_, self_, fileRoots_, pending_, errors_);
            each(inner, i);
            // Must follow `each`, as only then are the asked keys known.
            inner.ReportUnknownKeys({});
        }
        return true;
    }
    void Error(std::string_view key, std::string message) override {
        errors_.push_back(file_ + ": " + Where(key) + ": " + message);
    }
    const std::string& FileName() const override { return file_; }

    // Once the component has read its fields: a key it never asked for is a
    // misspelling or a field of some other type, and would otherwise leave a
    // default behind without a word. `ignored` are keys read by the loader.
    void ReportUnknownKeys(std::initializer_list<std::string_view> ignored) {
        for (auto it = j_.begin(); it != j_.end(); ++it) {
            const std::string& key = it.key();
            if (std::find(ignored.begin(), ignored.end(), key) != ignored.end()) continue;
            if (std::find(asked_.begin(), asked_.end(), key) != asked_.end()) continue;
            Error(key, "unknown field");
        }
    }

protected:
    void NoteFile(ContentFileKind kind, std::string_view key, const std::string& name) override {
        // The place is written out in full here, because the entry outlives this reader.
        pending_.files.push_back({kind, name, file_ + ": " + Where(key)});
    }
    bool ComponentImpl(std::string_view key, ComponentRefBase& out, Need need, std::function<bool(host::Component*)> isType,
                       std::string_view typeName) override {
        std::string path;
        if (!String(key, path, need)) return false;
        pending_.components.push_back(
            {&out, path, treeRoot_, self_, fileRoots_, std::move(isType), std::string(typeName), file_, Where(key)});
        return true;
    }

private:
    std::string Where(std::string_view key) const { return where_ + "." + std::string(key); }
    const json* Get(std::string_view key, Need need) {
        // Noted before the lookup: a key written as null is present in the JSON, and
        // ReportUnknownKeys would otherwise call it unknown.
        asked_.emplace_back(key);
        auto it = j_.find(key);
        // null counts as not written: an optional field keeps its default, a required one is
        // reported as missing.
        if (it == j_.end() || it->is_null()) {
            if (need == Need::Required) Error(key, "is missing");
            return nullptr;
        }
        return &*it;
    }
    // Returns false in every case, so that a read can report and leave in one statement.
    bool Wrong(std::string_view key, const json& v, const std::string& expected) {
        Error(key, "must be " + expected + ", not " + TypeNameOf(v));
        return false;
    }

    const json& j_;
    std::string file_, where_;
    GameObject* treeRoot_;
    GameObject* self_;
    const std::vector<GameObject*>* fileRoots_;
    Pending& pending_;
    std::vector<std::string>& errors_;
    std::vector<std::string> asked_;  // every key the component asked for, present or not
};

// Only a regular file of a sane size: a pipe or a device named like a
// content file must not hang or exhaust the game.
bool ReadText(const std::string& file, std::string& out, std::vector<std::string>& errors) {
    std::string error;
    if (!Files::ReadAll(file, out, error)) {
        errors.push_back(file + ": cannot be read (" + error + ")");
        return false;
    }
    return true;
}

bool ParseJson(const std::string& file, const std::string& text, json& out, std::vector<std::string>& errors) {
    // The arguments mean no callback, no exceptions, and comments allowed. Bad text therefore
    // comes back as a discarded value, which is tested below.
    out = json::parse(text, nullptr, false, true);
    if (out.is_discarded()) {
        errors.push_back(file + ": is not valid JSON");
        return false;
    }
    return true;
}

// Keys of an object entry that the loader itself reads.
constexpr std::string_view kObjectKeys[] = {"name",     "tag",   "active",     "position",
                                            "rotation", "scale", "components", "children"};

// Far deeper than any authored tree; keeps a runaway file from exhausting
// the stack of the recursive build.
constexpr int kMaxObjectDepth = 64;

// Reads an object's position, rotation or scale. An absent key is no error, and both then and on a
// failure `out` keeps the default the caller put there. Build does not look at the result: the
// added error is what fails the load. Unlike a component's field, a null here is an error.
bool ReadVec(const json& obj, const char* key, Vec3& out, const std::string& file, const std::string& where,
             std::vector<std::string>& errors) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    const json& v = *it;
    // `key` is a plain pointer, so it is compared as a std::string; == on two pointers would
    // compare addresses. A bare number is a turn about z: 90 becomes (0, 0, 90).
    if (key == std::string("rotation") && v.is_number()) {
        if (!FitsFloat(v)) {
            errors.push_back(file + ": " + where + "." + key + ": " + kBeyondFloat);
            return false;
        }
        out = {0.f, 0.f, v.get<float>()};
        return true;
    }
    bool ok = v.is_array() && v.size() >= 2 && v.size() <= 3 &&
              std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); });
    if (!ok) {
        errors.push_back(file + ": " + where + "." + key + ": must be [x, y] or [x, y, z]");
        return false;
    }
    // Reached only when all entries are numbers, which FitsFloat needs: reading a double from
    // another type would throw.
    if (!std::all_of(v.begin(), v.end(), FitsFloat)) {
        errors.push_back(file + ": " + where + "." + key + ": " + kBeyondFloat);
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.f};
    return true;
}

// Builds the object trees of one file. Readers note the address of `roots`, so a builder must stay
// alive and in place until ResolveObjects has run.
class FileBuilder {
public:
    FileBuilder(Scene& scene, const ComponentRegistry& registry, std::string file, Pending& pending,
                std::vector<std::string>& errors)
        : scene_(scene), registry_(registry), file_(std::move(file)), pending_(pending), errors_(errors) {}

    // Creates one object with its components, then its children by calling itself. Callers pass a
    // null `treeRoot` for a root, which then becomes the tree root for everything below it. The
    // result is null only when `j` is not an object or lies too deep; both are tested before
    // anything is created, so a null root leaves nothing pending.
    GameObject* Build(const json& j, GameObject* parent, GameObject* treeRoot, const std::string& where,
                      int depth = 1) {
        if (!j.is_object()) {
            errors_.push_back(file_ + ": " + where + ": must be an object");
            return nullptr;
        }
        // A root is at depth 1, so level 64 is still built and level 65 is refused.
        if (depth > kMaxObjectDepth) {
            errors_.push_back(file_ + ": " + where + ": children nested deeper than " +
                              std::to_string(kMaxObjectDepth) + " levels");
            return nullptr;
        }
        // Stays in use when the name is absent or not a string, so the object is built either way.
        std::string name = "Object";
        if (auto it = j.find("name"); it != j.end()) {
            if (it->is_string())
                name = it->get<std::string>();
            else
                errors_.push_back(file_ + ": " + where + ".name: must be a string");
        }
        GameObject& obj = scene_.CreateTemplateObject(name, parent);
        if (!treeRoot) treeRoot = &obj;
        // From here on messages carry the name too: "object" becomes "object(Gunner)", and the
        // places of components and children are built on that.
        std::string here = where + "(" + name + ")";
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), it.key()) == std::end(kObjectKeys))
                errors_.push_back(file_ + ": " + here + "." + it.key() + ": unknown field");
        if (auto it = j.find("tag"); it != j.end()) {
            if (it->is_string())
                obj.SetTag(it->get<std::string>());
            else
                errors_.push_back(file_ + ": " + here + ".tag: must be a string");
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (it->is_boolean())
                obj.SetActive(it->get<bool>());
            else
                errors_.push_back(file_ + ": " + here + ".active: must be true or false");
        }
        Vec3 pos{}, rot{}, scale{1.f, 1.f, 1.f};
        ReadVec(j, "position", pos, file_, here, errors_);
        ReadVec(j, "rotation", rot, file_, here, errors_);
        ReadVec(j, "scale", scale, file_, here, errors_);
        // ReadVec fills a missing z with 0, which would flatten the object: [2, 2] comes back as
        // (2, 2, 0) and is made (2, 2, 1).
        if (j.contains("scale") && j["scale"].is_array() && j["scale"].size() == 2) scale.z = 1.f;
        obj.SetLocalPosition(pos);
        obj.SetLocalRotation(Quat::Euler(rot.x, rot.y, rot.z));
        obj.SetLocalScale(scale);
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) {
                errors_.push_back(file_ + ": " + here + ".components: must be a list");
            } else {
                for (size_t i = 0; i < it->size(); ++i) {
                    const json& cj = (*it)[i];
                    std::string cwhere = here + ".components[" + std::to_string(i) + "]";
                    // The order matters: on a const JSON object, [] may be used only with a key
                    // that is there.
                    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                        errors_.push_back(file_ + ": " + cwhere + ".type: is missing");
                        continue;
                    }
                    std::string type = cj["type"].get<std::string>();
                    std::unique_ptr<Component> c = registry_.Make(type);
                    if (!c) {
                        errors_.push_back(file_ + ": " + cwhere + ".type: unknown component '" + type + "'");
                        continue;
                    }
                    Component* added = obj.Attach(std::move(c));
                    // `roots` goes in by address because it does not hold this tree yet: the
                    // caller adds the root after Build returns.
                    JsonFieldReader reader(cj, file_, cwhere + "(" + type + ")", treeRoot, &obj, &roots, pending_,
                                           errors_);
                    added->LoadFields(reader);
                    // "type" was read straight from the JSON above, not through the reader, so it
                    // has to be excused here.
                    reader.ReportUnknownKeys({"type"});
                }
            }
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) {
                errors_.push_back(file_ + ": " + here + ".children: must be a list");
            } else {
                // A child that fails has reported itself, and its siblings are still built.
                for (size_t i = 0; i < it->size(); ++i)
                    Build((*it)[i], &obj, treeRoot, here + ".children[" + std::to_string(i) + "]", depth + 1);
            }
        }
        return &obj;
    }

    std::vector<GameObject*> roots;  // the file's root objects, for "/..." paths

private:
    Scene& scene_;
    const ComponentRegistry& registry_;
    std::string file_;
    Pending& pending_;
    std::vector<std::string>& errors_;
};

// Finds the object a path names, or null. "/Player/Gunner" is cut into "Player", matched against
// the file's roots, and "Gunner", looked up from that root; "/Player" alone gives the root itself.
// The first root of that name decides, and later ones of the same name are not tried. An empty
// path means the same as ".".
GameObject* ResolvePath(const std::string& path, GameObject* treeRoot, GameObject* self,
                        const std::vector<GameObject*>& fileRoots) {
    if (path == "." || path.empty()) return self;
    if (path[0] == '/') {
        std::string rest = path.substr(1);
        size_t slash = rest.find('/');
        std::string first = rest.substr(0, slash);
        for (GameObject* r : fileRoots)
            if (r->Name() == first) return slash == std::string::npos ? r : r->Find(rest.substr(slash + 1));
        return nullptr;
    }
    return treeRoot->Find(path);
}

// Writes each resolved reference through its noted address; one that cannot be resolved is
// reported and its field left alone. Must run while the builders and the components they filled
// still exist.
void ResolveObjects(Pending& pending, std::vector<std::string>& errors) {
    for (auto& p : pending.objects) {
        GameObject* o = ResolvePath(p.path, p.treeRoot, p.self, *p.fileRoots);
        if (!o)
            errors.push_back(p.file + ": " + p.where + ": no object at path '" + p.path + "'");
        else
            *p.target = ObjectRef(o);
    }
    for (auto& p : pending.components) {
        GameObject* o = ResolvePath(p.path, p.treeRoot, p.self, *p.fileRoots);
        if (!o) {
            errors.push_back(p.file + ": " + p.where + ": no object at path '" + p.path + "'");
            continue;
        }
        host::Component* found = nullptr;
        // With several matching components on the object, the first in this order is taken.
        for (auto& c : o->Components())
            if (p.isType(c.get())) {
                found = c.get();
                break;
            }
        if (!found)
            errors.push_back(p.file + ": " + p.where + ": object '" + p.path + "' has no " + p.typeName);
        else
            p.target->Reset(found);
    }
}

}  // namespace

TemplateRef ContentLoader::FindTemplate(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? TemplateRef{} : it->second;
}

// Looks in the loader's whole map, so a name can reach templates of earlier loads, others of the
// same batch, or the very template that holds the reference.
static void ResolveTemplates(const ContentLoader& loader, Pending& pending, std::vector<std::string>& errors) {
    for (auto& p : pending.templates) {
        TemplateRef t = loader.FindTemplate(p.name);
        if (!t)
            errors.push_back(p.file + ": " + p.where + ": no template named '" + p.name + "'");
        else
            *p.target = t;
    }
}

bool ContentLoader::LoadTemplates(const std::string& folder, std::vector<std::string>& errors) {
    // `errors` may already hold entries from the caller, so success means that it did not grow,
    // not that it is empty.
    size_t before = errors.size();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        errors.push_back(folder + ": is not a folder of templates");
        return false;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    std::sort(files.begin(), files.end());  // a stable order makes errors and ids repeatable
    std::vector<TemplateSource> sources;
    for (auto& f : files) {
        // The name is the stem alone: "units/tank.json" becomes "tank". Two files of one name in
        // different folders therefore collide, and LoadTemplateSources reports the one sorted
        // later.
        TemplateSource source{f.stem().string(), f.string(), {}};
        if (ReadText(source.file, source.text, errors)) sources.push_back(std::move(source));
    }
    // Every readable file is built, so that one broken file does not hide
    // the mistakes of the others.
    return LoadTemplateSources(sources, errors) && errors.size() == before;
}

bool ContentLoader::LoadTemplateText(const std::string& name, const std::string& text,
                                     std::vector<std::string>& errors) {
    return LoadTemplateSources({TemplateSource{name, name + ".json", text}}, errors);
}

// A template with mistakes in its fields is registered all the same, so others that name it do not
// report it as missing on top. A false result therefore does not mean that nothing was loaded.
bool ContentLoader::LoadTemplateSources(const std::vector<TemplateSource>& sources,
                                        std::vector<std::string>& errors) {
    size_t before = errors.size();
    Pending pending;
    // Held by pointer, and until the end: the pending paths keep the address of each builder's
    // `roots`, which would change if the builders sat in the vector themselves and it grew.
    std::vector<std::unique_ptr<FileBuilder>> builders;
    for (const TemplateSource& source : sources) {
        json j;
        if (!ParseJson(source.file, source.text, j, errors)) continue;
        // Tested before building, so a refused duplicate creates no objects and the template
        // registered first stays.
        if (templates_.count(source.name)) {
            errors.push_back(source.file + ": a template named '" + source.name + "' exists already");
            continue;
        }
        auto b = std::make_unique<FileBuilder>(scene_, registry_, source.file, pending, errors);
        GameObject* root = b->Build(j, nullptr, nullptr, "object");
        if (!root) continue;
        b->roots.push_back(root);
        templates_[source.name] = TemplateRef(source.name, root);
        builders.push_back(std::move(b));
    }
    // Templates of one batch may name each other, so names resolve once all
    // of them are built.
    ResolveObjects(pending, errors);
    ResolveTemplates(*this, pending, errors);
    files_.insert(files_.end(), pending.files.begin(), pending.files.end());
    return errors.size() == before;
}

bool ContentLoader::LoadScene(const std::string& file, std::vector<std::string>& errors) {
    std::string text;
    if (!ReadText(file, text, errors)) return false;
    return LoadSceneText(file, text, errors);
}

// Bad JSON or a missing object list ends the load at once; later mistakes are gathered first, so
// that one run shows them together. Live objects are made only if no error was added.
bool ContentLoader::LoadSceneText(const std::string& file, const std::string& text,
                                  std::vector<std::string>& errors) {
    size_t before = errors.size();
    json j;
    if (!ParseJson(file, text, j, errors)) return false;
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        errors.push_back(file + ": objects: must be a list of objects");
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects") errors.push_back(file + ": " + it.key() + ": unknown field");
    const json& objects = j["objects"];
    // A scene without objects has no gunner and no managers: nothing would
    // ever run.
    if (objects.empty()) errors.push_back(file + ": objects: must hold at least one object");
    Pending pending;
    FileBuilder b(scene_, registry_, file, pending, errors);
    for (size_t i = 0; i < objects.size(); ++i)
        if (GameObject* root = b.Build(objects[i], nullptr, nullptr, "objects[" + std::to_string(i) + "]"))
            b.roots.push_back(root);
    // Must come before the copy below: the noted addresses lie in the authored objects, so a
    // reference written later would not reach the live ones.
    ResolveObjects(pending, errors);
    ResolveTemplates(*this, pending, errors);
    files_.insert(files_.end(), pending.files.begin(), pending.files.end());
    if (errors.size() != before) {
        // No live object exists yet at this point, so dropping the authored roots is all there is
        // to undo in the scene.
        for (GameObject* r : b.roots) r->Destroy();
        return false;
    }
    // The authored copies stay templates; the live scene is one copy of all
    // of them together, so that every Awake sees every object.
    scene_.InstantiateAll(b.roots);
    for (GameObject* r : b.roots) r->Destroy();
    return true;
}

}  // namespace host
