// engine/core: GameObject, Transform, Component, World (the live tree and its lifecycle),
// Ref<T> weak handles, the type registry, the trace, and the Visual interface.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/trace.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/core/visual.h"
#include "engine/core/world.h"
