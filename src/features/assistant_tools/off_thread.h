#pragma once

#include <functional>

namespace vadavuv::assistant_tools {

// Runs `work` on the thread pool and `then` on the application's main thread after it; without
// an application object both run here, one after the other.
void runOffThread(std::function<void()> work, std::function<void()> then);

// Runs `work` on the application's main thread and waits for it (from a worker); on the main
// thread it runs at once.
void runOnMainThread(std::function<void()> work);

}  // namespace vadavuv::assistant_tools
