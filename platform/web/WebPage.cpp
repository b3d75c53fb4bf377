#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"
#include "host/ui/UIButton.h"
#include "platform/GameWindow.h"

namespace platform {

namespace {

// Its box's width and height in CSS pixels, then the device pixel ratio.
EM_JS(void, idle_canvas_box, (double* out), {
    var box = Module['canvas'].getBoundingClientRect();
    HEAPF64[out >> 3] = box.width;
    HEAPF64[(out >> 3) + 1] = box.height;
    HEAPF64[(out >> 3) + 2] = window.devicePixelRatio || 1;
});

const GameWindow* shownWindow = nullptr;
host::Scene* shownScene = nullptr;

}  // namespace

void WebPage::Drawn(const GameWindow& window, host::Scene& scene) {
    shownWindow = &window;
    shownScene = &scene;
}

OutputView WebPage::Canvas(int logicalWidth, int logicalHeight) {
    double box[3] = {1.0, 1.0, 1.0};
    idle_canvas_box(box);
    return OutputView::ForPage(logicalWidth, logicalHeight, box[0], box[1], box[2]);
}

void WebPage::Closed(const GameWindow& window) {
    if (shownWindow != &window) return;
    shownWindow = nullptr;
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
    host::GameObject* object = shownScene && path ? shownScene->FindPath(path) : nullptr;
    host::UIButton* button = object ? object->GetComponent<host::UIButton>() : nullptr;
    host::Vec2 topLeft, size;
    if (button && shownWindow->ButtonOnScreen(*shownScene, *button, topLeft, size)) {
        char buf[128];
        std::snprintf(buf, sizeof buf, "[%.1f,%.1f,%.1f,%.1f]", topLeft.x, topLeft.y, size.x, size.y);
        out = buf;
    }
    return out.c_str();
}
#endif
