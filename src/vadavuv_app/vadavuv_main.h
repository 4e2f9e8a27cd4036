#pragma once

namespace vadavuv::app {

// The process: crash reporter around the guarded start-up body, the main window or a
// secondary window with its root, then the event loop.
int runVadavuvApp(int argc, char** argv);

}  // namespace vadavuv::app
