// AnimationClip: the data of one clip file (assets/animations/…): a length, a loop flag,
// tracks that key properties of objects below the animator's object, and events that call
// named operations. Clips are immutable once loaded and shared by every animator using them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/type_info.h"
#include "engine/core/visual.h"

namespace engine {

enum class TrackProperty { Position, Scale, Rotation, Color, Alpha, Active, Sprite };
enum class Interpolation { Linear, Step };

const char* property_name(TrackProperty p);

struct ClipTrack {
    std::string path;                 // below the animator's object; "" is the object itself
    TrackProperty property = TrackProperty::Position;
    Interpolation interpolation = Interpolation::Linear;  // Active and Sprite are always Step
    // Position and rotation: keys are added to the rest value; scale: multiplied with it.
    bool relative = false;
    // How many numbers a key sets: position and scale 2 (x, y; z kept) or 3; rotation and
    // alpha 1; colour 3 (rgb; alpha kept) or 4. 0 for active and sprite.
    int width = 0;
    std::vector<double> times;                    // seconds, non-decreasing, within the length
    std::vector<std::array<float, 4>> numbers;    // numeric properties, one per key
    std::vector<bool> flags;                      // Active
    std::vector<SpriteRef> sprites;               // Sprite (null: no sprite)

    // The key in effect at `t` for step keys: the last key at or before t (0 before the first).
    size_t key_at(double t) const;
    // The numeric value at `t` (linear or step).
    std::array<float, 4> sample(double t) const;
};

struct ClipEvent {
    double time = 0;   // seconds into the clip
    std::string op;    // the operation called on the animator's object's components
    Arg arg;
};

struct AnimationClip {
    std::string file;  // asset path, for messages
    double length = 0; // seconds
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  // sorted by time; equal times keep file order
};

}  // namespace engine
