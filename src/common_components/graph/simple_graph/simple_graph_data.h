#pragma once

#include "utils/date_time_range.h"
#include "utils/json.h"
#include "widget_spec/vadavuv_filter.h"

#include <QString>

#include <QRgb>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vadavuv::ui::components {

// One point of a simple graph's single series.
template <class X, class Y>
struct SimpleGraphDataPoint {
  X x{};
  Y y{};

  bool operator==(const SimpleGraphDataPoint& o) const { return x == o.x && y == o.y; }
  std::size_t hash() const { return std::hash<X>{}(x) ^ std::hash<Y>{}(y); }
};

// A simple graph's series. Its points and attributes are shared objects compared by identity:
// handing the same data in again is no change, a new list of equal points is one.
template <class X, class Y>
struct SimpleGraphData {
  using Points = std::vector<SimpleGraphDataPoint<X, Y>>;
  std::shared_ptr<const Points> points = std::make_shared<const Points>();
  QString id{};
  QString label{};
  std::shared_ptr<const Json> attributes = std::make_shared<const Json>(Json::object());
  // The kind of x ("date", "split"): carried, not drawn.
  QString xField{};
  // The field or metric of the values: names the series, formats its values, seeds its colour.
  QString yField{};
  // Colours by the text of an x value; shared like the points.
  std::shared_ptr<const std::map<QString, QRgb>> pointColors{};

  bool operator==(const SimpleGraphData& o) const {
    return points == o.points && id == o.id && label == o.label && attributes == o.attributes &&
           xField == o.xField && yField == o.yField && pointColors == o.pointColors;
  }
  std::size_t hash() const {
    return std::hash<const void*>{}(points.get()) ^ qHash(id) ^ qHash(label) ^
           std::hash<const void*>{}(attributes.get()) ^ qHash(xField) ^ qHash(yField) ^
           std::hash<const void*>{}(pointColors.get());
  }
};

enum class SimpleGraphType { line, bar };

inline QString toString(SimpleGraphType type) {
  return type == SimpleGraphType::line ? QStringLiteral("SimpleGraphType.line") : QStringLiteral("SimpleGraphType.bar");
}

// A simple graph builds its series again unless the data and the graph type are the same.
template <class X, class Y>
bool simpleGraphNeedsRebuild(const SimpleGraphData<X, Y>& oldData, SimpleGraphType oldType,
                             const SimpleGraphData<X, Y>& newData, SimpleGraphType newType) {
  return !(oldData == newData) || oldType != newType;
}

// What a simple graph with its own query loads.
struct SimpleGraphQueryInputs {
  QString metric{};
  DateTimeRange range{};
  QString title{};
  SimpleGraphType type = SimpleGraphType::line;
  // Compared by identity: a new list, even an equal one, loads again.
  std::shared_ptr<const std::vector<ui::VadavuvFilter>> filters = std::make_shared<const std::vector<ui::VadavuvFilter>>();
};

inline bool simpleGraphWithQueryNeedsReload(const SimpleGraphQueryInputs& before, const SimpleGraphQueryInputs& after) {
  return before.metric != after.metric || before.range.start != after.range.start ||
         before.range.end != after.range.end || before.filters != after.filters;
}

}  // namespace vadavuv::ui::components
