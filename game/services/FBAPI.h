// FBAPI: the social network — initialisation and app activation, sharing the store link,
// the rating link, and app events (one per finished level, named "<vesion>_<Count_Play>").
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class FBAPI : public engine::Component {
public:
    int vesion = 0;  // put in front of the per-level event name
    static inline engine::Ref<FBAPI> Instance = engine::Ref<FBAPI>::named("FBAPI.Instance");
    std::string linkADR;  // store page, Android (and every non-iOS platform)
    std::string linkIOS;  // store page, iOS

    void awake() override;
    void on_enable() override;

    void OnClickShare();
    void Ratting();
    void PostEvent(const std::string& stringPost);
    void PostEvent_String(const std::string& str);

    static void describe_type();

private:
    const std::string& chosen_link() const;
};

}  // namespace game
