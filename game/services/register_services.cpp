/*
 * Enters the six service components in the type registry; the SDK classes they use, such as
 * BannerView, are created in code and are not registered.
 */
#include "engine/io/describe.h"
#include "game/register.h"
#include "game/services/AdmodADS.h"
#include "game/services/FBAPI.h"
#include "game/services/LeaderboardAndroid.h"
#include "game/services/LeaderboardCustomIOS.h"
#include "game/services/ReelAds.h"
#include "game/services/cmh.h"

namespace game {

void register_services() {
    AdmodADS::describe_type();
    ReelAds::describe_type();
    FBAPI::describe_type();
    LeaderboardAndroid::describe_type();
    LeaderboardCustomIOS::describe_type();
    cmh::describe_type();
}

}  // namespace game
