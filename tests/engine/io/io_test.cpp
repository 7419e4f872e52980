// Scene and prefab files: building, wiring every field kind, prefab overrides, and one
// clear error for each kind of fault, naming the file, the object path and the field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "engine/io/describe.h"
#include "engine/io/scene_loader.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

// Described as a record, so it can stand inline in a component's JSON or in a data file of its
// own; Hero has one field of each sort.
struct Stats {
    int hp = 0;
    std::string title;
};

// Holds one member for each kind of field the loader must convert: plain values, vectors, a
// colour, lists, references to objects and components, records and a sprite.
struct Hero : Component {
    int lives = 0;
    float speed = 0;
    bool brave = false;
    std::string motto;
    Vec2 home;
    Vec3 spawn;
    Color tint;
    std::vector<int> scores;
    Ref<GameObject> friend_object;
    Ref<Transform> mark;
    Ref<Button> button;
    std::vector<Ref<GameObject>> crowd;
    Stats stats;
    std::shared_ptr<const Stats> shared_stats;
    SpriteRef face;
};

// Takes its own first three children and the first two of `whole` by index.
struct Breaker : Component {
    // One field refers to an object and the other to a component, so the count check must also
    // find the object behind a component reference.
    Ref<GameObject> whole;
    Ref<Transform> frame;
};

