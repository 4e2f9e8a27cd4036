/*
 * Loads and saves the planning settings as one JSON file, and refuses to replace content it cannot
 * make sense of. Loading and saving both go through read(), which returns settings and, through
 * its out-parameter, the reason the content was rejected. A load turns that reason into a log line
 * and a notice and still returns defaults; a save turns it into a PlanningFileError before the
 * file is written.
 */
#include "features/planning/repositories/planning_settings_repository.h"

#include "utils/stored_file_writer.h"
#include "utils/storage_folder.h"
#include "features/planning/repositories/planning_repositories.h"
#include "utils/json_reader.h"
#include "utils/refused_documents.h"
#include "utils/stored_json_file.h"
#include "vadavuv_logger/log_manager.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringDecoder>

#include <mutex>

namespace vadavuv::planning {

namespace {

// One mutex for the whole process, not one per object: the free functions in the header build a
// new repository for each call, so a member mutex would not keep two saves apart.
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

// `refusal` is left untouched unless the file is rejected. Pass a pointer to an empty string and
// test that string afterwards, not the settings: defaults also come back for a missing folder or
// an empty file.
PlanningSettings PlanningSettingsRepository::read(QString* refusal) const {
  if (directory_.isEmpty()) return {};
  // Never in place of a storage folder that went away.
  makeFolderInStorage(directory_ + QStringLiteral("/settings"));
  const auto refuse = [&](const QString& reason) {
    *refusal = reason;
    return PlanningSettings{};
  };
  // The size first, never more read than the limit, never a pipe or a device.
  auto read = readRegularFile(filePath(), static_cast<qint64>(kDefaultJsonLimits.maxBytes), FileLinks::withinFolder);
  if (read.isFailure()) return refuse(read.error());
  // Nothing stored yet is no refusal, so a later save may go ahead.
  if (!read.value() || read.value()->isEmpty()) return {};
  const QByteArray& bytes = *read.value();
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString decoded = decoder.decode(bytes);  // the decoding runs only when its result is taken
  (void)decoded;
  // Invalid bytes do not stop the decoding, they only set this flag. The JSON is then parsed from
  // the original bytes.
  if (decoder.hasError()) return refuse(QStringLiteral("it is not UTF-8 text"));
  auto doc = readJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (doc.isFailure()) return refuse(QStringLiteral("it is ") + QString::fromStdString(doc.error().message));
  // A file holding just `[]` is valid JSON and gets this far.
  if (!doc.value().is_object()) return refuse(QStringLiteral("it does not hold an object"));
  try {
    return PlanningSettings::fromMap(doc.value());
  } catch (const std::exception& e) {
    return refuse(QStringLiteral("it is not in the expected form (") + QString::fromUtf8(e.what()) + QLatin1Char(')'));
  }
}

PlanningSettings PlanningSettingsRepository::loadPlanningSettings() const {
  QString refusal;
  PlanningSettings settings = read(&refusal);
  if (!refusal.isEmpty()) {
    const RefusedDocument document{QStringLiteral("planning_settings.json"), refusal};
    getLogger().error(QStringLiteral("Failed to read the planning settings"), document.text());
    // Told once per reason, not at every read.
    static std::mutex toldMutex;
    // The key joins path and message, so a new reason for the same file is reported again.
    static QSet<QString> told;
    std::lock_guard lock(toldMutex);
    if (!told.contains(filePath() + document.text())) {
      told.insert(filePath() + document.text());
      reportRefusedDocument(document);
    }
  }
  return settings;
}

void PlanningSettingsRepository::savePlanningSettings(const PlanningSettings& settings) const {
  if (directory_.isEmpty()) throw PlanningFileError("planning_settings.json cannot be saved: there is no settings folder");
  // Held from before the read until after the write, so no other save in this process can come
  // between them.
  std::lock_guard lock(planningSettingsMutex());
  // read() ignores the result of this same call; a save has to report it.
  if (QString why; !makeFolderInStorage(directory_ + QStringLiteral("/settings"), &why))
    throw PlanningFileError("planning_settings.json cannot be saved: " + why.toStdString());
  QString refusal;
  const PlanningSettings stored = read(&refusal);
  if (!refusal.isEmpty())
    throw PlanningFileError(RefusedDocument{QStringLiteral("planning_settings.json"), refusal}.text().toStdString());
  PlanningSettings written = settings;
  const DateTime now = now_();
  // The caller's createdAt wins, then the stored one, then now. On a first save with neither, both
  // stamps get the same value because the clock is asked once.
  written.createdAt = settings.createdAt ? settings.createdAt : stored.createdAt ? stored.createdAt : now;
  written.updatedAt = now;
  QByteArray bytes = QByteArray::fromStdString(written.toJson());
  try {
    checkStorableSize(bytes);  // what the reader would refuse is not written
  } catch (const std::exception& e) {
    throw PlanningFileError(std::string("planning_settings.json was not changed: ") + e.what());
  }
  if (const auto written = writeStoredFile(filePath(), bytes); written.isFailure())
    throw PlanningFileError("planning_settings.json cannot be saved: " + written.error().toStdString());
}

}  // namespace vadavuv::planning
