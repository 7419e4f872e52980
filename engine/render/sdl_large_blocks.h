// Large blocks of memory for SDL's pictures. SDL clears a new texture's pixels on the thread
// that makes it (the main thread), and a block of megabytes fresh from the system costs a page
// fault every 4 KiB there: a 4096×1646 picture landing mid-zoom cost its frame 12–14 ms that
// way, against 1.5 ms for copying its pixels in. So SDL's allocations of 4 MB and more are
// served here: a raster thread that has made a large picture first maps and touches a block the
// size its texture will take (prepare), and the next such allocation on the main thread takes
// it ready (waiting for one of its size asked for on the blocks' own thread); and large blocks
// are handed back to the system on a thread of their own, not in the frame that lets go of
// them. Everything smaller goes to SDL's own allocator. The pixels are the same either way.
// Linux only; elsewhere these calls do nothing.
#pragma once

#include <cstddef>

namespace engine::sdl::large_blocks {

// Routes SDL's allocations through here, once a process, from the thread that makes textures,
// before any other thread uses SDL (the raster pool's threads are started after).
void install();

// On a raster thread, for a picture of `bytes` bytes of pixels about to become a texture: a
// block for it, touched, for the main thread to take. Ready blocks not taken within a second go
// back, and at most a few pictures' worth wait at once. Pictures from 1 MB get one.
void prepare(size_t bytes);

// From any thread, without waiting: the blocks' own thread makes a block ready as prepare
// does (a picture the main thread is about to make again, such as the frame's backdrop after a
// zoom let it go).
void prepare_elsewhere(size_t bytes);

// Bytes of ready blocks waiting to be taken (tests).
size_t ready_bytes();

}  // namespace engine::sdl::large_blocks
