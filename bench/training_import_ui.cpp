// Imports a folder of generated FIT files the way the window does (the import command of the
// palette and the menu, given the folder's files as its picker would give them) into the started
// application, beside the core's parse and save of the same files into stores of their own, and
// prints: the window's total against 1.3 times the core's parse + save; the window's longest gap
// during the run (a 5 ms timer on its thread) against 100 ms; the page switches made during the
// run (Home and the sessions explorer in turn, each until its page has painted and input is taken)
// against 200 ms; the resident memory at the end; what the pages read meanwhile (the explorer's
// table loads, the store-change announcements, the log lines of the metric query).
//
// The files: `--files N` (400) rides at 1 Hz of one to four hours, on the days of three years
// with rest days between, the last two days ago, so that Home's recent card shows what comes in.
// `--core-only` and `--window-only` run one side. `--show home` keeps Home in view instead of the
// explorer between the switches.
#include "startup_bench.h"

#include "features/explorer/training/explorer_controller.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/page_table.h"
#include "vadavuv_fit_codec/src/field_encoder.h"
#include "vadavuv_fit_codec/src/fit_file_builder.h"
#include "vadavuv_fit_codec/src/profile/messages/file_id_message.h"
#include "features/training/screens/use_cases/manual_import_training_session/manual_import_training_session.h"
#include "features/training/use_cases/manual_import_training_session/training_file_reader.h"
#include "utils/process_memory.h"
#include "utils/process_time_zone.h"
#include "vadavuv_app/routes/route_matching_save_hooks.h"
#include "vadavuv_app/training_wiring.h"
#include "vadavuv_fit_codec/src/profile/messages/lap_message.h"
#include "vadavuv_fit_codec/src/profile/messages/record_message.h"
#include "vadavuv_fit_codec/src/profile/messages/session_message.h"
#include "utils/uuid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

using namespace vadavuv;

namespace {

void set(fit::DataMessage& m, int id, fit::Value v) { fit::setFieldValue(m, id, std::move(v)); }

// A ride of `seconds` at 1 Hz from `startMs` with a lap every 10 minutes; `n` varies its figures.
QByteArray rideFit(std::int64_t startMs, int seconds, int n) {
  fit::FitFileBuilder builder;
  auto id = std::make_shared<fit::FileIdMessage>();
  id->setType(4);
  id->setManufacturer(1);
  id->setProduct(3113);
  id->setSerialNumber(3990000000LL);
  id->setTimeCreated(startMs);
  builder.add(id);
  const double base = 7.0 + (n % 5) * 0.4;
  for (int i = 1; i <= seconds; ++i) {
    auto r = std::make_shared<fit::RecordMessage>();
    const double x = i;
    set(*r, 253, std::int64_t{startMs + i * 1000LL});
    set(*r, 0, 60.17 + x * 1e-6);
    set(*r, 1, 24.94 + x * 1e-6);
    set(*r, 5, x * base);
    set(*r, 73, base + std::sin(x / 60.0));
    set(*r, 78, 100.0 + std::sin(x / 600.0) * 20.0);
    set(*r, 3, std::int64_t{120 + (i + n) % 40});
    set(*r, 4, std::int64_t{85 + i % 7});
    set(*r, 7, std::int64_t{180 + (i * 7 + n) % 90});
    builder.add(r);
  }
  constexpr int lapSeconds = 600;
  for (int l = 0; l * lapSeconds < seconds; ++l) {
    auto lap = std::make_shared<fit::LapMessage>();
    const int length = std::min(lapSeconds, seconds - l * lapSeconds);
    set(*lap, 2, std::int64_t{startMs + l * lapSeconds * 1000LL});
    set(*lap, 7, static_cast<double>(length));
    set(*lap, 9, length * base);
    set(*lap, 13, base);
    set(*lap, 14, base + 1.0);
    builder.add(lap);
  }
  auto s = std::make_shared<fit::SessionMessage>();
  set(*s, 2, std::int64_t{startMs});
  set(*s, 7, static_cast<double>(seconds));
  set(*s, 5, std::int64_t{2});
  set(*s, 110, std::string("Road Bike"));
  set(*s, 9, seconds * base);
  set(*s, 124, base);
  set(*s, 125, base + 1.0);
  set(*s, 11, std::int64_t{seconds / 4});
  builder.add(s);
  const auto bytes = builder.build().toBytes();
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// `count` rides over about three years, one to four days apart (rest days between), the last
// two days ago at 07:00 UTC; their paths in date order.
QStringList writeRides(const QString& folder, int count, qint64& bytes) {
  std::vector<int> gaps;
  for (int i = 0; i < count; ++i) gaps.push_back(1 + (i * 7) % 4);
  std::int64_t dayMs = QDateTime(QDate::currentDate().addDays(-2), QTime(7, 0), Qt::UTC).toMSecsSinceEpoch();
  for (int g : gaps) dayMs -= g * 86'400'000LL;
  QStringList paths;
  bytes = 0;
  for (int i = 0; i < count; ++i) {
    dayMs += gaps[i] * 86'400'000LL;
    const int seconds = 3600 + (i * 2719) % 10801;  // one to four hours
    const QByteArray data = rideFit(dayMs + (i % 3) * 1800'000LL, seconds, i);
    const QString path = QDir(folder).filePath(QStringLiteral("ride_%1.fit").arg(i, 4, 10, QLatin1Char('0')));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) return {};
    bytes += data.size();
    paths << path;
  }
  return paths;
}

double statusMb(const char* key) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0.0;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.startsWith(key))
      return line.mid(static_cast<qsizetype>(std::strlen(key)) + 1).trimmed().split(' ').front().toDouble() / 1024.0;
  }
  return 0.0;
}

