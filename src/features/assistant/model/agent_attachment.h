#pragma once

#include "utils/date_time.h"
#include "utils/json.h"

#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace vadavuv::assistant {

enum class AgentAttachmentType {
  trainingSession,
  sleepData,
  dailyActivity,
  widget,
  trainingSessionTemplate,
  plannedTrainingSession
};
// The value stored under "type" ("training_session", ...).
QString storedValue(AgentAttachmentType type);
QString memberName(AgentAttachmentType type);
// Throws AgentRecordError "Unknown attachment type: <value>".
AgentAttachmentType attachmentTypeFromValue(const QString& value);

struct TrainingSessionAttachment {
  QString trainingSessionId;
  DateTime startTime;
  std::optional<QString> sportType;
  std::optional<DateTime> endTime;
  std::optional<double> distance;
  std::optional<qint64> durationMinutes;
  std::optional<QString> integration;
  // Tag maps as the search results carry them.
  std::optional<Json> tags;
  bool operator==(const TrainingSessionAttachment&) const = default;
};

struct SleepDataAttachment {
  QString sleepSessionId;
  DateTime sleepStart;
  DateTime sleepEnd;
  std::optional<qint64> totalSleepMinutes;
  std::optional<QString> sleepQuality;
  std::optional<qint64> sleepScore;
  std::optional<QString> integration;
  std::optional<Json> tags;
  bool operator==(const SleepDataAttachment&) const = default;
};

struct DailyActivityAttachment {
  DateTime date;
  std::optional<qint64> steps;
  std::optional<qint64> caloriesBurned;
  std::optional<qint64> activeMinutes;
  std::optional<QString> integration;
  std::optional<Json> tags;
  bool operator==(const DailyActivityAttachment&) const = default;
};

struct WidgetAttachment {
  QString widgetId;
  QString widgetName;
  std::optional<QString> widgetType;
  std::optional<Json> widgetConfig;
  bool operator==(const WidgetAttachment&) const = default;
};

struct TrainingSessionTemplateAttachment {
  QString templateId;
  QString templateName;
  std::optional<QString> workoutType;
  std::optional<qint64> phaseCount;
  std::optional<QString> description;
  bool operator==(const TrainingSessionTemplateAttachment&) const = default;
};

struct PlannedTrainingSessionAttachment {
  QString plannedSessionId;
  QString sessionName;
  DateTime scheduledDate;
  std::optional<QString> templateId;
  std::optional<QString> status;
  std::optional<qint64> estimatedDurationMinutes;
  std::optional<QString> workoutType;
  bool operator==(const PlannedTrainingSessionAttachment&) const = default;
};

// A typed reference to one record of the user's data added to a message: stored with the
// message, sent to the backend in a smaller context form, shown by its display name.
struct AgentAttachment {
  using Data = std::variant<TrainingSessionAttachment, SleepDataAttachment, DailyActivityAttachment, WidgetAttachment,
                            TrainingSessionTemplateAttachment, PlannedTrainingSessionAttachment>;

  // Made from the record's own identifier (a day's activity from its date); never read back.
  QString id;
  // The stored value of the kind.
  QString type;
  // The display name, for chips.
  QString title;
  Json metadata = Json::object();
  Data data;

  AgentAttachment() : AgentAttachment(WidgetAttachment{}) {}
  AgentAttachment(TrainingSessionAttachment value);
  AgentAttachment(SleepDataAttachment value);
  AgentAttachment(DailyActivityAttachment value);
  AgentAttachment(WidgetAttachment value);
  AgentAttachment(TrainingSessionTemplateAttachment value);
  AgentAttachment(PlannedTrainingSessionAttachment value);

  AgentAttachmentType kind() const { return static_cast<AgentAttachmentType>(data.index()); }
  template <class T>
  const T* as() const {
    return std::get_if<T>(&data);
  }

  QString getDisplayName() const;
  // Dates in the user's format (a pattern such as "yyyy-MM-dd" when none is given). Widgets
  // and templates preview as their display name.
  QString getPreviewText(const std::function<QString(const DateTime&)>& formatDate = {}) const;

  Json toJson() const;
  static AgentAttachment fromJson(const Json& json);
  // What the backend is told about it.
  Json contextJson() const;
  bool operator==(const AgentAttachment&) const = default;

 private:
  void derive();
};

// The calendar date of a date-time as held, "YYYY-MM-DD".
QString datePart(const DateTime& value);

}  // namespace vadavuv::assistant
