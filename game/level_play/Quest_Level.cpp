/*
 * Routes a quest call to the script of the level being played, and lets a scene name that script
 * by its object's path. Decoding comes first and stores the component that offers the quest
 * operation; Set_Quest later picks the field by the controller's level number and calls the
 * operation by name. One table of member pointers serves both the dispatch and the field
 * registration, so the two cannot disagree.
 */
#include "game/level_play/Quest_Level.h"

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/io/describe.h"
#include "game/level_play/Manager_Canvas.h"

namespace game {

namespace {

// Used both to recognise a script while decoding and to call it, so whatever decode accepts can
// also be called.
constexpr const char* kQuestOp = "Set_Quest_Unit";

// The field of level N is kFields[N - 1].
constexpr Level_Script_Ref Quest_Level::*kFields[] = {
    &Quest_Level::level1,
    &Quest_Level::level2,
    &Quest_Level::level3,
    &Quest_Level::level4,
    &Quest_Level::level5,
    &Quest_Level::level6,
    &Quest_Level::level7,
    &Quest_Level::level8,
    &Quest_Level::level9,
    &Quest_Level::level10,
    &Quest_Level::level11,
    &Quest_Level::level12,
    &Quest_Level::level13,
    &Quest_Level::level14,
    &Quest_Level::level15,
    &Quest_Level::level16,
    &Quest_Level::level17,
    &Quest_Level::level18,
    &Quest_Level::level19,
    &Quest_Level::level20,
    &Quest_Level::level21,
    &Quest_Level::level22,
    &Quest_Level::level23,
    &Quest_Level::level24,
    &Quest_Level::level25,
    &Quest_Level::level26,
    &Quest_Level::level27,
    &Quest_Level::level28,
    &Quest_Level::level29,
    &Quest_Level::level30,
};
constexpr int kLevels = static_cast<int>(std::size(kFields));

}  // namespace

// Level 17 uses kFields[16], which is level17. A number outside the table is ignored silently, but
// an empty field for a valid level throws.
void Quest_Level::Set_Quest(int /*level*/, int index) {
    int n = Manager_Canvas::Instance->index_Level;
    if (n < 1 || n > kLevels) return;
    const Level_Script_Ref& target = this->*kFields[n - 1];
    if (!target)
        throw std::runtime_error("Quest_Level on '" + game_object().path() + "': field 'level" + std::to_string(n) +
                                 "' is not set, so the level script cannot be started");
    target.script->call(kQuestOp, index);
}

void Quest_Level::describe_type() {
    auto b = engine::describe<Quest_Level>("Quest_Level");
    // Builds the names "level1", "level2" and so on from the table position, so entries must stay
    // in level order.
    for (int n = 1; n <= kLevels; ++n) b.field("level" + std::to_string(n), kFields[n - 1]);
    b.add();
}

}  // namespace game

void engine::Wire<game::Level_Script_Ref>::decode(game::Level_Script_Ref& out, const nlohmann::json& v,
                                                  engine::WireContext& ctx) {
    // Cleared first, so that null or a failed decode leaves no earlier script behind.
    out.script = nullptr;
    if (v.is_null()) return;
    if (!v.is_string()) ctx.fail(std::string("expected the path of a level script's object, or null, got ") + json_kind(v));
    GameObject& target = ctx.resolve(v.get<std::string>());
    // The first component offering the operation wins; components without type information are
    // passed over.
    for (auto& c : target.components())
        if (const TypeInfo* t = c->type_info(); t && t->find_op(game::kQuestOp)) {
            out.script = c.get();
            return;
        }
    ctx.fail("object '" + target.path() + "' has no level script (no component offers the operation Set_Quest_Unit)");
}
