#pragma once
// What the keyboard does in the window: each key taps the first button of its
// list that can be used (the list comes from the window's content), and where
// no listed button can take it, M works the sound switch, which sits on the
// settings panel, also while it is closed.
#include <map>
#include <string>
#include <vector>

namespace host {
class Scene;
}

namespace app {

class KeyControls {
public:
    using KeyTable = std::map<std::string, std::vector<std::string>>;
    // An entry of a key's list that stands for the shop button of the open
    // shop panel, so that a key can close whichever is open.
    static constexpr const char* kOpenShopPanel = "@open-shop-panel";

    KeyControls() = delete;

    // Handles one key press by `keys`; writes a log line for what it did and
    // returns false when the key did nothing.
    static bool Handle(host::Scene& scene, const KeyTable& keys, const std::string& key);

    // Taps the button at `path` ("UI/Settings/Close": a root, then child
    // names) if it is there and can be used.
    static bool TapButton(host::Scene& scene, const std::string& path);
};

}  // namespace app
