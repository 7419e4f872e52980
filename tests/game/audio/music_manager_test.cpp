// MusicManager on a director built by hand: the four background modes with music on and
// off, the real-time fade-out, the no-repeat draw, the switches and the effect sounds.
#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "game/menu/Manager_Level.h"
#include "game/register.h"

namespace {

using namespace game;

constexpr double kFrame = 1.0 / 60;

// Drives the real component inside a headless runtime and judges it by the audio events in the
// trace. Each make() replaces the runtime, so `mm` and `mark` then point to new objects and
// pointers kept from before are dead.
class MusicTest : public ::testing::Test {
protected:
    // Gives each test a default director; a test that needs another seed, pool or switch calls
    // make() again.
    void SetUp() override { make(1); }

    // A director with its music player and sources; `seed` fixes the draws.
    void make(uint64_t seed, std::vector<int> pool = {1, 2, 3}, bool music = true, bool sound = true,
              bool isGamePlay = false) {
        engine::register_engine_types();
        register_game_types();
        // The old runtime goes first and the trace is cleared after it, since its sink writes into
        // the same list and may still be called while it shuts down.
        rt.reset();
        trace.clear();
        engine::Runtime::Options o;
        o.assets_root = std::string(FORESIGHT_SOURCE_DIR) + "/assets";
        // Keeps the switches in memory, so each make() starts from a blank store and leaves no
        // file behind.
        o.in_memory_store = true;
        o.headless = true;
        o.platform.seed = seed;
        o.platform.seeded = true;
        rt = std::make_unique<engine::Runtime>(o);
        rt->trace().add_sink([this](const nlohmann::json& e) { trace.push_back(e); });
        rt->store().write("Music", music ? 1 : 0);
        rt->store().write("Sound", sound ? 1 : 0);

        // The tree is assembled outside the world and handed over once its sources and clips are
        // set, so the first frame does not find it half wired.
        auto root = std::make_unique<engine::GameObject>("Manager_Level");
        auto& director = root->add_component<Manager_Level>();
        director.design_Control = std::make_shared<Design_Control>();
        director.isGamePlay = isGamePlay;
        mm = &root->add_component<MusicManager>();
        for (int i = 1; i <= 3; ++i) {
            auto clip = std::make_shared<engine::AudioClip>();
            // The path doubles as the track's name in the checks. The conditional below yields the
            // field itself, so the assignment fills sad1, sad2 and sad3 in turn.
            clip->path = "sad" + std::to_string(i);
            (i == 1 ? mm->sad1 : i == 2 ? mm->sad2 : mm->sad3) = clip;
        }
        // The pool holds track numbers: 2 stands for the clip in sad2.
        mm->background_Random = std::move(pool);
        // Each source sits on a child named after its field. That name ends up in the trace as
        // "Manager_Level/choose" and the like, which ops() matches, so the two must stay in step.
        auto source = [&](const char* name) {
            return &root->create_child(name).add_component<engine::AudioSource>();
        };
        mm->random_Background = source("random_Background");
        mm->btn_Play = source("btn_Play");
        mm->btn_GamePlay = source("btn_GamePlay");
        mm->choose = source("choose");
        mm->start_Question = source("start_Question");
        mm->true_GamePlay = source("true_GamePlay");
        mm->false_GamePlay = source("false_GamePlay");
        mm->start_Game = source("start_Game");
        mark = &root->create_child("off_Music");
        mark->set_active(false);
        rt->world().add_root(std::move(root));
        rt->frame(kFrame);  // before the first frame the switches are read
        // Drops what the set-up and the first frame traced, so a test sees only its own
        // operations.
        trace.clear();
    }

    // Audio operations on one source since the last clear, as "op" or "op=value".
    std::vector<std::string> ops(const std::string& source) const {
        // Values are printed as JSON, so a volume of 0.5 reads "volume=0.5". Sources other than
        // the one asked for are left out.
        std::vector<std::string> out;
        for (auto& e : trace)
            if (e["ev"] == "audio" && e["source"] == "Manager_Level/" + source)
                out.push_back(e.contains("value") ? e["op"].get<std::string>() + "=" + e["value"].dump()
                                                  : e["op"].get<std::string>());
        return out;
    }
    std::string clip() const { return mm->random_Background->clip ? mm->random_Background->clip->path : ""; }

