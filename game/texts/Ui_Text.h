// Ui_Text: puts one interface text, in the language the player reads, on the Text of its
// object. The scene names the text by its English words (`key`, a key of ui_texts.h); the
// text follows a change of language at once, also while its panel is open.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class Ui_Text : public engine::Component {
public:
    std::string key;  // the English text, e.g. "Paused"

    void on_enable() override { apply(); }
    void update() override { apply(); }

    static void describe_type();

private:
    void apply();
    int shown_language_ = 0;  // the language the text was last set in; 0 before that
};

void register_texts();

}  // namespace game
