#pragma once

#include "utils/date_time.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/web_mercator.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::explorer {

struct TrainingSessionWorkbenchData;

// Links the workbench map and graph: a hovered time to where the session was, and a hovered
// point to when the session was nearest to it. Built once per workbench, so a mouse move looks at
// a few samples (binary search by time, a grid of cells by position) instead of all of them.
class WorkbenchHoverIndex {
 public:
  void rebuild(const std::vector<TrainingSessionWorkbenchData>& sessions);

  // The position sample nearest in time, when less than 10 s away; the first in lap and series
  // order wins a tie.
  std::optional<ui::GeoPoint> positionAt(const QString& sessionId, const DateTime& time) const;
  // The time of the position sample nearest to the point, when less than 10 m away (geodesic,
  // rounded to whole metres); the first in lap and series order wins a tie.
  std::optional<DateTime> timeNear(const QString& sessionId, const ui::GeoPoint& point) const;

 private:
  struct Sample {
    qint64 us;
    bool utc;
    ui::GeoPoint point;
    int order;  // lap and series order
  };
  struct Session {
    std::vector<Sample> byTime;  // stable by time
    std::vector<Sample> visited;
    QHash<qint64, std::vector<int>> cells;  // cell key -> indices into `visited`
  };
  static qint64 cellKey(int row, int column);
  static int rowOf(double lat);
  static int columnOf(double lng, double lat);

  QHash<QString, Session> sessions_;
};

}  // namespace vadavuv::explorer
