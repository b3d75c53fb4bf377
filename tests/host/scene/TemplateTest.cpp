// Templates and scenes read from content files: placement of copies,
// references inside and outside a copy, and how malformed content is told.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/scene/ComponentRegistry.h"
#include "host/content/ContentLoader.h"
#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"
#include "host/scene/Template.h"

namespace {

namespace fs = std::filesystem;
using host::Vec3;

// The component that references by path are aimed at. Its id is optional and stays 0 when left
// out; a test that sets it can see that a reference reached the right beacon and that the value
// came along into a copy.
class Beacon : public host::ComponentOf<Beacon> {
public:
    static constexpr std::string_view kTypeName = "Beacon";
    int id = 0;
    void LoadFields(host::FieldReader& in) override { in.Int("id", id); }
};

// One required field and two optional ones of different types, so that malformed content can miss
// a field, give it the wrong type or give a fraction for a whole number.
class Strict : public host::ComponentOf<Strict> {
public:
    static constexpr std::string_view kTypeName = "Strict";
    float speed = 0.f;
    int count = 0;
    std::string label;
    void LoadFields(host::FieldReader& in) override {
        // A null in the file counts as missing here, just like an absent key.
        in.Float("speed", speed, host::Need::Required);
        in.Int("count", count);
        in.String("label", label);
    }
};

// Holds the three kinds of reference a file can write: a path to an object, a path to an object
// that carries a given component, and the name of a template.
class Marker : public host::ComponentOf<Marker> {
public:
    static constexpr std::string_view kTypeName = "Marker";
    host::ObjectRef target;
    host::Ref<Beacon> beacon;
    host::TemplateRef spawn;
    void LoadFields(host::FieldReader& in) override {
        in.Object("target", target);
        in.Component("beacon", beacon);
        in.Template("spawn", spawn);
    }
    // Shows the references that have to be turned towards the copy when they point inside what is
    // copied. The spawn field is left out on purpose: a copy goes on naming the same template and
    // not a copy of it.
    void VisitRefs(host::RefVisitor& v) override {
        v(target);
        v(beacon);
    }
};

// Notes what its Awake saw.
class AwakeProbe : public host::ComponentOf<AwakeProbe> {
public:
    static constexpr std::string_view kTypeName = "AwakeProbe";
    host::ObjectRef peer;
    std::vector<std::string> roots;  // root names it expects to exist

    // These are noted during Awake and checked later, because the same questions asked after
    // loading would get a good answer even if Awake had run too early.
    int awakeCount = 0;
    bool peerLive = false;
    bool sawAllRoots = false;
    Vec3 awakePosition{};
    host::GameObject* awakeParent = nullptr;

    void LoadFields(host::FieldReader& in) override {
        in.Object("peer", peer);
        in.StringList("roots", roots);
    }
    void VisitRefs(host::RefVisitor& v) override { v(peer); }

protected:
    void Awake() override {
        ++awakeCount;
        host::GameObject* p = peer.Get();
        // The peer must be a live object with a probe of its own. A reference that still led to
        // the authored object behind a scene or to a template would resolve but fail the template
        // test.
        peerLive = p && !p->IsTemplate() && p->GetComponent<AwakeProbe>() != nullptr;
        // With no roots listed this is true, since all_of holds for an empty range; it says
        // something only where the content names some.
        sawAllRoots = std::all_of(roots.begin(), roots.end(), [&](const std::string& name) {
            host::GameObject* r = GetScene().FindRoot(name);
            return r && !r->IsTemplate();
        });
        awakePosition = Object().Position();
        awakeParent = Object().Parent();
    }
};

::testing::AssertionResult Near(Vec3 a, Vec3 b) {
    // A tolerance, because turned positions go through float arithmetic and do not come out exact.
    // A NaN fails every comparison and so ends in the failure below, which prints both points.
    if (std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += "\n  " + l;
    return s;
}

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id go into the folder name, so tests run side by side in
        // several processes do not write into each other's files.
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests have slashes in their names, which would turn the folder into nested
        // ones.
        std::replace(name.begin(), name.end(), '/', '_');
        root_ = fs::temp_directory_path() / ("idle-host-" + name + "-" + std::to_string(::getpid()));
        // A run that was cut short may have left a folder with the same name, and its files would
        // be loaded along with this test's.
        fs::remove_all(root_);
        fs::create_directories(root_);
        // Component types have to be known before the first load, because content names them by
        // string and an unknown name is an error.
        registry.Register<Beacon>();
        registry.Register<Strict>();
        registry.Register<Marker>();
        registry.Register<AwakeProbe>();
    }
    void TearDown() override { fs::remove_all(root_); }