class IoTest : public ::testing::Test {
protected:
    // Runs once for the whole suite. The scenes name their types by text, so the UI types, Stats,
    // Hero and Breaker must all be described before the first file is loaded.
    static void SetUpTestSuite() {
        register_ui_types();
        describe_record<Stats>("Stats").field("hp", &Stats::hp).field("title", &Stats::title).add();
        describe<Hero>("Hero")
            .field("lives", &Hero::lives)
            .field("speed", &Hero::speed)
            .field("brave", &Hero::brave)
            .field("motto", &Hero::motto)
            .field("home", &Hero::home)
            .field("spawn", &Hero::spawn)
            .field("tint", &Hero::tint)
            .field("scores", &Hero::scores)
            .field("friend", &Hero::friend_object)
            .field("mark", &Hero::mark)
            .field("button", &Hero::button)
            .field("crowd", &Hero::crowd)
            .field("stats", &Hero::stats)
            .field("shared_stats", &Hero::shared_stats)
            .field("face", &Hero::face)
            .add();
        // children(3) speaks of the component's own object, while the forms with a field name
        // speak of the object that field refers to. The numbers are minimums: 3 means that indices
        // 0 to 2 must exist.
        describe<Breaker>("Breaker")
            .field("whole", &Breaker::whole)
            .field("frame", &Breaker::frame)
            .children(3)
            .children("whole", &Breaker::whole, 2)
            .children("frame", &Breaker::frame, 1)
            .add();
    }
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        // Since ids are reused, a folder left by an earlier run is removed first.
        root = std::filesystem::temp_directory_path() / ("foresight-io-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "prefabs");
        std::filesystem::create_directories(root / "sprites");
        // The 200 by 100 size is what the wiring test later expects as a sprite size of (2, 1).
        write("sprites/face.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"></svg>)");
        write("data/stats.json", R"({"type": "Stats", "hp": 7, "title": "shared"})");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    // Creates missing folders on the way, which is how "data/" comes to exist. The stream is a
    // temporary, so the file is flushed and closed before write returns and can be loaded at once.
    void write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    // Goes through a real file because the error messages must name it. Assets and loader end with
    // this call, so whatever the returned objects hold, such as the sprite and the shared record,
    // has to outlive them.
    std::vector<std::unique_ptr<GameObject>> build(const std::string& scene) {
        write("scenes/Test.json", scene);
        Assets assets(root);
        SceneLoader loader(assets);
        return loader.build_scene("scenes/Test.json");
    }
    // Only SceneError counts as a proper report; any other exception passes through and fails the
    // test. A scene that loads gives the fixed text "(no error)", which the children test compares
    // against.
    std::string error_of(const std::string& scene) {
        try {
            build(scene);
        } catch (const SceneError& e) {
            return e.what();
        }
        return "(no error)";
    }
    std::filesystem::path root;
};

TEST_F(IoTest, WiresEveryFieldKind) {
    // Hero stands before Pal yet refers to it and its children, so references can be resolved only
    // once all objects exist. Pal is inactive, which must not hide it from the path search.
    auto roots = build(R"({"objects": [
      {"name": "Hero", "position": [1, 2], "scale": 2, "rotation": 45, "components": [{"type": "Hero",
        "lives": 3, "speed": 1.5, "brave": true, "motto": "onward", "home": [4, 5], "spawn": [1, 2, 3],
        "tint": "#ff000080", "scores": [1, 2, 3], "friend": "Pal", "mark": "Pal/Mark", "button": "Pal/Btn",
        "crowd": ["Pal", "Pal/Mark"], "stats": {"hp": 9, "title": "own"}, "shared_stats": "data/stats.json",
        "face": "sprites/face.svg"}]},
      {"name": "Pal", "active": false, "children": [
        {"name": "Mark"}, {"name": "Btn", "components": [{"type": "Button", "size": [10, 20]}]}]}
    ]})");
    ASSERT_EQ(roots.size(), 2u);
    auto* hero = roots[0]->get_component<Hero>();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->lives, 3);
    EXPECT_FLOAT_EQ(hero->speed, 1.5f);
    EXPECT_TRUE(hero->brave);
    EXPECT_EQ(hero->motto, "onward");
    EXPECT_EQ(hero->home, (Vec2{4, 5}));
    EXPECT_EQ(hero->spawn, (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(hero->tint.r, 1);
    // The last two digits of the colour are the alpha: hex 80 is 128, and 128/255 is about 0.502,
    // hence the tolerance.
    EXPECT_NEAR(hero->tint.a, 0.5, 0.01);
    EXPECT_EQ(hero->scores, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(hero->friend_object.get(), roots[1].get());
    // The JSON gives just an object path; the declared type of the field decides whether the
    // object, its Transform or its Button is stored.
    EXPECT_EQ(hero->mark.get(), &roots[1]->find("Mark")->transform());
    EXPECT_EQ(hero->button.get(), roots[1]->find("Btn")->get_component<Button>());
    ASSERT_EQ(hero->crowd.size(), 2u);
    EXPECT_EQ(hero->stats.hp, 9);
    EXPECT_EQ(hero->shared_stats->title, "shared");
    EXPECT_EQ(hero->face->path, "sprites/face.svg");
    // 100 SVG units make one world unit, so 200 by 100 becomes (2, 1).
    EXPECT_EQ(hero->face->size, (Vec2{2, 1}));
    // Short forms are filled up: a position of two numbers gets z = 0, and a single scale number
    // applies to x and y while z stays 1.
    EXPECT_EQ(roots[0]->transform().local_position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(roots[0]->transform().local_scale(), (Vec3{2, 2, 1}));
    EXPECT_FLOAT_EQ(roots[0]->transform().euler_angles().z, 45);
    EXPECT_FALSE(roots[1]->active_self());
}

TEST_F(IoTest, PrefabInstanceWithOverridesAndInnerReferences) {
    // Paths within a prefab start below its root: "Panel/Btn", without the "UI" in front. An
    // instance given another name therefore keeps its inner references.
    write("prefabs/ui.json", R"({"root": {"name": "UI", "components": [{"type": "Hero", "friend": "Panel/Btn"}],
      "children": [{"name": "Panel", "children": [{"name": "Btn", "components": [{"type": "Button"}]}]}]}})");
    // An override path also starts below the instance's root, and an empty one means the root
    // itself. Panel is listed twice, and both entries must take effect.
    auto roots = build(R"({"objects": [
      {"prefab": "prefabs/ui.json", "name": "LevelUI", "position": [3, 0],
       "overrides": [{"path": "Panel", "active": false},
                     {"path": "", "components": [{"type": "Hero", "mark": "Other", "lives": 2}]},
                     {"path": "Panel", "add_components": [{"type": "Button", "size": [4, 5]}]}]},
      {"name": "Other"}]})");
    auto& ui = *roots[0];
    EXPECT_EQ(ui.name(), "LevelUI");
    EXPECT_EQ(ui.transform().local_position().x, 3);
    EXPECT_FALSE(ui.find("Panel")->active_self());
    auto* hero = ui.get_component<Hero>();
    EXPECT_EQ(hero->friend_object.get(), ui.find("Panel/Btn"));  // resolved inside the prefab
    EXPECT_EQ(hero->mark.get(), &roots[1]->transform());          // override resolved in the scene
    // The override changes only the fields it names: lives and mark are set, while friend keeps
    // the value from the prefab.
    EXPECT_EQ(hero->lives, 2);
    auto* added = ui.find("Panel")->get_component<Button>();  // a component the prefab lacks, added by the scene
    ASSERT_NE(added, nullptr);
    // Panel must have a Button of its own, not the one its child already had.
    EXPECT_NE(added, ui.find("Panel/Btn")->get_component<Button>());
}

