// Text pictures for the SDL renderer: a string laid out and rasterised with the Noto faces
// at the pixel size it is drawn, in white, so colour and fades are texture tints and cost
// no new picture. Pictures unused for a couple of seconds are released.
//
// Faces: Noto Sans (Latin, Vietnamese, Cyrillic), Noto Sans Thai for Thai runs, Noto Sans
// CJK for Japanese and Korean text. A font file in <assets>/fonts/ with the same name is
// preferred to the system's.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/render/sdl_released.h"
#include "engine/render/sdl_text_layout.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {
class Assets;
}

namespace engine::sdl {

enum class TextAlign { Left, Center, Right };

struct TextPicture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels
    int lines = 0;              // lines the text was laid out in
    int line_height = 0;        // pixels from one line's top to the next
};

class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The assets whose fonts/ folder is looked in first (null: only the system's fonts);
    // changing them reopens the faces.
    void set_assets(const Assets* assets);

    // `text` set `pixel_size` pixels high (the em), wrapped to `wrap` pixels (0: only at
    // line feeds), lines aligned as asked; null when there is nothing to draw.
    const TextPicture* get(const std::string& text, int pixel_size, int wrap, TextAlign align, bool bold);

    // Called once a frame; releases pictures not drawn lately.
    void end_frame();
    size_t size() const { return pictures_.size(); }
    // Counts pictures released so far: a change means an old texture's address may be reused.
    unsigned released() const { return released_.count(); }
    // The textures released since the last call, appended to `into` (sdl_released.h).
    bool take_released(std::vector<SDL_Texture*>& into) { return released_.take(into); }

private:
    enum Face { LatinRegular, LatinBold, ThaiRegular, ThaiBold, JapaneseRegular, JapaneseBold, KoreanRegular, KoreanBold, kFaces };
    struct Entry {
        TextPicture picture;
        unsigned last_used;
    };
    TTF_Font* face(Face f, int pixel_size);
    TextPicture make(const std::string& text, int pixel_size, int wrap, TextAlign align, bool bold);
    void close_faces();

    SDL_Renderer* renderer_;
    const Assets* assets_ = nullptr;
    bool ttf_ = false;
    bool shaping_ = false;
    std::array<TTF_Font*, kFaces> faces_{};
    std::array<int, kFaces> face_size_{};
    std::array<bool, kFaces> face_missing_{};
    unsigned frame_ = 0;
    ReleasedTextures released_;
    std::unordered_map<std::string, Entry> pictures_;
    std::string key_;  // the last look-up's key
};

}  // namespace engine::sdl
