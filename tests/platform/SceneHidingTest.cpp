// A pixel renderer leaves out what opaque bars drawn later paint over: the
// frame is the same pixel for pixel as with everything drawn, and a crowd
// under its bars is mostly left out.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/draw/SpriteRenderer.h"
#include "host/draw/TextLabel.h"
#include "host/scene/Scene.h"
#include "host/ui/UIImage.h"
#include "platform/Letterbox.h"
#include "platform/SceneRenderer.h"
#include "host/content/WindowContent.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

class SceneHiding : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        std::vector<std::string> errors;
        ASSERT_TRUE(host::WindowContent::Load(IDLE_TEST_CONTENT, content, errors));
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        drawer = std::make_unique<platform::SceneRenderer>(renderer, content, IDLE_TEST_CONTENT);
        std::string error;
        ASSERT_TRUE(drawer->Open(error)) << error;
    }
    void TearDown() override {
        drawer.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        TTF_Quit();
    }

    // A crowd as the game draws it: enemies, a number over each, and a bar
    // of two opaque rectangles; some bars translucent or of art, which
    // hide nothing. `n` of each on a field `spread` logical pixels wide.
    void Crowd(int n, float spread) {
        uint32_t seed = 7;
        auto next = [&seed](float range) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * range;
        };
        const char* sprites[] = {"sprites/enemy1", "sprites/enemy2", "sprites/enemy3"};
        for (int i = 0; i < n; ++i) {
            const float x = next(spread) - spread / 2, y = next(spread) - spread / 2;
            host::GameObject& enemy = scene.CreateObject("Enemy");
            enemy.SetPosition({x / 96.f, y / 96.f, 0.f});
            enemy.AddComponent<host::SpriteRenderer>().SetSprite(sprites[i % 3]);
            host::GameObject& number = scene.CreateObject("Number");
            number.SetPosition({x / 96.f, (y + 30.f) / 96.f, 0.f});
            auto& label = number.AddComponent<host::TextLabel>();
            label.SetText(std::to_string(1 + i % 997));
            label.SetFontSize(5.f);
            label.SetOutline({0.f, 0.f, 0.f, 1.f}, 2.f);
            for (int part = 0; part < 2; ++part) {
                host::GameObject& bar = scene.CreateObject(part ? "Fill" : "Back");
                bar.SetPosition({kWidth / 2.f + x, kHeight / 2.f + y - 20.f, 0.f});
                bar.SetLocalScale({part ? 36.f : 40.f, part ? 5.f : 8.f, 1.f});
                auto& image = bar.AddComponent<host::UIImage>();
                const float alpha = i % 5 == 0 ? 0.5f : 1.f;
                image.SetColour(part ? host::Colour{0.9f, 0.2f, 0.2f, alpha} : host::Colour{0.1f, 0.1f, 0.1f, alpha});
                // The bars' own art is plain white, tinted; a few are of art that is not.
                image.SetSprite(i % 7 == 0 ? "ui/button_close" : part ? "ui/hp_fill" : "ui/hp_back");
            }
        }
        scene.Step(0.f);
        // The art's caches are filled on a first frame, which is not compared.
        Draw(false);
    }
    std::vector<uint32_t> Draw(bool hiding) { return Draw(scene, hiding); }
    std::vector<uint32_t> Draw(host::Scene& drawn, bool hiding) {
        drawer->SetHiding(hiding);
        drawer->Draw(drawn, platform::Letterbox::Fit(kWidth, kHeight, kWidth, kHeight));
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), kWidth * 4), 0);
        return pixels;
    }
    // Pixels that differ between two frames.
    static size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += (a[i] & 0xffffff) != (b[i] & 0xffffff);
        return n;
    }

    host::WindowContent content;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<platform::SceneRenderer> drawer;
    host::Scene scene;
};

TEST_F(SceneHiding, ADenseCrowdDrawsTheSamePixelsWhileLeavingMostOfItOut) {
    Crowd(3000, 300.f);
    const std::vector<uint32_t> all = Draw(false);
    EXPECT_EQ(drawer->LastCounts().hidden, 0);
    const std::vector<uint32_t> hidden = Draw(true);
    EXPECT_EQ(Differing(all, hidden), 0u);
    // Under about 5,000 opaque bars, several deep, most of the crowd is gone.
    EXPECT_GT(drawer->LastCounts().hidden, 3000);
}

TEST_F(SceneHiding, ASparseCrowdDrawsTheSamePixelsWithLittleLeftOut) {
    Crowd(60, 480.f);
    const std::vector<uint32_t> all = Draw(false);
    const std::vector<uint32_t> hidden = Draw(true);
    EXPECT_EQ(Differing(all, hidden), 0u);
    EXPECT_LT(drawer->LastCounts().hidden, 60);
    // The frame shows the crowd, not only the ground.
    host::Scene empty;
    empty.Step(0.f);
    EXPECT_GT(Differing(all, Draw(empty, true)), 60u * 400u);
}

}  // namespace
