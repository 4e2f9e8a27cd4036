#pragma once

#include <QObject>
#include <QString>

#include <vector>

#include "features/athlete_settings/model/athlete_settings.h"

namespace vadavuv::settings {

enum class ZoneKind { heartRate, power, pace };

// One zone as its editor holds it: the name and both bounds as texts.
struct ZoneTexts {
  QString name;
  QString lower;
  QString upper;
  bool operator==(const ZoneTexts&) const = default;
};

// The working state of one zone sheet: the threshold (maximum heart rate or FTP) and the zones as
// texts. Reading them back throws std::runtime_error with the reason.
class ZoneEditorNotifier : public QObject {
  Q_OBJECT

 public:
  explicit ZoneEditorNotifier(ZoneKind kind, QObject* parent = nullptr);

  ZoneKind kind() const { return kind_; }
  // Only the first call fills the texts.
  void initialize(const athlete::AthleteSettings& settings);

  const QString& threshold() const { return threshold_; }
  const std::vector<ZoneTexts>& zones() const { return zones_; }
  // Typing changes a text without a redraw.
  void setThreshold(const QString& text) { threshold_ = text; }
  void setName(int index, const QString& text);
  void setLower(int index, const QString& text);
  void setUpper(int index, const QString& text);

  void addNewZone();
  void removeZone(int index);
  bool canCalculateZones() const;
  void calculateAutomaticZones();

  // The fields the sheet replaces in the athlete settings.
  athlete::AthleteSettingsChanges changes() const;

 Q_SIGNALS:
  void changed();

 private:
  std::int64_t wholeThreshold() const;

  ZoneKind kind_;
  bool initialized_ = false;
  QString threshold_;
  std::vector<ZoneTexts> zones_;
};

class HeartRateZoneNotifier : public ZoneEditorNotifier {
 public:
  explicit HeartRateZoneNotifier(QObject* parent = nullptr) : ZoneEditorNotifier(ZoneKind::heartRate, parent) {}
};
class PowerZoneNotifier : public ZoneEditorNotifier {
 public:
  explicit PowerZoneNotifier(QObject* parent = nullptr) : ZoneEditorNotifier(ZoneKind::power, parent) {}
};
class PaceZoneNotifier : public ZoneEditorNotifier {
 public:
  explicit PaceZoneNotifier(QObject* parent = nullptr) : ZoneEditorNotifier(ZoneKind::pace, parent) {}
};

}  // namespace vadavuv::settings
