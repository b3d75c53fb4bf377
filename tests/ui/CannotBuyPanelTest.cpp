// The short "cannot buy" notice removes itself 0.4 s of game time after its set-up.
#include <gtest/gtest.h>

#include "game/OutGame/UI/CannotBuyPanel.h"
#include "host/scene/Scene.h"

namespace {

TEST(CannotBuyPanel, LivesFourTenthsOfAScaledSecondAfterItsSetUp) {
    host::Scene scene;
    host::GameObject& o = scene.CreateObject("Notice");
    const host::ObjectId id = o.Id();
    o.AddComponent<Game::OutGame::UI::CannotBuyPanel>().Init();
    scene.SetTimeScale(2.f);
    scene.Step(0.1f);  // 0.2 s of game time
    scene.Step(0.09f);
    ASSERT_NE(scene.Find(id), nullptr);
    scene.Step(0.01f);  // 0.4 s: gone at the end of this frame
    EXPECT_EQ(scene.Find(id), nullptr);
}

}  // namespace
