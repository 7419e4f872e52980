// Loading: errors that name file and JSON path, caching, and the shared clip library under
// assets/animations/common.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "anim_test_support.h"

using namespace anim_test;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Loads animation files from disk through engine::AnimationLibrary and checks what comes back. The
// first half uses the test data folder: broken files must throw an AnimationError with the right
// text, and repeated loads must give the same shared pointer. The second half scans the common
// clip folder under assets, so a file added there is covered without naming it here, and then
// plays eight clips to their end on an object with a known pose. Each test builds its own library,
// so no cached file carries over to the next test.
struct BadFile {
    const char* file;
    bool controller;
    const char* message;  // what follows "<file>: "
};

// Indices count from zero: tracks[0].keys[1][0] is the first track, second key, and its time;
// element 1 of a key is its value. A message is matched as a prefix, so a row may end early where
// the rest comes from somewhere else.
const BadFile kBadFiles[] = {
    {"bad/unknown_param.json", true, "transitions[0].trigger: unknown parameter 'Hopp' (the controller has: Hop)"},
    {"bad/missing_clip.json", true, "states.Hop.clip: file not found 'clips/nothere.json'"},
    {"bad/speed_text.json", true, "states.Idle.speed: expected a number, got a text"},
    {"bad/trigger_as_int.json", true, "transitions[0].conditions[0].param: parameter 'Go' is a trigger, not an integer"},
    {"bad/misspelt.json", true, "states.Idle.spead: unknown field (expected one of: clip, speed, next)"},
    {"bad/next_on_loop.json", true, "states.Idle.next: clip 'clips/loop_events.json' loops"},
    {"bad/unknown_state.json", true, "transitions[0].to: unknown state 'Walk' (the controller has: Idle)"},
    {"bad/bad_clip_inside.json", true, "states.Idle.clip: "},  // followed by the clip's own message
    {"bad/length_text.json", false, "length: expected a number, got a text"},
    {"bad/key_kind.json", false, "tracks[0].keys[1][1]: expected a list of 2 or 3 numbers, got a text"},
    {"bad/key_order.json", false, "tracks[0].keys[1][0]: key times must not decrease"},
    {"bad/colour_255.json", false, "tracks[0].keys[0][1][0]: expected a value within 0..1"},
    {"bad/relative_alpha.json", false, "tracks[0].relative: only position, scale and rotation tracks can be relative"},
    {"bad/event_bool.json", false, "events[0].arg: expected an integer, a number or a text, got a flag"},
    {"bad/not_json.json", false, "not valid JSON"},
    {"bad/absent.json", false, "file not found"},
};

}  // namespace

// A row passes through the catch block alone. One library serves the whole table, so a failed load
// must not spoil the loads that follow it.
TEST(AnimationLibraryTest, ErrorsNameTheFileAndTheJsonPath) {
    engine::AnimationLibrary lib(data_dir());
    for (const BadFile& bad : kBadFiles) {
        // Failures in this loop point at the same source lines for each row, so the trace adds
        // which file was being loaded.
        SCOPED_TRACE(bad.file);
        try {
            if (bad.controller)
                lib.controller(bad.file);
            else
                lib.clip(bad.file);
            // ADD_FAILURE records the failure and goes on, so one file that loads by mistake does
            // not hide the results of the rest.
            ADD_FAILURE() << "loaded without an error";
        } catch (const engine::AnimationError& e) {
            // The text starts with the full path, for example data_dir() + "/bad/length_text.json:
            // length: expected a number, got a text".
            EXPECT_THAT(e.what(), StartsWith(data_dir() + "/" + bad.file + ": " + bad.message));
        }
    }
}

// A controller loads the clips it names, so a clip's error surfaces while the controller is
// loading. Both places are needed to find the mistake.
TEST(AnimationLibraryTest, AClipErrorInsideAControllerNamesBoth) {
    engine::AnimationLibrary lib(data_dir());
    try {
        lib.controller("bad/bad_clip_inside.json");
        FAIL();
    } catch (const engine::AnimationError& e) {
        // The outer part gives the controller and the field that named the clip; the inner part
        // gives the clip file and the place inside it.
        EXPECT_THAT(e.what(), HasSubstr("bad/bad_clip_inside.json: states.Idle.clip: " + data_dir() +
                                        "/bad/key_kind.json: tracks[0].keys[1][1]"));
    }
}

TEST(AnimationLibraryTest, PathsMustStayInsideTheAssetsFolder) {
    engine::AnimationLibrary lib(data_dir());
    // This path leads back into the data folder once the dots are resolved, and is refused all the
    // same because it climbs above the root on the way.
    EXPECT_THROW(lib.clip("../data/clips/move.json"), engine::AnimationError);
    EXPECT_THROW(lib.clip("/etc/passwd"), engine::AnimationError);
}

// Comparing shared pointers compares addresses, so equality here means one object in memory, not
// two with equal contents.
TEST(AnimationLibraryTest, FilesAreLoadedOnceAndShared) {
    engine::AnimationLibrary lib(data_dir());
    auto a = lib.controller("ctrl/next.json");
    EXPECT_EQ(lib.controller("ctrl/next.json"), a);
    // The index from find_state is used without a check, so pass names that next.json really has.
    auto clip_of = [&](const char* state) { return a->states[static_cast<size_t>(a->find_state(state))].clip; };
    EXPECT_EQ(lib.clip("clips/hold.json"), clip_of("Fast"));
    EXPECT_EQ(clip_of("Fast"), clip_of("Slow")) << "two states playing one file share it";
    // Both spellings name one file. A cache keyed on the raw text would load it twice and give two
    // pointers.
    EXPECT_EQ(lib.clip("clips/../clips/hold.json"), lib.clip("clips/hold.json"));
}

