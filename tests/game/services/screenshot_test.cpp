// The screenshot key: file names by frame count and a capture on the space key.
#include <gtest/gtest.h>

#include "engine/render/renderer.h"
#include "game/services/cmh.h"
#include "service_world.h"

namespace {

using namespace game;

// Checks how cmh names a picture, where it may write it and what it reports when none is written.
// Apart from the naming cases, each test lets the component set itself up in one frame, queues the
// space key and runs another frame for the press to be handled. Results are read from the trace,
// the disk and, for a refused folder, stderr.
TEST(Screenshot, NameHasTheFrameCountWithAtLeastFourDigits) {
    struct Case {
        long frame;
        const char* path;
    };
    for (const Case& c : {Case{7, "shots/0007 shot.png"}, Case{12345, "shots/12345 shot.png"}, Case{0, "shots/0000 shot.png"}})
        EXPECT_EQ(cmh::shot_path("shots", c.frame), c.path);
}

TEST(Screenshot, SpaceKeyWritesThePictureIntoTheFolderItMade) {
    services_test::ServiceWorld w(engine::PlatformId::Desktop);
    engine::NullRenderer renderer;
    w.rt->set_renderer(&renderer);
    // Two missing levels, so set-up has to create the parent as well; cmh gets the same path
    // relative to the data folder.
    auto folder = (w.data_dir / "nested" / "ScreenshotFolder").string();
    w.add<cmh>("cmh", [&](cmh& c) { c.folder = "nested/ScreenshotFolder"; });
    w.frames(1);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // With the set-up frame this makes six, so the press is handled in frame 7 and the name starts
    // with 0007.
    w.frames(5);
    w.rt->input().queue_key(engine::Key::Space);
    w.frames(1);  // frame 7
    auto shots = w.events("screenshot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]["path"], folder + "/0007 shot.png");
    EXPECT_TRUE(std::filesystem::exists(folder + "/0007 shot.png"));
    // The renderer is declared after the world and so is destroyed first; the runtime has to let
    // go of it before then.
    w.rt->set_renderer(nullptr);
}

// The folder is a scene field: it may not reach outside the data folder.
TEST(Screenshot, AFolderOutsideTheDataFolderIsRefused) {
    for (const char* outside : {"/tmp/foresight-shots", "../shots", "a/../../shots", ""}) {
        services_test::ServiceWorld w(engine::PlatformId::Desktop);
        engine::NullRenderer renderer;
        // With a renderer in place, a missing picture can only be due to the folder.
        w.rt->set_renderer(&renderer);
        ::testing::internal::CaptureStderr();
        w.add<cmh>("cmh", [&](cmh& c) { c.folder = outside; });
        w.frames(1);
        w.rt->input().queue_key(engine::Key::Space);
        w.frames(1);
        std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("SCREENSHOT: "), std::string::npos) << outside;
        EXPECT_NE(log.find("field 'folder'"), std::string::npos) << outside;
        EXPECT_TRUE(w.events("screenshot").empty()) << outside;
        EXPECT_FALSE(std::filesystem::exists("/tmp/foresight-shots"));
        // Both relative climbs would end here: "a/../../shots" steps into a, back out, then one
        // level above the data folder.
        EXPECT_FALSE(std::filesystem::exists(w.data_dir.parent_path() / "shots")) << outside;
        w.rt->set_renderer(nullptr);
    }
}

// No picture, no "screenshot" event: without a renderer the press is reported as failed.
TEST(Screenshot, APictureNotWrittenIsReportedAsFailed) {
    services_test::ServiceWorld w(engine::PlatformId::Desktop);
    w.add<cmh>("cmh", [&](cmh&) {});
    w.frames(1);
    w.rt->input().queue_key(engine::Key::Space);
    w.frames(1);
    EXPECT_TRUE(w.events("screenshot").empty());
    EXPECT_EQ(w.events("screenshot_failed").size(), 1u);
}

}  // namespace
