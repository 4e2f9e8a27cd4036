#pragma once

// The small types of the registry that registered objects and their users name, without the
// registry itself.

#include <stdexcept>

namespace vadavuv {

class ServiceNotFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Optional hooks of a registered object: onInit runs once, on the first lookup (at once for
// eager entries); onClose runs when the entry is removed.
class ServiceLifecycle {
 public:
  virtual ~ServiceLifecycle() = default;
  virtual void onInit() {}
  virtual void onClose() {}
};

}  // namespace vadavuv
