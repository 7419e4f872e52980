// Clip files → AnimationClip, checked completely (see assets/animations/README.md).
#include <algorithm>
#include <map>

#include "engine/anim/loaders.h"

namespace engine::anim_detail {

namespace {

struct PropertyName {
    const char* name;
    TrackProperty property;
};
// Each file spelling maps to one enum value. A property added here also needs a case in
// parse_value, or its keys would store a time without a value, and a place in the message in
// parse_property.
constexpr PropertyName kProperties[] = {
    {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale}, {"rotation", TrackProperty::Rotation},
    {"color", TrackProperty::Color},       {"alpha", TrackProperty::Alpha}, {"active", TrackProperty::Active},
    {"sprite", TrackProperty::Sprite},
};

// Linear search with an exact, case-sensitive match, so "Position" is refused. No return is needed
// after the loop because fail does not return.
TrackProperty parse_property(const JsonReader& r, const json& v, const std::string& path) {
    std::string name = r.text(v, path);
    for (auto& p : kProperties)
        if (name == p.name) return p.property;
    r.fail(path, "unknown property '" + name + "' (expected position, scale, rotation, color, alpha, active or sprite)");
}

// A list of `min`..`max` numbers, each within [lo, hi].
std::array<float, 4> numbers(const JsonReader& r, const json& v, const std::string& path, size_t min, size_t max,
                             int& width, double lo = -1e9, double hi = 1e9) {
    // The size limits are checked before the loop because `out` has four slots. Callers must keep
    // `max` at 4 or less.
    if (!v.is_array() || v.size() < min || v.size() > max)
        r.fail(path, "expected a list of " + (min == max ? std::to_string(min) : std::to_string(min) + " or " + std::to_string(max)) +
                         " numbers, got " + (v.is_array() ? std::to_string(v.size()) + " values" : std::string(json_kind(v))));
    // Numbers the key leaves out stay 0: [3, 4] gives {3, 4, 0, 0} with a width of 2. Only `width`
    // tells a missing third number from a written 0.
    std::array<float, 4> out{};
    for (size_t i = 0; i < v.size(); ++i) {
        double d = r.number(v[i], index_path(path, i));
        if (d < lo || d > hi) r.fail(index_path(path, i), "expected a value within 0..1 (colours are 0..1, not 0..255)");
        out[i] = static_cast<float>(d);
    }
    width = static_cast<int>(v.size());
    return out;
}

// Reads a key value into the track; `width` is how many numbers this key set.
void parse_value(const JsonReader& r, const json& v, const std::string& path, ClipTrack& track, int& width,
                 const SpriteLoader& sprite_loader) {
    // Every case either adds exactly one entry to one of the track's value lists (numbers, flags
    // or sprites) or throws. parse_track relies on this to keep values lined up with times.
    switch (track.property) {
        case TrackProperty::Position:
            track.numbers.push_back(numbers(r, v, path, 2, 3, width));
            return;
        case TrackProperty::Scale:
            if (v.is_number()) {  // a single number scales x and y alike
                float s = static_cast<float>(v.get<double>());
                track.numbers.push_back({s, s, 1, 0});
                // Counts as two numbers, so 2 becomes {2, 2, 1, 0} and may share a track with [x,
                // y] keys, but not with [x, y, z] keys, whose width is 3.
                width = 2;
            } else {
                track.numbers.push_back(numbers(r, v, path, 2, 3, width));
            }
            return;
        case TrackProperty::Rotation:
            track.numbers.push_back({static_cast<float>(r.number(v, path)), 0, 0, 0});
            width = 1;
            return;
        case TrackProperty::Color:
            // Three or four numbers, but parse_track holds all keys of a track to the same count,
            // so colours with and without the fourth number cannot be mixed.
            track.numbers.push_back(numbers(r, v, path, 3, 4, width, 0, 1));
            return;
        case TrackProperty::Alpha: {
            double a = r.number(v, path);
            if (a < 0 || a > 1) r.fail(path, "expected an alpha within 0..1");
            track.numbers.push_back({static_cast<float>(a), 0, 0, 0});
            width = 1;
            return;
        }
        case TrackProperty::Active:
            track.flags.push_back(r.flag(v, path));
            // Flags and sprites hold no numbers, so their width is 0 for every key and the width
            // comparison in parse_track passes.
            width = 0;
            return;
        case TrackProperty::Sprite:
            width = 0;
            // Null is a valid key meaning no sprite. It has to be handled before r.text, which
            // accepts strings only.
            if (v.is_null()) {
                track.sprites.push_back(nullptr);
                return;
            }
            {
                std::string sprite = r.text(v, path);
                if (sprite.empty()) r.fail(path, "expected a sprite path, or null for no sprite");
                // Whatever std::exception the loader throws is raised again through fail, so the
                // message gains the clip file and the key's path. The empty-path check stays
                // outside the try, otherwise its message would be prefixed twice.
                try {
                    track.sprites.push_back(sprite_loader ? sprite_loader(sprite)
                                                          : std::make_shared<const Sprite>(Sprite{sprite}));
                } catch (const std::exception& e) {
                    r.fail(path, e.what());
                }
            }
            return;
    }
}

// Reads the property first, since it decides the default interpolation, whether `relative` is
// allowed and how each key's value is parsed. Any fault throws, so a half-filled track is never
// returned.
ClipTrack parse_track(const JsonReader& r, const json& t, const std::string& path, double length,
                      const SpriteLoader& sprite_loader) {
    r.object(t, path, {"path", "property", "interpolation", "relative", "keys"});
    ClipTrack track;
    if (const json* p = r.find(t, "path")) track.path = r.text(*p, member_path(path, "path"));
    track.property = parse_property(r, r.required(t, "property", path, "what the track keys"), member_path(path, "property"));
    // Active and sprite values cannot be blended, so these tracks default to Step and refuse
    // "linear" below. An explicit "step" is accepted for every property.
    bool numeric = track.property != TrackProperty::Active && track.property != TrackProperty::Sprite;
    track.interpolation = numeric ? Interpolation::Linear : Interpolation::Step;
    if (const json* i = r.find(t, "interpolation")) {
        std::string mode = r.text(*i, member_path(path, "interpolation"));
        if (mode == "step")
            track.interpolation = Interpolation::Step;
        else if (mode == "linear" && numeric)
            track.interpolation = Interpolation::Linear;
        else
            r.fail(member_path(path, "interpolation"),
                   numeric ? "expected \"linear\" or \"step\"" : "active and sprite keys are always \"step\"");
    }
    if (const json* rel = r.find(t, "relative")) {
        track.relative = r.flag(*rel, member_path(path, "relative"));
        bool allowed = track.property == TrackProperty::Position || track.property == TrackProperty::Scale ||
                       track.property == TrackProperty::Rotation;
        // Only a true value is refused here: "relative": false passes on any property.
        if (track.relative && !allowed) r.fail(member_path(path, "relative"), "only position, scale and rotation tracks can be relative");
    }

    std::string keys_path = member_path(path, "keys");
    const json& keys = r.list(r.required(t, "keys", path, "a list of [time, value]"), keys_path);
    // With at least one key guaranteed, the track's width is set by the loop below and its value
    // list is not empty.
    if (keys.empty()) r.fail(keys_path, "a track needs at least one key");
    for (size_t k = 0; k < keys.size(); ++k) {
        std::string kp = index_path(keys_path, k);
        const json& key = keys[k];
        if (!key.is_array() || key.size() != 2) r.fail(kp, std::string("expected [time, value], got ") + json_kind(key));
        std::string tp = index_path(kp, 0);
        double time = r.number(key[0], tp);
        // Both ends are allowed: in a clip of length 2, keys at 0 and at 2 pass and one at 2.1
        // fails.
        if (time < 0 || time > length)
            r.fail(tp, "key time " + fmt_seconds(time) + " is outside the clip (0.." + fmt_seconds(length) + ")");
        // Equal times are accepted, so 0, 0.5, 0.5, 1 is valid and gives two values at 0.5, kept
        // in file order. 0.5 followed by 0.4 fails. Keys are not sorted here, unlike events in
        // parse_clip.
        if (!track.times.empty() && time < track.times.back())
            r.fail(tp, "key times must not decrease (previous key at " + fmt_seconds(track.times.back()) + ")");
        // One time is added here and one value in parse_value, so index k names the same key in
        // `times` and in the value list.
        track.times.push_back(time);
        int width = 0;
        parse_value(r, key[1], index_path(kp, 1), track, width, sprite_loader);
        // The first key fixes the width for the whole track. With a first position key of [1, 2],
        // a later [1, 2, 3] fails because 3 differs from 2.
        if (k == 0)
            track.width = width;
        else if (width != track.width)
            r.fail(index_path(kp, 1), "expected " + std::to_string(track.width) + " numbers like the first key");
    }
    return track;
}

// `length` must already be validated, as the event's time is checked against it, with both ends
// allowed.
ClipEvent parse_event(const JsonReader& r, const json& e, const std::string& path, double length) {
    r.object(e, path, {"time", "op", "arg"});
    ClipEvent ev;
    std::string tp = member_path(path, "time");
    ev.time = r.number(r.required(e, "time", path, "seconds into the clip"), tp);
    if (ev.time < 0 || ev.time > length)
        r.fail(tp, "event time " + fmt_seconds(ev.time) + " is outside the clip (0.." + fmt_seconds(length) + ")");
    ev.op = r.text(r.required(e, "op", path, "the operation to call"), member_path(path, "op"));
    if (ev.op.empty()) r.fail(member_path(path, "op"), "expected an operation name");
    if (const json* a = r.find(e, "arg")) {
        // Integers are tested first because is_number is true for them as well. So 3 goes through
        // r.integer and its range check, while 3.0 is read as a double. A null argument is treated
        // like an absent one: `arg` keeps its initial value.
        if (a->is_number_integer())
            ev.arg = r.integer(*a, member_path(path, "arg"));
        else if (a->is_number())
            ev.arg = a->get<double>();
        else if (a->is_string())
            ev.arg = a->get<std::string>();
        else if (!a->is_null())
            r.fail(member_path(path, "arg"), std::string("expected an integer, a number or a text, got ") + json_kind(*a));
    }
    return ev;
}

}  // namespace

// Reads the length before tracks and events, because their times are checked against it. `rel` is
// stored as the clip's file name, while messages take their file name from `r`. Tracks and events
// are both optional, so a clip with only a length is valid.
std::shared_ptr<AnimationClip> parse_clip(const json& doc, const std::string& rel, const JsonReader& r,
                                          const SpriteLoader& sprite_loader) {
    // "comment" is accepted so that authors can leave notes in the file; its value is not read.
    r.object(doc, "", {"length", "loop", "tracks", "events", "comment"});
    auto clip = std::make_shared<AnimationClip>();
    clip->file = rel;
    clip->length = r.number(r.required(doc, "length", "", "the clip's length in seconds"), "length");
    if (clip->length < 0) r.fail("length", "expected a length of 0 seconds or more");
    if (const json* l = r.find(doc, "loop")) clip->loop = r.flag(*l, "loop");
    // A length of 0 is fine for a clip that does not loop; its keys and events must then all be at
    // time 0.
    if (clip->loop && clip->length <= 0) r.fail("length", "a looping clip needs a length above 0");

    if (const json* tracks = r.find(doc, "tracks")) {
        r.list(*tracks, "tracks");
        // Maps each pair of path and property to the index of the track that first used it. The
        // same path may appear again with another property.
        std::map<std::pair<std::string, TrackProperty>, size_t> seen;
        for (size_t i = 0; i < tracks->size(); ++i) {
            std::string tp = index_path("tracks", i);
            clip->tracks.push_back(parse_track(r, (*tracks)[i], tp, clip->length, sprite_loader));
            const ClipTrack& t = clip->tracks.back();
            // emplace leaves an existing entry alone, so on a duplicate `it->second` is still the
            // first track's index, which the message quotes.
            auto [it, fresh] = seen.emplace(std::make_pair(t.path, t.property), i);
            if (!fresh)
                r.fail(tp, std::string("a second '") + property_name(t.property) + "' track for path '" + t.path +
                               "' (the first is tracks[" + std::to_string(it->second) + "])");
        }
    }
    if (const json* events = r.find(doc, "events")) {
        r.list(*events, "events");
        for (size_t i = 0; i < events->size(); ++i)
            clip->events.push_back(parse_event(r, (*events)[i], index_path("events", i), clip->length));
        // Events may be listed in any order in the file. The stable sort keeps file order among
        // equal times: A at 0.5, B at 0.2, C at 0.5 becomes B, A, C.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    return clip;
}

}  // namespace engine::anim_detail
