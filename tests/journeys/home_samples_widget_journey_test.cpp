// Home › Add widget: with two runs imported, the user adds a Training Session Samples tile,
// picks the older run in its Session choice and saves; the dashboard file keeps that run's span
// as the tile's range, and after a restart the tile still draws that run.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QDirIterator>
#include <QFile>
#include <QFontMetricsF>
#include <QtMath>

#include <cmath>

#include "features/training/fit_parser/fit_fixture.h"
#include "vadavuv_ui_library/charts/qcustomplot_include.h"

#include "features/home/controllers/home_page_controller.h"
#include "features/home/dashboard_widget/training_session_samples/training_session_samples_choice.h"
#include "features/home/dashboard_widget/training_session_samples/training_session_samples_content.h"
#include "features/home/home_page.h"
#include "features/training/screens/components/graph/samples_graph.h"
#include "features/training/data/queries/session_queries.h"
#include "vadavuv_app/training_wiring.h"
#include "journeys/dashboard_widget_steps.h"
#include "journeys/training_file_steps.h"
#include "support/journey_driver.h"
#include "data/vadavuv_database.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"

namespace vadavuv::test {
namespace {

class HomeSamplesWidgetJourney : public ::testing::TestWithParam<QSize> {};

constexpr std::int64_t kOlderRun = 1710057600000;                 // 2024-03-10 08:00 UTC
constexpr std::int64_t kNewerRun = kOlderRun + 2 * 86'400'000LL;  // two days later

// The query ranges of the samples widgets in the dashboard files under the home.
std::vector<Json> storedSamplesRanges(const JourneyDriver& app) {
  std::vector<Json> ranges;
  const std::function<void(const Json&)> walk = [&](const Json& j) {
    if (j.is_object()) {
      if (j.contains("presentation") && j["presentation"].is_object() &&
          j["presentation"].value("view", std::string()) == "trainingSessionSamples" && j.contains("data"))
        ranges.push_back(j["data"].value("timeRange", Json()));
      for (const auto& [key, value] : j.items()) walk(value);
    } else if (j.is_array()) {
      for (const auto& v : j) walk(v);
    }
  };
  QDirIterator files(app.home(), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    if (!path.contains(QStringLiteral("/dashboards/"))) continue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    const Json doc = Json::parse(file.readAll().toStdString(), nullptr, false);
    if (!doc.is_discarded()) walk(doc);
  }
  return ranges;
}

// A run of an hour and a half, a record every second: its time axis needs more labels than a
// phone's preview has room for at the densest step.
QString writeLongRunFit(const QString& folder) {
  using namespace training::testing;
  constexpr int kSeconds = 92 * 60;
  FitFixture fit;
  fit.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)},
              {fid::timeCreated, i(kOlderRun + kSeconds * 1000LL)}});
  for (int k = 0; k <= kSeconds; ++k)
    fit.record({{rec::timestamp, i(kOlderRun + k * 1000LL)}, {rec::heartRate, i(120 + k % 30)},
                {rec::distance, r(k * 2.8)}, {rec::speed, r(2.8)}});
  fit.lap({{lapf::startTime, i(kOlderRun)}, {lapf::totalElapsedTime, r(kSeconds)}, {lapf::totalDistance, r(kSeconds * 2.8)}});
  fit.session({{ses::startTime, i(kOlderRun)}, {ses::totalElapsedTime, r(kSeconds)}, {ses::sport, i(1)},
               {ses::sportProfileName, s("Run")}, {ses::totalDistance, r(kSeconds * 2.8)}, {ses::avgHeartRate, i(135)}});
  return writeFitFile(fit, folder, QStringLiteral("long_run.fit"));
}

// The pairs of neighbouring time labels of a chart that run into each other, as "a|b".
QStringList crowdedTimeLabels(ui::ChartView* chart) {
  QStringList crowded;
  QCPAxis* axis = chart->plot()->xAxis;
  const QVector<double> ticks = axis->tickVector();
  const QVector<QString> labels = axis->tickVectorLabels();
  const QFontMetricsF metrics(axis->tickLabelFont());
  const double rotation = qDegreesToRadians(std::fabs(axis->tickLabelRotation()));
  const auto extent = [&](const QString& label) {
    const double width = metrics.horizontalAdvance(label);
    return rotation < 1e-3 ? width : std::min(width, metrics.height() / std::sin(rotation));
  };
  for (int k = 1; k < ticks.size() && k < labels.size(); ++k) {
    const double apart = axis->coordToPixel(ticks[k]) - axis->coordToPixel(ticks[k - 1]);
    if (apart < (extent(labels[k - 1]) + extent(labels[k])) / 2.0) crowded << labels[k - 1] + '|' + labels[k];
  }
  return crowded;
}

