// Data_Level: the level data asset shared by every scene — the right choice per level and
// the five play lists the director walks.
#pragma once

#include <vector>

namespace game {

struct Data_Level {
    std::vector<int> list_Result;  // right choice (1 or 2) of level N at entry N - 1
    std::vector<int> list_Level_1;
    std::vector<int> list_Level_2;
    std::vector<int> list_Level_3;
    std::vector<int> list_Level_4;
    std::vector<int> list_Level_5;
};

}  // namespace game
