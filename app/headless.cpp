/*
 * Runs the game for a fixed script and turns what happens into an exit code. run_headless parses
 * the script, sets up the runtime and a renderer, applies the leading `set` lines, loads the first
 * scene, then carries out the remaining commands. The commands that take time step the game
 * through one lambda, run_frame, which also enforces --frames and takes due screenshots. Trace
 * sinks feed `recent`, the list `until` searches, so they must be added before the first scene
 * loads.
 */
#include "app/headless.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <iostream>

#include "app/game_setup.h"
#include "app/script.h"
#include "engine/render/renderer.h"

namespace app {

namespace {

// A window nobody sees, for headless runs that draw.
struct HiddenWindow {
    SDL_Window* window = nullptr;
    std::string error;
    bool open(engine::Vec2 size) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return false;
        }
        window = SDL_CreateWindow("Foresight (headless)", 0, 0, static_cast<int>(size.x), static_cast<int>(size.y),
                                  SDL_WINDOW_HIDDEN);
        if (!window) error = SDL_GetError();
        return window != nullptr;
    }
    // The window goes before the video subsystem it lives in. When open() was not called, both
    // fields are still empty and SDL is left alone.
    ~HiddenWindow() {
        if (window) SDL_DestroyWindow(window);
        if (window || !error.empty()) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Compares by the type the event holds, since the script has only text: a string must be equal, a
// boolean reads as true or false, and anything else but a number is compared as its JSON dump, so
// null matches "null".
bool field_matches(const nlohmann::json& have, const std::string& want) {
    if (have.is_string()) return have.get<std::string>() == want;
    if (have.is_boolean()) return (have.get<bool>() ? "true" : "false") == want;
    if (have.is_number()) {
        try {
            size_t used;
            double w = std::stod(want, &used);
            // The tolerance lets "3" match 3.0 and "0.1" match a rounded sum. `used` refuses
            // trailing text such as "3px", and text that is no number throws and counts as no
            // match.
            return used == want.size() && std::abs(have.get<double>() - w) < 1e-6;
        } catch (...) {
            return false;
        }
    }
    return have.dump() == want;
}

// Each listed field must be present and match; further fields of the event are ignored, and with
// no conditions the event's name is enough.
bool event_matches(const nlohmann::json& ev, const Command& c) {
    if (ev.value("ev", std::string()) != c.name) return false;
    for (auto& [k, v] : c.fields) {
        auto it = ev.find(k);
        if (it == ev.end() || !field_matches(*it, v)) return false;
    }
    return true;
}

// Falls through to Choice2 because parse_script lets only five names pass, and "2" is the one left
// over. A new key name must be added in both places.
engine::Key key_of(const std::string& name) {
    if (name == "back") return engine::Key::Back;
    if (name == "space") return engine::Key::Space;
    if (name == "enter") return engine::Key::Enter;
    if (name == "1") return engine::Key::Choice1;
    return engine::Key::Choice2;
}

}  // namespace

std::string first_scene(const Options& options, const engine::Runtime& runtime) {
    if (!options.scene.empty()) return options.scene;
    if (runtime.scenes().canonical_name("Start")) return "Start";
    return "Demo";
}

void load_first_scene(const Options& options, engine::Runtime& rt, double frame_seconds) {
    // A scene that fails to build is reported by the runtime and leaves the old one in place;
    // for the first scene that is a bad scene file, not a fault during play.
    auto load = [&](const std::string& name) {
        rt.load_scene_now(name);
        // Compares canonical names, because the requested name may be written differently from the
        // one the runtime reports as active.
        if (rt.active_scene_name() != rt.scenes().canonical_name(name).value_or(name))
            throw engine::SceneError(rt.errors().empty() ? "scene '" + name + "' not loaded" : rt.errors().back());
    };
    if (!options.via.empty()) {
        load(options.via);
        // Gives the --via scene one frame of play before the next load. This frame is not counted
        // in RunResult::frames.
        rt.frame(frame_seconds);
    }
    // With --via alone the run stays in that scene; with --scene as well it moves on; with
    // neither, first_scene chooses.
    if (options.via.empty() || !options.scene.empty()) load(first_scene(options, rt));
}

RunResult run_headless(const Options& options, const std::string& script, bool keep_events) {
    RunResult result;
    std::string error;
    auto commands = parse_script(script, error);
    if (!commands) {
        result.exit_code = 2;
        result.message = "script " + error;
        return result;
    }

    register_all_types();
    engine::Runtime rt(options.runtime);
    engine::NullRenderer null_renderer;
    // Declared before the renderer so that it is destroyed after it: the renderer draws into this
    // window.
    HiddenWindow window;
    std::unique_ptr<engine::Renderer> sdl_renderer;
    if (options.render) {
        if (!window.open(rt.screen_size())) {
            result.exit_code = 2;
            result.message = "--render needs a display (try xvfb-run): " + window.error;
            return result;
        }
        sdl_renderer = engine::make_sdl_renderer(window.window);
        sdl_renderer->use_assets(rt.assets());
    }
    engine::Renderer& renderer = sdl_renderer ? *sdl_renderer : static_cast<engine::Renderer&>(null_renderer);
    rt.set_renderer(&renderer);

    std::ofstream trace_file;
    if (!options.trace.empty()) {
        trace_file.open(options.trace);
        if (!trace_file) {
            result.exit_code = 2;
            result.message = "cannot write the trace file " + options.trace;
            return result;
        }
        // Line by line: a run that crashes or is killed keeps its trace up to its last event.
        rt.trace().add_sink([&](const nlohmann::json& ev) { trace_file << ev.dump() << std::endl; });
    }
    if (keep_events) rt.trace().add_sink([&](const nlohmann::json& ev) { result.events.push_back(ev); });
    std::vector<nlohmann::json> recent;
    rt.trace().add_sink([&](const nlohmann::json& ev) { recent.push_back(ev); });

    // `set` lines before any other command apply before the first scene loads.
    size_t next = 0;
    // `next` is kept for the main loop, which carries on at the first command that is not a
    // leading `set`.
    for (; next < commands->size() && (*commands)[next].kind == Command::Kind::Set; ++next) {
        rt.store().write((*commands)[next].name, static_cast<int32_t>((*commands)[next].value));
        rt.store().flush();
    }

    try {
        load_first_scene(options, rt, kHeadlessFrame);
    } catch (const std::exception& e) {
        result.exit_code = 2;
        result.message = e.what();
        return result;
    }
    // A scene can load and still leave errors behind; those give 3, while a scene that did not
    // load gives 2 above.
    if (!rt.errors().empty()) {
        result.exit_code = 3;
        result.message = rt.errors().front();
        return result;
    }

    // A copy, because shots are erased as they are taken and the options are const.
    auto shots = options.screenshots;
    bool stopped = false;
    // Returns true while the run may go on. The limit is tested before stepping, so --frames 3
    // runs three frames and the fourth call only sets `stopped`; a frame that asks to quit is
    // still counted.
    auto run_frame = [&]() {
        if (stopped) return false;
        if (options.frames && result.frames >= *options.frames) {
            stopped = true;
            return false;
        }
        rt.frame(kHeadlessFrame);
        ++result.frames;
        for (auto it = shots.begin(); it != shots.end();) {
            // The small margin keeps a shot due at 0.5 s on frame 30 even if thirty steps of 1/60
            // add up to a hair less.
            if (rt.clock().real_time() + 1e-9 >= it->first) {
                if (renderer.capture_png(it->second, rt.screen_size()))
                    rt.trace().emit("screenshot", {{"path", it->second}});
                else
                    rt.trace().emit("screenshot_failed", {{"path", it->second}});
                // Erased whether or not the capture worked, so a failed shot is reported once and
                // not tried again.
                it = shots.erase(it);
            } else {
                ++it;
            }
        }
        if (rt.quit_requested()) stopped = true;
        return !stopped;
    };
    // Only records the failure; the main loop sees the exit code and stops before the next
    // command.
    auto fail = [&](const Command& c, const std::string& why) {
        result.exit_code = 1;
        result.message = "script line " + std::to_string(c.line) + " ('" + c.text + "') failed: " + why;
    };

    for (; next < commands->size() && !stopped && result.exit_code == 0; ++next) {
        const Command& c = (*commands)[next];
        if (c.kind != Command::Kind::Until) recent.clear();
        switch (c.kind) {
            case Command::Kind::Wait: {
                // Rounds to the nearest frame: 0.5 s gives 30 frames, and 0.005 s gives none.
                long n = std::lround(c.seconds / kHeadlessFrame);
                for (long i = 0; i < n && run_frame(); ++i) {}
                break;
            }
            case Command::Kind::Until: {
                // `recent` holds what happened since the previous command began (a tap's own
                // frame included), so "tap btn_Play" then "until scene" sees a load in that frame.
                long limit = std::lround(c.seconds / kHeadlessFrame);
                bool found = false;
                // Looks before it steps, so `within 1` means 61 looks around at most 60 frames,
                // and `within 0` only searches what has already happened.
                for (long i = 0; i <= limit; ++i) {
                    for (size_t k = 0; k < recent.size() && !found; ++k)
                        if (event_matches(recent[k], c)) {
                            found = true;
                            // Drops the match and all before it but keeps what followed: after
                            // matching the second of three events, the next `until` can still find
                            // the third.
                            recent.erase(recent.begin(), recent.begin() + static_cast<long>(k) + 1);
                        }
                    if (found) break;
                    recent.clear();
                    if (i == limit || !run_frame()) break;
                }
                if (!found) fail(c, "no matching '" + c.name + "' event" + (stopped ? " before the run ended" : " in time"));
                break;
            }
            case Command::Kind::Tap: {
                bool exists = false;
                for (engine::Button* b : rt.all<engine::Button>())
                    if (b->game_object().name() == c.name && b->interactable && b->is_active_and_enabled()) exists = true;
                // Checked first so that a misspelt or disabled button fails the script instead of
                // passing as a tap without effect.
                if (!exists) {
                    fail(c, "no active button named '" + c.name + "'");
                    break;
                }
                rt.input().queue_tap_on(c.name);
                run_frame();
                break;
            }
            case Command::Kind::Key:
                rt.input().queue_key(key_of(c.name));
                run_frame();
                break;
            case Command::Kind::TapAt:
                rt.input().queue_tap_at({static_cast<float>(c.x), static_cast<float>(c.y)});
                run_frame();
                break;
            case Command::Kind::Set:
                rt.store().write(c.name, static_cast<int32_t>(c.value));
                rt.store().flush();
                break;
            case Command::Kind::Expect: {
                long have = rt.store().read(c.name);
                // The has() test makes a key that was never saved fail, whatever value read()
                // gives for it.
                if (have != c.value || !rt.store().has(c.name))
                    fail(c, "saved key '" + c.name + "' is " + (rt.store().has(c.name) ? std::to_string(have) : "absent") +
                                ", expected " + std::to_string(c.value));
                break;
            }
            case Command::Kind::Quit:
                stopped = true;
                break;
        }
    }
    // Uses up the rest of --frames once the script is done: with --frames 600 and 100 frames
    // spent, 500 more run unless the game asks to quit.
    if (script.empty() || (next >= commands->size() && options.frames))
        while (!stopped && options.frames && run_frame()) {}

    // A failed command keeps its own code 1; engine errors only change a run that would otherwise
    // have passed.
    if (result.exit_code == 0 && !rt.errors().empty()) {
        result.exit_code = 3;
        result.message = "engine error: " + rt.errors().front();
    }
    return result;
}

}  // namespace app