    // Writes a file below the test's folder and returns its path.
    std::string Write(const std::string& relative, const std::string& text) {
        fs::path p = root_ / relative;
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when the path is returned. Binary mode keeps the text byte for
        // byte.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string Folder(const std::string& relative) const { return (root_ / relative).string(); }

    bool LoadTemplates(const std::string& relative = "templates") {
        return loader.LoadTemplates(Folder(relative), errors);
    }

    fs::path root_;
    host::ComponentRegistry registry;
    std::vector<std::string> errors;
    host::Scene scene;
    // Must stay below the scene and the registry: members are built in the order they are declared
    // and destroyed in reverse, so the loader is made after both and goes before them.
    host::ContentLoader loader{scene, registry};
};

// ---------------------------------------------------------------- placement

constexpr const char* kTurret = R"({
  "name": "Turret", "position": [1, 2], "rotation": 90, "scale": [2, 2],
  "components": [ { "type": "AwakeProbe" } ],
  "children": [ { "name": "Muzzle", "position": [1, 0] } ]
})";

TEST_F(TemplateTest, CopyMadeAsAChildTakesTheTemplatePlacementAsLocal) {
    Write("templates/Turret.json", kTurret);
    ASSERT_TRUE(LoadTemplates()) << Joined(errors);
    host::TemplateRef tpl = loader.FindTemplate("Turret");
    ASSERT_TRUE(tpl);

    auto& plain = scene.CreateObject("Plain");
    plain.SetLocalPosition({10, 0, 0});
    host::GameObject* a = scene.Instantiate(tpl, &plain);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Parent(), &plain);
    EXPECT_FALSE(a->IsTemplate());
    // Content gives two numbers; the missing third is 0 for a position and 1 for a scale, so that
    // a flat template is not squashed to nothing.
    EXPECT_TRUE(Near(a->LocalPosition(), {1, 2, 0}));
    EXPECT_TRUE(Near(a->LocalScale(), {2, 2, 1}));
    EXPECT_TRUE(Near(a->Position(), {11, 2, 0}));
    ASSERT_NE(a->Find("Muzzle"), nullptr);
    EXPECT_FALSE(a->Find("Muzzle")->IsTemplate());
    // Turned a quarter and doubled: the muzzle one step ahead is two up.
    EXPECT_TRUE(Near(a->Find("Muzzle")->Position(), {11, 4, 0}));

    auto& turned = scene.CreateObject("Turned");
    turned.SetLocalPosition({10, 0, 0});
    turned.SetLocalRotation(host::Quat::AboutZ(90));
    host::GameObject* b = scene.Instantiate(tpl, &turned);
    // The parent's quarter turn takes the local (1, 2) to (-2, 1), and adding the parent's place
    // at (10, 0) gives (8, 1). The two rotations of 90 add up to the 180 below.
    EXPECT_TRUE(Near(b->Position(), {8, 1, 0}));
    EXPECT_TRUE(host::SameRotation(b->Rotation(), host::Quat::AboutZ(180)));

    // The template itself is untouched and stays an asset.
    EXPECT_TRUE(tpl.Root()->IsTemplate());
    EXPECT_EQ(tpl.Root()->Parent(), nullptr);
    EXPECT_TRUE(Near(tpl.Root()->LocalPosition(), {1, 2, 0}));
    // The two objects of the template itself are not among the live ones.
    EXPECT_EQ(scene.LiveObjectCount(), 6u);  // two holders, two copies of two objects
}

