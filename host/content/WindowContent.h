#pragma once
// How the game looks and answers in a window, authored in the content
// folder's "window.json": the font, where the art is, how big art and world
// text are in world units, and which buttons the keys press.
#include <map>
#include <string>
#include <vector>

#include "host/draw/Colour.h"

namespace host {

class Scene;

struct WindowContent {
    static constexpr const char* kFileName = "window.json";

    std::string title = "Idle Defence";
    int windowWidth = 540;
    int windowHeight = 960;
    std::string font;              // a TrueType file; absolute, or under the content folder
    std::string artFolder = "art"; // sprite names are paths under it; ".png" is added when missing
    std::string background;        // a sprite drawn over the whole screen first; empty for none
    host::Colour clearColour{0.12f, 0.14f, 0.12f, 1.f};
    // The window beside or above the portrait screen, where the interface
    // may lie but the battlefield does not.
    host::Colour stageColour{0.f, 0.f, 0.f, 1.f};
    float artPixelsPerUnit = 64.f;  // art pixels that make one world unit at scale 1
    float worldTextUnits = 0.1f;    // world units per point of a world label's font size
    // Key name (as SDL names keys: "Space", "Escape", "M") to the paths of
    // buttons it may press; the first one that can be used is.
    std::map<std::string, std::vector<std::string>> keys;

    // Stands for the shop button of the open shop panel in a key's list.
    static constexpr const char* kOpenShopPanel = "@open-shop-panel";

    // Every problem goes into `errors`, naming the file and the field. Load
    // also finds the font and the background where they are named.
    static bool Load(const std::string& contentDir, WindowContent& out, std::vector<std::string>& errors);
    static bool Parse(const std::string& text, const std::string& fileName, WindowContent& out,
                      std::vector<std::string>& errors);
    // The buttons the keys name are buttons of the loaded scene.
    void CheckAgainstScene(const host::Scene& scene, const std::string& fileName,
                           std::vector<std::string>& errors) const;
    // The font file with the content folder applied to a relative path.
    std::string FontPath(const std::string& contentDir) const;
};

}  // namespace host
