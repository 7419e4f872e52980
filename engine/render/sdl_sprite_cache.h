// Sprite pixels for the SDL renderer. An SVG is rasterised at the size it is drawn, rounded
// up to a half-octave step, so it stays sharp at any scale and is rasterised once per step;
// a PNG is loaded once at its own size. Textures unused for a while are released, so
// long play sessions do not keep every level's art.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
struct Sprite;
}

namespace engine::sdl {

class SpriteCache {
public:
    explicit SpriteCache(SDL_Renderer* renderer);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The folder sprite paths are relative to; changing it releases every texture.
    void set_root(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }

    // Pixels of `sprite` fit to be drawn `width` × `height` screen pixels; null when the
    // file cannot be read (said once on stderr, naming `user`, the object that draws it).
    SDL_Texture* get(const Sprite& sprite, float width, float height, const std::string& user);

    // Called once a frame; releases textures not drawn for a while.
    void end_frame();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        SDL_Texture* texture;
        unsigned last_used;
    };
    SDL_Texture* load(const std::filesystem::path& file, int width, int height, std::string& error);
    void release_all();

    SDL_Renderer* renderer_;
    std::filesystem::path root_;
    int max_side_;
    unsigned frame_ = 0;
    // Keyed by path and size step (0 for files drawn at their own size).
    std::map<std::pair<std::string, int>, Entry> entries_;
    std::set<std::string> failed_;
};

}  // namespace engine::sdl
