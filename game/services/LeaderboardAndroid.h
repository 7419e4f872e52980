// LeaderboardAndroid: reports "BestInsight" to the leaderboard through the Android game
// services (at start and when the best streak grows) and opens the leaderboard screen,
// signing in first when needed.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"

namespace game {

class LeaderboardAndroid : public engine::Component {
public:
    static inline engine::Ref<LeaderboardAndroid> Instance =
        engine::Ref<LeaderboardAndroid>::named("LeaderboardAndroid.Instance");

    std::string idLeaderboard;

    void awake() override;
    void start() override;

    void AddScoreToLeaderboard_Custom();
    void AddScoreToLeaderboard(const std::string& leaderboardId, std::int64_t score);
    void ShowLeaderboardsUI();

    static void describe_type();
};

}  // namespace game
