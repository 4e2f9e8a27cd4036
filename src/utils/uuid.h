#pragma once

#include <QString>

namespace vadavuv {

// Identifier generator shared through the service registry.
class Uuid {
 public:
  // A random version-4 UUID, lower-case, with hyphens.
  QString v4() const;
  // A time-based version-1 UUID, lower-case, with hyphens.
  QString v1() const;
};

}  // namespace vadavuv
