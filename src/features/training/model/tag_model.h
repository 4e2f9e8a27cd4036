#pragma once

#include "utils/date_time.h"
#include "utils/json.h"

#include <QString>

#include <optional>

namespace vadavuv::training {

// The tag record of display and queries, as far as training sessions carry it.
struct TagModel {
  QString integration;
  QString id;
  QString tagTypeCode;
  DateTime startTime;
  DateTime endTime;
  DateTime startDay;
  DateTime endDay;
  std::optional<QString> comment;
  std::optional<QString> customName;
  std::optional<QString> sessionId;
  QString color;
  QString abstractTagId;

  bool operator==(const TagModel& o) const = default;
  QString toString() const;
  // Twelve keys; times as milliseconds since the epoch.
  Json toMap() const;
};

}  // namespace vadavuv::training
