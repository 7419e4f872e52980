// AnimatorController: the data of one controller file: parameters, states, transitions, the
// default state and the update mode. It is the graph only; each Animator keeps its own
// playback (current state, time, parameter values), so one controller serves many objects.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/clip.h"

namespace engine {

enum class AnimUpdateMode { Game, Real };

enum class ParameterKind { Trigger, Integer };

struct AnimParameter {
    std::string name;
    ParameterKind kind = ParameterKind::Trigger;
    int default_value = 0;  // integers only
};

enum class Comparison { Equals, NotEquals, Greater, Less };

struct AnimCondition {
    int parameter = -1;  // index into parameters (an integer)
    Comparison comparison = Comparison::Equals;
    int value = 0;
};

struct AnimTransition {
    int from = -1;     // state index; -1: from any state
    int to = -1;       // state index
    int trigger = -1;  // parameter index of the trigger it needs and consumes; -1: none
    std::vector<AnimCondition> conditions;  // all must hold
    // Any-state transitions only: whether it may re-enter the state the animator is in.
    bool to_self = false;
};

struct AnimState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // null: the state keys nothing
    double speed = 1;                           // clip seconds per animator second, >= 0
    int next = -1;  // state entered when the (non-looping) clip ends; -1: hold the last pose
    std::vector<int> transitions;  // indices of the transitions from this state, file order
};

struct AnimatorController {
    std::string file;  // asset path, for messages
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;  // file order
    std::vector<int> any_state_transitions;   // indices, file order
    int default_state = 0;
    AnimUpdateMode update_mode = AnimUpdateMode::Game;

    // Index of the named parameter or state; -1 if there is none.
    int find_parameter(std::string_view name) const;
    int find_state(std::string_view name) const;
};

}  // namespace engine
