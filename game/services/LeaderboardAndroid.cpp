/*
 * Passes the stored best streak to the game services and opens the leaderboard screen. start()
 * sets up the Android service and sends the score at once, without waiting for a sign-in; results
 * of reports are ignored.
 */
#include "game/services/LeaderboardAndroid.h"

#include "engine/io/describe.h"
#include "engine/runtime/runtime.h"
#include "game/services/sdk/games_sdk.h"

namespace game {

void LeaderboardAndroid::awake() { Instance = this; }

void LeaderboardAndroid::start() {
    engine::Runtime& rt = runtime();
    sdk::PlayGames::initialize(rt, sdk::PlayGames::default_configuration());
    // Must come before the first report: activation is what lets a score be accepted while no
    // player is signed in.
    sdk::PlayGames::activate(rt);
    AddScoreToLeaderboard_Custom();
}

// Reads the key afresh on each call, so callers store the new best first. Repeating an old value
// changes no score, since the board keeps the higher one.
void LeaderboardAndroid::AddScoreToLeaderboard_Custom() {
    std::int64_t best = runtime().store().read("BestInsight");
    sdk::GameServices::report_score(runtime(), best, idLeaderboard, [](bool) {});
}

void LeaderboardAndroid::AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score) {
    sdk::GameServices::report_score(runtime(), score, leaderboardId, [](bool) {});
}

void LeaderboardAndroid::ShowLeaderboardsUI() {
    engine::Runtime& rt = runtime();
    // A signed-in player gets the screen at once; otherwise it opens from the sign-in callback.
    if (sdk::PlayGames::is_authenticated(rt)) {
        sdk::GameServices::show_leaderboard_ui(rt);
        return;
    }
    // Opened once sign-in completes, whether it worked or not.
    sdk::GameServices::authenticate(rt, [&rt](bool) { sdk::GameServices::show_leaderboard_ui(rt); });
}

void LeaderboardAndroid::describe_type() {
    engine::describe<LeaderboardAndroid>("LeaderboardAndroid")
        .field("idLeaderboard", &LeaderboardAndroid::idLeaderboard)
        .op("AddScoreToLeaderboard_Custom", &LeaderboardAndroid::AddScoreToLeaderboard_Custom)
        .op("ShowLeaderboardsUI", &LeaderboardAndroid::ShowLeaderboardsUI)
        .add();
}

}  // namespace game
