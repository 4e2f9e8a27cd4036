#pragma once

#include "utils/json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::ui {

// One step as the template view shows it.
struct WorkoutStepData {
  QString name;
  QString intensityClass;  // "warmUp" ...
  double lengthValue = 0.0;
  QString lengthUnit;  // "second" ...
  std::optional<QString> intensityTarget{};
  std::optional<std::vector<WorkoutStepData>> subSteps{};
  std::optional<int> repeatCount{};

  // The seven keys always, null for absent values.
  Json toMap() const;
};

struct TemplateTagData {
  QString name;
  QString colorHex;
  Json toMap() const;
};

// A template as the template view shows it.
struct TrainingSessionTemplateData {
  QString id;
  QString title;
  std::optional<QString> description;
  QString workoutType;
  std::optional<double> totalTimePlanned;
  std::optional<double> distancePlanned;
  std::optional<double> tssPlanned;
  std::optional<double> ifPlanned;
  std::optional<double> caloriesPlanned;
  std::optional<double> elevationGainPlanned;
  std::vector<WorkoutStepData> structure;
  QString structureDisplayUnit;
  std::vector<TemplateTagData> tags;
  QDateTime createdDate;
  std::optional<QDateTime> modifiedDate;
};

}  // namespace vadavuv::ui
