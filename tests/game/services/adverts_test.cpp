// Advert scheduling: the rotation of full-screen adverts call by call, its fallbacks, the
// full-screen rule by play count and the banner.
#include <gtest/gtest.h>

#include <map>

#include "game/level_play/Manager_Canvas.h"
#include "game/services/AdmodADS.h"
#include "game/services/ReelAds.h"
#include "service_world.h"

namespace game {
// Drives the advert components inside a ServiceWorld and judges them from two sides: the trace
// says what was shown, and the probe says where the rotation's counters stand. The Adverts fixture
// builds both components, runs one frame so they set themselves up, then empties the trace; a test
// makes a call, then asks what it showed, which empties the trace again. Reading the result after
// each call therefore matters, or events of two calls mix. The banner test builds its own world
// because it needs the set-up events that the fixture throws away.
struct AdmodADS_Probe {
    static std::array<int, 3> counters(const AdmodADS& a) { return {a.check_Admob, a.count_Admob, a.count_ReelAds}; }
};
}  // namespace game

namespace {

using namespace game;
using services_test::ServiceWorld;

// Both switches go to the ServiceWorld as settings: `ads` governs interstitials and `video` the
// video advert. The platform is fixed to Android, yet the iOS units get different values, so a
// mix-up of platforms would show in the trace.
struct Adverts {
    explicit Adverts(std::string ads, std::string video = "ready")
        : w(engine::PlatformId::Android, {{"ads", std::move(ads)}, {"video", std::move(video)}}) {
        admob = &w.add<AdmodADS>("AdmodADS", [](AdmodADS& a) {
            a.baner = "banner-a";
            a.fullBaner = "full-a";
            a.baner_IOS = "banner-i";
            a.fullBaner_IOS = "full-i";
        });
        w.add<ReelAds>("ReelAds", [](ReelAds& r) { r.idadsAndroid = "video-a"; });
        w.frames(1);
        // Drops the set-up events, so the first shown() reports only what the test itself caused.
        w.trace.clear();
    }
    // What the last call showed: "interstitial", "video" or "nothing".
    std::string shown() {
        // The last matching event wins, and other advert events, such as a card's close, are
        // passed over. A second call with nothing in between returns "nothing".
        std::string what = "nothing";
        for (auto& e : w.trace)
            if (e["ev"] == "ad" && (e["kind"] == "interstitial" || e["kind"] == "video")) what = e["kind"];
        w.trace.clear();
        return what;
    }
    // The trace sink keeps this world's address, so an Adverts must stay where it was built and
    // not be copied or moved.
    ServiceWorld w;
    AdmodADS* admob = nullptr;
};

// The counters as they stand after the call, with what it showed. In kRotation, call 6 leaves {3,
// 4, 6}; call 7 wraps check_Admob to 1 and, with four interstitials counted, shows a video and
// sets both other counters to 0. Turns with check_Admob at 2 show nothing but still add to
// count_ReelAds.
struct Call {
    int check_Admob, count_Admob, count_ReelAds;
    const char* shown;
};

// Every advert available: the cycle of 15 calls, and call 16 as call 1.
const std::vector<Call> kRotation = {
    {1, 1, 1, "interstitial"}, {2, 1, 2, "nothing"}, {3, 2, 3, "interstitial"}, {1, 3, 4, "interstitial"},
    {2, 3, 5, "nothing"},      {3, 4, 6, "interstitial"}, {1, 0, 0, "video"},   {2, 0, 1, "nothing"},
    {3, 1, 2, "interstitial"}, {1, 2, 3, "interstitial"}, {2, 2, 4, "nothing"}, {3, 3, 5, "interstitial"},
    {1, 4, 6, "interstitial"}, {2, 4, 7, "nothing"},      {3, 0, 0, "video"},   {1, 1, 1, "interstitial"}};

// No interstitial ever loaded: every third call asks for a video; check_Admob is not wrapped.
const std::vector<Call> kNoInterstitial = {{1, 0, 1, "nothing"}, {2, 0, 2, "nothing"}, {3, 0, 0, "video"},
                                           {4, 0, 1, "nothing"}, {5, 0, 2, "nothing"}, {6, 0, 0, "video"},
                                           {7, 0, 1, "nothing"}};

struct RotationCase {
    const char* name;
    const char* ads;
    const char* video;
    const std::vector<Call>* calls;
};

class Rotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(Rotation, FollowsTheTableCallByCall) {
    const RotationCase& c = GetParam();
    Adverts a(c.ads, c.video);
    bool video_ready = std::string(c.video) == "ready";
    for (size_t i = 0; i < c.calls->size(); ++i) {
        const Call& want = (*c.calls)[i];
        // No frame runs between calls, though calls 3 and 4 of kRotation both expect an
        // interstitial: the next one has to be ready without waiting for a frame.
        a.admob->ShowFullBaner();
        EXPECT_EQ(AdmodADS_Probe::counters(*a.admob), (std::array<int, 3>{want.check_Admob, want.count_Admob, want.count_ReelAds}))
            << "call " << i + 1;
        // A video turn that finds no video still resets the counters, and shows nothing.
        std::string expected = want.shown;
        // Lets NoVideo share kRotation: calls 7 and 15 keep their expected counters and only the
        // shown advert changes.
        if (expected == "video" && !video_ready) expected = "nothing";
        EXPECT_EQ(a.shown(), expected) << "call " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Rotation,
                         ::testing::Values(RotationCase{"AllAvailable", "loaded", "ready", &kRotation},
                                           RotationCase{"NoVideo", "loaded", "never", &kRotation},
                                           RotationCase{"NoInterstitial", "never", "ready", &kNoInterstitial}),
                         [](const auto& info) { return std::string(info.param.name); });

// Up to two plays show nothing, the third shows an interstitial or, with none loaded, a video, and
// the fourth shows nothing. Counts 5 and 12 go through the rotation.
TEST(Adverts, FullScreenRuleByPlayCount) {
    struct Case {
        int count;
        const char* ads;
        const char* shown;
        // Counts 3 and 5 both show an interstitial, so only the counters tell the direct advert
        // from the rotation's.
        bool rotation_moved;
    };
    const Case cases[] = {{0, "loaded", "nothing", false}, {1, "loaded", "nothing", false},
                          {2, "loaded", "nothing", false}, {3, "loaded", "interstitial", false},
                          {3, "never", "video", false},    {4, "loaded", "nothing", false},
                          {5, "loaded", "interstitial", true}, {12, "loaded", "interstitial", true}};
    for (const Case& c : cases) {
        // A new world for each case, so neither counters nor loaded adverts carry over from the
        // one before.
        Adverts a(c.ads);
        a.w.rt->store().write("Count_Play", c.count);
        auto obj = std::make_unique<engine::GameObject>("Manager_Canvas");
        obj->set_active(false);  // only its advert rule is wanted, not a level's set-up
        // The reference outlives the move below: add_root takes over the pointer, and the object
        // itself stays in place.
        Manager_Canvas& canvas = obj->add_component<Manager_Canvas>();
        a.w.rt->world().add_root(std::move(obj));
        canvas.Show_Admob();
        EXPECT_EQ(a.shown(), c.shown) << c.count << " " << c.ads;
        // One rotation call takes count_ReelAds from 0 to 1, as in the first row of both tables,
        // so any other value than 0 means the rotation ran.
        EXPECT_EQ(AdmodADS_Probe::counters(*a.admob)[2] != 0, c.rotation_moved) << c.count;
        // An interstitial shown outside the rotation is replaced by a new request at once.
        EXPECT_TRUE(a.admob->interstitial_loaded() || std::string(c.ads) == "never");
    }
}

TEST(Adverts, BannerHiddenBeforeTheFirstFrameAndShownOnRequest) {
    ServiceWorld w(engine::PlatformId::IOS);
    // Starts away from 60, so the check below can pass only if set-up changed the rate.
    w.rt->clock().set_target_frame_rate(30);
    AdmodADS& a = w.add<AdmodADS>("AdmodADS", [](AdmodADS& a) {
        a.baner = "banner-a";
        a.baner_IOS = "banner-i";
    });
    w.frames(1);
    EXPECT_EQ(w.rt->clock().target_frame_rate(), 60);
    a.ShowBaner();
    a.Hidebaner();
    std::vector<std::string> kinds;
    for (auto& e : w.events("ad")) {
        kinds.push_back(e["kind"]);
        EXPECT_EQ(e["unit"], "banner-i");
    }
    // The first hide comes from set-up, before either request; the other two answer ShowBaner and
    // Hidebaner in order.
    EXPECT_EQ(kinds, (std::vector<std::string>{"banner_hide", "banner_show", "banner_hide"}));
}

TEST(Adverts, CardClosesByItsButtonOrAfterFiveSecondsOfRealTime) {
    Adverts a("loaded");
    a.w.rt->clock().set_time_scale(0);  // real time still runs
    a.admob->interstitial->show();
    a.w.frames(1);
    ASSERT_NE(a.w.rt->world().find("SDK_Overlay/Ad_Interstitial/btn_Close_Ad"), nullptr);
    // 300 frames of 1/60 s make five seconds; the extra one keeps rounding in the sum from leaving
    // the card open.
    a.w.frames(60 * 5 + 1);
    EXPECT_EQ(a.w.rt->world().find("SDK_Overlay/Ad_Interstitial"), nullptr);
    a.w.rt->clock().set_time_scale(1);
    ReelAds::Instance->ShowReelADS();
    a.w.frames(1);
    engine::GameObject* close = a.w.rt->world().find("SDK_Overlay/Ad_Video/btn_Close_Ad");
    ASSERT_NE(close, nullptr);
    // Clicks the component directly, without a pointer position; the card is looked for again only
    // after a frame has run.
    close->get_component<engine::Button>()->click();
    a.w.frames(1);
    EXPECT_EQ(a.w.rt->world().find("SDK_Overlay/Ad_Video"), nullptr);
    auto closes = std::count_if(a.w.trace.begin(), a.w.trace.end(), [](auto& e) { return e["ev"] == "ad" && e["kind"] == "close"; });
    // One close from the timeout and one from the button; the trace has not been cleared since the
    // fixture was built.
    EXPECT_EQ(closes, 2);
    // The cards say what they are, never the ids they were asked for with.
    std::map<std::string, std::string> labels;
    // Both cards are gone from the world by now, so their labels are read from the trace, the last
    // text of each object winning.
    for (auto& e : a.w.events("text")) labels[e["obj"]] = e["value"];
    EXPECT_EQ(labels["SDK_Overlay/Ad_Interstitial/label"], "Advert");
    EXPECT_EQ(labels["SDK_Overlay/Ad_Video/label"], "Video advert");
    for (auto& [obj, value] : labels)
        for (const char* id : {"full-a", "video-a", "rewardedVideo"}) EXPECT_EQ(value.find(id), std::string::npos) << obj;
    for (auto& e : a.w.events("ad"))
        if (e["kind"] == "video") {
            // The placement belongs in the trace event, even though the card's label must not
            // contain it.
            EXPECT_EQ(e["placement"], "rewardedVideo");
        }
}

}  // namespace
