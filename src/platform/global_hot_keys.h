#pragma once

namespace vadavuv::platform {

// The process's global hot keys; this platform has none to register.
class GlobalHotKeys {
 public:
  virtual ~GlobalHotKeys() = default;
  virtual void unregisterAll() = 0;
};

class NoOpGlobalHotKeys : public GlobalHotKeys {
 public:
  void unregisterAll() override {}
};

}  // namespace vadavuv::platform