// A faulty scene with the parts its message must contain. All parts are required, but their order
// and the words between them are left open.
struct ErrorCase {
    const char* what;
    std::string scene;
    std::vector<const char*> expected;  // substrings of the message
};

// n objects, each the only child of the one before.
std::string nested_objects(int n) {
    // For n = 2 this gives {"objects": [{"name": "N", "children": [{"name": "N", "children":
    // []}]}]}. Each object opens two brackets and the second loop closes them in pairs, so the
    // text stays valid JSON for any n from 0 up.
    std::string s = R"({"objects": [)";
    for (int i = 0; i < n; ++i) s += R"({"name": "N", "children": [)";
    for (int i = 0; i < n; ++i) s += "]}";
    return s + "]}";
}

TEST_F(IoTest, EachFaultGivesOneErrorNamingFileObjectAndField) {
    // The prefab's root is an instance of the same prefab, so loading would never end without a
    // limit on the nesting.
    write("prefabs/loop.json", R"({"root": {"prefab": "prefabs/loop.json"}})");
    write("prefabs/ui.json", R"({"root": {"name": "UI"}})");
    write("prefabs/ui2.json", R"({"root": {"name": "UI2", "children": [{"name": "Btn", "components": [{"type": "Button"}]}]}})");
    // A lone dot is made of characters that numbers use but has no digit, so checking the
    // characters alone would let it through.
    write("sprites/dots.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="." height="10"></svg>)");
    // Sixty nines are about 1e60. A double can hold that, but a float ends near 3.4e38, so the
    // range must be checked before narrowing.
    write("sprites/huge.svg", std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width=")") + std::string(60, '9') +
                                  R"(" height="10"></svg>)");
    // Two rows aim at separate depth limits. 100 nested objects make 2 + 2 * 100 = 202 JSON
    // levels, below 256, so the limit of 64 objects is the one that reports; the 5000 nested lists
    // exceed the 256 levels of the JSON itself. The file name of over 5000 characters must end as
    // "not found", not as an error of the file system.
    const std::vector<ErrorCase> cases = {
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         {"scenes/Test.json", "object 'A'", "unknown component type 'Nope'"}},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Hero", "livs": 1}]}]})",
         {"object 'A'", "unknown field 'livs'", "lives"}},
        {"unknown object key", R"({"objects": [{"name": "A", "positon": [0, 0]}]})", {"unknown key 'positon'"}},
        {"wrong kind", R"({"objects": [{"name": "A", "components": [{"type": "Hero", "lives": "three"}]}]})",
         {"object 'A'", "component Hero", "field 'lives'", "expected an integer, got a text"}},
        {"fraction for an integer", R"({"objects": [{"name": "A", "components": [{"type": "Hero", "lives": 1.5}]}]})",
         {"field 'lives'", "expected an integer"}},
        {"bad vector", R"({"objects": [{"name": "A", "components": [{"type": "Hero", "home": [1]}]}]})",
         {"field 'home'", "[x, y]"}},
        {"reference to nothing", R"({"objects": [{"name": "A", "components": [{"type": "Hero", "friend": "B/C"}]}]})",
         {"field 'friend'", "no object at path 'B/C'"}},
        {"ambiguous path", R"({"objects": [{"name": "A", "components": [{"type": "Hero", "friend": "B/C"}]},
            {"name": "B", "children": [{"name": "C"}, {"name": "C"}]}]})",
         {"field 'friend'", "ambiguous"}},
        {"component missing", R"({"objects": [{"name": "A", "components": [{"type": "Hero", "button": "A"}]}]})",
         {"field 'button'", "has no Button"}},
        {"duplicate component", R"({"objects": [{"name": "A", "components": [{"type": "Hero", "button": "B"}]},
            {"name": "B", "components": [{"type": "Button"}, {"type": "Button"}]}]})",
         {"field 'button'", "more than one Button"}},
        {"missing asset", R"({"objects": [{"name": "A", "components": [{"type": "Hero", "face": "sprites/none.svg"}]}]})",
         {"field 'face'", "sprites/none.svg", "not found"}},
        {"escaping asset path", R"({"objects": [{"name": "A", "components": [{"type": "Hero", "face": "../secret.svg"}]}]})",
         {"field 'face'", "leaves the assets folder"}},
        {"bad nested record", R"({"objects": [{"name": "A", "components": [{"type": "Hero", "stats": {"hp": "x"}}]}]})",
         {"field 'stats'", "Stats.hp", "expected an integer"}},
        {"missing name", R"({"objects": [{"components": []}]})", {"non-empty \"name\""}},
        {"prefab cycle", R"({"objects": [{"prefab": "prefabs/loop.json"}]})", {"nests too deep"}},
        {"override path", R"({"objects": [{"prefab": "prefabs/loop2.json"}]})", {"prefabs/loop2.json", "not found"}},
        {"added component of an unknown type", R"({"objects": [{"prefab": "prefabs/ui2.json",
            "overrides": [{"path": "Btn", "add_components": [{"type": "Nope"}]}]}]})",
         {"scenes/Test.json", "override of 'UI2/Btn'", "unknown component type 'Nope'"}},
        {"added component the object already has", R"({"objects": [{"prefab": "prefabs/ui2.json",
            "overrides": [{"path": "Btn", "add_components": [{"type": "Button"}]}]}]})",
         {"override of 'UI2/Btn'", "already has a Button"}},
        {"added component with a wrong field", R"({"objects": [{"prefab": "prefabs/ui2.json",
            "overrides": [{"path": "", "add_components": [{"type": "Hero", "livs": 1}]}]}]})",
         {"scenes/Test.json", "object 'UI2'", "unknown field 'livs'"}},
        {"not json", "{ nope", {"scenes/Test.json", "not valid JSON"}},
        {"sprite without a path", R"({"objects": [{"name": "A", "components": [{"type": "Hero", "face": {"path": null}}]}]})",
         {"scenes/Test.json", "object 'A'", "field 'face'", "\"path\" as a text, got null"}},
        {"svg size that is no number", R"({"objects": [{"name": "A", "components": [{"type": "Hero", "face": "sprites/dots.svg"}]}]})",
         {"field 'face'", "sprites/dots.svg", "'width'"}},
        {"svg size past a float", R"({"objects": [{"name": "A", "components": [{"type": "Hero", "face": "sprites/huge.svg"}]}]})",
         {"field 'face'", "sprites/huge.svg", "'width'"}},
        {"override path that is not a text", R"({"objects": [{"prefab": "prefabs/ui.json", "overrides": [{"path": null}]}]})",
         {"scenes/Test.json", "override \"path\" must be a text"}},
        {"name that is not a text", R"({"objects": [{"name": 1e300}]})", {"scenes/Test.json", "non-empty \"name\""}},
        {"asset name too long for the file system",
         R"({"objects": [{"name": "A", "components": [{"type": "Hero", "face": "sprites/)" + std::string(5000, 'x') + R"(.svg"}]}]})",
         {"scenes/Test.json", "field 'face'", "not found"}},
        {"objects nested too deep", nested_objects(100), {"scenes/Test.json", "nest deeper than 64 levels"}},
        {"lists nested too deep", R"({"objects": [{"name": "A", "components": [{"type": "Hero", "scores": )" +
                                      std::string(5000, '[') + std::string(5000, ']') + "}]}]}",
         {"scenes/Test.json", "nested deeper than 256 levels"}},
    };
    for (auto& c : cases) {
        std::string msg = error_of(c.scene);
        // A failure prints the case and the whole message, and the remaining parts and cases are
        // still checked.
        for (const char* part : c.expected) EXPECT_NE(msg.find(part), std::string::npos) << c.what << ": " << msg;
    }
}