// ---- the shared library of clips that level artists reuse ----

namespace {

// Returns paths relative to the assets folder, the root that the library below is given. Directory
// order is unspecified, so sorting keeps the order of checks the same between runs.
std::vector<std::string> common_files() {
    std::vector<std::string> out;
    for (auto& entry : std::filesystem::directory_iterator(std::string(FORESIGHT_SOURCE_DIR) + "/assets/animations/common"))
        if (entry.path().extension() == ".json") out.push_back("animations/common/" + entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Tells the two kinds of file apart by content: a top-level "states" key means a controller.
// Invalid JSON makes parse throw, which fails the calling test.
bool is_controller(const std::string& rel) {
    std::ifstream in(std::string(FORESIGHT_SOURCE_DIR) + "/assets/" + rel);
    return nlohmann::json::parse(in).contains("states");
}

}  // namespace

TEST(CommonClipsTest, EveryFileLoadsAndKeysOnlyTheObjectItselfRelatively) {
    engine::AnimationLibrary lib(std::string(FORESIGHT_SOURCE_DIR) + "/assets");
    auto files = common_files();
    // Without a lower bound, a folder with no JSON files would pass with nothing checked.
    EXPECT_GE(files.size(), 13u);
    for (const std::string& rel : files) {
        SCOPED_TRACE(rel);
        if (is_controller(rel)) {
            EXPECT_NO_THROW(lib.controller(rel));
            continue;
        }
        std::shared_ptr<const engine::AnimationClip> clip;
        // ASSERT rather than EXPECT, because the lines below dereference the clip.
        ASSERT_NO_THROW(clip = lib.clip(rel));
        EXPECT_FALSE(clip->tracks.empty());
        EXPECT_TRUE(clip->events.empty()) << "a shared clip cannot know which operations an object has";
        for (auto& t : clip->tracks) {
            EXPECT_EQ(t.path, "") << "shared clips key the object they play on";
            bool transform = t.property == engine::TrackProperty::Position ||
                             t.property == engine::TrackProperty::Scale || t.property == engine::TrackProperty::Rotation;
            // The equality works both ways: transform tracks must be relative, and colour, alpha
            // and other tracks must not be.
            EXPECT_EQ(t.relative, transform) << "transform keys must be relative to fit any character";
        }
    }
}

// Where each clip leaves an object that stood at (2, 1), scale 3, turned 10 degrees, alpha 0.5.
TEST(CommonClipsTest, ClipsEndWhereTheyShould) {
    struct End {
        const char* clip;
        engine::Vec3 position;
        float scale;
        float rotation;
        float alpha;
    };
    // The angle is not wrapped: spin turns one full circle downwards from 10, so the row expects
    // -350 and not 10.
    const End ends[] = {
        {"hop", {2, 1, 0}, 3, 10, 0.5f},     {"shake", {2, 1, 0}, 3, 10, 0.5f},
        {"nod", {2, 1, 0}, 3, 10, 0.5f},     {"spin", {2, 1, 0}, 3, 10 - 360, 0.5f},
        {"pop_in", {2, 1, 0}, 3, 10, 0.5f},  {"pop_out", {2, 1, 0}, 0, 10, 0.5f},
        {"fade_in", {2, 1, 0}, 3, 10, 1},    {"fade_out", {2, 1, 0}, 3, 10, 0},
    };
    engine::AnimationLibrary lib(std::string(FORESIGHT_SOURCE_DIR) + "/assets");
    for (const End& e : ends) {
        SCOPED_TRACE(e.clip);
        engine::World world;
        auto& o = world.create("Hero");
        o.transform().set_local_position({2, 1, 0});
        o.transform().set_local_scale({3, 3, 1});
        o.transform().set_euler_angles({0, 0, 10});
        auto& paint = o.add_component<Paint>();
        paint.c.a = 0.5f;
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->file = "test";
        // A controller with one state is built in memory, so the clip plays alone and no later
        // state changes its final pose.
        controller->states.push_back({"Play", lib.clip(std::string("animations/common/") + e.clip + ".json"), 1, -1, {}});
        EXPECT_FALSE(controller->states[0].clip->loop);
        auto& a = o.add_component<engine::Animator>();
        a.controller = controller;
        // 120 steps of 1/60 s make 2 s of playback in frame-sized steps. A clip longer than that
        // would be measured before its end.
        for (int i = 0; i < 120; ++i) a.advance(1.0 / 60);
        engine::Vec3 p = o.transform().local_position();
        EXPECT_NEAR(p.x, e.position.x, 1e-5);
        EXPECT_NEAR(p.y, e.position.y, 1e-5);
        EXPECT_NEAR(o.transform().local_scale().x, e.scale, 1e-5);
        EXPECT_NEAR(o.transform().local_scale().y, e.scale, 1e-5);
        EXPECT_NEAR(o.transform().euler_angles().z, e.rotation, 1e-4);
        EXPECT_NEAR(paint.c.a, e.alpha, 1e-6);
    }
}
