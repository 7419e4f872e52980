// Sequences and their waits (engine::Sequence, wait, wait_real) for code that writes them;
// the types are core's (engine/core/sequence.h), the Scheduler here runs them.
#pragma once

#include "engine/core/sequence.h"
