#pragma once

#include <functional>

namespace vadavuv::assistant_tools {

// Runs `work` on the thread pool and `then` on the application's main thread after it; without
// an application object both run here, one after the other.
void runOffThread(std::function<void()> work, std::function<void()> then);

}  // namespace vadavuv::assistant_tools
