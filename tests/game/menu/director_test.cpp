// The director on a world built by hand, with its own level data and developer switches:
// the reset switch, the forced play position, duplicates and play list numbers outside 1..5.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "game/menu/Manager_Level.h"
#include "game/register.h"

namespace game {
// Reads the loader's pending scene name.
struct Loading_Probe {
    static const std::string& level(const Loading& l) { return l.level; }
};
}  // namespace game

namespace {

using namespace game;

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::register_engine_types();
        register_game_types();
        engine::Runtime::Options o;
        o.assets_root = std::string(FORESIGHT_SOURCE_DIR) + "/assets";
        o.in_memory_store = true;
        o.headless = true;
        rt = std::make_unique<engine::Runtime>(o);
        rt->trace().add_sink([this](const nlohmann::json& e) { trace.push_back(e); });
        auto d = std::make_shared<Data_Level>();
        for (int i = 0; i < 28; ++i) {
            d->list_Level_1.push_back(100 + i);
            d->list_Level_2.push_back(200 + i);
            d->list_Level_3.push_back(300 + i);
            d->list_Level_4.push_back(400 + i);
            d->list_Level_5.push_back(500 + i);
        }
        data = d;
        loading = &rt->world().create("loading").add_component<Loading>();
    }

    // A director as the start scene brings it (fields wired before creation).
    Manager_Level* create_director(bool isReset, int level_Play_Level_Current) {
        auto obj = std::make_unique<engine::GameObject>("Manager_Level");
        auto& m = obj->add_component<Manager_Level>();
        m.data_Level = data;
        m.design_Control = std::make_shared<Design_Control>(Design_Control{isReset, level_Play_Level_Current});
        m.loading = loading;
        rt->world().add_root(std::move(obj));
        return &m;
    }

    const std::string& announced() const { return Loading_Probe::level(*loading); }
    engine::Store& store() { return rt->store(); }

    std::unique_ptr<engine::Runtime> rt;
    std::shared_ptr<const Data_Level> data;
    Loading* loading = nullptr;
    std::vector<nlohmann::json> trace;
};

TEST_F(DirectorTest, FirstCreationBecomesTheInstanceAndADuplicateDestroysItself) {
    Manager_Level* first = create_director(false, 0);
    EXPECT_EQ(Manager_Level::Instance.get(), first);
    EXPECT_TRUE(rt->world().is_kept(first->game_object()));
    store().write("Reload", 7);
    Manager_Level* second = create_director(false, 0);
    EXPECT_FALSE(second->alive());
    EXPECT_EQ(Manager_Level::Instance.get(), first);
    EXPECT_EQ(store().read("Reload"), 0);  // the defaults still ran
}

TEST_F(DirectorTest, ResetSwitchWipesTheStoreAtEveryCreation) {
    store().write("Insight", 4);
    store().write("Count_Play", 9);
    store().flush();
    create_director(true, 0);
    EXPECT_FALSE(store().has("Insight"));
    EXPECT_EQ(store().read("Count_Play"), 0);
    store().write("Insight", 4);
    create_director(true, 0);  // the duplicate of a return to the start screen wipes again
    EXPECT_FALSE(store().has("Insight"));
    long wipes = std::count_if(trace.begin(), trace.end(), [](auto& e) { return e["ev"] == "pref_delete_all"; });
    EXPECT_EQ(wipes, 2);
}

TEST_F(DirectorTest, ForcedPositionSetsPositionAndCountAtEveryCheck) {
    Manager_Level* m = create_director(false, 5);
    store().write("List_Level", 3);
    m->Check_Level();
    EXPECT_EQ(store().read("Level_Current"), 5);
    EXPECT_EQ(store().read("Count_Play"), 5);
    EXPECT_EQ(announced(), "Level305");
    EXPECT_EQ(store().read("Check_Intro"), 1);
    store().write("Level_Current", 9);
    m->Check_Level();
    EXPECT_EQ(announced(), "Level305");
}

// A saved play position the game cannot have written starts list 1 from its beginning, on
// the very first load too; a valid one is used as it stands and never rewritten.
struct PositionCase {
    const char* name;
    int list, position;
    const char* scene;
    int list_after, position_after;
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class DirectorPosition : public DirectorTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(DirectorPosition, IsReadThroughItsValidRange) {
    const PositionCase& c = GetParam();
    Manager_Level* m = create_director(false, 0);
    store().write("List_Level", c.list);
    store().write("Level_Current", c.position);
    trace.clear();
    m->Check_Level();
    EXPECT_EQ(announced(), c.scene);
    EXPECT_EQ(store().read("List_Level"), c.list_after);
    EXPECT_EQ(store().read("Level_Current"), c.position_after);
    long position_writes = std::count_if(trace.begin(), trace.end(), [](auto& e) {
        return e["ev"] == "pref" && (e["key"] == "List_Level" || e["key"] == "Level_Current");
    });
    EXPECT_EQ(position_writes, (c.list_after != c.list) + (c.position_after != c.position));
    m->Check_Level();  // and the next start agrees
    EXPECT_EQ(announced(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectorPosition,
                         ::testing::Values(PositionCase{"Valid", 4, 2, "Level402", 4, 2},
                                           PositionCase{"ListZero", 0, 3, "Level100", 1, 0},
                                           PositionCase{"ListSixOnTheFirstLoad", 6, 7, "Level100", 1, 0},
                                           PositionCase{"ListNegative", -1, 0, "Level100", 1, 0},
                                           PositionCase{"ListAtTheLargestPastTheEnd", 2147483647, 30, "Level100", 1, 0},
                                           PositionCase{"PositionNegative", 4, -2, "Level100", 1, 0},
                                           // past the list's end: the next list, as after its last level
                                           PositionCase{"PositionAtTheLargest", 3, 2147483647, "Level400", 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
