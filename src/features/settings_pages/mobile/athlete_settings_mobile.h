#pragma once

#include <QString>

#include "features/athlete_settings/model/zones.h"

#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

namespace vadavuv::athlete {
class AthleteSettingsNotifier;
}

namespace vadavuv::settings {

// Row texts and entry rules of the phone athlete screen.
// The threshold pace (seconds per kilometre) in the athlete's unit: 245 -> "4:05 /km" or
// "6:34 /mi", none -> "Not set".
QString ftpaRowText(const std::optional<std::int64_t>& ftpa, athlete::SpeedUnit unit = athlete::SpeedUnit::meters);
// "m:ss" with blanks allowed around either number; the seconds are not limited to 59.
std::optional<std::int64_t> parsePaceEntry(const QString& text);
// A decimal with a point; a comma or an empty text is no number.
std::optional<double> parseVo2MaxEntry(const QString& text);
// Where the pickers start: weight rounded half away from zero, LTHR 165 when unset, clamped.
int weightPickerStart(double weightKg);
int lthrPickerStart(const std::optional<std::int64_t>& lthr);

// The phone athlete screen: thresholds, units and zones as grouped rows, each opening a picker,
// a dialog or a zone sheet; every change is one write through the notifier.
QWidget* buildAthleteSettingsMobileScreen(std::shared_ptr<athlete::AthleteSettingsNotifier> notifier);

}  // namespace vadavuv::settings
