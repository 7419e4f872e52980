/*
 * Keeps each source's playback as a small state machine with a simulated clock, and measures WAV
 * files to give that clock an end. The operations change the state and report to the trace, while
 * advance() moves the position and stops or wraps it at the clip's length. No sound is made here:
 * a mixer reads the state and the play count and follows them.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/describe.h"

namespace engine {

void AudioSource::trace(const char* op, double value) {
    World* w = game_object().world();
    if (!w || !w->trace().enabled()) return;
    nlohmann::json f = {{"source", game_object().path()}, {"op", op}, {"clip", clip ? clip->path : std::string()}};
    // A negative value means there is none to report. Rounding to three decimals hides float
    // noise: 0.7f widens to 0.699999988 and is written as 0.7.
    if (value >= 0) f["value"] = std::round(value * 1000) / 1000;
    w->trace().emit("audio", std::move(f));
}

void AudioSource::play() {
    state_ = State::Playing;
    position_ = 0;
    ++play_count_;
    trace("play");
}

void AudioSource::stop() {
    state_ = State::Stopped;
    position_ = 0;
    trace("stop");
}

void AudioSource::pause() {
    // Traced before the state is tested, so a pause that changes nothing still shows in the trace.
    trace("pause");
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::resume() {
    trace("resume");
    if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::set_volume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    trace("volume", volume_);
}

void AudioSource::advance(double real_seconds) {
    if (state_ != State::Playing) return;
    position_ += real_seconds;
    double len = clip ? clip->length : 0;
    // A clip of unknown length (0) never ends by itself; its source stays Playing until something
    // stops it.
    if (len > 0 && position_ >= len) {
        if (loop) {
            // The overshoot is kept so a loop does not drift: with length 2, position 1.9 and a
            // step of 0.3, 2.2 becomes 0.2.
            position_ = std::fmod(position_, len);
        } else {
            state_ = State::Stopped;
            position_ = 0;
        }
    }
}

void AudioSource::awake() {
    if (play_on_awake) play();
}

void AudioSource::on_disable() {
    // Resets as stop() does but emits no trace event.
    if (state_ != State::Stopped) {
        state_ = State::Stopped;
        position_ = 0;
    }
}

std::shared_ptr<const AudioClip> load_audio_clip(const std::string& rel, Assets& assets) {
    auto file = assets.resolve(rel);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(rel + ": sound file not found");
    auto clip = std::make_shared<AudioClip>();
    clip->path = rel;
    // RIFF/WAVE: walk the chunks for "fmt " (byte rate) and "data" (size).
    char riff[12];
    if (in.read(riff, 12) && std::memcmp(riff, "RIFF", 4) == 0 && std::memcmp(riff + 8, "WAVE", 4) == 0) {
        uint32_t byte_rate = 0;
        char id[4];
        uint32_t size = 0;
        while (in.read(id, 4) && in.read(reinterpret_cast<char*>(&size), 4)) {
            if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
                char fmt[16];
                in.read(fmt, 16);
                std::memcpy(&byte_rate, fmt + 8, 4);
                // 16 bytes of the chunk are already read, and chunks are padded to an even size:
                // size 18 skips 2 more, size 17 skips 1 plus 1 of padding.
                in.seekg(size - 16 + (size & 1), std::ios::cur);
            } else if (std::memcmp(id, "data", 4) == 0) {
                // Data bytes over bytes per second: 352800 / 176400 is 2 seconds. Without an
                // earlier "fmt " chunk the rate is 0 and the length stays unknown.
                if (byte_rate) clip->length = static_cast<double>(size) / byte_rate;
                break;
            } else {
                in.seekg(size + (size & 1), std::ios::cur);
            }
        }
    }
    return clip;
}

void register_audio_types() {
    describe<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("play_on_awake", &AudioSource::play_on_awake)
        .setter("volume", &AudioSource::set_volume)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop)
        .add();
}

}  // namespace engine
