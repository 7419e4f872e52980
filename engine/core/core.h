// engine/core: GameObject, Transform, Component, World (the live tree and its lifecycle),
// Ref<T> weak handles, the type registry, the trace, the Visual interface, the Sequence
// coroutine type, and ComponentHost (how components reach the runtime).
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/host.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/core/visual.h"
#include "engine/core/world.h"
