// ComponentHost: what a component asks of the engine that runs it (starting sequences and
// delayed calls), so that core reaches the runtime without depending on it. The World holds
// the host; engine/runtime implements it.
#pragma once

#include <string_view>

#include "engine/core/sequence.h"

namespace engine {

class Component;

class ComponentHost {
public:
    // Runs `sequence` at once up to its first wait; it ends with `owner`. `name` labels the trace.
    virtual void start_sequence(Component& owner, Sequence sequence, std::string_view name) = 0;
    // Calls `owner`'s operation `op` once after `seconds` of game time, unless `owner` is
    // destroyed by then; throws std::logic_error if there is no such operation.
    virtual void invoke(Component& owner, std::string_view op, double seconds) = 0;

protected:
    ~ComponentHost() = default;
};

}  // namespace engine
