// The level controller's pure rules, kept apart from the component so that they can be
// checked case by case without a scene: the keys a level scene gives first values, the
// language numbers and their texts, and the camera framing table.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/level_play/Language.h"

namespace engine {
class Animator;
class Store;
}  // namespace engine

namespace game::rules {

// ---- saved keys ----

// The keys every level scene gives the first value 0, in this order.
inline constexpr std::array<const char*, 5> kLevelKeyDefaults = {"Index_Language", "CheckRate", "Rate16", "Insight",
                                                                 "BestInsight"};

// Ensure-exists: only a store without `key` gets `value`, written and flushed at once.
void ensure_key(engine::Store& store, std::string_view key, int value);
// Every write is flushed at once, so that killing the game never loses it.
void write_key(engine::Store& store, std::string_view key, int value);

// A saved count or streak ("Count_Play", "Insight", "BestInsight", "Level_Current") as the
// game uses it: a negative value, which the game never writes, counts as 0 (nothing is
// written back).
int read_count(const engine::Store& store, std::string_view key);
// n + 1, staying at the largest 32-bit value rather than overflowing.
int plus_one(int n);

// ---- languages ----

// The language number (1..8) for a system language code ("pt" gives 3); 1 (English) for
// every language the game has no texts in.
int language_for_system(std::string_view code);
// The record of language number 1..8; null for any other number.
const Language::Predict* language_record(const Language& language, int number);
// The name shown for language number 1..8; null for any other number.
const char* language_name(int number);
// Text type 1 (question), 2 (caption 1) or 3 (caption 2) of a record; null for any other.
const std::string* language_text(const Language::Predict& record, int type);

// ---- camera framing ----

// Screens narrower than 3:2 (width over height below 1.5) get the narrow framing.
bool is_narrow(float aspect);

// One thing said to an animator: a trigger, or an integer parameter set to a value.
struct Anim_Command {
    enum class Kind { Trigger, Integer } kind = Kind::Trigger;
    std::string name;
    int value = 0;

    static Anim_Command trigger(std::string name) { return {Kind::Trigger, std::move(name), 0}; }
    static Anim_Command integer(std::string name, int value) { return {Kind::Integer, std::move(name), value}; }
    friend bool operator==(const Anim_Command&, const Anim_Command&) = default;
};
void apply(engine::Animator& animator, const Anim_Command& command);

// What the camera rig is told at the start of level `level` (nothing at all when not narrow).
std::vector<Anim_Command> start_framing(int level, bool narrow);
// The level camera's zoom shot of level `level` (after the rig's "D_Int_6_15" is cleared).
std::optional<Anim_Command> zoom_shot(int level, bool narrow);
// Shot `index` (1..3) of the per-level cameras of levels 16, 19 and 21.
std::optional<Anim_Command> level_shot(int level, int index, bool narrow);

}  // namespace game::rules