TEST_F(TemplateTest, CopyMadeInTheWorldIsPlacedThere) {
    Write("templates/Turret.json", kTurret);
    ASSERT_TRUE(LoadTemplates()) << Joined(errors);
    host::TemplateRef tpl = loader.FindTemplate("Turret");

    // The given place and rotation replace the template's own, which are 1, 2 and 90 degrees, but
    // its scale is kept.
    host::GameObject* a = scene.Instantiate(tpl, Vec3{5, 5, 0}, host::Quat::Identity());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_TRUE(Near(a->Position(), {5, 5, 0}));
    EXPECT_TRUE(host::SameRotation(a->Rotation(), host::Quat::Identity()));
    EXPECT_TRUE(Near(a->LocalScale(), {2, 2, 1}));
    // The muzzle lies 1 ahead, doubled by the scale and not turned: 5 + 2 = 7. Had the template's
    // quarter turn been kept, it would be at (5, 7).
    EXPECT_TRUE(Near(a->Find("Muzzle")->Position(), {7, 5, 0}));

    host::GameObject* b = scene.Instantiate(tpl, Vec3{5, 5, 0}, host::Quat::AboutZ(90));
    // Only the given quarter turn counts, so the 2 ahead points up. Added to the template's own 90
    // it would be a half turn and give (3, 5).
    EXPECT_TRUE(Near(b->Find("Muzzle")->Position(), {5, 7, 0}));
}

TEST_F(TemplateTest, AwakeSeesTheCopyInItsPlace) {
    // Awake is where a copy first acts (a collider enters the world there),
    // so it must already stand where it was asked to.
    Write("templates/Turret.json", kTurret);
    ASSERT_TRUE(LoadTemplates()) << Joined(errors);
    host::TemplateRef tpl = loader.FindTemplate("Turret");
    auto& holder = scene.CreateObject("Holder");
    holder.SetLocalPosition({10, 0, 0});

    host::GameObject* child = scene.Instantiate(tpl, &holder);
    auto* childProbe = child->GetComponent<AwakeProbe>();
    EXPECT_EQ(childProbe->awakeCount, 1);
    EXPECT_EQ(childProbe->awakeParent, &holder);
    // An Awake that ran before the copy was put under its parent would have noted the template's
    // own (1, 2) here.
    EXPECT_TRUE(Near(childProbe->awakePosition, {11, 2, 0}));

    host::GameObject* placed = scene.Instantiate(tpl, Vec3{5, 5, 0}, host::Quat::Identity());
    auto* placedProbe = placed->GetComponent<AwakeProbe>();
    EXPECT_EQ(placedProbe->awakeCount, 1);
    EXPECT_TRUE(Near(placedProbe->awakePosition, {5, 5, 0}));
}

// --------------------------------------------------------------- references

TEST_F(TemplateTest, ReferencesInsideATemplatePointIntoEachCopy) {
    // A plain path starts at the object that holds the component, and one with a leading slash
    // starts with the name of the root. Both forms lead to the same muzzle here, from the root and
    // from the gun. The beacon stands behind a Strict, so the reference has to pick the component
    // by its type.
    Write("templates/Gunner.json", R"({
      "name": "Gunner",
      "components": [ { "type": "Marker", "target": "Gun/Muzzle", "beacon": "Gun/Muzzle" } ],
      "children": [ {
        "name": "Gun",
        "components": [ { "type": "Marker", "target": "/Gunner", "beacon": "/Gunner/Gun/Muzzle" } ],
        "children": [ { "name": "Muzzle",
                        "components": [ { "type": "Strict", "speed": 1 }, { "type": "Beacon", "id": 7 } ] } ]
      } ]
    })");
    ASSERT_TRUE(LoadTemplates()) << Joined(errors);
    host::TemplateRef tpl = loader.FindTemplate("Gunner");
    ASSERT_TRUE(tpl);

    // Compares the references with what is found below the given root, so one that still points
    // into the template or into another copy fails. An ASSERT in here leaves only the lambda, and
    // the test goes on with the next root.
    auto check = [](host::GameObject* root, bool asTemplate) {
        ASSERT_NE(root, nullptr);
        host::GameObject* gun = root->Find("Gun");
        host::GameObject* muzzle = root->Find("Gun/Muzzle");
        ASSERT_NE(muzzle, nullptr);
        auto* rootMarker = root->GetComponent<Marker>();
        auto* gunMarker = gun->GetComponent<Marker>();
        EXPECT_EQ(rootMarker->target.Get(), muzzle);
        EXPECT_EQ(rootMarker->beacon.Get(), muzzle->GetComponent<Beacon>());
        ASSERT_TRUE(rootMarker->beacon);
        EXPECT_EQ(rootMarker->beacon->id, 7);
        EXPECT_EQ(gunMarker->target.Get(), root);
        EXPECT_EQ(gunMarker->beacon.Get(), muzzle->GetComponent<Beacon>());
        EXPECT_EQ(muzzle->IsTemplate(), asTemplate);
    };
    host::GameObject* first = scene.Instantiate(tpl, nullptr);
    host::GameObject* second = scene.Instantiate(tpl, Vec3{3, 0, 0}, host::Quat::Identity());
    check(first, false);
    check(second, false);
    // Making copies must not have turned the template's own references away from itself.
    check(tpl.Root(), true);
    EXPECT_NE(first->Find("Gun/Muzzle"), second->Find("Gun/Muzzle"));

    // A copy of a copy points into itself too, and the references outlive
    // the frame.
    host::GameObject* third = scene.Instantiate(*first, nullptr);
    scene.Step(0.1f);
    check(third, false);
    check(first, false);
}

