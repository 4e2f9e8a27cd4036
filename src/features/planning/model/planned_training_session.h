#pragma once

#include "features/planning/model/planning_record_reader.h"

#include "data/integration_metadata.h"
#include "features/planning/model/workout_step.h"
#include "utils/versioning/versionable.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::planning {

enum class PlannedSessionStatus { scheduled, completed, skipped, rescheduled };

QString enumName(PlannedSessionStatus v);

// A template put on a date. A copy keeps every field; completedDate and the version fields are
// set only when built or read.
struct PlannedTrainingSession : Versionable {
  PlannedTrainingSession() = default;
  PlannedTrainingSession(QString id, QString templateId, QDateTime scheduledDate, QDateTime createdDate = {},
                         std::optional<QDateTime> completedDate = std::nullopt, VersionFields version = {})
      : id(std::move(id)), templateId(std::move(templateId)), scheduledDate(std::move(scheduledDate)),
        createdDate(std::move(createdDate)), completedDate_(std::move(completedDate)), version_(std::move(version)) {}

  QString id;
  QString templateId;
  QDateTime scheduledDate;
  PlannedSessionStatus status = PlannedSessionStatus::scheduled;
  std::optional<QString> notes;
  QDateTime createdDate;
  std::optional<QDateTime> modifiedDate;
  std::optional<QString> garminScheduleId;
  std::optional<integrations::IntegrationMetadata> integration;
  std::vector<QString> tagIds;

  const std::optional<QDateTime>& completedDate() const { return completedDate_; }
  std::optional<QString> fileVersion() const override { return version_.fileVersion; }
  std::optional<DateTime> updatedAt() const override { return version_.updatedAt; }
  std::optional<DateTime> createdAt() const override { return version_.createdAt; }

  Json toMap() const;
  std::string toJson() const;
  // Throws PlanningRecordError (or the version and integration readers' errors).
  static PlannedTrainingSession fromMap(const Json& map);
  static PlannedTrainingSession fromMap(const RecordValue& map);
  QString toString() const;

  // Same id, template and scheduled instant (both local or both UTC).
  bool operator==(const PlannedTrainingSession& other) const {
    return id == other.id && templateId == other.templateId && scheduledDate == other.scheduledDate &&
           scheduledDate.timeSpec() == other.scheduledDate.timeSpec();
  }

 private:
  std::optional<QDateTime> completedDate_;
  VersionFields version_;
};

}  // namespace vadavuv::planning
