/*
 * Shows the comparison chart's trackball for a session and time given from outside: the nearest
 * drawn point is looked up, a registered mapper turns it into a pixel, and the trackball goes
 * there. Without a living trackball, a target or a living mapper, nothing happens.
 */
#include "features/training/screens/components/graph/multi_session_trackball_link.h"

#include "features/training/screens/components/graph/multi_session_graph_data.h"

#include <exception>

namespace vadavuv::training {

void MultiSessionTrackballLink::registerTrackball(std::shared_ptr<MultiSessionTrackball> trackball) {
  trackball_ = trackball;
}

void MultiSessionTrackballLink::registerChartController(const QString& seriesKey,
                                                        std::shared_ptr<MultiSessionSeriesMapper> mapper) {
  // Replaces an earlier mapper of the same key and sweeps out those whose chart is gone, so
  // rebuilt charts do not pile up entries.
  std::erase_if(seriesControllers_, [&](const auto& e) { return e.first == seriesKey || e.second.expired(); });
  seriesControllers_.emplace_back(seriesKey, mapper);
}

void MultiSessionTrackballLink::showAt(const std::vector<MultiSessionSeries>& series, const QString& sessionId,
                                       const DateTime& time) const {
  const auto trackball = trackball_.lock();
  if (!trackball) return;
  const auto target = multi_session::findTrackballTarget(series, sessionId, time);
  if (!target) return;
  std::shared_ptr<MultiSessionSeriesMapper> mapper;
  // Keys only need to contain the session id; the first mapper still alive is taken.
  for (const auto& [key, weak] : seriesControllers_)
    if (key.contains(sessionId))
      if ((mapper = weak.lock())) break;
  if (!mapper) return;
  const MultiSessionPoint& p = series[target->series].points[target->point];
  try {
    if (const auto pixel = mapper->toPixel(static_cast<double>(p.x), *p.value)) trackball->showAtPixel(*pixel);
  } catch (const std::exception&) {
    // A chart that cannot place the point just shows no trackball.
  }
}

void MultiSessionTrackballLink::hide() const {
  if (const auto trackball = trackball_.lock()) trackball->hide();
}

}  // namespace vadavuv::training
