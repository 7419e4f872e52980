// The interface's own texts in the game's eight languages: the panel titles, the rate
// prompt, the service cards' labels and the share feedback. (The prediction panel's texts
// come from the Language asset; the language list keeps its names.)
//
// Languages are numbered as saved in "Index_Language": 1 English, 2 Spanish, 3 Portuguese,
// 4 Vietnamese, 5 Russian, 6 Thai, 7 Japanese, 8 Korean.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Runtime;
}

namespace game::texts {

inline constexpr int kLanguages = 8;

// The text `english` (the table's key: the English text itself) in language 1..8. A key not
// in the table, or a number outside 1..8, gives the key back, so nothing shows empty.
std::string_view ui_text(std::string_view english, int language);

// Every key of the table, for checks over all texts.
const std::vector<std::string_view>& ui_text_keys();

// The language the interface speaks now: the saved "Index_Language" once a level has set it,
// before that the one the system language maps to.
int current_language(engine::Runtime& runtime);

}  // namespace game::texts
