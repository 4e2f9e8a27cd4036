// The template editor on a long template: 40 phases with three levels of repeats (four hours).
// The editor opened, a card's change until the preview is drawn again, the chart data alone,
// Save (templates file, tag rows, FIT workout file) and the session details page's template graph.
#include "data/vadavuv_database.h"
#include "features/planning/model/planning_settings.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/repositories/planning_settings_repository.h"
#include "features/planning/screens/template_editor/complex_template_editor.h"
#include "features/planning/screens/template_editor/phase_editor/phase_editor.h"
#include "features/planning/screens/template_editor/template_tags_editor.h"
#include "features/planning/screens/template_preview/template_preview_data.h"
#include "features/planning/screens/template_preview/training_template_graph_widget.h"
#include "features/planning/state/planning_state.h"
#include "features/planning/usecases/planning_use_cases.h"
#include "vadavuv_ui_library/charts/chart_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace vadavuv::planning {
namespace {

// Builds one nested workout template, then drives the real editor and graph widgets over
// repositories in a temporary folder, timing each stage on the calling thread. A single timer is
// restarted before each stage, and the explicit replots bring drawing inside the measured span.
// Stages run in a fixed order: the editor left from the opening stage serves the field changes and
// the save, and is deleted before the graph is built. Figures go to standard output, while the
// exit code tells only whether the save worked and left a FIT file.
double elapsedMs(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Handling one event can post others, so the queue is run three times. The fixed count also means
// a widget that keeps posting events cannot hold the bench here.
void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The length is in seconds; without a target the step carries only its intensity class.
WorkoutStep step(const QString& name, double seconds, IntensityClass c, std::optional<IntensityTarget> target = {}) {
  WorkoutStep s;
  s.name = name;
  s.intensityClass = c;
  s.length = {LengthUnit::second, seconds};
  s.intensityTarget = target;
  return s;
}

// The children become one subtree played `count` times, so nesting calls multiplies durations: 2 x
// 2 x (60 + 60) s gives 480 s.
WorkoutStep repeat(const QString& name, double count, std::vector<WorkoutStep> steps) {
  WorkoutStep s;
  s.name = name;
  s.type = StepType::repetition;
  s.steps = std::move(steps);
  s.repeatCondition = RepeatCondition::stepCount(count);
  return s;
}

// 40 nodes: warm-up, five blocks of 7 nodes in three levels of repeats (45 minutes each), four
// steady steps and a cool-down.
TrainingSessionTemplate longTemplate() {
  TrainingSessionTemplate t(QStringLiteral("bench-template"), QStringLiteral("Four Hour Build"), WorkoutType::bike,
                            QDateTime::currentDateTime());
  t.structure.push_back(step(QStringLiteral("Warm-up"), 600, IntensityClass::warmUp, IntensityTarget{IntensityUnit::heartRate, 120, 110.0, 130.0}));
  for (int b = 0; b < 5; ++b) {
    // Built from the inside out. Spin-ups last 2 x 120 = 240 s, Pairs 2 x 240 = 480 s and a Block
    // 3 x (300 + 120 + 480) = 2700 s.
    const auto inner = repeat(QStringLiteral("Spin-ups %1").arg(b), 2,
                              {step(QStringLiteral("Fast %1").arg(b), 60, IntensityClass::active, IntensityTarget{IntensityUnit::power, 300, 280.0, 320.0}),
                               step(QStringLiteral("Easy %1").arg(b), 60, IntensityClass::rest)});
    const auto middle = repeat(QStringLiteral("Pairs %1").arg(b), 2, {inner});
    t.structure.push_back(repeat(QStringLiteral("Block %1").arg(b), 3,
                                 {step(QStringLiteral("Work %1").arg(b), 300, IntensityClass::active, IntensityTarget{IntensityUnit::heartRate, 160, 155.0, 165.0}),
                                  step(QStringLiteral("Recover %1").arg(b), 120, IntensityClass::rest), middle}));
  }
  for (int i = 0; i < 3; ++i) t.structure.push_back(step(QStringLiteral("Steady %1").arg(i), 60, IntensityClass::active));
  t.structure.push_back(step(QStringLiteral("Cool-down"), 300, IntensityClass::coolDown));
  return t;
}

int run() {
  // Declared first, so destroyed last: the folder is removed only after the database and
  // repositories using it are gone.
  QTemporaryDir dir;
  const QString folder = dir.path();
  auto templates = std::make_shared<FileTrainingSessionTemplateRepository>(folder);
  auto settings = std::make_shared<PlanningSettingsRepository>(folder);
  PlanningSettings on;
  // The run counts as failed without a FIT file, so the export is switched on before the editor
  // exists.
  on.garminExportEnabled = true;
  settings->savePlanningSettings(on);
  auto database = std::make_shared<db::VadavuvDatabase>(folder + QStringLiteral("/vadavuv.sqlite"));
  const TrainingSessionTemplate t = longTemplate();
  templates->saveTemplate(t);
  PlanningStateServices s;
  s.templates = templates;
  s.plannedSessions = std::make_shared<FilePlannedTrainingSessionRepository>(folder);
  s.saveTemplate = std::make_shared<SaveTrainingSessionTemplateUseCase>(templates);
  s.updateTemplate = std::make_shared<UpdateTrainingSessionTemplateUseCase>(templates);
  s.settings = settings;
  s.appDirectory = [folder] { return folder; };
  PlanningState state(std::move(s));

  // The last chart point's time stands for the drawn length; back() needs at least one point.
  std::printf("template: %d nodes, %.0f minutes drawn\n", countStepNodes(t.structure),
              previewChartPoints(t.structure, QStringLiteral("heartRate"), nullptr).back().timeMinutes);

  // One opening swings with the host's load: the median of five, the last one kept open.
  QElapsedTimer timer;
  std::vector<double> opened;
  ComplexTemplateEditor* editor = nullptr;
  for (int i = 0; i < 5; ++i) {
    // Deleting null is harmless in the first round. Later rounds tear down the previous editor
    // before the timer restarts, so that cost stays out of the figure.
    delete editor;
    settle();
    timer.restart();
    editor = new ComplexTemplateEditor(
        TemplateEditorServices{&state, [folder] { return folder; }, database.get(), nullptr, nullptr, nullptr, {}, {}, {}}, t,
        [] {});
    editor->resize(1600, 1000);
    editor->show();
    settle();
    editor->structure()->preview()->chart()->replotNow();
    opened.push_back(elapsedMs(timer));
  }
  // Must be read before the sort, after which front() is the fastest opening and back() the
  // slowest.
  const double firstOpen = opened.front();
  std::sort(opened.begin(), opened.end());
  const double medianOpen = opened[opened.size() / 2];
  std::printf("editor opened: %.1f ms median of 5 (target 200; first %.1f, worst %.1f)%s\n", medianOpen, firstOpen,
              opened.back(), medianOpen < 200 ? "" : "  OVER");

  double worst = 0;
  for (int i = 0; i < 5; ++i) {
    // Cards 1 to 5, a different one each round, set to rest on even rounds and active on odd ones.
    auto* card = editor->phaseEditors()[static_cast<std::size_t>(1 + i)];
    timer.restart();
    card->chooseIntensityClass(i % 2 ? IntensityClass::active : IntensityClass::rest);
    editor->structure()->preview()->chart()->replotNow();
    worst = std::max(worst, elapsedMs(timer));
    // Outside the measured span, so events left by this change are not charged to the next.
    settle();
  }
  std::printf("field change to preview drawn: %.1f ms worst of 5 (target 40)\n", worst);

  timer.restart();
  const int rounds = 20;
  std::size_t points = 0;
  for (int i = 0; i < rounds; ++i)
    points = buildPreviewChartData(t.structure, QStringLiteral("heartRate"), nullptr, true, true).points.size();
  std::printf("chart data: %.2f ms (%zu points; target 5)\n", elapsedMs(timer) / rounds, points);

  // Added before the timer restarts, so the save has a tag to write but adding it is not timed.
  editor->properties()->tags()->addTagInline(QStringLiteral("Endurance"));
  timer.restart();
  const bool saved = editor->saveTemplate();
  while (state.exportsPending()) QCoreApplication::processEvents();
  // Read after the wait for pending exports, so the FIT file's writing counts towards the save.
  const double saveMs = elapsedMs(timer);
  const auto files = QDir(PlanningSettings::getGarminExportPath(folder)).entryList({QStringLiteral("*.fit")}, QDir::Files);
  std::printf("save (file, tags, FIT file): %.1f ms, %s, %lld FIT file(s) (target 100)\n", saveMs,
              saved ? "saved" : "NOT SAVED", static_cast<long long>(files.size()));
  // The editor holds plain pointers to the state and database, so it has to go while both are
  // alive.
  delete editor;

  timer.restart();
  // Constructed after the restart, so building the widget is part of the figure.
  TrainingTemplateGraphWidget graph(t.structure, 400, nullptr);
  graph.resize(1200, 500);
  graph.show();
  settle();
  graph.chart()->replotNow();
  std::printf("details page template graph: %.1f ms (target 60)\n", elapsedMs(timer));
  // A missed time target does not change the exit code.
  return saved && !files.isEmpty() ? 0 : 1;
}

}  // namespace
}  // namespace vadavuv::planning

int main(int argc, char** argv) {
  // Qt needs the application object before any widget is created, and run() destroys its widgets
  // before returning.
  QApplication app(argc, argv);
  return vadavuv::planning::run();
}
