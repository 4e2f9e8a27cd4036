// The sleep explorer and the night's details page over a generated store of ten years of nights
// from two providers (Oura and Garmin), the latest 60 of each with minute samples in the
// analytical store: (a) the explorer opened and its list painted, (b) a filter applied after its
// pause, (c) a night added to the workbench, (d) the multi-night graph of 10 nights x 4 variables
// built and painted, (e) the details page opened and painted, (f) a hover passed to the night's
// four charts, (g) peak memory with ten years listed over the empty application. Prints the
// median and worst of five runs where a step repeats. Targets (medians): (a) 400 ms, (b) 30 ms,
// (c) 50 ms, (d) 150 ms, (e) 200 ms, (f) 8 ms; (g) under 60 MB, the same after five openings as
// after one.
#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/sleep/sleep_samples.h"
#include "data/vadavuv_database.h"
#include "features/explorer/sleep/sleep_explorer_page.h"
#include "features/sleep/data/garmin_sleep_table.h"
#include "features/sleep/data/oura_sleep_table.h"
#include "features/sleep/data/sleep_queries.h"
#include "features/sleep/screens/charts/sleep_charts_controller.h"
#include "features/sleep/screens/charts/sleep_hypnogram_chart.h"
#include "features/sleep/screens/charts/sleep_multi_type_chart.h"
#include "features/sleep/screens/details/sleep_details_view.h"
#include "features/sleep/screens/details/sleep_details_view_with_query.h"
#include "features/sleep/screens/graph/sleep_multi_session_graph.h"
#include "features/sleep/screens/graph/sleep_multi_session_graph_provider.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"

#include <QApplication>
#include <QLineEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <time.h>

using namespace vadavuv;

namespace {

constexpr int kNights = 3653;         // ten years
constexpr int kNightsWithSamples = 60;  // per provider

qint64 peakKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLongLong();
  return 0;
}

// The calling thread's processor time: what the window's thread spent, whatever else the host
// runs.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

