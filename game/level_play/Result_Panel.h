// Result_Panel: on the result panel's object; the panel's opening animation calls
// Show_Admob by an event, which runs the controller's full-screen advert rule.
#pragma once

#include "engine/core/component.h"

namespace game {

class Result_Panel : public engine::Component {
public:
    void Show_Admob();

    static void describe_type();
};

}  // namespace game
