// The parts the stand-in service screens (leaderboard, advert cards, banner) are built from,
// in the start screen's outlined cartoon style: a backdrop over the whole screen at every
// shape, a picture, a text in the player's language, and the round close button with its ×.
// Positions are units of the overlay canvas, 1080 high, from its centre.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

namespace game::sdk::parts {

inline constexpr engine::Color kInk{0.29f, 0.204f, 0.149f, 1};  // the style guide's outline brown
inline constexpr engine::Vec2 kCloseSize{120, 120};

// Puts on `object` a flat backdrop larger than any screen shape shows, and a button as large
// that swallows taps meant for the game below.
void backdrop(engine::GameObject& object, engine::Color tint);

engine::GameObject& picture(engine::GameObject& parent, const std::string& name, const std::string& sprite,
                            engine::Vec2 size, engine::Vec2 at);

// A text at `at`; with `ui_key` set it is that interface text (ui_texts.h) and follows the
// player's language, otherwise it shows `value` as it stands.
engine::Text& text(engine::GameObject& parent, const std::string& name, float font_size, engine::Vec2 box,
                   engine::Vec2 at, std::string_view ui_key, const std::string& value = "",
                   const std::string& align = "center");

// The round gold close button centred on `at`; its object is `name`.
engine::Button& close_button(engine::GameObject& parent, const std::string& name, engine::Vec2 at);

}  // namespace game::sdk::parts
