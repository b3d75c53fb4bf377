/*
 * Checks the values that drawing works from, without drawing: the camera's mapping, the layer
 * order, and the fields and timing of sprites, labels and emitters. Tests of authored data go
 * through LoadOne, which writes one template, loads it into a Loaded and leaves the outcome and
 * messages there for the test to look up. The other tests set up a scene or a component directly.
 * Scene time moves only when a test calls Step, so the emitter tests can name exact start and end
 * times.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "host/draw/Camera.h"
#include "host/scene/ComponentRegistry.h"
#include "host/content/ContentLoader.h"
#include "host/draw/ParticleEmitter.h"
#include "host/ui/Pointer.h"
#include "host/scene/Scene.h"
#include "host/draw/SortingLayers.h"
#include "host/draw/SpriteRenderer.h"
#include "host/draw/TextLabel.h"
#include "tests/support/TempTemplates.h"

namespace {

using host::Camera;
using host::Vec2;
using host::Vec3;

using testing_support::TempTemplates;

// Members are built in the order declared, and the loader's initialiser uses the scene and the
// registry, so both must stay above it.
struct Loaded {
    host::Scene scene;
    host::ComponentRegistry registry;
    host::ContentLoader loader{scene, registry};
    std::vector<std::string> errors;
    bool ok = false;
};

// Loads one template object with the given components.
void LoadOne(Loaded& out, const std::string& componentsJson) {
    // The component types are registered before the load, so that the loader can look up the
    // "type" names in the template.
    host::RegisterHostComponents(out.registry);
    TempTemplates files;
    // The text is spliced into the JSON array as it stands, so a caller may pass several
    // components separated by commas, as the TextLabel test does.
    files.Write("Thing", R"({ "name": "Thing", "components": [ )" + componentsJson + " ] }");
    out.ok = out.loader.LoadTemplates(files.Folder(), out.errors);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (auto& l : lines) all += l + "\n";
    return all;
}

// Both parts must occur in the same message. A field named in one error and a rule mentioned in
// another do not count as a match.
bool AnyContains(const std::vector<std::string>& lines, const std::string& a, const std::string& b = "") {
    for (auto& l : lines)
        if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
}

// --- camera ---

struct CameraCase {
    // Names the case in test output, through PrintTo and the failure messages.
    const char* what;
    Vec2 camera;
    float halfHeight;
    int width, height;
    Vec3 world;
    Vec2 screen;
};
// GoogleTest finds this by the argument's type and uses it to print the parameter. Without it a
// plain struct is shown as raw bytes.
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.what; }

class CameraMapping : public ::testing::TestWithParam<CameraCase> {};

// Each case is checked in both directions from the same pair of points. The scale is the screen
// height over twice the half-height. For the landscape case that is 400 / 4 = 100 pixels per unit;
// the point lies (1, -1) from the camera, so it lands at (400 + 100, 200 - 100) = (500, 100).
TEST_P(CameraMapping, MapsWorldToScreenAndBack) {
    const CameraCase& c = GetParam();
    host::Scene scene;
    Camera& cam = scene.Service<Camera>();
    cam.SetPosition(c.camera);
    cam.SetHalfHeight(c.halfHeight);
    cam.SetScreenSize(c.width, c.height);

    Vec2 s = cam.WorldToScreen(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f) << c.what;
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f) << c.what;
    Vec3 w = cam.ScreenToWorld(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-4f) << c.what;
    EXPECT_NEAR(w.y, c.world.y, 1e-4f) << c.what;
    // A screen point carries no depth, so the way back gives z as exactly 0.
    EXPECT_EQ(w.z, 0.f) << c.what;
}

// Screen y grows upwards from the bottom edge: world y 5 maps to 960 and -5 to 0. Points outside
// the view are not clamped: x -10 gives 270 - 960 = -690.
INSTANTIATE_TEST_SUITE_P(
    Drawing, CameraMapping,
    ::testing::Values(
        // Default portrait screen, half-height 5: 96 pixels per unit, half-width 2.8125.
        CameraCase{"centre to screen centre", {0, 0}, 5.f, 540, 960, {0, 0}, {270, 480}},
        CameraCase{"half-height above to top edge", {0, 0}, 5.f, 540, 960, {0, 5}, {270, 960}},
        CameraCase{"half-height below to bottom edge", {0, 0}, 5.f, 540, 960, {0, -5}, {270, 0}},
        CameraCase{"left half-width to left edge", {0, 0}, 5.f, 540, 960, {-2.8125f, 0}, {0, 480}},
        CameraCase{"top-right corner", {0, 0}, 5.f, 540, 960, {2.8125f, 5}, {540, 960}},
        CameraCase{"moved camera centre", {3, -2}, 5.f, 540, 960, {3, -2}, {270, 480}},
        CameraCase{"moved camera top edge", {3, -2}, 5.f, 540, 960, {3, 3}, {270, 960}},
        CameraCase{"landscape, zoomed in", {1, 1}, 2.f, 800, 400, {2, 0}, {500, 100}},
        CameraCase{"off screen", {0, 0}, 5.f, 540, 960, {-10, 20}, {-690, 2400}}));

TEST(Camera, ZIsIgnoredAndRoundTripHolds) {
    host::Scene scene;
    Camera& cam = scene.Service<Camera>();
    cam.SetPosition({-1.5f, 4.f});
    cam.SetHalfHeight(7.5f);
    // The half-height of 7.5 gives 960 / 15 = 64 pixels per unit. The points differ in z, yet must
    // land where their flattened twins do, and only x and y are expected back.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1.25f, -3.5f, 9.f}, Vec3{-100.f, 42.f, -1.f}}) {
        Vec2 s = cam.WorldToScreen(p);
        Vec2 flat = cam.WorldToScreen({p.x, p.y, 0.f});
        EXPECT_FLOAT_EQ(s.x, flat.x);
        EXPECT_FLOAT_EQ(s.y, flat.y);
        Vec3 back = cam.ScreenToWorld(s);
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

// The two setters treat bad input differently. A half-height of zero or below is ignored and the
// old value stays, while screen sides of zero or below are raised to 1 pixel.
TEST(Camera, RejectsSizesThatWouldDivideByZero) {
    host::Scene scene;
    Camera& cam = scene.Service<Camera>();
    EXPECT_EQ(cam.ScreenWidth(), 540);
    EXPECT_EQ(cam.ScreenHeight(), 960);
    cam.SetHalfHeight(0.f);
    cam.SetHalfHeight(-3.f);
    EXPECT_EQ(cam.HalfHeight(), 5.f);
    cam.SetScreenSize(0, -5);
    EXPECT_EQ(cam.ScreenWidth(), 1);
    EXPECT_EQ(cam.ScreenHeight(), 1);
    // With the smallest screen, the mapping back still has to divide by something other than zero.
    Vec3 w = cam.ScreenToWorld({0.5f, 0.5f});
    EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
}

// The pointer holds screen pixels and converts them through the camera of its own scene. On the
// default screen (270, 960) is the middle of the top edge, 5 units above the camera, so a camera
// at (10, 0) gives (10, 5).
TEST(Pointer, WorldPositionGoesThroughTheScenesCamera) {
    host::Scene scene;
    scene.Service<Camera>().SetPosition({10.f, 0.f});
    host::Pointer& pointer = scene.Service<host::Pointer>();
    EXPECT_FALSE(pointer.IsPressed());
    pointer.SetPosition({270.f, 960.f});
    pointer.SetPressed(true);
    // The service is asked for again on purpose: a second request must reach the same pointer, not
    // a fresh one.
    EXPECT_TRUE(scene.Service<host::Pointer>().IsPressed());
    Vec3 w = pointer.WorldPosition();
    EXPECT_NEAR(w.x, 10.f, 1e-4f);
    EXPECT_NEAR(w.y, 5.f, 1e-4f);
}

// --- sorting layers ---

TEST(SortingLayers, DrawOrderIsBackToFront) {
    auto names = host::SortingLayers::Names();
    // An assertion that stops the test, because front() and back() below need a list that is not
    // empty.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names.front(), "Background");
    EXPECT_EQ(names.back(), "UI");
    // A layer's index is its place in the list, so moving a name in the list also changes the
    // index that sprites store. An unknown name gives an empty optional, which never equals an
    // int.
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(host::SortingLayers::IndexOf(names[i]), static_cast<int>(i));
    EXPECT_LT(*host::SortingLayers::IndexOf("Enemy"), *host::SortingLayers::IndexOf("Effect"));
    EXPECT_FALSE(host::SortingLayers::IndexOf("default"));  // names are case-sensitive
    EXPECT_FALSE(host::SortingLayers::IndexOf(""));
}

// --- sprite renderer ---

TEST(SpriteRenderer, SortingLayerSetterKeepsNameAndIndexTogether) {
    host::SpriteRenderer r;
    EXPECT_EQ(r.SortingLayer(), "Default");
    EXPECT_EQ(r.SortingLayerIndex(), *host::SortingLayers::IndexOf("Default"));
    EXPECT_TRUE(r.SetSortingLayer("Effect"));
    // A refused name must leave both the name and the index as they were, at "Effect" here, and
    // not fall back to "Default".
    EXPECT_FALSE(r.SetSortingLayer("Sky"));
    EXPECT_EQ(r.SortingLayer(), "Effect");
    EXPECT_EQ(r.SortingLayerIndex(), *host::SortingLayers::IndexOf("Effect"));
}

// A value that was set to 0 still counts as set. After the last write HasFloat is true and
// GetFloat returns 0, not the fallback of -1; the fallback serves only names that were never set.
TEST(SpriteRenderer, MaterialFloatsAreSetByName) {
    host::SpriteRenderer r;
    EXPECT_FALSE(r.HasFloat("outline"));
    EXPECT_EQ(r.GetFloat("outline"), 0.f);
    EXPECT_EQ(r.GetFloat("outline", -1.f), -1.f);
    r.SetFloat("outline", 1.f);
    r.SetFloat("flash", 0.25f);
    r.SetFloat("outline", 0.f);
    EXPECT_TRUE(r.HasFloat("outline"));
    EXPECT_EQ(r.GetFloat("outline", -1.f), 0.f);
    EXPECT_EQ(r.GetFloat("flash"), 0.25f);
}

TEST(SpriteRenderer, LoadsEveryAuthoredField) {
    Loaded l;
    LoadOne(l, R"({ "type": "SpriteRenderer", "sprite": "enemy_1", "colour": "#ff0000", "alpha": 0.5,
                    "sortingLayer": "Enemy", "sortingOrder": -3, "flipX": true, "visible": false,
                    "material": [ { "name": "outline", "value": 1 } ] })");
    ASSERT_TRUE(l.ok) << Joined(l.errors);
    auto* r = l.loader.FindTemplate("Thing").Prototype<host::SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Sprite(), "enemy_1");
    // The colour text has no alpha digits, so it alone would give 1. The separate "alpha" field
    // supplies the 0.5.
    EXPECT_EQ(r->GetColour(), (host::Colour{1.f, 0.f, 0.f, 0.5f}));
    EXPECT_EQ(r->SortingLayer(), "Enemy");
    EXPECT_EQ(r->SortingLayerIndex(), *host::SortingLayers::IndexOf("Enemy"));
    EXPECT_EQ(r->SortingOrder(), -3);
    EXPECT_TRUE(r->FlipX());
    EXPECT_FALSE(r->Visible());
    EXPECT_EQ(r->GetFloat("outline"), 1.f);
}

TEST(SpriteRenderer, DefaultsWhenNothingIsAuthored) {
    Loaded l;
    LoadOne(l, R"({ "type": "SpriteRenderer" })");
    ASSERT_TRUE(l.ok) << Joined(l.errors);
    auto* r = l.loader.FindTemplate("Thing").Prototype<host::SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetColour(), host::Colour{});
    EXPECT_EQ(r->SortingLayer(), "Default");
    EXPECT_TRUE(r->Visible());
    EXPECT_FALSE(r->FlipX());
}

// Every bad value is reported on the field that holds it.
struct BadField {
    // The JSON of one component, holding a single mistake so that the expected message can come
    // from nothing else.
    const char* component;
    const char* field;    // the path the message must name
    const char* mention;  // and something of the value or rule
};
void PrintTo(const BadField& c, std::ostream* os) { *os << c.component; }

class RejectsBadField : public ::testing::TestWithParam<BadField> {};

// The load must fail as a whole and also say where. The field and the mention are looked for in
// one message, and on failure the messages that did arrive are printed.
TEST_P(RejectsBadField, NamesTheField) {
    const BadField& c = GetParam();
    Loaded l;
    LoadOne(l, c.component);
    EXPECT_FALSE(l.ok);
    EXPECT_TRUE(AnyContains(l.errors, c.field, c.mention)) << Joined(l.errors);
}

// Covers a wrong type, an unknown name, a number out of range, a malformed colour and a missing
// key. A fault inside a list is named with its index, as in material[0].name.
INSTANTIATE_TEST_SUITE_P(
    Drawing, RejectsBadField,
    ::testing::Values(
        BadField{R"({ "type": "SpriteRenderer", "sortingLayer": "Sky" })", "(SpriteRenderer).sortingLayer", "'Sky'"},
        BadField{R"({ "type": "SpriteRenderer", "sortingLayer": 3 })", "(SpriteRenderer).sortingLayer", "string"},
        BadField{R"({ "type": "SpriteRenderer", "alpha": 1.5 })", "(SpriteRenderer).alpha", "between 0 and 1"},
        BadField{R"({ "type": "SpriteRenderer", "colour": "red" })", "(SpriteRenderer).colour", "#rrggbb"},
        BadField{R"({ "type": "SpriteRenderer", "material": [ { "value": 1 } ] })",
                 "(SpriteRenderer).material[0].name", "missing"},
        BadField{R"({ "type": "TextLabel", "alignment": "middle" })", "(TextLabel).alignment", "'middle'"},
        BadField{R"({ "type": "TextLabel", "fontSize": 0 })", "(TextLabel).fontSize", "above 0"},
        BadField{R"({ "type": "ParticleEmitter", "burst": -1 })", "(ParticleEmitter).burst", "negative"},
        BadField{R"({ "type": "ParticleEmitter", "lifetime": -0.5 })", "(ParticleEmitter).lifetime", "negative"}));

// A bad field does not remove the component: the template can still be found after the failed
// load, and its sprite sits on the layer it would have had with nothing authored.
TEST(SpriteRenderer, UnknownLayerKeepsTheDefault) {
    Loaded l;
    LoadOne(l, R"({ "type": "SpriteRenderer", "sortingLayer": "Sky" })");
    auto* r = l.loader.FindTemplate("Thing").Prototype<host::SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->SortingLayer(), "Default");
}

// --- text label ---

TEST(TextLabel, LoadsFieldsAndKeepsRichTextRaw) {
    Loaded l;
    LoadOne(l, R"({ "type": "TextLabel", "text": "<color=#ff0000>-12</color> <b>crit</b> <size=40>!</size>",
                    "fontSize": 24, "colour": "#00ff00", "alignment": "right", "sortingOrder": 5,
                    "screenSpace": true },
                  { "type": "TextLabel", "alignment": "center" })");
    ASSERT_TRUE(l.ok) << Joined(l.errors);
    // Both components are labels, so they are told apart by position, which follows the order in
    // the JSON.
    const auto& comps = l.loader.FindTemplate("Thing").Root()->Components();
    ASSERT_EQ(comps.size(), 2u);
    auto* t = dynamic_cast<host::TextLabel*>(comps[0].get());
    auto* centred = dynamic_cast<host::TextLabel*>(comps[1].get());
    ASSERT_TRUE(t && centred);
    // The label keeps the tags in its text. Splitting them into styled runs is the work of
    // RichText::Parse.
    EXPECT_EQ(t->Text(), "<color=#ff0000>-12</color> <b>crit</b> <size=40>!</size>");
    EXPECT_EQ(t->FontSize(), 24.f);
    EXPECT_EQ(t->GetColour(), (host::Colour{0.f, 1.f, 0.f, 1.f}));
    EXPECT_EQ(t->GetAlignment(), host::TextLabel::Alignment::Right);
    EXPECT_EQ(t->SortingOrder(), 5);
    EXPECT_TRUE(t->ScreenSpace());
    EXPECT_EQ(centred->GetAlignment(), host::TextLabel::Alignment::Centre);
    EXPECT_FALSE(centred->ScreenSpace());
}

// --- particle emitter ---

TEST(ParticleEmitter, PlaysForItsLifetimeOfSceneTime) {
    // The steps are sums of powers of two, which floating point holds exactly, so the test can
    // land on the very end of the lifetime. Playing covers the start but not the end: begun at
    // 0.25 with a lifetime of 0.5, it is over at 0.75.
    host::Scene scene;
    auto& e = scene.CreateObject("Hit").AddComponent<host::ParticleEmitter>();
    e.SetLifetime(0.5f);
    EXPECT_FALSE(e.IsPlaying());
    EXPECT_EQ(e.PlayCount(), 0);

    scene.Step(0.25f);
    e.Play();
    EXPECT_TRUE(e.IsPlaying());
    EXPECT_DOUBLE_EQ(e.StartTime(), 0.25);
    scene.Step(0.25f);  // 0.25 s in
    EXPECT_TRUE(e.IsPlaying());
    scene.Step(0.125f);  // 0.375 s in
    EXPECT_TRUE(e.IsPlaying());
    scene.Step(0.125f);  // exactly the lifetime: over
    EXPECT_FALSE(e.IsPlaying());

    // Playing again restarts the window from now.
    e.Play();
    EXPECT_EQ(e.PlayCount(), 2);
    EXPECT_DOUBLE_EQ(e.StartTime(), 0.75);
    scene.Step(0.25f);
    EXPECT_TRUE(e.IsPlaying());
    // Stopping ends the playing early but leaves the count of plays alone.
    e.Stop();
    EXPECT_FALSE(e.IsPlaying());
    EXPECT_EQ(e.PlayCount(), 2);
}

// The lifetime is measured in scaled time. At scale 0 a step of 10 seconds adds nothing, so the
// emitter is still playing after it.
TEST(ParticleEmitter, FreezesWhileTheTimeScaleIsZero) {
    host::Scene scene;
    auto& e = scene.CreateObject("Hit").AddComponent<host::ParticleEmitter>();
    e.SetLifetime(0.5f);
    e.Play();
    scene.SetTimeScale(0.f);
    scene.Step(10.f);
    EXPECT_TRUE(e.IsPlaying());
    scene.SetTimeScale(2.f);
    scene.Step(0.25f);  // 0.5 s of scene time
    EXPECT_FALSE(e.IsPlaying());
}

TEST(ParticleEmitter, CopiesOfAPlayOnAwakeTemplateStartPlaying) {
    Loaded l;
    LoadOne(l, R"({ "type": "ParticleEmitter", "burst": 12, "lifetime": 0.3, "colour": "#0000ff",
                    "playOnAwake": true })");
    ASSERT_TRUE(l.ok) << Joined(l.errors);
    host::TemplateRef tpl = l.loader.FindTemplate("Thing");
    auto* proto = tpl.Prototype<host::ParticleEmitter>();
    ASSERT_NE(proto, nullptr);
    EXPECT_EQ(proto->BurstCount(), 12);
    EXPECT_FLOAT_EQ(proto->Lifetime(), 0.3f);
    EXPECT_EQ(proto->GetColour(), (host::Colour{0.f, 0.f, 1.f, 1.f}));
    EXPECT_EQ(proto->PlayCount(), 0);  // the template itself never plays

    // Time is moved on before the copy is made, so that a start time of 1.0 can only come from the
    // copy's own awakening and not from the load at time 0.
    l.scene.Step(1.f);
    host::GameObject* copy = l.scene.Instantiate(tpl, host::Vec3{}, host::Quat{});
    ASSERT_NE(copy, nullptr);
    auto* e = copy->GetComponent<host::ParticleEmitter>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsPlaying());
    EXPECT_EQ(e->PlayCount(), 1);
    EXPECT_DOUBLE_EQ(e->StartTime(), 1.0);
    // 0.5 s is past the lifetime of 0.3, so the copy has ended by itself.
    l.scene.Step(0.5f);
    EXPECT_FALSE(e->IsPlaying());
}

}  // namespace
