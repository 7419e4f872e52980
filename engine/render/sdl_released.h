// Textures a picture cache has destroyed, for what was made or composed from them (turned
// copies, the backdrop): SDL may give a new texture the address of a destroyed one, so what
// came from that address must go, and only that. Taken once or twice a frame by the renderer.
#pragma once

#include <cstddef>
#include <vector>

struct SDL_Texture;

namespace engine::sdl {

class ReleasedTextures {
public:
    void add(SDL_Texture* texture) {
        ++count_;
        if (!texture || everything_) return;
        if (list_.size() >= kMost) {  // nobody takes them (a cache on its own): stop listing
            everything_ = true;
            list_.clear();
            return;
        }
        list_.push_back(texture);
    }
    // Released so far, all told.
    unsigned count() const { return count_; }
    // Appends those released since the last take to `into`; true when they were too many to
    // list, so that every texture must be taken as released.
    bool take(std::vector<SDL_Texture*>& into) {
        bool everything = everything_;
        into.insert(into.end(), list_.begin(), list_.end());
        list_.clear();
        everything_ = false;
        return everything;
    }

private:
    static constexpr size_t kMost = 4096;
    std::vector<SDL_Texture*> list_;
    unsigned count_ = 0;
    bool everything_ = false;
};

}  // namespace engine::sdl
