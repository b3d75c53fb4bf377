// A template file as a designer may write it, with every component type of
// the game to name: loading reports or accepts, never crashes, every message
// names the file, and whatever was built tears down with the scene.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzContent.h"
#include "host/content/ContentLoader.h"
#include "host/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    host::Scene scene;
    host::ContentLoader loader(scene, Fuzz::Registry());
    std::vector<std::string> errors;
    const bool loaded = loader.LoadTemplateText("Fuzzed", input, errors);
    if (loaded != errors.empty()) Fuzz::Fail("the result disagrees with the messages", input);
    for (const std::string& e : errors)
        if (e.rfind("Fuzzed.json: ", 0) != 0) Fuzz::Fail("a message without the file: " + e, input);
    if (loaded && !loader.FindTemplate("Fuzzed")) Fuzz::Fail("accepted, but no template of that name", input);
    return 0;
}