TEST_F(TemplateTest, ReferencesToObjectsOutsideATemplateAreKept) {
    auto& outside = scene.CreateObject("Outside");
    auto& outsideBeacon = outside.AddComponent<Beacon>();
    auto& tplRoot = scene.CreateTemplateObject("Tpl");
    auto& tplKid = scene.CreateTemplateObject("Kid", &tplRoot);
    auto& toOutside = tplRoot.AddComponent<Marker>();
    // An object and a component that are not part of the template: there is no counterpart for
    // them in the copy, so both references must come over unchanged.
    toOutside.target = host::ObjectRef(&outside);
    toOutside.beacon = &outsideBeacon;
    // A removed component of the template is not copied; references to the
    // ones after it must still land on the right copy.
    tplKid.AddComponent<Strict>().Destroy();
    auto& kidBeacon = tplKid.AddComponent<Beacon>();
    kidBeacon.id = 3;
    auto& toKid = tplKid.AddComponent<Marker>();
    toKid.beacon = &kidBeacon;
    // This one points up the hierarchy, from the kid to the root above it, and has to end at the
    // copy's root.
    toKid.target = host::ObjectRef(&tplRoot);
    scene.Step(0.1f);

    host::GameObject* copy = scene.Instantiate(tplRoot, nullptr);
    ASSERT_NE(copy, nullptr);
    auto* marker = copy->GetComponent<Marker>();
    EXPECT_EQ(marker->target.Get(), &outside);
    EXPECT_EQ(marker->beacon.Get(), &outsideBeacon);
    host::GameObject* kid = copy->Find("Kid");
    ASSERT_NE(kid, nullptr);
    EXPECT_EQ(kid->GetComponent<Strict>(), nullptr);
    auto* kidMarker = kid->GetComponent<Marker>();
    ASSERT_NE(kidMarker, nullptr);
    EXPECT_EQ(kidMarker->target.Get(), copy);
    ASSERT_NE(kidMarker->beacon.Get(), nullptr);
    EXPECT_EQ(kidMarker->beacon.Get(), kid->GetComponent<Beacon>());
    // The value is copied along with the component, so the reference leads to a beacon with the
    // template's id and not to a fresh one with 0.
    EXPECT_EQ(kidMarker->beacon->id, 3);
}

