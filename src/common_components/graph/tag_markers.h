#pragma once

#include "utils/json.h"
#include "widget_spec/widget_enums.h"

#include <QDateTime>
#include <QString>

#include <utility>
#include <vector>

namespace vadavuv::ui::components {

// The points that mark one tag's dates on a time chart.
struct TagMarkerSeries {
  QString name;  // "Tag: " and the tag
  unsigned int color = 0xFF2196F3;
  std::vector<double> x;  // bucket times, milliseconds since the epoch (local midnight)
  std::vector<double> y;
};

// One series per distinct tag of the raw rows (in order of first appearance): a point on the
// bucket of each row that carries the tag, stacked upwards in steps of 0.5 from 1 above the
// base where several tags share a date. The base is the first series' lowest value when that
// is negative, else 0. Only date, week and month axes carry markers. `now` gives the current
// year of period-over-period charts.
std::vector<TagMarkerSeries> buildTagMarkerSeries(const std::vector<Json>& rawRows, XAxisType axis,
                                                  bool periodOverPeriod, double firstSeriesMinimum,
                                                  const QDateTime& now);

// The tags (name and colour, first colour winning) of the raw rows whose bucket is the given
// local day, in order of first appearance.
std::vector<std::pair<QString, unsigned int>> tagsOnDay(const std::vector<Json>& rawRows, const QDate& day);

}  // namespace vadavuv::ui::components
