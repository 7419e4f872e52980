// The level controller's pure rules, case by case: first key values, language numbers and
// texts, and the camera framing table.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/store/store.h"
#include "game/level_play/Rules.h"

namespace {

using game::rules::Anim_Command;

TEST(LevelKeys, EnsureExistsWritesOnlyAbsentKeysEachWithItsOwnFlush) {
    auto store = engine::Store::open_in_memory();
    std::vector<std::string> log;
    // Writes and flushes go into one shared log, so the order between them can be checked and not
    // just their number.
    store->on_write = [&](std::string_view k, int32_t v) { log.push_back(std::string(k) + "=" + std::to_string(v)); };
    store->on_flush = [&] { log.push_back("flush"); };
    store->write("Rate16", 0);   // present with 0: kept, no flush
    store->write("Insight", 7);  // present: kept
    store->flush();
    // Drops the entries from the setup writes and flush above, leaving only what ensure_key
    // causes.
    log.clear();

    for (const char* k : game::rules::kLevelKeyDefaults) game::rules::ensure_key(*store, k, 0);

    // Comparing the whole log pins the key order and the flush after each write, and an extra
    // write to Rate16 or Insight would fail it too.
    EXPECT_EQ(log, (std::vector<std::string>{"Index_Language=0", "flush", "CheckRate=0", "flush", "BestInsight=0", "flush"}));
    EXPECT_EQ(store->read("Insight"), 7);
    EXPECT_TRUE(store->has("Rate16"));
}

TEST(Languages, SystemLanguageMapsToItsNumberAndEverythingElseToEnglish) {
    // The last four rows are the fallback: unlisted codes and the empty string give 1, the same
    // number as "en".
    const std::pair<const char*, int> cases[] = {{"en", 1}, {"es", 2}, {"pt", 3}, {"vi", 4}, {"ru", 5}, {"th", 6},
                                                 {"ja", 7}, {"ko", 8}, {"fr", 1}, {"de", 1}, {"zh", 1}, {"", 1}};
    for (auto [code, number] : cases) EXPECT_EQ(game::rules::language_for_system(code), number) << code;
}

TEST(Languages, NumbersPickTheirRecordNameAndTexts) {
    game::Language lang;
    game::Language::Predict* records[] = {&lang.english, &lang.spanish, &lang.portug, &lang.vietNam,
                                          &lang.russia,  &lang.thai,    &lang.japan,  &lang.korea};
    // Each record gets texts carrying its own number, for example q3, a3 and b3 for portug, so a
    // mixed-up record or text cannot pass unnoticed.
    for (int i = 0; i < 8; ++i) *records[i] = {"q" + std::to_string(i + 1), "a" + std::to_string(i + 1), "b" + std::to_string(i + 1)};
    const char* names[] = {"English", "Spanish", "Portuguese", "VietNam", "Russian", "Thailand", "日本", "韓国"};
    for (int n = 1; n <= 8; ++n) {
        const game::Language::Predict* r = game::rules::language_record(lang, n);
        ASSERT_NE(r, nullptr) << n;
        // Compares addresses: the result must point into lang itself, not at an equal copy.
        // Numbers start at 1 and the array at 0, hence n - 1.
        EXPECT_EQ(r, records[n - 1]) << n;
        EXPECT_STREQ(game::rules::language_name(n), names[n - 1]);
        EXPECT_EQ(*game::rules::language_text(*r, 1), "q" + std::to_string(n));
        EXPECT_EQ(*game::rules::language_text(*r, 2), "a" + std::to_string(n));
        EXPECT_EQ(*game::rules::language_text(*r, 3), "b" + std::to_string(n));
    }
    // Just below, just above and negative: numbers outside 1..8 give null rather than falling back
    // to English.
    for (int n : {0, 9, -1}) {
        EXPECT_EQ(game::rules::language_record(lang, n), nullptr) << n;
        EXPECT_EQ(game::rules::language_name(n), nullptr) << n;
    }
    for (int type : {0, 4}) EXPECT_EQ(game::rules::language_text(lang.english, type), nullptr) << type;
}

TEST(CameraFraming, NarrowOnlyBelowThreeToTwo) {
    // The limit is strict: 1.49 is narrow, while 1.5, which a float holds exactly, is not.
    const std::pair<float, bool> cases[] = {{4.0f / 3, true}, {1.49f, true}, {1.5f, false}, {1.6f, false},
                                            {1.7f, false},    {16.0f / 9, false}, {2.1f, false}};
    for (auto [aspect, narrow] : cases) EXPECT_EQ(game::rules::is_narrow(aspect), narrow) << aspect;
}

struct StartCase {
    int level;
    bool narrow;
    // Commands in the order expected; empty means that nothing is sent.
    std::vector<Anim_Command> sent;
};

TEST(CameraFraming, LevelStartTellsTheRigWhichLevelItFrames) {
    auto T = Anim_Command::trigger;
    auto I = Anim_Command::integer;
    // On narrow screens levels 1, 3 and 5 have a trigger each, while the later ones share an
    // integer parameter that carries the level number: 15 still goes to D_Int_6_15, 16 already to
    // D_16_30. The wide rows expect no command.
    const StartCase cases[] = {
        {1, true, {T("D1")}},
        {3, true, {T("D3")}},
        {5, true, {T("D5")}},
        {6, true, {I("D_Int_6_15", 6)}},
        {12, true, {I("D_Int_6_15", 12)}},
        {15, true, {I("D_Int_6_15", 15)}},
        {16, true, {I("D_16_30", 16)}},
        {17, true, {I("D_16_30", 17)}},
        {23, true, {I("D_16_30", 23)}},
        {30, true, {I("D_16_30", 30)}},
        {3, false, {}},
        {12, false, {}},
        {17, false, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(game::rules::start_framing(c.level, c.narrow), c.sent) << c.level << " " << c.narrow;
}

struct ShotCase {
    int level;
    int index;  // 0: the zoom shot
    bool narrow;
    // Empty when the level has no shot for this index and width.
    std::optional<Anim_Command> shot;
};

TEST(CameraFraming, ZoomAndPerLevelShots) {
    auto T = Anim_Command::trigger;
    auto I = Anim_Command::integer;
    // For the indexed shots, wide screens use a trigger whose suffix is one less than the index
    // (level 16, index 3 gives "16_2", index 1 plain "16"), while narrow ones send the index
    // unchanged as an integer. Set_22_25 carries the level instead. Indexes 4 and -1 probe both
    // sides of the range.
    const ShotCase cases[] = {
        {1, 0, false, T("1")},   {3, 0, true, T("A3")},   {9, 0, true, T("A9")},
        {14, 0, false, T("14")}, {14, 0, true, T("A14")}, {22, 0, false, T("22")},
        {23, 0, true, I("Set_22_25", 23)}, {25, 0, true, I("Set_22_25", 25)},
        {10, 0, false, std::nullopt}, {12, 0, true, std::nullopt}, {17, 0, true, std::nullopt},
        {16, 1, false, T("16")}, {16, 2, false, T("16_1")}, {16, 3, false, T("16_2")}, {16, 2, true, I("Set_16", 2)},
        {19, 3, false, T("19_2")}, {19, 1, true, I("Set_19", 1)}, {21, 2, false, T("21_1")}, {21, 3, true, I("Set_21", 3)},
        {16, 4, false, std::nullopt}, {16, -1, true, std::nullopt},
    };
    for (const auto& c : cases) {
        // Only index 0 goes to zoom_shot; -1 is passed on to level_shot, which must answer with no
        // shot.
        auto got = c.index == 0 ? game::rules::zoom_shot(c.level, c.narrow) : game::rules::level_shot(c.level, c.index, c.narrow);
        EXPECT_EQ(got, c.shot) << "level " << c.level << " index " << c.index << " narrow " << c.narrow;
    }
}

}  // namespace