TEST_F(TemplateTest, TemplatesReferToOtherTemplatesByName) {
    Write("templates/Bullet.json", R"({ "name": "Bullet", "components": [ { "type": "Beacon", "id": 9 } ] })");
    // Lies in a folder of its own below the templates: subfolders are read too, and both the
    // lookup and the spawn field use the bare name without a folder.
    Write("templates/guns/Gun.json",
          R"({ "name": "Gun", "components": [ { "type": "Marker", "spawn": "Bullet" } ] })");
    ASSERT_TRUE(LoadTemplates()) << Joined(errors);
    host::TemplateRef gunTpl = loader.FindTemplate("Gun");
    host::TemplateRef bulletTpl = loader.FindTemplate("Bullet");
    ASSERT_TRUE(gunTpl);
    ASSERT_TRUE(bulletTpl);
    // Asked of the template's own component, before any copy exists: the name was already resolved
    // by loading.
    EXPECT_EQ(gunTpl.Prototype<Marker>()->spawn.Root(), bulletTpl.Root());

    host::GameObject* gun = scene.Instantiate(gunTpl, nullptr);
    const host::TemplateRef& spawn = gun->GetComponent<Marker>()->spawn;
    // A copy points at the template itself, not at a copy of it.
    EXPECT_EQ(spawn.Root(), bulletTpl.Root());
    EXPECT_EQ(spawn.Name(), "Bullet");
    host::GameObject* bullet = scene.Instantiate(spawn, Vec3{1, 0, 0}, host::Quat::Identity());
    ASSERT_NE(bullet, nullptr);
    EXPECT_FALSE(bullet->IsTemplate());
    EXPECT_EQ(bullet->GetComponent<Beacon>()->id, 9);
    // The gun and the bullet only; the two templates they came from do not count as live.
    EXPECT_EQ(scene.LiveObjectCount(), 2u);
}

// ------------------------------------------------------------------ scenes

TEST_F(TemplateTest, SceneObjectsAwakeOnceAllOfThemExist) {
    Write("templates/Bullet.json", R"({ "name": "Bullet" })");
    // A refers to B, which comes later in the file, and B refers back to A. No order of building
    // them one by one would satisfy both, so Awake has to wait until the whole scene stands and
    // its paths are resolved.
    std::string file = Write("scene.json", R"({ "objects": [
      { "name": "A", "position": [1, 0],
        "components": [ { "type": "AwakeProbe", "peer": "/B", "roots": ["A", "B"] },
                        { "type": "Marker", "target": "/B/Kid", "beacon": "/B/Kid", "spawn": "Bullet" } ] },
      { "name": "B",
        "components": [ { "type": "AwakeProbe", "peer": "/A", "roots": ["A", "B"] } ],
        "children": [ { "name": "Kid", "components": [ { "type": "Beacon", "id": 4 } ] } ] }
    ] })");
    ASSERT_TRUE(LoadTemplates()) << Joined(errors);
    ASSERT_TRUE(loader.LoadScene(file, errors)) << Joined(errors);

    host::GameObject* a = scene.FindRoot("A");
    host::GameObject* b = scene.FindRoot("B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(a->IsTemplate());
    for (host::GameObject* o : {a, b}) {
        auto* probe = o->GetComponent<AwakeProbe>();
        EXPECT_EQ(probe->awakeCount, 1) << o->Name();
        EXPECT_TRUE(probe->peerLive) << o->Name();
        EXPECT_TRUE(probe->sawAllRoots) << o->Name();
    }
    EXPECT_EQ(a->GetComponent<AwakeProbe>()->peer.Get(), b);
    EXPECT_TRUE(Near(a->Position(), {1, 0, 0}));
    auto* marker = a->GetComponent<Marker>();
    EXPECT_EQ(marker->target.Get(), b->Find("Kid"));
    EXPECT_EQ(marker->beacon.Get(), b->Find("Kid")->GetComponent<Beacon>());
    EXPECT_EQ(marker->spawn.Root(), loader.FindTemplate("Bullet").Root());
    // A, B and Kid; the Bullet template is not counted.
    EXPECT_EQ(scene.LiveObjectCount(), 3u);

    // The authored copies go; the live ones and their references stay.
    scene.Step(0.1f);
    // The same pointer as before the frame: a lookup by name gives the live object and not its
    // authored copy.
    EXPECT_EQ(scene.FindRoot("A"), a);
    EXPECT_EQ(scene.LiveObjectCount(), 3u);
    EXPECT_EQ(marker->beacon->id, 4);
    EXPECT_EQ(a->GetComponent<AwakeProbe>()->peer.Get(), b);
}

// --------------------------------------------------------- malformed content

struct BadCase {
    // Also names the folder of the case on disk, so it has to be usable as a folder name and must
    // not contain a slash.
    const char* what;
    const char* text;
    std::vector<std::string> mustMention;  // besides the file's path
};

