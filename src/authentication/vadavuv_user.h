#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "utils/json.h"

namespace vadavuv::authentication {

// The backend's user record.
struct VadavuvUser {
  QString id;
  QString email;
  QString displayName;
  QDateTime createdAt;
  QDateTime updatedAt;
  std::optional<QString> polarUserId;

  // Throws std::runtime_error when a text field has another kind or a time is missing.
  static VadavuvUser fromMap(const Json& map);
  Json toMap() const;
  QString toJson() const;
  // polarUserId takes no part.
  bool operator==(const VadavuvUser& other) const;
  std::size_t hash() const;
};

// The signed-in user's profile: the record and the integrations connected at the backend, by
// registry name, in the backend's order (all connected through OAuth).
struct VadavuvUserInfo {
  VadavuvUser user;
  std::vector<QString> integrations;

  // "user" must be an object and "integrations" an array of names; throws otherwise.
  static VadavuvUserInfo fromApiMap(const Json& map);
  Json toMap() const;
  QString toJson() const;
  bool operator==(const VadavuvUserInfo& other) const = default;
};

}  // namespace vadavuv::authentication