    std::unique_ptr<engine::Runtime> rt;
    MusicManager* mm = nullptr;
    engine::GameObject* mark = nullptr;
    std::vector<nlohmann::json> trace;
};

// One call of GamePlay(mode) with music on or off, and what it must do to the background source
// and to check_Music.
struct ModeCase {
    bool music;
    int mode;
    std::vector<std::string> ops;  // on random_Background, with a track playing before
    bool check_Music_after;        // check_Music starts true
};

class Modes : public MusicTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(Modes, DriveTheBackgroundOnlyWhileMusicIsOn) {
    const ModeCase& c = GetParam();
    make(1, {1, 2, 3}, c.music);
    // Set to true by hand, so a false afterwards can only come from the call. Only mode 4 with
    // music on clears it.
    mm->check_Music = true;
    mm->random_Background->play();
    // Forgets the play() above, which is preparation and not a result.
    trace.clear();
    mm->GamePlay(c.mode);
    EXPECT_EQ(ops("random_Background"), c.ops);
    EXPECT_EQ(mm->check_Music, c.check_Music_after);
}

// Mode 1 sets half volume and restarts the track, 2 pauses it, 3 resumes it and 4 starts the fade.
// Other numbers do nothing, and with music off no mode touches the source or the flag. The lists
// are compared in order, so stop must come before play.
INSTANTIATE_TEST_SUITE_P(
    Cases, Modes,
    ::testing::Values(ModeCase{true, 1, {"volume=0.5", "stop", "play"}, true},
                      ModeCase{true, 2, {"pause"}, true}, ModeCase{true, 3, {"resume"}, true},
                      ModeCase{true, 4, {"volume=0.9"}, false},  // the fade's first step, at once (from 1)
                      ModeCase{true, 0, {}, true}, ModeCase{true, 5, {}, true},
                      ModeCase{false, 1, {}, true}, ModeCase{false, 2, {}, true}, ModeCase{false, 3, {}, true},
                      ModeCase{false, 4, {}, true}));

TEST_F(MusicTest, FadeOutStepsInRealTimeWhileTheGameIsFrozen) {
    // Starting a level sets the volume to 0.5, so the fade runs 0.4, 0.3, 0.2, 0.1, 0.0 rather
    // than starting from 0.9.
    mm->GamePlay(1);
    // At scale 0 a wait in game time would never end, so the fade can finish only if it counts
    // real time.
    rt->clock().set_time_scale(0);
    trace.clear();
    double start = rt->clock().real_time();
    mm->GamePlay(4);
    // Ninety frames are 1.5 s, while the fifth step is due at 0.8 s. The rest would expose a fade
    // that goes on below zero.
    for (int i = 0; i < 90; ++i) rt->frame(kFrame);
    std::vector<double> volumes, times;
    for (auto& e : trace)
        if (e["ev"] == "audio" && e["op"] == "volume") {
            volumes.push_back(e["value"]);
            times.push_back(e["t"].get<double>() - start);
        }
    // The doubles are compared exactly, so each traced volume must be the double nearest to its
    // decimal. A plain 0.4 - 0.1 gives 0.30000000000000004 and would not match.
    ASSERT_EQ(volumes, (std::vector<double>{0.4, 0.3, 0.2, 0.1, 0.0}));
    // The first step comes at once and the others 0.2 s apart. A wait ends on a frame, hence the
    // allowance of one frame plus a little for rounding.
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], 0.2 * static_cast<double>(i), kFrame + 1e-9);
    EXPECT_TRUE(mm->random_Background->is_playing());  // silent, not stopped
}

TEST_F(MusicTest, ThreeLevelStartsNeverRepeatATrack) {
    std::set<std::string> seconds;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        make(seed);
        std::vector<std::string> played;
        for (int level = 0; level < 3; ++level) {
            mm->GamePlay(1);
            played.push_back(clip());
        }
        // Only neighbours must differ; the third track may be the first one again.
        EXPECT_NE(played[0], played[1]) << seed;
        EXPECT_NE(played[1], played[2]) << seed;
        // Stores the opening pair, for example "sad1sad3". Three tracks allow six such pairs, and
        // if the first draw settled the second there could be no more than three, so the check
        // below shows that both vary.
        seconds.insert(played[0] + played[1]);
        // Between them the two lists still hold every track once.
        std::vector<int> all = mm->background_Random;
        // A drawn track moves between the two lists, so together they must still give 1, 2, 3: a
        // missing or doubled number means that a move went wrong.
        all.insert(all.end(), mm->background_Choose.begin(), mm->background_Choose.end());
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all, (std::vector<int>{1, 2, 3}));
    }
    EXPECT_GT(seconds.size(), 3u);  // the draw does vary
}

// With a single track there is nothing else to draw, so the rule against repeats must give way
// instead of leaving silence or an empty draw.
TEST_F(MusicTest, OneTrackPoolPlaysThatTrackEveryTime) {
    make(3, {2});
    for (int level = 0; level < 3; ++level) {
        mm->GamePlay(1);
        EXPECT_EQ(clip(), "sad2");
    }
}

using Where = MusicManager::Where;

// One press of the music switch: where it happens, the state before it, and the operations
// expected on the menu source and on the level source.
struct SwitchCase {
    Where where;
    bool isGamePlay;      // false in the first level after the start screen
    bool music_before;
    bool track_paused;    // the level's track paused (it played) rather than never started
    std::vector<std::string> menu_ops;        // on start_Game
    std::vector<std::string> background_ops;  // on random_Background
};

