#pragma once
// Builds template objects and the scene's objects from content JSON files.
//
// An object is written as
//   { "name": "Gunner", "tag": "Player", "active": true,
//     "position": [0, 0], "rotation": [0, 0, 90], "scale": [1, 1],
//     "components": [ { "type": "Collider", "radius": 0.5 }, ... ],
//     "children": [ ...objects... ] }
// A template file holds one object; a scene file holds { "objects": [...] }.
// References between objects are paths of names: "." is the object that
// carries the component, "Muzzle" or "Gun/Muzzle" go from the root of the
// object's tree (the template, or the scene root it belongs to), and
// "/Player/Gunner" starts at the file's roots.
#include <map>
#include <string>
#include <vector>

#include "host/content/FieldReader.h"
#include "host/scene/ComponentRegistry.h"
#include "host/scene/Template.h"

namespace host {

class Scene;

// A file of the content folder named by a field, and where: "templates/x.json:
// object(X).components[0](UIImage).sprite".
struct ContentFileRef {
    ContentFileKind kind;
    std::string name;
    std::string where;
};

class ContentLoader {
public:
    ContentLoader(Scene& scene, const ComponentRegistry& registry) : scene_(scene), registry_(registry) {}

    // Loads every *.json below `folder` as a template named after its file
    // (without folder or extension). Returns false with `errors` filled.
    bool LoadTemplates(const std::string& folder, std::vector<std::string>& errors);
    // One template from the text of its file; messages name it "<name>.json".
    // The templates it names must be loaded already (or be itself).
    bool LoadTemplateText(const std::string& name, const std::string& text, std::vector<std::string>& errors);
    // Builds the scene file's objects as live objects (every Awake runs once
    // all of them exist). Needs the templates they name to be loaded first.
    bool LoadScene(const std::string& file, std::vector<std::string>& errors);
    // The same from the text of a scene file; `fileName` names it in messages.
    bool LoadSceneText(const std::string& fileName, const std::string& text, std::vector<std::string>& errors);

    // A template by name, or an empty reference.
    TemplateRef FindTemplate(const std::string& name) const;
    const std::map<std::string, TemplateRef>& Templates() const { return templates_; }
    // Every sprite and clip the loaded templates and scene name.
    const std::vector<ContentFileRef>& FileReferences() const { return files_; }

private:
    struct TemplateSource {
        std::string name, file, text;
    };
    // Builds the templates of one batch; names between them resolve once all
    // are built.
    bool LoadTemplateSources(const std::vector<TemplateSource>& sources, std::vector<std::string>& errors);

    Scene& scene_;
    const ComponentRegistry& registry_;
    std::map<std::string, TemplateRef> templates_;
    std::vector<ContentFileRef> files_;
};

}  // namespace host
