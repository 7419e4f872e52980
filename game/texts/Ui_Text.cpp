/*
 * Keeps a Text component showing its key's words in the current language, checking again on each
 * update.
 */
#include "game/texts/Ui_Text.h"

#include <stdexcept>

#include "engine/io/describe.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "game/texts/ui_texts.h"

namespace game {

void Ui_Text::apply() {
    int language = texts::current_language(runtime());
    // Compares the language only, so a key changed after the text was set does not show until the
    // language changes.
    if (language == shown_language_) return;
    auto* text = game_object().get_component<engine::Text>();
    if (!text) throw std::runtime_error("Ui_Text on '" + game_object().path() + "' needs a Text on its object");
    text->set_value(std::string(texts::ui_text(key, language)));
    shown_language_ = language;
}

void Ui_Text::describe_type() { engine::describe<Ui_Text>("Ui_Text").field("key", &Ui_Text::key).add(); }

void register_texts() { Ui_Text::describe_type(); }

}  // namespace game
