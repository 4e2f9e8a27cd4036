#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>

#include "utils/date_time.h"
#include "utils/json.h"

namespace vadavuv {

// A present version value of the wrong JSON type, or a date text that does not parse.
class VersionParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The three version values as read from a record's JSON object.
struct VersionFields {
  std::optional<QString> fileVersion;
  std::optional<DateTime> updatedAt;
  std::optional<DateTime> createdAt;
};

// Records that exist as a local and a cloud copy and are reconciled by their times.
class Versionable {
 public:
  virtual ~Versionable() = default;
  virtual std::optional<QString> fileVersion() const = 0;
  virtual std::optional<DateTime> updatedAt() const = 0;
  virtual std::optional<DateTime> createdAt() const = 0;

  // "fileVersion", "updatedAt", "createdAt" in this order, each only when set.
  Json versionToMap() const;
  // Appends versionToMap() to a record's own map, so the version keys come last.
  void appendVersionTo(Json& map) const;

  // Reads the three version keys; missing or null gives absent. Throws VersionParseError.
  static VersionFields parseVersion(const Json& map);
};

}  // namespace vadavuv
