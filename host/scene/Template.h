#pragma once
// A reference to an authored template (an asset object tree from content).
#include <string>

#include "host/scene/GameObject.h"
#include "host/scene/Ref.h"

namespace host {

class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::string name, GameObject* root) : name_(std::move(name)), root_(root) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    GameObject* Root() const { return root_.Get(); }
    explicit operator bool() const { return Root() != nullptr; }

    // The template's own component of type T (authored values, never changed).
    template <class T>
    T* Prototype() const {
        GameObject* r = Root();
        return r ? r->GetComponent<T>() : nullptr;
    }

private:
    std::string name_;
    ObjectRef root_;
};

}  // namespace host
