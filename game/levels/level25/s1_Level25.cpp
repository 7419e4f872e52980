/*
 * Passes three calls straight through to the Level25 it refers to, whose full type comes from
 * Level25.h.
 */
#include "game/levels/level25/s1_Level25.h"

#include "engine/io/describe.h"
#include "game/levels/level25/Level25.h"

namespace game {

// level25 must be set before the first event arrives, as it is used without a test.
void s1_Level25::Set_Dis_Book() { level25->Set_Dis_Book(); }
void s1_Level25::Set_Dis_Music() { level25->Set_Dis_Music(); }
void s1_Level25::Set_Dis_Art() { level25->Set_Dis_Art(); }

void s1_Level25::describe_type() {
    engine::describe<s1_Level25>("s1_Level25")
        .field("level25", &s1_Level25::level25)
        .op("Set_Dis_Book", &s1_Level25::Set_Dis_Book)
        .op("Set_Dis_Music", &s1_Level25::Set_Dis_Music)
        .op("Set_Dis_Art", &s1_Level25::Set_Dis_Art)
        .add();
}

}  // namespace game
