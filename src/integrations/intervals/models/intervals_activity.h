#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "integrations/intervals/intervals_streams_parser.h"
#include "utils/date_time.h"
#include "utils/json.h"

namespace vadavuv::training {
struct TrainingSession;
}

namespace vadavuv::integrations {

// One activity of the Intervals.icu list. Instants are UTC; startDateLocal is the athlete's wall
// clock as written by Intervals.icu, held in the UTC fields of the value (the zone it names is
// the athlete's, not the machine's). Speeds in km/h, distances in metres.
struct IntervalsActivity {
  QString id;
  std::optional<QString> type, subtype;
  std::optional<DateTime> startDateUtc, startDateLocal, endDateUtc;
  std::optional<QString> name, description;
  std::optional<qint64> elapsedTime, movingTime;
  std::optional<double> distance, averageSpeed, maxSpeed;
  std::optional<qint64> averageHeartrate, maxHeartrate;
  std::optional<double> averageWatts, maxWatts, normalizedPower;
  std::optional<double> totalElevationGain, totalElevationLoss, minElevation, maxElevation, avgElevation;
  std::optional<double> calories, averageCadence, maxCadence;
  std::optional<double> icuTrainingLoad, icuIntensity, trimp;
  std::optional<qint64> perceivedExertion;
  std::optional<bool> commute, trainer, indoor;
  std::optional<QString> weatherCondition;
  std::optional<double> temperature, windSpeed;
  std::optional<qint64> humidity;
  std::optional<bool> hasPower, hasHeartrate, hasLocation;
  std::optional<qint64> steps;
  std::optional<double> strideLength;
  std::optional<QStringList> tags;
  std::optional<QString> status, deviceName, powerMeter, powerMeterSerial, externalId;
  std::optional<DateTime> createdDate, modifiedDate;

  // Throws std::invalid_argument for a value of the wrong kind or a date that does not parse. An
  // activity without a start date reads, but does not become a session.
  static IntervalsActivity fromJson(const Json& json);
  Json toJson() const;

  // The reference time of its samples: the local start, else the UTC start.
  std::optional<DateTime> sampleReference() const;
};

// The first activity of each id, in order.
std::vector<IntervalsActivity> deduplicateActivities(const std::vector<IntervalsActivity>& activities);

// One session per activity that parses, in order; the others are logged and left out.
std::vector<training::TrainingSession> parseIntervalsActivitiesToTrainingSessions(
    const std::vector<IntervalsActivity>& activities, const QHash<QString, IntervalsStreamSeries>& seriesById);

// Throws std::invalid_argument when the activity has no start date.
training::TrainingSession parseIntervalsActivityToTrainingSession(const IntervalsActivity& activity,
                                                                  const IntervalsStreamSeries* series);

QString mapIntervalsActivityType(const std::optional<QString>& type);

// "intervals_" + the activity id.
QString intervalsSessionId(const QString& activityId);

}  // namespace vadavuv::integrations
