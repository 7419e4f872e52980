// Best_Insight: the start screen's badge of the best streak ("BestInsight"), so a
// returning player sees the record to beat; hidden until there is one.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace game {

class Best_Insight : public engine::Component {
public:
    engine::Ref<engine::Text> text_Best;  // the number

    void start() override;
    static void describe_type();
};

}  // namespace game
