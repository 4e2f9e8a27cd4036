/*
 * Derives a chart's axis names, label rotation and date bounds from its variables' sides, its
 * x-axis type and the shown range. The functions keep no state. The name functions and the two
 * list tests check the same side values, so a series gets a secondary axis name exactly when the
 * matching test is true for a list holding it.
 */
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_axes.h"

#include <QTimeZone>

#include <algorithm>

namespace vadavuv::ui::graph {

QString xAxisNameFor(const VadavuvVariable& variable) {
  return QString::fromLatin1(variable.xAxisSide == XAxisSide::top ? kSecondaryXAxisName : kPrimaryXAxisName);
}

QString yAxisNameFor(const VadavuvVariable& variable) {
  return QString::fromLatin1(variable.yAxisSide == YAxisSide::right ? kSecondaryYAxisName : kPrimaryYAxisName);
}

bool hasTopXAxis(const std::vector<VadavuvVariable>& variables) {
  return std::any_of(variables.begin(), variables.end(),
                     [](const VadavuvVariable& v) { return v.xAxisSide == XAxisSide::top; });
}

bool hasRightYAxis(const std::vector<VadavuvVariable>& variables) {
  return std::any_of(variables.begin(), variables.end(),
                     [](const VadavuvVariable& v) { return v.yAxisSide == YAxisSide::right; });
}

double xAxisLabelRotation(XAxisType type, bool rotateXAxisLabels) {
  if (!rotateXAxisLabels) return 0.0;
  return type == XAxisType::date || type == XAxisType::category ? 45.0 : 0.0;
}

std::optional<std::pair<QDateTime, QDateTime>> dateAxisBounds(XAxisType type, const QDateTime& rangeStart,
                                                              const QDateTime& rangeEnd, bool periodOverPeriod) {
  if (periodOverPeriod || !rangeStart.isValid() || !rangeEnd.isValid()) return std::nullopt;
  if (type == XAxisType::month) {
    const QDate first(rangeStart.date().year(), rangeStart.date().month(), 1);
    // Day 1 plus one month minus one day lands on the month's last day whatever its length: an end
    // of 10 February 2024 goes to 1 March, then back to 29 February.
    const QDate endMonth(rangeEnd.date().year(), rangeEnd.date().month(), 1);
    const QDate last = endMonth.addMonths(1).addDays(-1);
    return std::make_pair(QDateTime(first, QTime(0, 0), rangeStart.timeZone()),
                          QDateTime(last, QTime(0, 0), rangeEnd.timeZone()));
  }
  if (type == XAxisType::week) {
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday): a Wednesday start moves back 2 days, a
    // Wednesday end moves on 4, and a Monday start or Sunday end stays put.
    return std::make_pair(rangeStart.addDays(-(rangeStart.date().dayOfWeek() - 1)),
                          rangeEnd.addDays(7 - rangeEnd.date().dayOfWeek()));
  }
  return std::nullopt;
}

}  // namespace vadavuv::ui::graph
