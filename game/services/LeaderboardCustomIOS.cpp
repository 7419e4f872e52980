/*
 * Signs the player in, then sends the stored best streak from the sign-in callback, so the score
 * never goes out ahead of the player. Instance is set in start(), not in awake(), and is therefore
 * empty until this component has started.
 */
#include "game/services/LeaderboardCustomIOS.h"

#include <iostream>

#include "engine/io/describe.h"
#include "engine/runtime/runtime.h"
#include "game/services/sdk/games_sdk.h"

namespace game {

void LeaderboardCustomIOS::start() {
    Instance = this;
    LoginLB();
}

void LeaderboardCustomIOS::LoginLB() {
    // Sign-in finishes later, when the component may be gone with its scene; the weak handle lets
    // the callback skip the report then.
    engine::Ref<LeaderboardCustomIOS> self = this;
    sdk::GameServices::authenticate(runtime(), [self](bool success) {
        if (success) {
            std::cerr << "Login Sucess\n";
            if (self) self->SummitScores();
        } else {
            std::cerr << "Login failed\n";
        }
    });
}

void LeaderboardCustomIOS::SummitScores() {
    engine::Runtime& rt = runtime();
    std::int64_t best = rt.store().read("BestInsight");
    // Can also be called directly, so it checks the sign-in itself; without a player it returns
    // with no log line.
    if (!sdk::GameServices::authenticated(rt)) return;
    sdk::GameServices::report_score(rt, best, id_BestScore, [](bool success) {
        std::cerr << (success ? "Update Score Success\n" : "Update Score Fail\n");
    });
}

// Opens the screen without signing in first.
void LeaderboardCustomIOS::ShowLeaderBoardsUI_IOS() { sdk::GameServices::show_leaderboard_ui(runtime()); }

void LeaderboardCustomIOS::describe_type() {
    engine::describe<LeaderboardCustomIOS>("LeaderboardCustomIOS")
        .field("id_BestScore", &LeaderboardCustomIOS::id_BestScore)
        .op("LoginLB", &LeaderboardCustomIOS::LoginLB)
        .op("SummitScores", &LeaderboardCustomIOS::SummitScores)
        .op("ShowLeaderBoardsUI_IOS", &LeaderboardCustomIOS::ShowLeaderBoardsUI_IOS)
        .add();
}

}  // namespace game
