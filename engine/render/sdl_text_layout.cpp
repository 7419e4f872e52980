/*
 * Turns a UTF-8 string into wrapped lines of single-face runs, without drawing or loading anything
 * itself. The text is decoded to code points and cut at line feeds, and each piece goes through a
 * Paragraph, which appends its lines to one shared list. Widths come from the caller's measure
 * function, called again for each candidate line end, so its cost dominates. The main face is
 * chosen by a separate pass over the code points, while the runs record only whether they need the
 * Thai face or the main one.
 */
#include "engine/render/sdl_text_layout.h"

namespace engine::sdl {

namespace {

bool in(char32_t cp, char32_t lo, char32_t hi) { return cp >= lo && cp <= hi; }

bool is_thai(char32_t cp) { return in(cp, 0x0E00, 0x0E7F); }
// Kept out of is_cjk on purpose of wrapping: Hangul next to Hangul gives no break, so Korean wraps
// at its spaces.
bool is_hangul(char32_t cp) { return in(cp, 0x1100, 0x11FF) || in(cp, 0x3130, 0x318F) || in(cp, 0xAC00, 0xD7AF); }
// Scripts written without spaces, where a line may break between any two characters.
bool is_cjk(char32_t cp) {
    return in(cp, 0x3000, 0x30FF) || in(cp, 0x3400, 0x4DBF) || in(cp, 0x4E00, 0x9FFF) || in(cp, 0xF900, 0xFAFF) ||
           in(cp, 0xFF00, 0xFFEF);
}
bool is_space(char32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }
// Marks drawn on the previous character: they stay with it in one run and one line.
bool is_combining(char32_t cp) {
    return in(cp, 0x0300, 0x036F) || in(cp, 0x1AB0, 0x1AFF) || in(cp, 0x1DC0, 0x1DFF) || in(cp, 0x20D0, 0x20FF) ||
           in(cp, 0xFE00, 0xFE0F) || in(cp, 0xFE20, 0xFE2F) || cp == 0x200D || cp == 0x0E31 || in(cp, 0x0E34, 0x0E3A) ||
           in(cp, 0x0E47, 0x0E4E);
}
// Closing punctuation and small kana never start a line; opening brackets never end one.
bool no_break_before(char32_t cp) {
    static constexpr std::u32string_view kSet =
        U"、。，．・：；？！ー…」』）］｝〉》〕】〗〙〟’”ゝゞヽヾぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ),.!?:;%";
    return kSet.find(cp) != std::u32string_view::npos;
}
bool no_break_after(char32_t cp) {
    static constexpr std::u32string_view kSet = U"「『（［｛〈《〔【〖〘〝‘“([";
    return kSet.find(cp) != std::u32string_view::npos;
}
// Thai vowels that follow their consonant, and those written before it.
bool thai_follower(char32_t cp) { return cp == 0x0E30 || cp == 0x0E32 || cp == 0x0E33 || cp == 0x0E45; }
bool thai_leader(char32_t cp) { return in(cp, 0x0E40, 0x0E44); }

// One piece of text without line feeds. It holds a view and a reference, so the code points and
// the measure function must outlive it.
class Paragraph {
public:
    Paragraph(std::u32string_view cps, const MeasureRun& measure) : cps_(cps), measure_(measure) {}

