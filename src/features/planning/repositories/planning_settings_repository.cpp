#include "features/planning/repositories/planning_settings_repository.h"

#include "features/planning/repositories/planning_repositories.h"
#include "utils/json_reader.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <mutex>

namespace vadavuv::planning {

namespace {

std::mutex& planningSettingsMutex() {
  static std::mutex m;
  return m;
}

}  // namespace

PlanningSettingsRepository::PlanningSettingsRepository(QString settingsDirectory, std::function<DateTime()> now)
    : directory_(std::move(settingsDirectory)), now_(std::move(now)) {}

QString PlanningSettingsRepository::filePath() const {
  return directory_ + QStringLiteral("/settings/planning_settings.json");
}

PlanningSettings PlanningSettingsRepository::loadPlanningSettings() const {
  if (directory_.isEmpty()) return {};
  QDir().mkpath(directory_ + QStringLiteral("/settings"));
  QFile file(filePath());
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  if (bytes.isEmpty()) return {};
  auto doc = readJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (doc.isFailure() || !doc.value().is_object()) return {};
  try {
    return PlanningSettings::fromMap(doc.value());
  } catch (const std::exception&) {
    return {};
  }
}

void PlanningSettingsRepository::savePlanningSettings(const PlanningSettings& settings) const {
  if (directory_.isEmpty()) throw PlanningFileError("planning_settings.json cannot be saved: there is no settings folder");
  std::lock_guard lock(planningSettingsMutex());
  if (!QDir().mkpath(directory_ + QStringLiteral("/settings")))
    throw PlanningFileError("planning_settings.json cannot be saved: its folder cannot be created");
  const PlanningSettings stored = loadPlanningSettings();
  PlanningSettings written = settings;
  const DateTime now = now_();
  written.createdAt = settings.createdAt ? settings.createdAt : stored.createdAt ? stored.createdAt : now;
  written.updatedAt = now;
  const QByteArray bytes = QByteArray::fromStdString(written.toJson());
  QSaveFile file(filePath());
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw PlanningFileError("planning_settings.json cannot be saved: " + file.errorString().toStdString());
}

}  // namespace vadavuv::planning