// Children taken by index, declared by the type: too few fail at load with the file, object,
// field and both counts; enough (or more) load.
TEST_F(IoTest, ChildrenTakenByIndexAreCheckedAtLoad) {
    // kids(2) gives [{"name": "p0"}, {"name": "p1"}] and kids(0) an empty list; the comma is
    // written before every entry but the first.
    auto kids = [](int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += std::string(i ? ", " : "") + R"({"name": "p)" + std::to_string(i) + R"("})";
        return "[" + out + "]";
    };
    // The three counts are the children of A, which carries the Breaker, and of W and F. The
    // fields text is placed directly behind the type, so it must be empty or begin with a comma.
    auto scene = [&](int own, int whole, int frame, const std::string& fields) {
        return R"({"objects": [{"name": "A", "components": [{"type": "Breaker")" + fields + R"(}], "children": )" + kids(own) +
               R"(}, {"name": "W", "children": )" + kids(whole) + R"(}, {"name": "F", "children": )" + kids(frame) + "}]}";
    };
    const std::string both = R"(, "whole": "W", "frame": "F")";
    struct Case {
        const char* what;
        std::string scene;
        std::vector<std::string> expected;  // empty: it loads
    };
    // The minimums are 3, 2 and 1, so scene(3, 2, 1, both) just passes, and each failing row falls
    // short in one place. Without the fields both references stay null, and W and F may then be
    // empty.
    const std::vector<Case> cases = {
        {"exactly enough", scene(3, 2, 1, both), {}},
        {"more than enough", scene(5, 4, 2, both), {}},
        {"fields naming nothing are not counted", scene(3, 0, 0, ""), {}},
        {"own object short", scene(2, 2, 1, both),
         {"scenes/Test.json", "object 'A'", "Breaker", "children 0 to 2 of 'A'", "at least 3", "it has 2"}},
        {"own object without children", scene(0, 2, 1, both), {"object 'A'", "at least 3", "it has 0"}},
        {"field's object short", scene(3, 1, 1, both),
         {"scenes/Test.json", "object 'A'", "field 'whole'", "children 0 to 1 of 'W'", "at least 2", "it has 1"}},
        {"field through a component", scene(3, 2, 0, both), {"field 'frame'", "of 'F'", "at least 1", "it has 0"}},
    };
    for (auto& c : cases) {
        std::string msg = error_of(c.scene);
        // An empty list means the scene must load. Without this branch such a row would check
        // nothing, as the loop below would have no parts to look for.
        if (c.expected.empty()) {
            EXPECT_EQ(msg, "(no error)") << c.what;
            continue;
        }
        for (auto& part : c.expected) EXPECT_NE(msg.find(part), std::string::npos) << c.what << ": " << msg;
    }
}

