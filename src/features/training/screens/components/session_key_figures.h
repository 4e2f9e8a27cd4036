#pragma once

#include "features/training/screens/details_view/display_units.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace vadavuv::training {

struct TrainingSession;
struct Device;

struct KeyFigure {
  QString label, value, unit;
  bool operator==(const KeyFigure&) const = default;
};

// Date, device, integration, duration, distance, then calories, ascent, descent and the Polar
// loads where the session has them. `dateText` is the start date in the theme's pattern.
std::vector<KeyFigure> keyFigures(const TrainingSession& session, const DisplayUnits& units, const QString& dateText);

// The maker and the model in words ("Garmin Forerunner 945"), either alone when the other is not
// known, or "Unknown device".
QString deviceDisplayName(const Device& device);

// A small label over a bold value with an optional unit.
class CompactLabeledData : public QWidget {
  Q_OBJECT

 public:
  CompactLabeledData(const QString& label, const QString& value, const QString& unit, QWidget* parent = nullptr);
};

// The key figures of a session, wrapped into rows 24 px apart.
QWidget* buildKeyFigures(const std::vector<KeyFigure>& figures, QWidget* parent);

}  // namespace vadavuv::training
