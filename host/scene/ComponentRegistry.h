#pragma once
// Which component types content may name, and how to make each one.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/scene/Component.h"

namespace host {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void Register() {
        factories_[std::string(T::kTypeName)] = [] { return std::make_unique<T>(); };
    }
    void Register(std::string name, Factory f) { factories_[std::move(name)] = std::move(f); }
    // Null for an unknown name.
    std::unique_ptr<Component> Make(std::string_view name) const {
        auto it = factories_.find(std::string(name));
        return it == factories_.end() ? nullptr : it->second();
    }
    bool Knows(std::string_view name) const { return factories_.count(std::string(name)) != 0; }

private:
    std::map<std::string, Factory> factories_;
};

// The host's own components: Collider and the drawing, audio, animation and
// widget models.
void RegisterHostComponents(ComponentRegistry& registry);

}  // namespace host