// The session ids the shown samples tiles draw.
// The samples graph the widget dialog's preview draws, once its chart is shown; null when none comes.
training::TrainingSessionSamplesGraph* shownPreviewGraph(JourneyDriver& app, QWidget* preview) {
  training::TrainingSessionSamplesGraph* graph = nullptr;
  const bool shown = app.waitFor([&] {
    graph = preview->findChild<training::TrainingSessionSamplesGraph*>();
    return graph && graph->chart() && JourneyDriver::isShown(graph->chart());
  });
  app.settle();
  return shown ? graph : nullptr;
}

QStringList drawnSessions(JourneyDriver& app) {
  QStringList ids;
  for (QWidget* w : app.findAll("sessionSamplesWidgetContent", app.first<home::HomePage>()))
    if (auto* content = qobject_cast<home::TrainingSessionSamplesContent*>(w)) ids << content->sessionId();
  return ids;
}

TEST_P(HomeSamplesWidgetJourney, TheChosenOlderSessionIsStoredAndStillDrawnAfterARestart) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(importTrainingFile(app, writeRunFit(app.home(), kOlderRun, QStringLiteral("older_run.fit"))));
  ASSERT_TRUE(importTrainingFile(app, writeRunFit(app.home(), kNewerRun, QStringLiteral("newer_run.fit"))));
  auto database = app.database();
  ASSERT_TRUE(database);
  const auto readStored = [&] { return training::readSessions(*database, app.objects().trainingServices())(); };
  // The imports save off the window's thread: wait for both runs in the store, then for the notice to go.
  ASSERT_TRUE(app.waitFor([&] {
    app.fireTimers();
    return readStored().size() == 2u;
  })) << "the two runs were not stored";
  ASSERT_TRUE(importNoticeGone(app));
  const auto sessions = readStored();
  ASSERT_EQ(sessions.size(), 2u);
  const training::TrainingSession& older = sessions[1];
  ASSERT_EQ(home::sessionInstantSpan(older).start.toMSecsSinceEpoch(), kOlderRun);
  const QString olderLabel = home::sessionChoiceLabel(older);

  app.settle();
  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, "Training Session Samples");
    if (HasFatalFailure()) return;
    app.settle();
    auto* editor = app.waitForWidget("trainingSessionSamplesEditor", dialog);
    ASSERT_TRUE(editor) << "the samples type shows no session choice";
    QWidget* choice = app.find("samplesWidgetSession", editor);
    ASSERT_TRUE(choice);
    // A new tile starts on the newest run.
    auto* dropdown = qobject_cast<ui::VadavuvDropdownButton*>(choice);
    ASSERT_TRUE(dropdown);
    EXPECT_TRUE(app.waitFor([&] { return dropdown->shownText() == home::sessionChoiceLabel(sessions[0]); }))
        << dropdown->shownText().toStdString();
    chooseInDropdown(app, choice, olderLabel);
    if (HasFatalFailure()) return;
    app.settle();
    // The preview holds the whole graph, the chart down to its time labels included.
    QWidget* preview = app.find("widgetPreview", dialog);
    ASSERT_TRUE(preview);
    auto* graph = preview->findChild<training::TrainingSessionSamplesGraph*>();
    ASSERT_TRUE(graph && graph->chart());
    const QRect chart(graph->chart()->mapTo(preview, QPoint(0, 0)), graph->chart()->size());
    EXPECT_TRUE(preview->rect().contains(chart)) << "chart bottom " << chart.bottom() << " in a preview "
                                                 << preview->height() << " high";
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
  if (HasFatalFailure()) return;
  app.settle();
  if (!app.isPhone() && app.find("addWidgetButton")) {
    EXPECT_TRUE(app.click("editDashboardButton"));
  }
  EXPECT_TRUE(app.waitFor([&] { return drawnSessions(app) == QStringList{older.id}; }))
      << "the tile draws " << drawnSessions(app).join(QLatin1Char(',')).toStdString();

  // The dashboard file holds the older run's start and end as the tile's range.
  const DateTimeRange span = home::sessionInstantSpan(older);
  ASSERT_TRUE(app.waitFor([&] {
    app.fireTimers();
    const auto ranges = storedSamplesRanges(app);
    return ranges.size() == 1 && ranges[0].is_object() && ranges[0]["start"] == span.start.toMSecsSinceEpoch() &&
           ranges[0]["end"] == span.end.toMSecsSinceEpoch();
  })) << "no dashboard file holds the samples tile with the older run's range";

  ASSERT_TRUE(app.restart());
  auto controller = app.objects().homeController();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(app.waitFor([&] { return !controller->dashboards().isLoading() && controller->currentDashboardWidgets().size() == 1; }));
  app.settle();
  EXPECT_TRUE(app.waitFor([&] { return drawnSessions(app) == QStringList{older.id}; }))
      << "after the restart the tile draws " << drawnSessions(app).join(QLatin1Char(',')).toStdString();
}

