#pragma once

class QThreadPool;

namespace vadavuv {

// The threads the application's own background work runs on: reads, writes, scripts and calls
// that wait for a network answer. Qt shares out painting and image work on the global pool and
// waits for it on the window's thread, so work of ours kept there left the window unpainted until
// it ended, and froze it for good when the answer it waited for came from the window's thread.
// The global pool is left to Qt.
QThreadPool* workPool();

// Waits until no work is left in the pool, at most `msecs` (-1: without a bound); true when none
// is left. False once the pool is gone at the process's end.
bool waitForWorkPool(int msecs = -1);

}  // namespace vadavuv
