/*
 * Turns level numbers, screen shape and saved values into decisions about keys, texts and camera
 * commands. The framing functions only build Anim_Command values, which apply then sends to an
 * animator. Language numbers are resolved through one table, and an unknown number comes back as
 * null, not as an error.
 */
#include "game/level_play/Rules.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/anim/animator.h"
#include "engine/store/store.h"

namespace game::rules {

// A stored value is kept whatever it is, even 0 or a negative one.
void ensure_key(engine::Store& store, std::string_view key, int value) {
    if (!store.has(key)) write_key(store, key, value);
}

void write_key(engine::Store& store, std::string_view key, int value) {
    store.write(key, value);
    store.flush();
}

int read_count(const engine::Store& store, std::string_view key) { return std::max(0, store.read(key)); }

// Compared before adding, since signed overflow is undefined in C++.
int plus_one(int n) { return n == std::numeric_limits<int>::max() ? n : n + 1; }

namespace {

struct Language_Entry {
    const char* code;  // system language code
    int number;
    const char* name;  // shown in text_Language
    Language::Predict Language::*record;
};

// In the order of the language numbers (row i of the language list is number i + 1).
constexpr Language_Entry kLanguages[] = {
    {"en", 1, "English", &Language::english},   {"es", 2, "Spanish", &Language::spanish},
    {"pt", 3, "Portuguese", &Language::portug}, {"vi", 4, "VietNam", &Language::vietNam},
    {"ru", 5, "Russian", &Language::russia},    {"th", 6, "Thailand", &Language::thai},
    {"ja", 7, "日本", &Language::japan},         {"ko", 8, "韓国", &Language::korea},
};

// Number 3 is kLanguages[2]. The bound 8 is the table's length and must grow with it.
const Language_Entry* entry(int number) {
    if (number < 1 || number > 8) return nullptr;
    return &kLanguages[number - 1];
}

}  // namespace

// The code must match exactly: "pt" gives 3, but "pt-BR" falls through to 1.
int language_for_system(std::string_view code) {
    for (const auto& e : kLanguages)
        if (code == e.code) return e.number;
    return 1;
}

const Language::Predict* language_record(const Language& language, int number) {
    const Language_Entry* e = entry(number);
    return e ? &(language.*(e->record)) : nullptr;
}

const char* language_name(int number) {
    const Language_Entry* e = entry(number);
    return e ? e->name : nullptr;
}

const std::string* language_text(const Language::Predict& record, int type) {
    switch (type) {
        case 1: return &record.predict;
        case 2: return &record.end1;
        case 3: return &record.end2;
        default: return nullptr;
    }
}

// 16:9 (about 1.78) and exactly 1.5 are not narrow; 4:3 (about 1.33) is.
bool is_narrow(float aspect) {
    // The two upper bands frame alike; only below 3:2 is the narrow framing used.
    if (aspect >= 1.7f) return false;
    if (aspect >= 1.5f) return false;
    return true;
}

void apply(engine::Animator& animator, const Anim_Command& command) {
    if (command.kind == Anim_Command::Kind::Trigger)
        animator.set_trigger(command.name);
    else
        animator.set_integer(command.name, command.value);
}

// The level ranges do not overlap, so at most one command results: level 3 gives trigger "D3",
// level 7 sets "D_Int_6_15" to 7. The first range has no upper end.
std::vector<Anim_Command> start_framing(int level, bool narrow) {
    std::vector<Anim_Command> out;
    if (!narrow) return out;
    if (level >= 16) out.push_back(Anim_Command::integer("D_16_30", level));
    if (level >= 1 && level <= 5) out.push_back(Anim_Command::trigger("D" + std::to_string(level)));
    if (level >= 6 && level <= 15) out.push_back(Anim_Command::integer("D_Int_6_15", level));
    return out;
}

// Level 14 gives "A14" when narrow and "14" otherwise; level 23 sets "Set_22_25" to 23 or triggers
// "23". Levels outside both ranges have no zoom shot.
std::optional<Anim_Command> zoom_shot(int level, bool narrow) {
    const std::string n = std::to_string(level);
    if ((level >= 1 && level <= 9) || level == 14)
        return Anim_Command::trigger(narrow ? "A" + n : n);
    if (level >= 22 && level <= 25)
        return narrow ? Anim_Command::integer("Set_22_25", level) : Anim_Command::trigger(n);
    return std::nullopt;
}

// The level is not checked here. Suffixes run one behind the index: level 19, index 2 triggers
// "19_1", while narrow sets "Set_19" to 2.
std::optional<Anim_Command> level_shot(int level, int index, bool narrow) {
    if (index < 1 || index > 3) return std::nullopt;
    const std::string n = std::to_string(level);
    if (narrow) return Anim_Command::integer("Set_" + n, index);
    static const char* const kSuffix[] = {"", "_1", "_2"};
    return Anim_Command::trigger(n + kSuffix[index - 1]);
}

}  // namespace game::rules
