#pragma once

#include "utils/date_time.h"

#include <QObject>
#include <QString>

#include <optional>

namespace vadavuv::training {

// A session and a time to show on a comparison chart, published by whatever the user hovers
// beside it (the workbench's map).
struct GraphHoverPosition {
  QString sessionId;
  DateTime time;
};

class GraphHoverPositionNotifier : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  const std::optional<GraphHoverPosition>& value() const { return value_; }
  void setValue(std::optional<GraphHoverPosition> value) {
    value_ = std::move(value);
    Q_EMIT changed();
  }

 Q_SIGNALS:
  void changed();

 private:
  std::optional<GraphHoverPosition> value_;
};

}  // namespace vadavuv::training
