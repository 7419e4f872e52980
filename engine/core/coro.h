// The one place the coroutine support header is included, so that a toolchain that only
// ships <experimental/coroutine> can be served by changing this file alone.
#pragma once

#include <coroutine>

namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
