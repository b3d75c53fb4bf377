#pragma once
// Work a thread does beside the frames, which must not take the frame
// thread's processor from it.
namespace host {

// Makes the calling thread yield to every other thread of normal standing,
// for processor time and for the disk: a game pinned to one core, or a busy
// machine, then runs its frames first and the background work in what is
// left. Where the platform cannot, nothing changes. The thread's work is
// neither dropped nor reordered, only put after.
void PutCurrentThreadBehind();

// Whether this platform runs threads beside the frames at all. A browser
// page runs them only when served with cross-origin isolation, which the
// game does not ask of its host; there work that would go to a thread is
// done at once instead.
bool BackgroundThreadsRun();

}  // namespace host
