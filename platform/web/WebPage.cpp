#include "platform/web/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"
#include "host/ui/UIButton.h"
#include "platform/GameWindow.h"

namespace platform {

namespace {

// Its box's width and height in CSS pixels, then the device pixel ratio.
// A width of -1 where there is no canvas (the game under node).
EM_JS(void, idle_canvas_box, (double* out), {
    var canvas = Module['canvas'];
    if (!canvas || !canvas.getBoundingClientRect) {
        HEAPF64[out >> 3] = -1;
        return;
    }
    var box = canvas.getBoundingClientRect();
    HEAPF64[out >> 3] = box.width;
    HEAPF64[(out >> 3) + 1] = box.height;
    HEAPF64[(out >> 3) + 2] = window.devicePixelRatio || 1;
});

const GameWindow* shownWindow = nullptr;
host::Scene* shownScene = nullptr;
int storageChangesSeen = 0;

EM_JS(int, idle_storage_changes, (), {
    var saves = Module['idleGame'] && Module['idleGame'].saves;
    return saves ? saves.changes : 0;
});

EM_JS(char*, idle_storage_failure, (), {
    var saves = Module['idleGame'] && Module['idleGame'].saves;
    return allocateUTF8(saves ? saves.failure : "");
});

EM_JS(void, idle_caught_up, (double seconds), {
    var game = Module['idleGame'];
    if (game && game.caughtUp) game.caughtUp(seconds);
});

EM_JS(void, idle_played, (double seconds), {
    if (Module['idleGame']) Module['idleGame'].gameSeconds = seconds;
});

}  // namespace

std::optional<std::string> WebPage::StorageChanged() {
    const int changes = idle_storage_changes();
    if (changes == storageChangesSeen) return std::nullopt;
    storageChangesSeen = changes;
    char* text = idle_storage_failure();
    std::string failure = text ? text : "";
    std::free(text);
    return failure;
}

bool WebPage::OwesHeldBackTime() { return true; }

void WebPage::CaughtUp(double seconds) { idle_caught_up(seconds); }

void WebPage::Played(double seconds) { idle_played(seconds); }

void WebPage::Drawn(const GameWindow& window, host::Scene& scene) {
    shownWindow = &window;
    shownScene = &scene;
}

std::optional<OutputView> WebPage::Canvas(int logicalWidth, int logicalHeight) {
    double box[3] = {1.0, 1.0, 1.0};
    idle_canvas_box(box);
    if (box[0] < 0) return std::nullopt;
    return OutputView::ForPage(logicalWidth, logicalHeight, box[0], box[1], box[2]);
}

void WebPage::Closed(const GameWindow& window) {
    if (shownWindow != &window) return;
    shownWindow = nullptr;
    shownScene = nullptr;
}

void WebPage::SceneEnds() {
    shownScene = nullptr;
}

}  // namespace platform

// "[left, top, width, height]" in the canvas's pixels of where a press
// reaches the button at an object path, or "null" when none would (hidden,
// or under something drawn over it).
// The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* idle_button_rect(const char* path) {
    static std::string out;
    out = "null";
    using platform::shownScene;
    using platform::shownWindow;
    host::GameObject* object = shownWindow && shownScene && path ? shownScene->FindPath(path) : nullptr;
    host::UIButton* button = object ? object->GetComponent<host::UIButton>() : nullptr;
    host::Vec2 topLeft, size;
    if (button && shownWindow->ButtonOnScreen(*shownScene, *button, topLeft, size)) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "[%.1f,%.1f,%.1f,%.1f]", topLeft.x, topLeft.y, size.x, size.y);
        out = buf;
    }
    return out.c_str();
}
#else
namespace platform {

void WebPage::Drawn(const GameWindow&, host::Scene&) {}
void WebPage::Closed(const GameWindow&) {}
void WebPage::SceneEnds() {}
std::optional<std::string> WebPage::StorageChanged() { return std::nullopt; }
// The desktop's frames are held back only by what the player does (a
// debugger, a dragged window): the game then moves on by one long frame.
bool WebPage::OwesHeldBackTime() { return false; }
void WebPage::CaughtUp(double) {}
void WebPage::Played(double) {}

}  // namespace platform
#endif
