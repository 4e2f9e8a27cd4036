#pragma once

#include <QObject>

#include <functional>
#include <optional>

#include "features/athlete_settings/model/athlete_settings.h"

namespace vadavuv::athlete {

// Where the athlete settings are stored. `saved` carries every record written, so the shared
// in-memory copy can follow writes made by the form or the zone imports.
class AbstractAthleteSettingsRepository : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~AbstractAthleteSettingsRepository() override = default;

  // Throws on a damaged file or an I/O error.
  virtual AthleteSettings loadAthleteSettings() = 0;
  // The settings the athlete has stored; none while only the defaults stand in for them.
  // Throws as loadAthleteSettings does.
  virtual std::optional<AthleteSettings> loadStoredAthleteSettings() { return loadAthleteSettings(); }
  // Returns the record as written (with its version times); throws on an I/O error.
  virtual AthleteSettings saveAthleteSettings(const AthleteSettings& settings) = 0;

  using Change = std::function<AthleteSettings(const AthleteSettings& stored)>;
  // Applies a change to what is stored at this moment and writes the result; no other change of
  // the same file comes in between where the store can see to that. Throws as load and save do;
  // with replaceDamaged a damaged stored file counts as the defaults (the form's save).
  virtual AthleteSettings updateAthleteSettings(const Change& change, bool replaceDamaged = false) {
    (void)replaceDamaged;
    return saveAthleteSettings(change(loadAthleteSettings()));
  }

 Q_SIGNALS:
  void saved(const vadavuv::athlete::AthleteSettings& settings);
};

}  // namespace vadavuv::athlete