// The paths grow with what could be read. A bare "object" stands where the name itself is
// unusable, "object(Bad)" where it is known, and a component's type follows its index only once it
// is recognised: components[0].type for an unknown type, but components[0](Strict).speed for a bad
// field.
const BadCase kBadTemplates[] = {
    {"not JSON", R"({ "name": "Bad", )", {"JSON"}},
    {"not an object", R"([1, 2])", {"object: "}},
    {"name not a string", R"({ "name": 5 })", {"object.name"}},
    {"unknown component type",
     R"({ "name": "Bad", "components": [ { "type": "Nope" } ] })",
     {"object(Bad).components[0].type", "Nope"}},
    {"component without a type", R"({ "name": "Bad", "components": [ 12 ] })", {"object(Bad).components[0].type"}},
    {"components not a list", R"({ "name": "Bad", "components": { "type": "Strict" } })",
     {"object(Bad).components"}},
    {"wrong field type",
     R"({ "name": "Bad", "components": [ { "type": "Strict", "speed": "fast" } ] })",
     {"object(Bad).components[0](Strict).speed", "number"}},
    {"fraction for a whole number",
     R"({ "name": "Bad", "components": [ { "type": "Strict", "speed": 1, "count": 1.5 } ] })",
     {"object(Bad).components[0](Strict).count"}},
    {"missing required field",
     R"({ "name": "Bad", "components": [ { "type": "Strict", "label": "x" } ] })",
     {"object(Bad).components[0](Strict).speed", "missing"}},
    {"required field null", R"({ "name": "Bad", "components": [ { "type": "Strict", "speed": null } ] })",
     {"object(Bad).components[0](Strict).speed", "missing"}},
    {"wrong field type in a child",
     R"({ "name": "Bad", "children": [ { "name": "Kid", "components": [ { "type": "Beacon" },
          { "type": "Strict", "speed": [1] } ] } ] })",
     {"object(Bad).children[0](Kid).components[1](Strict).speed"}},
    {"child not an object", R"({ "name": "Bad", "children": [ "Kid" ] })", {"object(Bad).children[0]"}},
    {"bad position", R"({ "name": "Bad", "position": "here" })", {"object(Bad).position"}},
    {"bad scale", R"({ "name": "Bad", "scale": [1, "x"] })", {"object(Bad).scale"}},
    {"bad object path",
     R"({ "name": "Bad", "components": [ { "type": "Marker", "target": "Gun/Nowhere" } ] })",
     {"object(Bad).components[0](Marker).target", "Gun/Nowhere"}},
    {"bad root path",
     R"({ "name": "Bad", "components": [ { "type": "Marker", "target": "/Other/Kid" } ] })",
     {"object(Bad).components[0](Marker).target", "/Other/Kid"}},
    {"path to an object without the component",
     R"({ "name": "Bad", "components": [ { "type": "Marker", "beacon": "Kid" } ],
          "children": [ { "name": "Kid" } ] })",
     {"object(Bad).components[0](Marker).beacon", "Beacon"}},
    {"path of the wrong type",
     R"({ "name": "Bad", "components": [ { "type": "Marker", "target": 3 } ] })",
     {"object(Bad).components[0](Marker).target"}},
    {"unknown template", R"({ "name": "Bad", "components": [ { "type": "Marker", "spawn": "Ghost" } ] })",
     {"object(Bad).components[0](Marker).spawn", "Ghost"}},
};

TEST_F(TemplateTest, MalformedTemplateIsReportedWithItsFileAndFieldPath) {
    for (const BadCase& c : kBadTemplates) {
        std::vector<std::string> caseErrors;
        std::string folder = Folder(std::string("cases/") + c.what);
        std::string file = Write(std::string("cases/") + c.what + "/Bad.json", c.text);
        // A scene and a loader of its own for each case, because most cases define the same name,
        // Bad, and must not meet what an earlier one left behind. The registry is only read from
        // and is shared.
        host::Scene caseScene;
        host::ContentLoader caseLoader(caseScene, registry);
        EXPECT_FALSE(caseLoader.LoadTemplates(folder, caseErrors)) << c.what;
        // A single error has to name the file and all the parts. Parts spread over several errors
        // are not enough, since the author of the content would have to piece them together.
        bool found = std::any_of(caseErrors.begin(), caseErrors.end(), [&](const std::string& e) {
            if (e.find(file) == std::string::npos) return false;
            return std::all_of(c.mustMention.begin(), c.mustMention.end(),
                               [&](const std::string& m) { return e.find(m) != std::string::npos; });
        });
        EXPECT_TRUE(found) << c.what << ": no error names " << file << " and all of the expected parts; got"
                           << Joined(caseErrors);
        // Whatever was built must be safe to step and tear down.
        caseScene.Step(0.1f);
    }
}

