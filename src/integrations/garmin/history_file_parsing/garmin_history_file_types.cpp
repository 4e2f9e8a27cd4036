/*
 * Sorts export entries by file name alone and turns each kind into a fixed text name. The tests
 * run from the particular to the general: the JSON names come first, then whatever does not end in
 * .fit is given up as unknown, and a FIT file that carries no wellness mark is left as a training
 * session.
 */
#include "integrations/garmin/history_file_parsing/garmin_history_file_types.h"

#include <QRegularExpression>

namespace vadavuv::integrations::garmin {

QString garminHistoryFileTypeName(GarminHistoryFileType type) {
  switch (type) {
    case GarminHistoryFileType::trainingSession: return QStringLiteral("trainingSession");
    case GarminHistoryFileType::dailyActivity: return QStringLiteral("dailyActivity");
    case GarminHistoryFileType::heartRateZones: return QStringLiteral("heartRateZones");
    case GarminHistoryFileType::powerZones: return QStringLiteral("powerZones");
    case GarminHistoryFileType::sleepData: return QStringLiteral("sleepData");
    case GarminHistoryFileType::dailyWellness: return QStringLiteral("dailyWellness");
    case GarminHistoryFileType::unknown: break;
  }
  return QStringLiteral("unknown");
}

GarminHistoryFileType getFileType(const QString& fileName) {
  static const QRegularExpression datePattern(QStringLiteral("\\d{4}-\\d{2}-\\d{2}"));
  // The name is lowered once here, which is why the patterns below are written in lower case.
  const QString name = fileName.toLower();
  if (name.contains(QLatin1String("heartratezones.json"))) return GarminHistoryFileType::heartRateZones;
  if (name.contains(QLatin1String("powerzones.json"))) return GarminHistoryFileType::powerZones;
  if (name.contains(QLatin1String("sleepdata.json"))) return GarminHistoryFileType::sleepData;
  if (name.contains(QLatin1String("udsfile")) && name.endsWith(QLatin1String(".json"))) return GarminHistoryFileType::dailyWellness;
  if (!name.endsWith(QLatin1String(".fit"))) return GarminHistoryFileType::unknown;
  if (name.contains(QLatin1String("monitoring"))) return GarminHistoryFileType::dailyActivity;
  if (name.contains(QLatin1String("_activity"))) return GarminHistoryFileType::dailyActivity;
  // A date such as 2023-05-14 anywhere in a FIT name marks daily data, so this test must stay
  // ahead of the training session fallback.
  if (datePattern.match(name).hasMatch()) return GarminHistoryFileType::dailyActivity;
  return GarminHistoryFileType::trainingSession;
}

}  // namespace vadavuv::integrations::garmin