struct CoreFigures {
  double parseMs = 0, saveMs = 0, wallMs = 0;
  int imported = 0, failed = 0;
};

// The core alone: each file read and parsed, then saved as the app saves it (its analyses and
// route matching), one after another on this thread, into stores of its own.
CoreFigures coreImport(const QStringList& paths) {
  CoreFigures out;
  QTemporaryDir dir;
  auto duck = std::make_shared<duck::DuckDBService>(dir.path(), QStringLiteral("core.duckdb"));
  duck->initialize();
  auto database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("core.sqlite")));
  training::TrainingServices services;
  services.analytical = duck;
  services.athleteSettings = std::make_shared<bench::DefaultSettingsRepository>();
  auto hooks = std::make_shared<app::RouteMatchingSaveHooks>(services.athleteSettings, std::make_shared<Uuid>());
  services.saveHooks = hooks;
  const auto save = training::saveTrainingSession(*database, services);
  QElapsedTimer wall;
  wall.start();
  for (const QString& path : paths) {
    training::ParsedTrainingFile parsed = training::readTrainingFile(path);
    out.parseMs += parsed.parseMilliseconds;
    if (!parsed.session) {
      ++out.failed;
      continue;
    }
    QElapsedTimer t;
    t.start();
    try {
      save(*parsed.session, {.shouldOverride = true});
      ++out.imported;
    } catch (const std::exception& e) {
      ++out.failed;
      std::printf("  core: %s not saved: %s\n", qPrintable(path), e.what());
    }
    out.saveMs += bench::ms(t);
  }
  hooks->waitForRouteMatching();
  out.wallMs = bench::ms(wall);
  duck->close();
  database->close();
  return out;
}

// The gaps between runs of a 5 ms timer on the window's thread.
class GapMeter {
 public:
  GapMeter() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const double now = bench::ms(clock_);
      longest_ = std::max(longest_, now - last_);
      gaps_.push_back(now - last_);
      last_ = now;
    });
  }
  void start() {
    clock_.start();
    last_ = 0;
    longest_ = 0;
    gaps_.clear();
    timer_.start();
  }
  void stop() { timer_.stop(); }
  double longest() const { return longest_; }
  double percentile(double p) const {
    if (gaps_.empty()) return 0;
    std::vector<double> sorted = gaps_;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
  }
  std::size_t over(double ms) const {
    return static_cast<std::size_t>(std::count_if(gaps_.begin(), gaps_.end(), [ms](double g) { return g > ms; }));
  }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  double last_ = 0, longest_ = 0;
  std::vector<double> gaps_;
};