TEST_F(TemplateTest, EveryMistakeOfAFileIsReportedAtOnce) {
    // The two bad fields sit in one component, which shows that reading goes on within a
    // component; the other two mistakes come after it, which shows that it also goes on past a bad
    // component.
    std::string file = Write("templates/Bad.json", R"({ "name": "Bad",
      "components": [ { "type": "Strict", "speed": "fast", "count": "many" },
                      { "type": "Nope" },
                      { "type": "Marker", "target": "Nowhere" } ] })");
    EXPECT_FALSE(LoadTemplates());
    // The exact number matters as well: speed, count, the unknown type and the target. More would
    // mean that one mistake drew further errors after it.
    EXPECT_EQ(errors.size(), 4u) << Joined(errors);
    for (const char* part : {"(Strict).speed", "(Strict).count", "components[1].type", "(Marker).target"})
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                [&](const std::string& e) { return e.find(part) != std::string::npos; }))
            << part << Joined(errors);
}

TEST_F(TemplateTest, MissingTemplateFolderIsReported) {
    EXPECT_FALSE(LoadTemplates("no-such-folder"));
    // An ASSERT, because the next line reads the first error and would go out of range on an empty
    // list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(Folder("no-such-folder")), std::string::npos) << errors[0];
}

TEST_F(TemplateTest, MalformedSceneBuildsNothing) {
    struct Case {
        // Also the name of the case's file, so it must be usable as one.
        const char* what;
        const char* text;  // null: no file at all
        std::vector<std::string> mustMention;
    } cases[] = {
        {"not JSON", "{ \"objects\": [", {"JSON"}},
        {"no objects", R"({ "things": [] })", {"objects"}},
        {"a field wrong in the second object",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Beacon" } ] },
                           { "name": "B", "components": [ { "type": "Strict", "speed": true } ] } ] })",
         {"objects[1](B).components[0](Strict).speed"}},
        {"a path to nowhere",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "AwakeProbe", "peer": "/C" } ] } ] })",
         {"objects[0](A).components[0](AwakeProbe).peer", "/C"}},
        {"no file", nullptr, {"cannot be read"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> caseErrors;
        // Worked out apart from the writing, because the error has to name the path even in the
        // case where no file is there.
        std::string file = Folder(std::string("scenes/") + c.what + ".json");
        if (c.text) Write(std::string("scenes/") + c.what + ".json", c.text);
        host::Scene caseScene;
        host::ContentLoader caseLoader(caseScene, registry);
        EXPECT_FALSE(caseLoader.LoadScene(file, caseErrors)) << c.what;
        bool found = std::any_of(caseErrors.begin(), caseErrors.end(), [&](const std::string& e) {
            return e.find(file) != std::string::npos &&
                   std::all_of(c.mustMention.begin(), c.mustMention.end(),
                               [&](const std::string& m) { return e.find(m) != std::string::npos; });
        });
        EXPECT_TRUE(found) << c.what << Joined(caseErrors);
        // In the third case the first object, A, is sound by itself, and still nothing may be left
        // of it: a scene is built whole or not at all.
        EXPECT_EQ(caseScene.LiveObjectCount(), 0u) << c.what;
        EXPECT_EQ(caseScene.FindRoot("A"), nullptr) << c.what;
        caseScene.Step(0.1f);
        // Asked again after a frame, since objects could also turn up or be left over only once a
        // step has run.
        EXPECT_EQ(caseScene.LiveObjectCount(), 0u) << c.what;
    }
}

}  // namespace
