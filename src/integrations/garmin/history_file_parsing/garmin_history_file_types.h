#pragma once

#include <QString>

namespace vadavuv::integrations::garmin {

// The kinds of file in a Garmin account export, told from the file name alone. dailyActivity is
// a wellness FIT file, dailyWellness a daily-summary (UDS) JSON file, sleepData a sleep JSON file.
enum class GarminHistoryFileType { trainingSession, dailyActivity, heartRateZones, powerZones, sleepData, dailyWellness, unknown };

QString garminHistoryFileTypeName(GarminHistoryFileType type);

GarminHistoryFileType getFileType(const QString& fileName);

}  // namespace vadavuv::integrations::garmin