// Shows `page` and runs the events until it has painted and a zero timer posted after the paint
// ran (the window takes input again); its time in milliseconds, -1 when it did not paint in 10 s.
double switchTo(navigation::BaseNavigation* shell, int page) {
  QElapsedTimer t;
  t.start();
  shell->controller().showPage(page);
  QWidget* shown = shell->findChild<navigation::LazyIndexedStack*>(QStringLiteral("lazyIndexedStack"))->page(page);
  // The page or what covers it (an opaque child takes the page's own paint).
  bench::PaintWatcher watcher;
  QList<QWidget*> watched;
  if (shown) watched = shown->findChildren<QWidget*>() << shown;
  for (QWidget* w : watched) w->installEventFilter(&watcher);
  while (!watcher.painted && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  if (shown) {
    for (QWidget* w : shown->findChildren<QWidget*>()) w->removeEventFilter(&watcher);
    shown->removeEventFilter(&watcher);
  }
  if (!watcher.painted) return -1;
  bool idle = false;
  QTimer::singleShot(0, [&] { idle = true; });
  while (!idle) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return bench::ms(t);
}

void runEventsFor(int msToRun) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < msToRun) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // As the application does at its start.
  pinProcessTimeZone();
  fixAllocatorThresholds();
  QApplication application(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  LogManager::setConsoleSink([](const QString&) {});
  int files = 400;
  bool core = true, window = true, homeInView = false;
  for (int i = 1; i < argc; ++i) {
    if (i + 1 < argc && !std::strcmp(argv[i], "--files")) files = std::max(1, std::atoi(argv[++i]));
    if (!std::strcmp(argv[i], "--core-only")) window = false;
    if (!std::strcmp(argv[i], "--window-only")) core = false;
    if (i + 1 < argc && !std::strcmp(argv[i], "--show")) homeInView = !std::strcmp(argv[++i], "home");
  }
  QTemporaryDir folder;
  qint64 bytes = 0;
  QElapsedTimer generate;
  generate.start();
  const QStringList paths = writeRides(folder.path(), files, bytes);
  if (paths.size() != files) {
    std::printf("could not write the files\n");
    return 1;
  }
  std::printf("generated %d FIT files, 1 Hz, 1-4 h, with rest days: %.1f MB in %.1f s\n", files, bytes / 1e6,
              generate.elapsed() / 1000.0);
  std::printf("machine load at the start: %s\n", [] {
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toStdString() : std::string("?");
  }().c_str());

  CoreFigures coreFigures;
  if (core) {
    coreFigures = coreImport(paths);
    std::printf("core, one file after another on one thread: parse %.0f ms + save %.0f ms = %.0f ms (%.1f + %.1f ms a "
                "file), wall %.0f ms; %d stored, %d failed\n",
                coreFigures.parseMs, coreFigures.saveMs, coreFigures.parseMs + coreFigures.saveMs,
                coreFigures.parseMs / files, coreFigures.saveMs / files, coreFigures.wallMs, coreFigures.imported,
                coreFigures.failed);
  }
  if (!window) return coreFigures.failed == 0 ? 0 : 1;

  bench::StartupBench startup;
  int noReaderLines = 0, logLines = 0;
  // The log's lines by their text without numbers: a line that comes with every session or every
  // store change shows as one text many times.
  std::map<QString, int> logTexts;
  LogManager::setConsoleSink([&](const QString& line) {
    ++logLines;
    if (line.contains(QLatin1String("no reader for the domain"))) ++noReaderLines;
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    ++logTexts[QString(line).replace(digits, QStringLiteral("#")).left(90)];
  });
  bench::saveReturningAthlete();
  QMainWindow mainWindow;
  app::VadavuvApp* root = startup.startRoot(mainWindow);
  if (!startup.runUntilInput(root).ok) {
    std::printf("the window did not start\n");
    return 1;
  }
  auto* shell = root->findChild<navigation::BaseNavigation*>();
  if (!shell) {
    std::printf("the shell did not start\n");
    return 1;
  }
  // Both pages built and loaded, as a user who looked at them before importing.
  for (int page : {navigation::kHomePage, navigation::kSessionsExplorerPage}) {
    switchTo(shell, page);
    runEventsFor(1000);
  }
  const int inView = homeInView ? navigation::kHomePage : navigation::kSessionsExplorerPage;
  switchTo(shell, inView);
  runEventsFor(1000);
  auto database = startup.appRoot().database;
  int tableChanges = 0;
  if (database) QObject::connect(database->watcher(), &db::TableWatcher::tableChanged, [&] { ++tableChanges; });
  int explorerLoads = 0;
  if (auto* state = shell->findChild<navigation::LazyIndexedStack*>(QStringLiteral("lazyIndexedStack"))->page(navigation::kSessionsExplorerPage)
                        ? shell->findChild<navigation::LazyIndexedStack*>(QStringLiteral("lazyIndexedStack"))->page(navigation::kSessionsExplorerPage)->findChild<explorer::SessionExplorerState*>()
                        : nullptr)
    QObject::connect(state, &explorer::SessionExplorerState::sessionsLoaded, [&] { ++explorerLoads; });
  noReaderLines = 0;
  logLines = 0;
  logTexts.clear();

  training::ManualImportServices services = app::manualImportServicesFrom(startup.appRoot());
  services.picker = [paths] { return paths; };
  GapMeter meter;
  QElapsedTimer run;
  run.start();
  meter.start();
  training::manualImportTrainingSession(services);
  auto* useCase = mainWindow.findChild<training::ManualImportTrainingSession*>();
  if (!useCase) useCase = application.findChild<training::ManualImportTrainingSession*>();
  if (!useCase) {
    std::printf("the import did not start\n");
    return 1;
  }
  bool finished = false;
  int handled = 0, imported = 0;
  QObject::connect(useCase, &training::ManualImportTrainingSession::fileHandled,
                   [&](const training::ImportedFileResult& r) {
                     ++handled;
                     if (r.outcome == training::ImportedFileResult::Outcome::imported) ++imported;
                   });
  QObject::connect(useCase, &training::ManualImportTrainingSession::finished, [&] { finished = true; });
  std::vector<double> switches;
  int next = inView == navigation::kHomePage ? navigation::kSessionsExplorerPage : navigation::kHomePage;
  QElapsedTimer sinceSwitch;
  sinceSwitch.start();
  while (!finished && run.elapsed() < 1'800'000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (sinceSwitch.elapsed() >= 1500 && !finished) {
      switches.push_back(switchTo(shell, next));
      next = next == navigation::kHomePage ? navigation::kSessionsExplorerPage : navigation::kHomePage;
      sinceSwitch.restart();
    }
  }
  const double totalMs = bench::ms(run);
  meter.stop();
  // What the run's end set off (the summary, the last loads) comes in.
  runEventsFor(1500);
  if (!finished) std::printf("the import did not end in 30 minutes\n");

  const double coreMs = coreFigures.parseMs + coreFigures.saveMs;
  std::printf("through the window: %d of %d files handled, %d imported, in %.0f ms", handled, files, imported, totalMs);
  if (core)
    std::printf("; %.2f times the core's parse + save (target < 1.30)%s", totalMs / coreMs,
                totalMs < 1.3 * coreMs ? "" : "  OVER");
  std::printf("\n");
  std::printf("the window's longest gap during the run: %.1f ms (target < 100)%s; 99th percentile %.1f ms, %zu gaps over "
              "50 ms\n",
              meter.longest(), meter.longest() < 100 ? "" : "  OVER", meter.percentile(0.99), meter.over(50));
  double worstSwitch = 0;
  QStringList each;
  for (double s : switches) {
    worstSwitch = s < 0 ? 1e9 : std::max(worstSwitch, s);
    each << QString::number(s, 'f', 0);
  }
  std::printf("page switches during the run: %zu, worst %.0f ms (target < 200)%s: %s\n", switches.size(), worstSwitch,
              worstSwitch < 200 ? "" : "  OVER", qPrintable(each.join(QStringLiteral(", "))));
  std::printf("resident memory at the end: %.0f MB (peak %.0f MB)\n", statusMb("VmRSS:"), statusMb("VmHWM:"));
  std::printf("during the run: %d sessions explorer table loads, %d store-change announcements, %d log lines, %d of "
              "them 'no reader for the domain'\n",
              explorerLoads, tableChanges, logLines, noReaderLines);
  for (const auto& [text, n] : logTexts)
    if (n > 1) std::printf("  %4d x %s\n", n, qPrintable(text.trimmed()));
  mainWindow.close();
  return handled == files ? 0 : 1;
}
