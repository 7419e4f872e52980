// The shapes that fall apart (Ex_NguGiac), in each of their modes on the real scenes: the
// pieces are let go one by one, those of the level 2 shapes and of the level 3 square and
// circle move under their trans_Ex, and the level hears of it once, only when the last piece
// is falling.
#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "game/level_play/Manager_Canvas.h"
#include "support/live_level.h"

namespace {

struct Mode {
    const char* name;
    const char* scene;
    const char* shape;     // the shape's object
    const char* trans_Ex;  // where its pieces go; null: they stay under the shape
    const char* hook_ev;   // the trace event that shows the level was told
    const char* hook_owner;
    const char* hook_name;
    double hook_delay;  // seconds of game time from the last release to the hook
};

void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }

const Mode kModes[] = {
    // Level 2 hears Set_NgangDau 0.5 s after the last piece: her head goes up ("4").
    {"Level2Shape", "Level2", "couple/nguGiac", "trans_Ex", "trigger", "couple/s1", "4", 0.5},
    {"Level3Heart", "Level3", "anim_Camera/heart_Break", nullptr, "seq", "Level3", "Heart_Break_Complete_1", 0},
    {"Level3Square", "Level3", "anim_Camera/vuong", "anim_Camera/trans_Ex", "seq", "Level3", "Vuong_Complete", 0},
    {"Level3Circle", "Level3", "anim_Camera/tron", "anim_Camera/trans_Ex", "seq", "Level3", "Tron_Complete", 0},
};

class ExNguGiac : public test_support::LiveLevel, public ::testing::WithParamInterface<Mode> {
protected:
    ExNguGiac() : LiveLevel(GetParam().scene) {}
    bool is_hook(const nlohmann::json& e) const {
        const Mode& m = GetParam();
        const std::string who = e.value("obj", e.value("owner", std::string()));
        return e["ev"] == m.hook_ev && who == m.hook_owner && e.value("name", std::string()) == m.hook_name;
    }
};

TEST_P(ExNguGiac, LetsThePiecesGoOneByOneThenTellsTheLevelOnce) {
    const Mode& m = GetParam();
    engine::GameObject& shape = at(m.shape);
    std::vector<engine::GameObject*> pieces;
    for (auto& c : shape.children()) pieces.push_back(c.get());
    ASSERT_GE(pieces.size(), 4u);

    std::vector<double> released;  // game time of each piece's release, in order
    double hook_at = -1;
    int hooks = 0;
    for (int n = 0; n < 60 * 120 && hook_at < 0; ++n) {
        size_t from = seen.size();
        rt.frame(kLiveFrame);
        for (size_t i = from; i < seen.size(); ++i) {
            const auto& e = seen[i];
            if (e["ev"] == "predict" && e["open"] == true) game::Manager_Canvas::Instance->Set_Btn_Predict(1);
            if (e["ev"] == "body" && e["type"] == "dynamic" && e["obj"].get<std::string>().rfind(std::string(m.shape) + "/", 0) == 0)
                released.push_back(e["gt"].get<double>());
            if (is_hook(e)) {
                ++hooks;
                hook_at = e["gt"].get<double>();
            }
        }
    }
    ASSERT_GE(hook_at, 0) << "the level was never told";
    ASSERT_EQ(released.size(), pieces.size()) << "every piece is let go before the level hears of it";
    for (size_t i = 1; i < released.size(); ++i) {
        EXPECT_GE(released[i] - released[i - 1], 0.8 - 1e-6) << "piece " << i;
        EXPECT_LE(released[i] - released[i - 1], 1.2 + kLiveFrame + 1e-6) << "piece " << i;
    }
    EXPECT_GE(hook_at - released.back(), m.hook_delay - 1e-6);
    EXPECT_LT(hook_at - released.back(), m.hook_delay + kLiveFrame + 1e-6);
    for (auto* p : pieces) {
        EXPECT_EQ(p->get_component<engine::Rigidbody2D>()->body_type(), engine::BodyType::Dynamic) << p->name();
        engine::GameObject* expected_parent = m.trans_Ex ? &at(m.trans_Ex) : &shape;
        EXPECT_EQ(p->parent(), expected_parent) << p->name();
    }
    run(3);
    for (size_t i = 0; i < seen.size(); ++i)
        if (is_hook(seen[i]) && seen[i]["gt"].get<double>() > hook_at) ++hooks;
    EXPECT_EQ(hooks, 1) << "told once";
}

INSTANTIATE_TEST_SUITE_P(Modes, ExNguGiac, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

}  // namespace
