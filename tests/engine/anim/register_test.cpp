// Scene wiring of the Animator: its registered fields decode scene values.
#include <gmock/gmock.h>

#include "anim_test_support.h"
#include "engine/anim/register.h"
#include "engine/io/wire.h"

using namespace anim_test;
using ::testing::HasSubstr;

// Hands JSON values to the Animator's registered fields as scene loading would, without a scene
// file or a world. SetUp registers the animation types and adds their loaders to assets before any
// value is wired, then finds the type by name. wire() looks a field up in that type and applies
// the value to the fixture's own Animator, which the tests then inspect.
class AnimatorWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::register_anim_types();
        engine::add_anim_loaders(assets);
        info = engine::Registry::global().find("Animator");
        ASSERT_NE(info, nullptr);
    }
    // A failed ASSERT here leaves just this helper, so the calling test carries on with the field
    // unset.
    void wire(const char* field, const nlohmann::json& value) {
        const engine::FieldDesc* f = info->find_field(field);
        ASSERT_NE(f, nullptr) << field;
        f->wire(&anim, value, ctx);
    }

    engine::Assets assets{data_dir()};
    // Built from assets, so it must stay declared after it: members are initialised in declaration
    // order.
    engine::WireContext ctx{"scenes/test.json", assets};
    engine::Animator anim;
    const engine::TypeInfo* info = nullptr;
};

TEST_F(AnimatorWiringTest, ControllerAndUpdateModeFromSceneValues) {
    EXPECT_TRUE(info->is_component);
    wire("controller", "ctrl/any.json");
    ASSERT_TRUE(anim.controller);
    EXPECT_EQ(anim.controller->file, "ctrl/any.json");
    EXPECT_EQ(anim.update_mode(), engine::Animator::UpdateMode::Real);
    wire("update_mode", "game");
    EXPECT_EQ(anim.update_mode(), engine::Animator::UpdateMode::Game);
    // Null removes the override, so the mode comes from the controller again.
    wire("update_mode", nullptr);
    EXPECT_FALSE(anim.update_mode_override);
    wire("controller", nullptr);
    EXPECT_FALSE(anim.controller);
}

TEST_F(AnimatorWiringTest, BadValuesNameTheFieldAndTheCause) {
    try {
        wire("update_mode", "fast");
        FAIL();
    } catch (const engine::WireError& e) {
        EXPECT_THAT(e.what(), HasSubstr("scenes/test.json"));
        EXPECT_THAT(e.what(), HasSubstr("expected \"game\", \"real\" or null, got 'fast'"));
    }
    try {
        wire("controller", "bad/unknown_param.json");
        FAIL();
    } catch (const engine::WireError& e) {
        // The library's error arrives as a WireError with its own text kept inside.
        EXPECT_THAT(e.what(), HasSubstr("bad/unknown_param.json: transitions[0].trigger: unknown parameter 'Hopp'"));
    }
}