    void lay_out(float wrap, std::vector<TextLine>& out) const {
        size_t n = cps_.size();
        // An empty paragraph still yields one line, with no runs, so blank lines keep their place.
        if (wrap <= 0 || n == 0) {
            out.push_back(runs(0, n));
            return;
        }
        size_t start = 0;
        while (start < n) {
            size_t fit = 0;
            size_t first_break = n;
            for (size_t b = start + 1; b <= n; ++b) {
                if (!word_break(b)) continue;
                if (first_break == n) first_break = b;
                // Greedy: the line grows break by break until one is too wide, and `fit` keeps the
                // last that was not.
                if (width(start, b) > wrap) break;
                fit = b;
            }
            // Even the first word is too wide. The split returns a position past `start`, so the
            // loop always advances.
            if (fit == 0) fit = split_word(start, first_break, wrap);
            out.push_back(runs(start, fit));
            start = fit;
        }
    }

private:
    bool word_break(size_t b) const {
        if (b == cps_.size()) return true;
        char32_t prev = cps_[b - 1], next = cps_[b];
        // In a row of spaces only the end of the row is a break: "a  b" breaks at 3, not at 1 or
        // 2, so the next line starts with "b".
        if (is_space(next) || is_combining(next)) return false;
        if (is_space(prev)) return true;
        return (is_cjk(prev) || is_cjk(next)) && !no_break_before(next) && !no_break_after(prev);
    }
    // Reads cps_[b], so `b` must be below the size. The punctuation rules of word_break are not
    // applied here.
    bool char_break(size_t b) const {
        char32_t prev = cps_[b - 1], next = cps_[b];
        return !is_combining(next) && !thai_follower(next) && !thai_leader(prev);
    }
    // The longest head of the word [start, end) that fits, at least one character.
    size_t split_word(size_t start, size_t end, float wrap) const {
        size_t best = 0;
        for (size_t b = start + 1; b < end; ++b) {
            if (!char_break(b)) continue;
            bool fits = width(start, b) <= wrap;
            // With characters 10 wide and a wrap of 25, "abcd" gives 2: 10 and 20 fit, 30 stops.
            // With a wrap of 5 the first character is taken although too wide.
            if (best != 0 && !fits) break;
            best = b;
            if (!fits) break;
        }
        // Without an allowed break the word stays whole and overflows the wrap.
        return best == 0 ? end : best;
    }
    size_t trimmed_end(size_t a, size_t b) const {
        while (b > a && is_space(cps_[b - 1])) --b;
        return b;
    }
    float width(size_t a, size_t b) const {
        float w = 0;
        // Trailing spaces are already trimmed by `runs`, so a space at the line's end never pushes
        // a word to the next one.
        for (const TextRun& r : runs(a, b)) w += measure_(r.utf8, r.face);
        return w;
    }
    TextLine runs(size_t a, size_t b) const {
        TextLine line;
        b = trimmed_end(a, b);
        for (size_t i = a; i < b; ++i) {
            char32_t cp = cps_[i];
            RunFace face = is_thai(cp) ? RunFace::Thai : RunFace::Main;
            // A mark takes its base's face even across scripts, since a run of its own would part
            // the two.
            if (is_combining(cp) && !line.empty()) face = line.back().face;
            if (line.empty() || line.back().face != face) line.push_back({"", face});
            append_utf8(line.back().utf8, cp);
        }
        return line;
    }

    std::u32string_view cps_;
    const MeasureRun& measure_;
};

}  // namespace

std::u32string decode_utf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        // A sequence cut off by the end of the string is malformed.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (c >> 6) == 0x2;
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (C0 80 would read as 0), surrogates and values past Unicode's
        // end. `ok` is tested first because `extra` may be -1.
        if (ok && (cp < kMin[extra] || cp > 0x10FFFF || in(cp, 0xD800, 0xDFFF))) ok = false;
        if (ok) {
            out.push_back(cp);
            i += static_cast<size_t>(extra) + 1;
        } else {
            out.push_back(0xFFFD);
            // Skips one byte only, so valid text after a broken sequence survives: E2 82 41 gives
            // U+FFFD twice, then "A".
            ++i;
        }
    }
    return out;
}

// Does not check `cp`, which must be a valid code point. U+0E01 becomes E0 B8 81.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

MainFace main_face_for(std::u32string_view text) {
    bool cjk = false;
    for (char32_t cp : text) {
        // Hangul settles it at once, while Han or kana must wait for the end, as Hangul may still
        // follow.
        if (is_hangul(cp)) return MainFace::Korean;
        if (is_cjk(cp)) cjk = true;
    }
    return cjk ? MainFace::Japanese : MainFace::Latin;
}

std::vector<TextLine> layout_text(std::string_view utf8, float wrap_width, const MeasureRun& measure) {
    std::u32string cps = decode_utf8(utf8);
    std::erase(cps, U'\r');
    std::vector<TextLine> lines;
    std::u32string_view rest = cps;
    while (true) {
        size_t nl = rest.find(U'\n');
        // Without a line feed `nl` is npos and substr takes all the rest. A text ending in a line
        // feed gets a last empty line.
        Paragraph(rest.substr(0, nl), measure).lay_out(wrap_width, lines);
        if (nl == std::u32string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    return lines;
}

}  // namespace engine::sdl