void pumpUntil(const std::function<bool()>& done) {
  QElapsedTimer guard;
  guard.start();
  while (!done() && guard.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// The median is held to the target.
void report(const char* name, double targetMs, const std::function<void()>& run, int runs = 5) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    run();
    ms.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  std::printf("%-48s median %8.2f ms (target < %.0f ms)%s   worst %8.2f ms\n", name, median, targetMs,
              median < targetMs ? "" : "  OVER", ms.back());
}

QDateTime nightStart(int n) { return QDateTime(QDate(2015, 1, 1).addDays(n), QTime(23, 0)); }

void generate(db::VadavuvDatabase& database, duck::DuckDBService& duck) {
  database.transaction([&] {
    for (int n = 0; n < kNights; ++n) {
      const QDateTime start = nightStart(n);
      const QDateTime end = start.addSecs(8 * 3600);
      const QString day = end.date().toString(Qt::ISODate);
      sleep::OuraSleep o;
      o.id = QStringLiteral("oura-%1").arg(n);
      o.averageBreath = 14.2;
      o.averageHeartRate = 55 + n % 7;
      o.averageHrv = 40 + n % 11;
      o.awakeTime = 1200;
      o.bedtimeStart = start;
      o.bedtimeEnd = end;
      o.day = day;
      o.deepSleepDuration = 4800;
      o.efficiency = 90;
      o.latency = 600;
      o.lightSleepDuration = 12000;
      o.lowBatteryAlert = false;
      o.lowestHeartRate = 48;
      o.readinessScore = 75;
      o.sleepScore = 80 + n % 10;
      o.remSleepDuration = 5400;
      o.restlessPeriods = 100;
      o.sleepPhase5Min = QString(96, QLatin1Char('2')).replace(10, 20, QString(20, QLatin1Char('4')));
      o.timeInBed = 8 * 3600;
      o.totalSleepDuration = 7 * 3600;
      o.type = QStringLiteral("long_sleep");
      database.insert(sleep::OuraSleepsCompanion::fromRow(o));
      sleep::GarminSleep g;
      g.summaryId = QStringLiteral("garmin-%1").arg(n);
      g.calendarDate = day;
      g.durationInSeconds = 8 * 3600;
      g.totalNapDurationInSeconds = 0;
      g.startTime = start;
      g.endTime = end;
      g.startTimeOffsetInSeconds = 7200;
      g.unmeasurableSleepInSeconds = 0;
      g.deepSleepDurationInSeconds = 5000;
      g.lightSleepDurationInSeconds = 15000;
      g.remSleepInSeconds = 6000;
      g.awakeDurationInSeconds = 900;
      g.sleepLevelsMap = QStringLiteral(R"({"0": "light", "5400": "deep", "10800": "rem", "16200": "light"})");
      g.validation = QStringLiteral("DEVICE");
      g.hrvAverage = 45;
      g.sleepScore = 79;
      database.insert(sleep::GarminSleepsCompanion::fromRow(g));
    }
  });
  // Minute samples of the latest nights: heart rate, HRV, breathing (as JSON keyed by epoch ms).
  for (int n = kNights - kNightsWithSamples; n < kNights; ++n) {
    const QDateTime start = nightStart(n);
    QString hr = QStringLiteral("{"), hrv = QStringLiteral("{");
    for (int m = 0; m < 480; ++m) {
      const qint64 ms = start.addSecs(60 * m).toMSecsSinceEpoch();
      if (m) {
        hr += QLatin1Char(',');
        hrv += QLatin1Char(',');
      }
      hr += QStringLiteral("\"%1\":%2").arg(ms).arg(50 + (m * 7) % 20);
      hrv += QStringLiteral("\"%1\":%2").arg(ms).arg(30 + (m * 11) % 40);
    }
    hr += QLatin1Char('}');
    hrv += QLatin1Char('}');
    // The store takes the phases at their epoch milliseconds, in its Garmin codes (light 1,
    // deep 2, rem 3), as the sync hands them over.
    const qint64 startMs = start.toMSecsSinceEpoch();
    const QString levels = QStringLiteral(R"({"%1": 1, "%2": 2, "%3": 3, "%4": 1})")
                               .arg(startMs)
                               .arg(startMs + 5400 * 1000LL)
                               .arg(startMs + 10800 * 1000LL)
                               .arg(startMs + 16200 * 1000LL);
    duck::saveGarminSleepSamples(&duck, QStringLiteral("garmin-%1").arg(n), hrv, std::nullopt, hr, levels);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  // "--store DIR": write the generated store as the application's files in DIR and stop, for
  // looking at the screens over it (VADAVUV_DOCUMENTS_DIR=DIR's parent layout).
  if (argc > 2 && QByteArray(argv[1]) == "--store") {
    const QString appDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(appDir);
    db::VadavuvDatabase database(appDir + QStringLiteral("/beta-vadavuv.sqlite"));
    duck::DuckDBService duck(appDir, QStringLiteral("beta-vadavuv-duckdb.duckdb"));
    duck.initialize();
    generate(database, duck);
    duck.close();
    std::printf("store written to %s\n", argv[2]);
    return 0;
  }
  auto database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("bench.sqlite")));
  auto duck = std::make_shared<duck::DuckDBService>(dir.path(), QStringLiteral("bench.duckdb"));
  duck->initialize();
  QElapsedTimer gen;
  gen.start();
  generate(*database, *duck);
  std::printf("generated %d nights x 2 providers (%d with minute samples) in %.0f ms\n", kNights, 2 * kNightsWithSamples,
              gen.nsecsElapsed() / 1e6);
  const qint64 emptyPeak = peakKb();

  // (a) the explorer opened, its list painted.
  // The peak after each opening and what stays resident after each close show whether memory
  // grows in one step or creeps.
  std::unique_ptr<explorer::SleepExplorerPageWithDrawer> page;
  std::vector<qint64> openPeaks, closedResident;
  report("explorer opened, list painted", 400, [&] {
    if (page) {
      page.reset();
      settle();
      closedResident.push_back(processStatusKb("VmRSS:"));
    }
    page = std::make_unique<explorer::SleepExplorerPageWithDrawer>(explorer::sleepExplorerServicesFor(database, duck),
                                                                   explorer::OpenSleepDetails{});
    page->resize(1600, 1000);
    page->show();
    pumpUntil([&] { return !page->state()->isLoading(); });
    settle();
    page->grab();
    openPeaks.push_back(peakKb());
  });
  const qint64 firstOpenPeak = openPeaks.front();
  const qint64 listedPeak = peakKb();
  const auto megabytes = [](const std::vector<qint64>& kb) {
    QStringList mb;
    for (const qint64 k : kb) mb << QString::number(k / 1024);
    return mb.join(QLatin1Char(' ')).toStdString();
  };
  std::printf("peak after each opening: %s MB; resident after each close: %s MB\n", megabytes(openPeaks).c_str(),
              megabytes(closedResident).c_str());
  std::printf("peak after the first opening %lld MB, after five %lld MB (target: flat)%s\n", firstOpenPeak / 1024,
              listedPeak / 1024, listedPeak / 1024 > firstOpenPeak / 1024 + 1 ? "  OVER" : "");
  std::printf("listed nights: %zu in %zu months\n", page->state()->allSleeps().size(),
              page->state()->sessionsByMonth().size());

  // (b) a filter after its pause (the timer fired by hand).
  int round = 0;
  // The side list's field and its pause, found by name as the tests find them.
  auto* filterField = page->findChild<ui::VadavuvDenseTextField*>(QStringLiteral("sleepFilterField"));
  auto* filterPause = page->findChild<QTimer*>(QStringLiteral("sleepFilterDebounce"));
  if (!filterField || !filterPause) {
    std::fprintf(stderr, "the sleep explorer has no filter field or pause\n");
    return 1;
  }
  report("a filter after its pause", 30, [&] {
    filterField->setText(round++ % 2 ? QStringLiteral("garmin") : QStringLiteral("2020-0"));
    filterPause->stop();
    QMetaObject::invokeMethod(filterPause, "timeout");
    settle();
    page->grab();
  });
  filterField->setText(QString());
  QMetaObject::invokeMethod(filterPause, "timeout");
  settle();

  // (c) a night (with samples) added to the workbench, five times over, each after the ones
  // before; then the same with the chart drawing every series on each replot, for comparison on
  // the same host in the same minute.
  auto* comparison = page->workbench()->graph()->chart();
  for (const bool kept : {true, false}) {
    page->state()->clearWorkbench();
    settle();
    comparison->setKeepsSeriesPicture(kept);
    int added = 0;
    std::vector<double> loadMs, paintMs, cpuMs;
    QStringList drawnPerNight;
    report(kept ? "a night added to the workbench" : "  the same, every series drawn on each replot", 50, [&] {
      const QString id = QStringLiteral("garmin-%1").arg(kNights - 1 - added++);
      const std::size_t before = page->state()->workbench().size();
      const int paintsBefore = comparison->seriesPicturePaints();
      const double cpuBefore = threadCpuMs();
      QElapsedTimer part;
      part.start();
      page->state()->addToWorkbench(id);
      pumpUntil([&] { return page->state()->workbench().size() > before; });
      loadMs.push_back(part.nsecsElapsed() / 1e6);
      part.restart();
      settle();
      page->grab();
      paintMs.push_back(part.nsecsElapsed() / 1e6);
      cpuMs.push_back(threadCpuMs() - cpuBefore);
      drawnPerNight << QString::number(comparison->seriesPicturePaints() - paintsBefore);
    });
    std::sort(loadMs.begin(), loadMs.end());
    std::sort(paintMs.begin(), paintMs.end());
    std::sort(cpuMs.begin(), cpuMs.end());
    std::printf("  of which loaded and on the workbench %.2f ms, rebuilt and painted %.2f ms; the window's thread on "
                "the processor %.2f ms (medians)\n",
                loadMs[loadMs.size() / 2], paintMs[paintMs.size() / 2], cpuMs[cpuMs.size() / 2]);
    if (kept) std::printf("  series drawn for each night added: %s\n", drawnPerNight.join(QLatin1Char(' ')).toUtf8().constData());
  }
  page->state()->clearWorkbench();
  comparison->setKeepsSeriesPicture(true);
  settle();

  // (d) the multi-night graph: 10 nights x 4 variables, built and painted.
  std::vector<sleep::SleepSessionMap> maps;
  for (const auto& n : explorer::getSleepForWorkbench(*database, duck.get(), [] {
         QStringList ids;
         for (int i = 0; i < 10; ++i) ids << QStringLiteral("garmin-%1").arg(kNights - 1 - i);
         return ids;
       }())) {
    auto data = n;
    // Breathing from the heart rate's times, so all four variables have series.
    auto it = data.sampleCache.find(QStringLiteral("hr"));
    if (it != data.sampleCache.end()) {
      auto breathing = std::make_shared<std::map<QDateTime, double>>();
      for (const auto& [t, v] : *std::get<sleep::SleepIntSeriesPtr>(it->second)) (*breathing)[t] = 12.0 + v % 5;
      data.cacheSamples(QStringLiteral("breathing"), sleep::SleepRealSeriesPtr(breathing));
    }
    maps.push_back(data.toMapDomainPrefixed());
  }
  report("multi-night graph 10 nights x 4 variables", 150, [&] {
    sleep::SleepMultiSessionGraphProvider provider;
    provider.initialize(maps, {});
    for (const char* v : {"hrv", "breathing", "hypnogram"}) provider.toggleVariable(QString::fromLatin1(v));
    sleep::SleepMultiSessionGraph graph(&provider);
    graph.resize(1200, 600);
    graph.show();
    settle();
    graph.chart()->replotNow();
    graph.grab();
  });

  // (e) the details page opened (loaded by id with samples) and painted.
  auto bus = std::make_shared<ui::ChartHoverBus>();
  auto charts = std::make_shared<sleep::SleepChartsController>(bus);
  const QString nightId = QStringLiteral("garmin-%1").arg(kNights - 1);
  std::unique_ptr<sleep::SleepDetailsViewWithQuery> details;
  report("details page opened and painted", 200, [&] {
    details = std::make_unique<sleep::SleepDetailsViewWithQuery>(
        nightId, QStringLiteral("garmin"),
        [&] {
          return QtConcurrent::run([&] {
            sleep::SleepLookup r;
            r.sleep = sleep::getSleepByIdWithSamples(*database, duck.get(), nightId, QStringLiteral("garmin"));
            return r;
          });
        },
        charts);
    details->resize(1600, 1000);
    details->show();
    pumpUntil([&] { return details->state() != sleep::SleepDetailsViewWithQuery::State::loading; });
    settle();
    details->grab();
  });

  // (f) a hover passed from the heart-rate chart to the other three.
  auto* page2 = details->details();
  std::vector<ui::ChartView*> views;
  if (page2 && page2->hypnogram()) views.push_back(page2->hypnogram()->chart());
  if (page2)
    for (auto* c : page2->findChildren<sleep::SleepMultiTypeChart*>()) views.push_back(c->chart());
  std::printf("details charts: %zu\n", views.size());
  if (views.size() >= 2) {
    for (auto* v : views) v->replotNow();
    const QString source = QStringLiteral("hr_chart") + nightId;
    charts->handleChartTouchDown(source);
    qint64 at = nightStart(kNights - 1).toMSecsSinceEpoch();
    report("hover passed to the night's other charts", 8, [&] {
      at += 60000;
      charts->handleTrackballPositionChanging(source, static_cast<double>(at), 55.0);
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }, 21);
  }
  std::printf("peak memory: empty %lld MB, ten years listed %lld MB, over the empty app %lld MB (target < 60 MB)%s\n",
              emptyPeak / 1024, listedPeak / 1024, (listedPeak - emptyPeak) / 1024,
              (listedPeak - emptyPeak) / 1024 < 60 ? "" : "  OVER");
  details.reset();
  page.reset();
  settle();
  std::printf("resident after the last close %ld MB\n", processStatusKb("VmRSS:") / 1024);
  duck->close();
  return 0;
}
