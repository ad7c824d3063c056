#pragma once

// The desktop's other ways of asking a program to end: SIGTERM (log-out,
// kill) and SIGINT (Ctrl+C in a terminal). Once asked for, they close the game
// window as its close button does, so the game ends normally and writes its
// files. A second signal of the same kind ends the process at once, for a
// game that no longer answers.

namespace platform {

void close_window_on_signals();

}  // namespace platform
