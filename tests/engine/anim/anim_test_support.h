// Shared pieces of the animation tests: a drawn test component, a component with a named
// operation for events, and a fixture with a world and the test data library.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/library.h"
#include "engine/core/visual.h"
#include "engine/core/world.h"

namespace anim_test {

inline std::string data_dir() { return std::string(FORESIGHT_SOURCE_DIR) + "/tests/engine/anim/data"; }

// Something drawn: records what the animator writes through engine::Visual.
struct Paint : engine::Component, engine::Visual {
    engine::Color c;
    engine::SpriteRef s;
    int sprite_sets = 0;

    engine::Color color() const override { return c; }
    void set_color(engine::Color x) override { c = x; }
    const engine::SpriteRef& sprite() const override { return s; }
    void set_sprite(engine::SpriteRef x) override {
        s = std::move(x);
        ++sprite_sets;
    }
};

// Has the operation "Note", which animation events call; keeps every argument.
struct Recorder : engine::Component {
    std::vector<engine::Arg> notes;
};

inline void register_recorder() {
    engine::TypeInfo info;
    info.name = "TestRecorder";
    info.type = typeid(Recorder);
    info.is_component = true;
    info.ops["Note"] = [](engine::Component& c, const engine::Arg& a) { static_cast<Recorder&>(c).notes.push_back(a); };
    engine::Registry::global().add(std::move(info));  // a second add is ignored
}

inline std::vector<int> ints(const std::vector<engine::Arg>& args) {
    std::vector<int> out;
    for (auto& a : args) out.push_back(std::holds_alternative<int>(a) ? std::get<int>(a) : -999);
    return out;
}

class AnimFixture : public ::testing::Test {
protected:
    engine::World world;
    engine::AnimationLibrary library{data_dir()};
    engine::GameObject& stage = world.create("Stage");
    engine::GameObject& hero = stage.create_child("Hero");

    engine::Animator& animate(const std::string& controller_file) {
        auto& a = hero.add_component<engine::Animator>();
        a.controller = library.controller(controller_file);
        return a;
    }
};

}  // namespace anim_test
