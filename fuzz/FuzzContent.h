#pragma once
// What the fuzz targets share: the shipped content folder, and one way to
// stop on a broken promise so that the fuzzer keeps the input.
#include <string>

namespace host {
class ComponentRegistry;
}

namespace Fuzz {

// Every component type of the host and the game, as the game registers them.
const host::ComponentRegistry& Registry();

// The content folder the targets were built against.
std::string ContentDir();

// Prints what went wrong, with the input that did it, and aborts.
[[noreturn]] void Fail(const std::string& what, const std::string& input);

}  // namespace Fuzz
