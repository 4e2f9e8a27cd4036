#pragma once

#include "features/training/model/sample_series.h"
#include "utils/date_time.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace vadavuv::training {

// The colour of a zone's bar.
class ZoneColorScheme {
 public:
  virtual ~ZoneColorScheme() = default;
  virtual QColor barColor(int zoneIndex, bool dark) const = 0;
};

// One colour for every bar: white on dark, black at 87 % on light.
class SimpleZoneColorScheme : public ZoneColorScheme {
 public:
  QColor barColor(int zoneIndex, bool dark) const override;
};

// One bar of a zone graph.
struct ZoneBar {
  QString label;
  Duration duration{0};
  double percentage = 0.0;  // of the session's whole seconds
  QColor color;
};

// Bars of the zones in list order: the time stored under each zone's name (none counts as 0)
// and its share of the total.
template <class Zone>
std::vector<ZoneBar> buildZoneBars(const ZoneDurations& durations, Duration total, const std::vector<Zone>& zones,
                                   const ZoneColorScheme& scheme, bool dark,
                                   const std::function<QString(const Zone&)>& label) {
  std::vector<ZoneBar> bars;
  const qint64 totalSeconds = wholeSeconds(total);
  for (std::size_t i = 0; i < zones.size(); ++i) {
    ZoneBar bar;
    bar.duration = durations.value(zones[i].name).value_or(Duration(0));
    bar.percentage = totalSeconds > 0 ? double(wholeSeconds(bar.duration)) / double(totalSeconds) * 100.0 : 0.0;
    bar.label = label(zones[i]);
    bar.color = scheme.barColor(int(i), dark);
    bars.push_back(std::move(bar));
  }
  return bars;
}

// Horizontal bars of the time in each zone, the first zone at the bottom, with the time and
// share of each zone listed beside its bar ("00:12:34  25%"). No zones: an empty box.
class ZoneGraph : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 160;

  explicit ZoneGraph(std::vector<ZoneBar> bars, int height = kHeight, QWidget* parent = nullptr);
  const std::vector<ZoneBar>& bars() const { return bars_; }
  // The listed lines, top to bottom (the last zone first).
  QStringList lines() const;

 private:
  std::vector<ZoneBar> bars_;
};

// "HH:MM:SS  25%".
QString zoneLine(const ZoneBar& bar);

}  // namespace vadavuv::training
