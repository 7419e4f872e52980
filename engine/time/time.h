// engine/time: the Clock (real and game time, time scale, frame count, target frame rate),
// Sequence coroutines with game-time and real-time waits, and the Scheduler that resumes them
// and runs delayed calls.
#pragma once

#include "engine/time/clock.h"
#include "engine/time/scheduler.h"
#include "engine/time/sequence.h"
