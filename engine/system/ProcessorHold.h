#pragma once

namespace Engine {

/// Keeps the thread that draws on one processor from the start of a frame's pictures until the next frame begins.
///
/// A software driver draws on threads of its own while the thread that draws waits for it: at a read of a picture,
/// at the frame's fence and between frames. Woken from such a wait, the thread was put on whichever processor stood
/// idle, often another than the one whose caches held its work, and began each frame cold. Held, it wakes where it
/// ran. It is let go while the frame's logic and its end-of-frame routines run, the only parts of a frame that start
/// threads of their own, as a thread takes on the processors of the one that starts it; one started while the hold
/// stands anyway is given back every processor that the thread that draws had when it was let go.
///
/// The frame holds and lets go by itself while a window is open; main thread only.
namespace ProcessorHold {

/// Holds the calling thread to the processor that it runs on, if it may run on more than one.
void Hold();
/// Gives the held thread back the processors that it had, and every thread started meanwhile the same.
void LetGo();
/// The processor that the thread is held to, or -1.
int HeldProcessor();

}  // namespace ProcessorHold
}  // namespace Engine
