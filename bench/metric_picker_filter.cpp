// The metric picker over the whole built-in catalogue: (a) the filter of one keystroke alone,
// (b) a keystroke as the user sees it (filter, regroup and rebuild the popover list), typed one
// letter after another ("training.distance"), then cleared. Prints the median and the worst
// keystroke of each; the target is under 5 ms per keystroke. The popover's opening is timed
// apart, so its first paint does not count as a keystroke.
#include "common_components/queryable_metrics_dropdown/queryable_metrics_dropdown.h"
#include "common_components/queryable_metrics_dropdown/queryable_metrics_filtering.h"
#include "core/canonical_metrics.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vadavuv;
using namespace vadavuv::ui::components;

namespace {

const QString kTyped = QStringLiteral("training.distance");

constexpr double kKeystrokeTargetMs = 5;
// No stated target for the opening: one frame.
constexpr double kOpeningTargetMs = 16;

const char* over(double ms, double target) { return ms < target ? "" : "  OVER"; }

// The worst keystroke is held to the target.
void report(const char* name, const std::vector<double>& ms) {
  auto sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  std::printf("%-44s median %7.3f ms   worst %7.3f ms (target < %.0f ms)%s   (%zu keystrokes)\n", name,
              sorted[sorted.size() / 2], sorted.back(), kKeystrokeTargetMs, over(sorted.back(), kKeystrokeTargetMs),
              sorted.size());
}

std::vector<double> keystrokes(const std::function<void(const QString&)>& apply) {
  std::vector<double> ms;
  for (int round = 0; round < 5; ++round) {
    for (int i = 1; i <= kTyped.size(); ++i) {
      QElapsedTimer t;
      t.start();
      apply(kTyped.left(i));
      ms.push_back(t.nsecsElapsed() / 1e6);
    }
    QElapsedTimer t;
    t.start();
    apply(QString());
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const auto& catalogue = core::canonicalMetrics();
  std::printf("catalogue: %zu metrics\n", catalogue.size());

  std::size_t sink = 0;
  report("(a) filter and group", keystrokes([&](const QString& q) {
           const auto filtered = filterQueryableMetrics(catalogue, q);
           sink += buildPickerRows(filtered).size();
         }));

  QWidget window;
  window.resize(1200, 800);
  QueryableMetricsDropdownOptions options;
  options.label = QStringLiteral("Metric");
  auto* picker = new QueryableMetricsDropdown(options, &window);
  window.show();
  QApplication::processEvents();
  // The popover's first show (layout, style, fonts and its first paint) is the opening's cost,
  // not the first keystroke's: it is timed on its own before typing starts.
  QElapsedTimer opening;
  opening.start();
  picker->openPopover();
  QApplication::processEvents();
  const double openingMs = opening.nsecsElapsed() / 1e6;
  std::printf("%-44s %7.3f ms (target < %.0f ms, a frame)%s\n", "opening the popover, first paint", openingMs,
              kOpeningTargetMs, over(openingMs, kOpeningTargetMs));
  report("(b) keystroke in the open popover", keystrokes([&](const QString& q) {
           picker->searchField()->setText(q);
           QApplication::processEvents();
         }));
  std::printf("(rows last shown: %zu, %zu)\n", picker->rows().size(), sink);
  return 0;
}
