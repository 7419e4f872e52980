// Stand-in for the game services: the Android game-services SDK (configuration,
// initialisation, activation) and the platforms' common interface (local player sign-in,
// score reports, leaderboard screen). Sign-in completes on the next frame and succeeds while
// the setting "signin" is "ok" (the default). Scores go to a local leaderboard file,
// "leaderboard.json" in the data folder, keeping the best score per leaderboard id.
// Reports through the Android SDK are accepted signed in or not; on iOS only when signed in.
// The leaderboard screen is an overlay listing each board once by name with its best score,
// closed by "btn_Close_Leaderboard".
// Trace: "signin" {ok}; "score" {leaderboard, score} per accepted report; "leaderboard_ui"
// {boards, rows}; "leaderboard_ui_close".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Runtime;
}

namespace game::sdk {

struct ClientConfiguration {};

class PlayGames {
public:
    static ClientConfiguration default_configuration() { return {}; }
    static void initialize(engine::Runtime& runtime, const ClientConfiguration& configuration);
    // Makes the Android SDK the active game-services platform (not on iOS).
    static void activate(engine::Runtime& runtime);
    static bool is_authenticated(engine::Runtime& runtime);
};

class GameServices {
public:
    static void authenticate(engine::Runtime& runtime, std::function<void(bool)> on_done);
    static bool authenticated(engine::Runtime& runtime);
    static void report_score(engine::Runtime& runtime, std::int64_t score, const std::string& leaderboard_id,
                             std::function<void(bool)> on_done);
    static void show_leaderboard_ui(engine::Runtime& runtime);
};

}  // namespace game::sdk
