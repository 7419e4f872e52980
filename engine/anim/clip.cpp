/*
 * Finds the key in effect at a clip time and computes a track's numeric value from it; sample()
 * builds on key_at().
 */
#include "engine/anim/clip.h"

#include <algorithm>

namespace engine {

const char* property_name(TrackProperty p) {
    switch (p) {
        case TrackProperty::Position: return "position";
        case TrackProperty::Scale: return "scale";
        case TrackProperty::Rotation: return "rotation";
        case TrackProperty::Color: return "color";
        case TrackProperty::Alpha: return "alpha";
        case TrackProperty::Active: return "active";
        case TrackProperty::Sprite: return "sprite";
    }
    return "?";
}

// Among equal times the last key wins: for times 0, 1, 1, 2 and t = 1 the result is 2.
size_t ClipTrack::key_at(double t) const {
    auto it = std::upper_bound(times.begin(), times.end(), t);
    return it == times.begin() ? 0 : static_cast<size_t>(it - times.begin()) - 1;
}

std::array<float, 4> ClipTrack::sample(double t) const {
    size_t i = key_at(t);
    // Before the first key and from the last one on, the nearest key's value is held; the track
    // needs at least one key.
    if (interpolation == Interpolation::Step || i + 1 >= times.size() || t <= times[i]) return numbers[i];
    double span = times[i + 1] - times[i];
    float u = span > 0 ? static_cast<float>((t - times[i]) / span) : 1.0f;
    const auto& a = numbers[i];
    const auto& b = numbers[i + 1];
    return {lerp(a[0], b[0], u), lerp(a[1], b[1], u), lerp(a[2], b[2], u), lerp(a[3], b[3], u)};
}

}  // namespace engine
