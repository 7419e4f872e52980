// Sound: AudioClip (a sound file under assets/sounds/) and AudioSource (plays one clip with
// play, stop, pause, resume, volume and loop). A source keeps its own playback state and a
// simulated play position, advanced by the runtime in real time; a Mixer back end (SDL or
// null) makes it heard. Every operation is told to the trace as an "audio" event.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"

namespace engine {

struct AudioClip {
    std::string path;     // relative to the assets folder
    double length = 0;    // seconds; 0 if unknown
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool loop = false;
    bool play_on_awake = false;

    // Starts the clip from the beginning.
    void play();
    void stop();
    // Pauses where it is; resume() continues from there. Pausing a stopped source does nothing.
    void pause();
    void resume();
    float volume() const { return volume_; }
    // Clamped to 0..1.
    void set_volume(float v);

    bool is_playing() const { return state_ == State::Playing; }
    bool is_paused() const { return state_ == State::Paused; }
    double position() const { return position_; }  // seconds into the clip

    // Advanced by the runtime each frame with the real step.
    void advance(double real_seconds);
    // Grows each time play() restarts the clip, so a mixer can tell a restart.
    unsigned play_count() const { return play_count_; }

    void awake() override;
    void on_disable() override;

private:
    enum class State { Stopped, Playing, Paused };
    void trace(const char* op, double value = -1);

    State state_ = State::Stopped;
    double position_ = 0;
    float volume_ = 1;
    unsigned play_count_ = 0;
};

// A sound back end. The null mixer hears nothing; the SDL mixer plays what sources say.
class Mixer {
public:
    virtual ~Mixer() = default;
    // Called once per frame after the sources have advanced.
    virtual void sync(const std::vector<AudioSource*>& sources) = 0;
};

class NullMixer final : public Mixer {
public:
    void sync(const std::vector<AudioSource*>&) override {}
};

// Reads a clip's length from its WAV header (or 0 for other formats).
std::shared_ptr<const AudioClip> load_audio_clip(const std::string& rel, class Assets& assets);

void register_audio_types();

}  // namespace engine