class MusicSwitch : public MusicTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(MusicSwitch, FlipsKeyAndMarkAndBringsBackOnlyTheMusicOfWhereItIs) {
    const SwitchCase& c = GetParam();
    make(1, {1, 2, 3}, c.music_before, true, c.isGamePlay);
    // Brings the track into one of three states: playing when music was on, paused when the case
    // says so, and otherwise stopped, which stands for a track not yet started.
    mm->random_Background->play();
    if (c.track_paused) mm->random_Background->pause();
    else if (!c.music_before) mm->random_Background->stop();
    trace.clear();
    mm->Set_Music_GamePlay(mark, c.where);
    EXPECT_EQ(rt->store().read("Music"), c.music_before ? 0 : 1);
    // The mark shows that music is off, so it appears exactly when the press turned music off.
    EXPECT_EQ(mark->active_self(), c.music_before);
    EXPECT_EQ(ops("start_Game"), c.menu_ops);
    EXPECT_EQ(ops("random_Background"), c.background_ops);
    trace.clear();
    // Starting a level afterwards shows that the new setting is obeyed: if music was on before, it
    // is off now and mode 1 must do nothing.
    mm->GamePlay(1);
    EXPECT_EQ(ops("random_Background").empty(), c.music_before);
}

// Switching on in a level resumes a paused track where it was, but starts a track that never
// played in full, with the same three operations as mode 1. On the start screen only the menu
// music returns. isGamePlay must make no difference in a level, so those rows come in pairs with
// the same result.
INSTANTIATE_TEST_SUITE_P(
    Cases, MusicSwitch,
    ::testing::Values(
        // The start screen: the menu music goes and comes.
        SwitchCase{Where::StartScreen, false, true, false, {"stop"}, {"pause"}},
        SwitchCase{Where::StartScreen, false, false, false, {"play"}, {}},
        // A first level and a next level alike: never the menu music, the level's own back.
        SwitchCase{Where::Level, false, true, false, {}, {"pause"}},
        SwitchCase{Where::Level, true, true, false, {}, {"pause"}},
        SwitchCase{Where::Level, false, false, true, {}, {"resume"}},
        SwitchCase{Where::Level, true, false, true, {}, {"resume"}},
        SwitchCase{Where::Level, false, false, false, {}, {"volume=0.5", "stop", "play"}},
        SwitchCase{Where::Level, true, false, false, {}, {"volume=0.5", "stop", "play"}}));

TEST_F(MusicTest, EffectsFollowTheSoundSwitch) {
    using Effect = std::function<void(MusicManager&)>;
    // Pairs each effect call with the source it must play on, so a call wired to the wrong source
    // fails by name.
    const std::vector<std::pair<Effect, std::string>> effects = {
        {[](MusicManager& m) { m.Btn_Play(); }, "btn_Play"},
        {[](MusicManager& m) { m.Btn_GamePlay(); }, "btn_GamePlay"},
        {[](MusicManager& m) { m.Choose(); }, "choose"},
        {[](MusicManager& m) { m.Start_Question(); }, "start_Question"},
        {[](MusicManager& m) { m.True_GamePlay(); }, "true_GamePlay"},
        {[](MusicManager& m) { m.False_GamePlay(); }, "false_GamePlay"}};
    // The order matters: the first pass runs with sound on as make() left it, and the switch at
    // its end turns sound off for the second.
    for (bool on : {true, false}) {
        const std::vector<std::string> want = on ? std::vector<std::string>{"play"} : std::vector<std::string>{};
        for (const auto& effect : effects) {
            trace.clear();
            effect.first(*mm);
            EXPECT_EQ(ops(effect.second), want) << effect.second;
        }
        mm->Set_Sound_GamePlay(mark);
        EXPECT_EQ(rt->store().read("Sound"), on ? 0 : 1);
        // As with music, the mark is shown while sound is off, so it appears after the first pass
        // and is hidden after the second.
        EXPECT_EQ(mark->active_self(), on);
    }
    // Two presses have brought sound back on, and an effect must play again without a new runtime.
    trace.clear();
    mm->Choose();
    EXPECT_EQ(ops("choose"), std::vector<std::string>{"play"});  // back on for the next effect
}

TEST_F(MusicTest, MenuMusicStartsOnlyWithMusicOnAndStopsEitherWay) {
    for (bool music : {true, false}) {
        make(1, {1, 2, 3}, music);
        // With music off this start must do nothing, while the stop after it still reaches the
        // source; so only "stop" is left in the list.
        mm->Start_Game(true);
        mm->Start_Game(false);
        EXPECT_EQ(ops("start_Game"), music ? (std::vector<std::string>{"play", "stop"}) : std::vector<std::string>{"stop"});
    }
}

}  // namespace
