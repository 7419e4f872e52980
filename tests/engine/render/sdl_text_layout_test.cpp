// Line breaking and face runs of the SDL renderer's text layout, with a measure of ten
// pixels a code point so widths are easy to follow.
#include <gtest/gtest.h>

#include "engine/render/sdl_text_layout.h"

using namespace engine::sdl;

namespace {

float ten_per_char(const std::string& utf8, RunFace) { return 10.0f * static_cast<float>(decode_utf8(utf8).size()); }

std::vector<std::string> line_texts(std::string_view text, float wrap) {
    std::vector<std::string> out;
    for (const TextLine& line : layout_text(text, wrap, ten_per_char)) {
        std::string s;
        for (const TextRun& r : line) s += r.utf8;
        out.push_back(s);
    }
    return out;
}

TEST(TextLayout, BreaksLines) {
    struct Case {
        const char* text;
        float wrap;
        std::vector<std::string> lines;
    } cases[] = {
        {"Hello world", 55, {"Hello", "world"}},
        {"Hello world", 110, {"Hello world"}},
        {"Hello world", 0, {"Hello world"}},
        {"one\n\ntwo", 0, {"one", "", "two"}},
        {"one\r\ntwo three", 60, {"one", "two", "three"}},
        {"trailing   ", 200, {"trailing"}},
        {"abcdefghij", 35, {"abc", "def", "ghi", "j"}},          // a word wider than the line
        {"こんにちは世界", 35, {"こんに", "ちは世", "界"}},          // CJK breaks between characters
        {"はい。です", 20, {"は", "い。", "です"}},                // a full stop never starts a line
        {"e\u0301e\u0301e\u0301", 15, {"e\u0301", "e\u0301", "e\u0301"}},  // marks stay on their letter
        {"\u0E01\u0E35\u0E48\u0E01", 15, {"\u0E01\u0E35\u0E48", "\u0E01"}},  // a Thai cluster is one piece
        {"", 100, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(line_texts(c.text, c.wrap), c.lines) << c.text << " @" << c.wrap;
}

TEST(TextLayout, ThaiLinesSplitIntoThaiAndMainRuns) {
    // The Thai face has no digits or Latin letters; those go to the main face.
    auto lines = layout_text("\u0E23\u0E32\u0E04\u0E32 100 baht", 0, ten_per_char);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 2u);
    EXPECT_EQ(lines[0][0].face, RunFace::Thai);
    EXPECT_EQ(lines[0][0].utf8, "\u0E23\u0E32\u0E04\u0E32");
    EXPECT_EQ(lines[0][1].face, RunFace::Main);
    EXPECT_EQ(lines[0][1].utf8, " 100 baht");
}

TEST(TextLayout, MainFaceFollowsTheScript) {
    EXPECT_EQ(main_face_for(decode_utf8("Tiếng Việt, русский")), MainFace::Latin);
    EXPECT_EQ(main_face_for(decode_utf8("Level 3: こんにちは")), MainFace::Japanese);
    EXPECT_EQ(main_face_for(decode_utf8("漢字")), MainFace::Japanese);
    EXPECT_EQ(main_face_for(decode_utf8("한국어 漢字")), MainFace::Korean);
}

TEST(TextLayout, MalformedUtf8ReadsAsReplacementCharacters) {
    EXPECT_EQ(decode_utf8("a\xFF" "b"), U"a\uFFFDb");
    EXPECT_EQ(decode_utf8("\xE0\xA4"), U"\uFFFD\uFFFD");       // cut short
    EXPECT_EQ(decode_utf8("\xC0\xAF"), U"\uFFFD\uFFFD");       // overlong
    std::string round;
    for (char32_t cp : decode_utf8("ä€😀")) append_utf8(round, cp);
    EXPECT_EQ(round, "ä€😀");
}

}  // namespace
