/*
 * Reads the saved best once at start and either writes it into the text or switches the whole
 * badge object off when the value is zero or below.
 */
#include "game/menu/Best_Insight.h"

#include <string>

#include "engine/io/describe.h"
#include "engine/runtime/runtime.h"

namespace game {

void Best_Insight::start() {
    int best = runtime().store().read("BestInsight");
    if (best <= 0) {
        game_object().set_active(false);
        return;
    }
    text_Best->set_value(std::to_string(best));
}

void Best_Insight::describe_type() {
    engine::describe<Best_Insight>("Best_Insight").field("text_Best", &Best_Insight::text_Best).add();
}

}  // namespace game
