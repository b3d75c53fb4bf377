// Lines drawn by the window from their drawing model: where the segments
// run, as wide as authored, jagged within their jitter, and nowhere else.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/content/WindowContent.h"
#include "host/draw/LineRenderer.h"
#include "host/scene/Scene.h"
#include "platform/GameWindow.h"

namespace {

class LineDraw : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        std::vector<std::string> errors;
        ASSERT_TRUE(host::WindowContent::Load(IDLE_TEST_CONTENT, content, errors));
        std::string error;
        ASSERT_EQ(window.Open(content, IDLE_TEST_CONTENT, false, error), platform::GameWindow::Opened::Yes) << error;
    }
    void TearDown() override {
        if (shot) SDL_FreeSurface(shot);
        std::filesystem::remove(path);
    }
    // Draws the scene and keeps the frame as 32-bit RGBA pixels.
    void Draw() {
        scene.Step(0.f);
        window.Draw(scene);
        std::string error;
        ASSERT_TRUE(window.SaveScreenshot(path, error)) << error;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(shot, nullptr);
    }
    // Whether the pixel at (x, y), y down, is the line's pure red.
    bool Red(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
        return p[0] > 200 && p[1] < 60 && p[2] < 60;
    }
    // Red pixels in column x, and the lowest and highest row holding one.
    int RedInColumn(int x, int& top, int& bottom) const {
        int n = 0;
        top = shot->h;
        bottom = -1;
        for (int y = 0; y < shot->h; ++y)
            if (Red(x, y)) {
                ++n;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        return n;
    }

    // A red segment across the middle of the screen, 4 units long.
    host::LineRenderer& Line(float width, float jitter) {
        host::GameObject& o = scene.CreateObject("Line");
        auto& line = o.AddComponent<host::LineRenderer>();
        line.SetColour({1.f, 0.f, 0.f, 1.f});
        line.SetWidth(width);
        line.SetJitter(jitter, 0.25f);
        line.AddSegment({-2.f, 0.f, 0.f}, {2.f, 0.f, 0.f});
        return line;
    }

    host::WindowContent content;
    platform::GameWindow window;
    host::Scene scene;
    SDL_Surface* shot = nullptr;
    std::string path = (std::filesystem::temp_directory_path() / ("line-draw-" + std::to_string(getpid()) + ".png")).string();
};

TEST_F(LineDraw, AStraightSegmentIsDrawnAlongItsEndsAtItsWidthAndNowhereElse) {
    Line(0.05f, 0.f);  // the model's default width
    Draw();
    // The camera shows 10 units from top to bottom of 960 pixels: 96 a unit;
    // the segment runs from x 78 to 462 along y 480.
    int top = 0, bottom = 0;
    for (int x : {100, 270, 440}) {
        EXPECT_GE(RedInColumn(x, top, bottom), 3) << x;
        EXPECT_GE(top, 474) << x;
        EXPECT_LE(bottom, 486) << x;
    }
    EXPECT_EQ(RedInColumn(40, top, bottom), 0) << "nothing past its ends";
    EXPECT_EQ(RedInColumn(500, top, bottom), 0);
}

TEST_F(LineDraw, AJaggedSegmentStraysWithinItsJitterAndStillJoinsItsEnds) {
    Line(0.05f, 0.3f);
    Draw();
    // 0.3 units of jitter are 29 pixels; the width adds 2 or 3 either side.
    int top = 0, bottom = 0, offLine = 0;
    for (int x = 90; x <= 450; x += 10) {
        EXPECT_GE(RedInColumn(x, top, bottom), 1) << "the line is unbroken at x " << x;
        EXPECT_GE(top, 480 - 33) << x;
        EXPECT_LE(bottom, 480 + 33) << x;
        if (top > 484 || bottom < 476) ++offLine;
    }
    EXPECT_GT(offLine, 5) << "kinked, not straight";
    // The ends stay where the segment ends.
    EXPECT_TRUE(Red(80, 480) || Red(80, 479) || Red(80, 481));
    EXPECT_TRUE(Red(460, 480) || Red(460, 479) || Red(460, 481));
}

}  // namespace
