// Controller files → AnimatorController, checked completely (see assets/animations/README.md).
#include "engine/anim/loaders.h"

namespace engine::anim_detail {

namespace {

// Joins the names with commas for the "unknown ..." messages, or gives "none" when the list is
// empty. It lists what `c` holds at the time of the call, so the lists must be filled before names
// are looked up.
std::string known_names(const AnimatorController& c, bool parameters) {
    std::string out;
    if (parameters)
        for (auto& p : c.parameters) out += (out.empty() ? "" : ", ") + p.name;
    else
        for (auto& s : c.states) out += (out.empty() ? "" : ", ") + s.name;
    return out.empty() ? "none" : out;
}

// Turns a state name into its index in `c.states`. All states must have been added by then, or a
// valid name would be reported as unknown. The result is never negative, because a failed lookup
// throws.
int state_index(const JsonReader& r, const AnimatorController& c, const json& v, const std::string& path) {
    std::string name = r.text(v, path);
    int i = c.find_state(name);
    if (i < 0) r.fail(path, "unknown state '" + name + "' (the controller has: " + known_names(c, false) + ")");
    return i;
}

int parameter_index(const JsonReader& r, const AnimatorController& c, const json& v, const std::string& path,
                    ParameterKind kind) {
    std::string name = r.text(v, path);
    int i = c.find_parameter(name);
    if (i < 0) r.fail(path, "unknown parameter '" + name + "' (the controller has: " + known_names(c, true) + ")");
    // Checking the kind here ensures that a transition's trigger index refers to a trigger and a
    // condition's index to an integer.
    if (c.parameters[static_cast<size_t>(i)].kind != kind)
        r.fail(path, kind == ParameterKind::Trigger ? "parameter '" + name + "' is an integer, not a trigger"
                                                    : "parameter '" + name + "' is a trigger, not an integer");
    return i;
}

// Accepts a short form, "jump": "trigger", and an object form, "count": {"type": "int", "default":
// 3}. Both end up in `type`, which is checked once at the end.
void parse_parameters(const JsonReader& r, const json& v, AnimatorController& c) {
    if (!v.is_object()) r.fail("parameters", std::string("expected an object of name: \"trigger\" or \"int\", got ") + json_kind(v));
    // nlohmann::json keeps object members sorted by key, so indices follow name order rather than
    // file order: "run" written before "jump" still gets the higher index.
    for (auto& [name, def] : v.items()) {
        std::string path = member_path("parameters", name);
        AnimParameter p;
        p.name = name;
        std::string type;
        if (def.is_string()) {
            type = def.get<std::string>();
        } else if (def.is_object()) {
            r.object(def, path, {"type", "default"});
            type = r.text(r.required(def, "type", path, "\"trigger\" or \"int\""), member_path(path, "type"));
            if (const json* d = r.find(def, "default")) {
                // Reached for any type other than "int", even an unknown one, so the default is
                // reported before the type.
                if (type != "int") r.fail(member_path(path, "default"), "only integer parameters have a default");
                p.default_value = r.integer(*d, member_path(path, "default"));
            }
        } else {
            r.fail(path, std::string("expected \"trigger\", \"int\" or {\"type\": \"int\", \"default\": 0}, got ") + json_kind(def));
        }
        if (type == "trigger")
            p.kind = ParameterKind::Trigger;
        else if (type == "int")
            p.kind = ParameterKind::Integer;
        else
            r.fail(def.is_object() ? member_path(path, "type") : path, "unknown parameter type '" + type + "' (expected \"trigger\" or \"int\")");
        c.parameters.push_back(std::move(p));
    }
}

struct Comparator {
    const char* key;
    Comparison comparison;
};
constexpr Comparator kComparators[] = {{"equals", Comparison::Equals},
                                       {"not_equals", Comparison::NotEquals},
                                       {"greater", Comparison::Greater},
                                       {"less", Comparison::Less}};

// Parameters must already be parsed, since `param` is resolved to an index at once. {"param":
// "count", "greater": 2} gives that index, Greater and 2.
AnimCondition parse_condition(const JsonReader& r, const AnimatorController& c, const json& v, const std::string& path) {
    r.object(v, path, {"param", "equals", "not_equals", "greater", "less"});
    AnimCondition cond;
    cond.parameter = parameter_index(r, c, r.required(v, "param", path, "the integer parameter to test"),
                                     member_path(path, "param"), ParameterKind::Integer);
    int found = 0;
    // The loop does not stop at the first match, so that a second comparison is counted too. With
    // none `found` is 0, with two it is 2, and both fail below. A range therefore takes two
    // conditions.
    for (auto& cmp : kComparators)
        if (const json* x = r.find(v, cmp.key)) {
            cond.comparison = cmp.comparison;
            cond.value = r.integer(*x, member_path(path, cmp.key));
            ++found;
        }
    if (found != 1) r.fail(path, "expected exactly one of equals, not_equals, greater, less");
    return cond;
}

AnimTransition parse_transition(const JsonReader& r, const AnimatorController& c, const json& v, const std::string& path) {
    r.object(v, path, {"from", "to", "trigger", "conditions", "to_self"});
    AnimTransition t;
    const json& from = r.required(v, "from", path, "a state name or \"any\"");
    // The is_string test comes first because get<std::string> would throw the JSON library's own
    // exception on other types. Those go to state_index instead, which reports them with the path.
    // "any" cannot clash with a state, as parse_controller refuses that name.
    if (from.is_string() && from.get<std::string>() == "any")
        t.from = -1;
    else
        t.from = state_index(r, c, from, member_path(path, "from"));
    t.to = state_index(r, c, r.required(v, "to", path, "a state name"), member_path(path, "to"));
    if (const json* trig = r.find(v, "trigger"))
        t.trigger = parameter_index(r, c, *trig, member_path(path, "trigger"), ParameterKind::Trigger);
    if (const json* conds = r.find(v, "conditions")) {
        std::string cp = member_path(path, "conditions");
        r.list(*conds, cp);
        for (size_t i = 0; i < conds->size(); ++i) t.conditions.push_back(parse_condition(r, c, (*conds)[i], index_path(cp, i)));
    }
    // Without either, nothing would restrict when the transition applies. An empty "conditions"
    // list counts as having none.
    if (t.trigger < 0 && t.conditions.empty()) r.fail(path, "a transition needs a 'trigger' or 'conditions'");
    if (const json* self = r.find(v, "to_self")) {
        t.to_self = r.flag(*self, member_path(path, "to_self"));
        // The field is refused on a named source state whatever its value, so even "to_self":
        // false fails there.
        if (t.from >= 0) r.fail(member_path(path, "to_self"), "to_self only applies to transitions from \"any\"");
    }
    return t;
}

}  // namespace

// The order matters because names are resolved to indices straight away: parameters and states
// come first, then `next`, the default state and the transitions that refer to them. Loading a
// clip goes back through `library`, so controllers that use the same clip file share one clip.
std::shared_ptr<AnimatorController> parse_controller(const json& doc, const std::string& rel, const JsonReader& r,
                                                     AnimationLibrary& library) {
    r.object(doc, "", {"parameters", "states", "default_state", "update_mode", "transitions", "comment"});
    auto c = std::make_shared<AnimatorController>();
    c->file = rel;
    if (const json* p = r.find(doc, "parameters")) parse_parameters(r, *p, *c);

    const json& states = r.required(doc, "states", "", "an object of state name: {clip, speed, next}");
    if (!states.is_object() || states.empty())
        r.fail("states", std::string("expected an object with at least one state, got ") + json_kind(states));
    for (auto& [name, def] : states.items()) {
        std::string path = member_path("states", name);
        if (name == "any") r.fail(path, "\"any\" is reserved for transitions from any state");
        r.object(def, path, {"clip", "speed", "next"});
        AnimState s;
        s.name = name;
        // An explicit null means the same as no "clip" field: the state keeps a null clip.
        if (const json* clip = r.find(def, "clip"); clip && !clip->is_null()) {
            std::string cp = member_path(path, "clip");
            std::string clip_rel = r.text(*clip, cp);
            // Checked before loading so that a missing file is reported against this controller
            // and state. A path that the library refuses also ends up here, because exists returns
            // false for it.
            if (!library.exists(clip_rel)) r.fail(cp, "file not found '" + clip_rel + "'");
            try {
                s.clip = library.clip(clip_rel);
            } catch (const AnimationError& e) {
                // The clip's own message already names its file and path, so the result shows both
                // places: the controller and state first, then the fault inside the clip.
                r.fail(cp, e.what());
            }
        }
        if (const json* speed = r.find(def, "speed")) {
            s.speed = r.number(*speed, member_path(path, "speed"));
            // A speed of 0 is allowed; only negative speeds are refused.
            if (s.speed < 0) r.fail(member_path(path, "speed"), "expected a speed of 0 or more");
        }
        c->states.push_back(std::move(s));
    }
    // Second pass: `next` may name any state.
    for (auto& s : c->states) {
        std::string path = member_path("states", s.name);
        // operator[] on a const json object requires the key to exist. It does here, because every
        // s.name was taken from `states` in the loop above.
        const json* next = r.find(states[s.name], "next");
        if (!next || next->is_null()) continue;
        std::string np = member_path(path, "next");
        s.next = state_index(r, *c, *next, np);
        // Must come before the loop check, which dereferences the clip. fail throws, so a null
        // clip does not get that far.
        if (!s.clip) r.fail(np, "a state without a clip never ends, so 'next' would never be taken");
        if (s.clip->loop) r.fail(np, "clip '" + s.clip->file + "' loops, so it never ends and 'next' would never be taken");
    }

    c->default_state = state_index(r, *c, r.required(doc, "default_state", "", "the state to start in"), "default_state");
    if (const json* mode = r.find(doc, "update_mode")) {
        std::string m = r.text(*mode, "update_mode");
        if (m == "game")
            c->update_mode = AnimUpdateMode::Game;
        else if (m == "real")
            c->update_mode = AnimUpdateMode::Real;
        else
            r.fail("update_mode", "expected \"game\" or \"real\", got '" + m + "'");
    }

    if (const json* ts = r.find(doc, "transitions")) {
        r.list(*ts, "transitions");
        for (size_t i = 0; i < ts->size(); ++i) {
            // Exactly one transition is added per list entry, so `i` is also its index in
            // `c->transitions`. The index lists below store `i` and would point at the wrong
            // transitions if an entry were skipped.
            c->transitions.push_back(parse_transition(r, *c, (*ts)[i], index_path("transitions", i)));
            int from = c->transitions.back().from;
            // Each transition is listed once, under its source. If entry 0 comes from "any" and
            // entry 1 from "Idle", any_state_transitions is {0} and Idle's list is {1}. Indices
            // are added in rising order, which keeps file order.
            if (from < 0)
                c->any_state_transitions.push_back(static_cast<int>(i));
            else
                c->states[static_cast<size_t>(from)].transitions.push_back(static_cast<int>(i));
        }
    }
    return c;
}

}  // namespace engine::anim_detail
