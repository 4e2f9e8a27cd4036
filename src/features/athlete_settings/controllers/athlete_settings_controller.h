#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "features/athlete_settings/model/athlete_settings.h"

namespace vadavuv::athlete {

class AbstractAthleteSettingsRepository;

// One editable zone row: name, lower and upper bound as typed.
struct ZoneRowTexts {
  QString name;
  QString lower;
  QString upper;
  bool operator==(const ZoneRowTexts&) const = default;
};

// Text forms of the athlete form.
QString paceText(double decimalMinutes);                 // 7.47 -> "7:28"
std::optional<double> parsePaceText(const QString& text);  // "5:30" -> 5.5
QString thresholdPaceText(std::int64_t seconds);         // 270 -> "4:30"
std::optional<std::int64_t> parseFtpaText(const QString& text);  // "4:75" -> 315
QString decimalText(double value);                       // 55 -> "55.0" ("55,0" in Finnish)
// The threshold pace's field label in the unit it is typed in: "FTPa (mm:ss /km)", "FTPa (mm:ss /mi)".
QString ftpaFieldLabel(SpeedUnit unit);
// Zones from a maximum heart rate at 60, 70, 80 and 90 per cent.
std::vector<HeartRateZone> heartRateZonesFromMax(std::int64_t maxHeartRate);

// Editing state of the athlete settings form, as texts; turns them into a record and back.
class AthleteSettingsController : public QObject {
  Q_OBJECT

 public:
  // Null takes the store registered as AbstractAthleteSettingsRepository.
  explicit AthleteSettingsController(std::shared_ptr<AbstractAthleteSettingsRepository> store,
                                     QObject* parent = nullptr);

  // Start hook: loads without the caller waiting on anything else.
  void onInit();
  void loadSettings();
  void saveSettings();

  const std::optional<AthleteSettings>& settings() const { return settings_; }
  bool isLoading() const { return isLoading_; }

  QString maxHeartRateText, ftpText, weightText, ftpaText, lthrText, vo2maxText;
  std::vector<ZoneRowTexts> heartRateRows, paceRows, powerRows;
  std::optional<QString> selectedAcuteLoadMetric, selectedChronicLoadMetric;
  SpeedUnit selectedSpeedUnit() const { return selectedSpeedUnit_; }

  // Field edits from the view; signal update so the "Calculate Zones" buttons follow.
  void setMaxHeartRateText(const QString& text);
  void setFtpText(const QString& text);
  void setWeightText(const QString& text);

  void addNewZone();
  void addNewPaceZone();
  void addNewPowerZone();
  void removeZone(int index);
  void removePaceZone(int index);
  void removePowerZone(int index);

  bool canCalculateZones() const;
  bool canCalculatePowerZones() const;
  void calculateAutomaticZones();
  void calculateAutomaticPowerZones();
  void setSpeedUnit(SpeedUnit unit);

  // The record the texts describe; throws with the reason when a text cannot be read.
  // The form's fields over `stored`; what the form does not show (zones by sport, onboarding,
  // version times) comes from `stored`.
  AthleteSettings buildSettings(const AthleteSettings& stored) const;

 Q_SIGNALS:
  void updated();
  void snackbarRequested(const QString& title, const QString& message, bool isError);

 private:
  void initializeControllers();
  void showError(const QString& message);

  std::shared_ptr<AbstractAthleteSettingsRepository> store_;
  std::optional<AthleteSettings> settings_;
  bool isLoading_ = false;
  SpeedUnit selectedSpeedUnit_ = SpeedUnit::meters;
};

}  // namespace vadavuv::athlete
