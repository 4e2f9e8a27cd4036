// Draws the sample graph of a generated 10-hour 1 Hz session (36,000 sample times, seven
// channels, 20 laps) stacked, one chart per channel, offscreen, and prints the time of the first
// draw and of a trackball move that every synced chart follows.
//
// Then the first show as the page gets it, with the graph's own start-up work and the event
// loop's queued work run until nothing is left, then painted: once over fresh settings (the
// defaults, heart rate and speed) and once with all seven channels chosen. Beside each it prints
// the charts built and the replots of the charts shown.
#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/screens/components/graph/session_chart_rows.h"
#include "features/training/screens/components/graph/training_multi_value_graph.h"
#include "features/training/screens/details_view/training_session_details_controller.h"
#include "features/training/notifiers/graph_settings_notifier.h"
#include "features/training/notifiers/session_selection_notifier.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/qcustomplot_include.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace vadavuv;

namespace {

constexpr qint64 kSeconds = 36000;
constexpr int kLaps = 20;
constexpr qint64 kStart = 1714804200;

training::TrainingSession generatedSession() {
  training::TrainingSession s;
  s.id = QStringLiteral("bench-session");
  s.type = QStringLiteral("cycling");
  s.startTime = DateTime::utcFromSeconds(kStart);
  training::TrainingSubSession sub;
  const qint64 perLap = kSeconds / kLaps;
  for (int l = 0; l < kLaps; ++l) {
    training::Lap lap;
    lap.startTime = DateTime::utcFromSeconds(kStart + l * perLap);
    lap.endTime = DateTime::utcFromSeconds(kStart + (l + 1) * perLap);
    for (qint64 i = l * perLap; i < (l + 1) * perLap; ++i) {
      const DateTime t = DateTime::utcFromSeconds(kStart + i);
      const double x = static_cast<double>(i);
      if (i % 977 == 0) continue;  // the odd dropped sample leaves a gap
      lap.hrSamples.insert(t, 120 + i % 40);
      lap.speedSamples.insert(t, 28.0 + std::sin(x / 90.0) * 6.0);
      lap.paceSamples.insert(t, 60.0 / (28.0 + std::sin(x / 90.0) * 6.0));
      lap.powerSamples.insert(t, 220.0 + std::sin(x / 17.0) * 80.0);
      lap.cadenceSamples.insert(t, 88.0 + std::sin(x / 40.0) * 8.0);
      lap.distanceSamples.insert(t, x * 8.0);
      lap.altitudeSamples.insert(t, 100.0 + std::sin(x / 600.0) * 20.0);
    }
    sub.laps.push_back(lap);
  }
  s.sessions.push_back(sub);
  return s;
}

// Runs what the event loop has queued, deferred deletes included, until a few rounds find nothing.
void settleEventLoop() {
  for (int i = 0; i < 6; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

struct SettledShow {
  double ms = 0.0;
  int built = 0;
  std::size_t shown = 0;
  int replots = 0;
};

SettledShow settledFirstShow(const training::TrainingSession& session,
                             training::TrainingSessionDetailsController* controller, bool allSeven) {
  QWidget window;
  window.resize(1400, 1600);
  training::GraphSettingsNotifier settings(training::getAvailableVariables(session));
  settings.setUseMultipleGraphs(true);
  if (allSeven) settings.setUnselectedMetrics({});
  training::SessionSelectionNotifier selection;
  settleEventLoop();
  QElapsedTimer timer;
  timer.start();
  training::TrainingMultiValueGraphOptions options;
  options.graphId = session.id;
  auto* graph = new training::TrainingMultiValueGraph(session, controller, &settings, &selection, options, &window);
  graph->resize(1400, 1600);
  window.show();
  settleEventLoop();
  (void)window.grab();
  SettledShow out;
  out.ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  out.built = graph->chartsBuilt();
  for (auto& [id, chart] : graph->charts()) {
    ++out.shown;
    out.replots += chart->replotCount();
  }
  return out;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The application's window has its theme, and with it the system's font list, long before a
  // session is opened: not part of the graph's first draw.
  ui::ThemeController::instance();
  const training::TrainingSession session = generatedSession();

  QWidget window;
  window.resize(1400, 1600);
  training::TrainingSessionDetailsController controller(session, nullptr);
  controller.onInit();
  training::GraphSettingsNotifier settings(training::getAvailableVariables(session));
  settings.setUseMultipleGraphs(true);
  settings.setUnselectedMetrics({});  // all seven chosen, so the graph keeps them from the start
  training::SessionSelectionNotifier selection;

  QElapsedTimer timer;
  // The rows every chart draws from, built once per graph; timed apart here.
  timer.start();
  const std::size_t rowCount = training::prepareChartData(session).size();
  const double rowsMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;

  timer.restart();
  training::TrainingMultiValueGraphOptions options;
  options.graphId = session.id;
  auto* graph = new training::TrainingMultiValueGraph(session, &controller, &settings, &selection, options, &window);
  const double built = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  graph->resize(1400, 1600);
  window.show();
  // All seven are chosen, so the first build stacks all seven channels.
  for (auto& [id, chart] : graph->charts()) chart->replotNow();
  const double replotted = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  (void)window.grab();  // paints the whole window once
  const double firstDraw = static_cast<double>(timer.nsecsElapsed()) / 1e6;

  QCoreApplication::sendPostedEvents();  // the graph's start-up work
  graph->rebuildNow();
  QCoreApplication::processEvents();
  auto charts = graph->charts();
  for (auto& [id, chart] : charts) chart->replotNow();

  std::size_t drawn = 0;
  for (auto& [id, chart] : charts) drawn += chart->drawnPointCount(0);
  std::printf("session graph: %lld s at 1 Hz, %zu stacked charts, %zu points drawn of %lld\n",
              static_cast<long long>(kSeconds), charts.size(), drawn,
              static_cast<long long>(kSeconds * static_cast<qint64>(charts.size())));
  std::printf("first draw: %.1f ms (target < 100 ms): rows and charts %.1f, replot %.1f, paint %.1f\n", firstDraw,
              built, replotted - built, firstDraw - replotted);
  std::printf("  of which the chart rows (%zu, built once for all charts): %.1f ms\n", rowCount, rowsMs);

  // The replots above are painted before the pointer comes: not part of its first move.
  settleEventLoop();
  // Pointer moves across the first chart; every other chart follows on the next turn.
  ui::ChartView* lead = charts.begin()->second;
  QWidget* surface = lead->plot();
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), surface->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(surface, &enter);
  const QRect area = lead->plotArea();
  // A follower, to tell the events in which the others moved (once a frame at most).
  ui::ChartView* follower = std::next(charts.begin())->second;
  std::vector<double> perEvent;
  std::vector<bool> followed;
  const int events = 400;
  for (int i = 0; i < events; ++i) {
    const double px = area.left() + (area.width() - 1) * (static_cast<double>(i) / (events - 1));
    const QPointF pos(px, area.center().y());
    const auto before = follower->trackballInfo();
    timer.restart();
    QMouseEvent move(QEvent::MouseMove, pos, surface->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &move);
    QCoreApplication::sendPostedEvents();  // the synced charts move
    QCoreApplication::processEvents();     // and repaint
    perEvent.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    const auto after = follower->trackballInfo();
    followed.push_back(after && (!before || before->x != after->x));
  }
  int following = 0;
  for (auto& [id, chart] : charts) following += chart->isTrackballVisible() ? 1 : 0;
  double sum = 0;
  for (double v : perEvent) sum += v;
  const double worst = percentile(perEvent, 1.0);
  std::printf("trackball move across %d synced charts: mean %.2f ms, p95 %.2f ms, max %.2f ms per event "
              "(target < 8 ms mean, worst < 16 ms)%s\n",
              following, sum / events, percentile(perEvent, 0.95), worst,
              sum / events < 8.0 && worst < 16.0 ? "" : "  OVER");
  std::printf("  the others followed in %d of %d events (once a frame at most)\n",
              static_cast<int>(std::count(followed.begin(), followed.end(), true)), events);
  // The worst events and which they were: the first ones load glyphs and lay out fonts.
  std::vector<int> order(events);
  for (int i = 0; i < events; ++i) order[static_cast<std::size_t>(i)] = i;
  std::sort(order.begin(), order.end(), [&](int a, int b) { return perEvent[static_cast<std::size_t>(a)] > perEvent[static_cast<std::size_t>(b)]; });
  std::printf("  worst events:");
  for (int k = 0; k < 5; ++k) {
    const auto i = static_cast<std::size_t>(order[static_cast<std::size_t>(k)]);
    std::printf(" #%zu %.2f ms%s;", i, perEvent[i], followed[i] ? " (others followed)" : "");
  }
  std::printf("\n");

  for (const bool allSeven : {false, true}) {
    std::vector<double> times;
    SettledShow last;
    for (int run = 0; run < 5; ++run) {
      last = settledFirstShow(session, &controller, allSeven);
      times.push_back(last.ms);
    }
    std::printf("first show, start-up work settled and painted, %s: median %.1f ms, worst %.1f ms; "
                "%d charts built for %zu shown, %d replots of the charts shown\n",
                allSeven ? "all seven channels chosen" : "fresh settings (heart rate and speed)",
                percentile(times, 0.5), percentile(times, 1.0), last.built, last.shown, last.replots);
  }
  return 0;
}
