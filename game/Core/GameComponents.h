#pragma once
namespace host {
class ComponentRegistry;
}

namespace Game {

// Every component type of the game that content may name.
void RegisterGameComponents(host::ComponentRegistry& registry);

}  // namespace Game