// The editor's preview gives the chart its room: the plot itself (inside its axes, labels and
// legend) takes at least half the preview's height, on the phone's fixed 420 px preview too.
TEST_P(HomeSamplesWidgetJourney, ThePreviewsPlotTakesHalfThePreview) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(importTrainingFile(app, writeRunFit(app.home(), kOlderRun, QStringLiteral("run.fit"))));
  ASSERT_FALSE(storedSessionId(app).isEmpty()) << "the run was not stored";
  ASSERT_TRUE(importNoticeGone(app));
  app.settle();
  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, "Training Session Samples");
    if (HasFatalFailure()) return;
    app.settle();
    ASSERT_TRUE(app.waitForWidget("trainingSessionSamplesEditor", dialog));
    QWidget* preview = app.find("widgetPreview", dialog);
    ASSERT_TRUE(preview);
    training::TrainingSessionSamplesGraph* graph = shownPreviewGraph(app, preview);
    ASSERT_TRUE(graph) << "the preview draws no samples graph";
    ui::ChartView* chart = graph->chart();
    const QRect plot(chart->mapTo(preview, chart->plotArea().topLeft()), chart->plotArea().size());
    if (app.isPhone()) {
      EXPECT_EQ(preview->height(), 420);
    }
    EXPECT_GE(plot.height() * 2, preview->height())
        << "the plot is " << plot.height() << " px high in a preview " << preview->height() << " high";
    EXPECT_TRUE(preview->rect().contains(QRect(chart->mapTo(preview, QPoint(0, 0)), chart->size())))
        << "the chart runs out of the preview";
    // The chips stand in one row; the wheel brings the last one, cut at the edge, into view.
    auto* row = qobject_cast<QAbstractScrollArea*>(app.find("samplesGraphChipRow", preview));
    ASSERT_TRUE(row) << "the chips are not in one row";
    QWidget* last = graph->findChild<QWidget*>(QStringLiteral("chip_distance"));
    ASSERT_TRUE(last);
    const auto lastInView = [&] {
      const QRect shown(last->mapTo(row->viewport(), QPoint(0, 0)), last->size());
      return row->viewport()->rect().contains(shown);
    };
    if (!lastInView()) {
      EXPECT_TRUE(app.wheel(row->viewport(), row->viewport()->rect().center(), -5));
      app.settle();
      EXPECT_TRUE(lastInView()) << "the wheel does not bring the last chip into view";
    }
    ASSERT_TRUE(app.click("widgetDialogSave", dialog));
  });
}

// The preview of a run of an hour and a half keeps its time labels apart: on a phone's narrow
// preview they are level, and the step widens until neighbours do not run into each other.
TEST_P(HomeSamplesWidgetJourney, ALongRunsTimeLabelsStandApartInThePreview) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  ASSERT_TRUE(importTrainingFile(app, writeLongRunFit(app.home())));
  ASSERT_FALSE(storedSessionId(app).isEmpty()) << "the run was not stored";
  ASSERT_TRUE(importNoticeGone(app));
  app.settle();
  addWidget(app, [&](QWidget* dialog) {
    chooseWidgetType(app, dialog, "Training Session Samples");
    if (HasFatalFailure()) return;
    app.settle();
    QWidget* preview = app.find("widgetPreview", dialog);
    ASSERT_TRUE(preview);
    training::TrainingSessionSamplesGraph* graph = shownPreviewGraph(app, preview);
    ASSERT_TRUE(graph) << "the preview draws no samples graph";
    ui::ChartView* chart = graph->chart();
    const QVector<QString> labels = chart->plot()->xAxis->tickVectorLabels();
    EXPECT_GE(labels.size(), 3) << "the time axis has hardly a label";
    EXPECT_TRUE(crowdedTimeLabels(chart).isEmpty()) << crowdedTimeLabels(chart).join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(app.press(Qt::Key_Escape));
  });
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, HomeSamplesWidgetJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
