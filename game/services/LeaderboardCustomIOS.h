// LeaderboardCustomIOS: signs the player in as soon as it starts and then reports
// "BestInsight" through the platform's game services; outcomes go to the debug log.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class LeaderboardCustomIOS : public engine::Component {
public:
    static inline engine::Ref<LeaderboardCustomIOS> Instance =
        engine::Ref<LeaderboardCustomIOS>::named("LeaderboardCustomIOS.Instance");

    std::string id_BestScore;

    void start() override;

    void LoginLB();
    void SummitScores();
    void ShowLeaderBoardsUI_IOS();

    static void describe_type();
};

}  // namespace game