TEST_F(IoTest, ObjectsNestUpToTheLimit) {
    // The limit itself is allowed: 64 levels load, while the error table shows 100 being refused.
    auto roots = build(nested_objects(64));
    const GameObject* o = roots.at(0).get();
    // Starts at 1 because the root is a level too; each step down to the only child adds one.
    int depth = 1;
    for (; !o->children().empty(); o = o->children()[0].get()) ++depth;
    EXPECT_EQ(depth, 64);
}

TEST_F(IoTest, CatalogFindsScenesWithoutRegardToCase) {
    write("scenes/Level17.json", R"({"objects": []})");
    // Made here rather than through build(), because the catalog works on the folder's files and
    // no scene has to be loaded.
    Assets assets(root);
    SceneCatalog catalog(assets);
    // find gives the path and canonical_name the bare name, both in the spelling of the file on
    // disk, whatever case was asked for. value_or turns a miss into a failed comparison instead of
    // an exception.
    EXPECT_EQ(catalog.find("level17").value_or(""), "scenes/Level17.json");
    EXPECT_EQ(catalog.canonical_name("LEVEL17").value_or(""), "Level17");
    // An unknown scene is an empty result, not an error, so callers have to check before using it.
    EXPECT_FALSE(catalog.find("Level18"));
}

}  // namespace
