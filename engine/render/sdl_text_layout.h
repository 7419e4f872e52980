// Text layout for the SDL renderer, kept free of SDL so it can be tested alone: which
// faces a string needs, where its lines break, and the runs of one face on each line.
//
// One face cannot draw every language we ship: the Thai face has no Latin letters or
// digits, so a Thai line is split into runs of the Thai face and the main face.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

// The main face of a text: the Latin one (also Vietnamese and Cyrillic) or a CJK one.
enum class MainFace { Latin, Japanese, Korean };
// Which face a run is drawn with.
enum class RunFace { Main, Thai };

struct TextRun {
    std::string utf8;
    RunFace face;
};
using TextLine = std::vector<TextRun>;

// Decodes UTF-8; a malformed byte reads as U+FFFD, so the text still draws.
std::u32string decode_utf8(std::string_view utf8);
void append_utf8(std::string& out, char32_t cp);

// The main face for a text, from its code points: any kana, Han or Hangul picks a CJK face
// (Korean when Hangul is present).
MainFace main_face_for(std::u32string_view text);

// Width of `utf8` drawn with `face`, in pixels.
using MeasureRun = std::function<float(const std::string& utf8, RunFace face)>;

// Splits a text into lines no wider than `wrap_width` pixels (0 or less: break only at
// '\n'). Lines break after spaces and between CJK characters; a word wider than a line is
// broken between characters (never before a combining mark). Trailing spaces are dropped.
std::vector<TextLine> layout_text(std::string_view utf8, float wrap_width, const MeasureRun& measure);

}  // namespace engine::sdl
