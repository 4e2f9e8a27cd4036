#include <gtest/gtest.h>

#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/screens/components/graph/training_multi_value_graph_with_settings.h"
#include "features/training/screens/components/map/training_session_map.h"
#include "features/training/screens/components/quick_trim_view/quick_trim_view.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "features/training/screens/components/quick_trim_view/trim_range_slider.h"
#include "support/trim_session_fixtures.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

namespace vadavuv::training {
namespace {

using fixtures::trim::at;
using fixtures::trim::ride;

void mouse(QWidget* w, QEvent::Type type, double x) {
  const QPointF local(x, w->height() / 2.0);
  QMouseEvent e(type, local, w->mapToGlobal(local), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

struct DurationCase {
  qint64 seconds;
  const char* text;
};

TEST(TrimFormats, DurationsAndDistances) {
  for (const auto& c : {DurationCase{3723, "01:02:03"}, DurationCase{59, "00:00:59"}, DurationCase{0, "00:00:00"},
                        DurationCase{360000, "100:00:00"}}) {
    EXPECT_EQ(formatTrimDuration(seconds(c.seconds)), c.text) << c.seconds;
  }
  EXPECT_EQ(formatTrimDistance(12340.0), "12.34 km");
  EXPECT_EQ(formatTrimDistance(0.0), "0.00 km");
}

// Settings that can fail on purpose and count their loads.
class CountingSettings : public athlete::AbstractAthleteSettingsRepository {
 public:
  explicit CountingSettings(bool fail = false) : fail_(fail) {}
  athlete::AthleteSettings loadAthleteSettings() override {
    ++loads;
    if (fail_) throw std::runtime_error("disk unreadable");
    auto s = athlete::AthleteSettings::defaultSettings();
    return s;
  }
  athlete::AthleteSettings saveAthleteSettings(const athlete::AthleteSettings& s) override { return s; }
  int loads = 0;

 private:
  bool fail_;
};

// A text of the view as shown, by its label's name.
QString shown(const QWidget& view, const char* name) {
  auto* label = view.findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

ui::VadavuvButton* applyButtonOf(const QWidget& view) {
  return view.findChild<ui::VadavuvButton*>(QStringLiteral("applyTrimButton"));
}

class QuickTrimViewTest : public ::testing::Test {
 protected:
  std::unique_ptr<QuickTrimView> make(TrainingSession s = ride()) {
    auto view = std::make_unique<QuickTrimView>(std::move(s), [this](const TrainingSession& t) { applied.push_back(t); });
    view->setOnTrimChanged([this](const TrainingSession& t) { changed.push_back(t); });
    view->resize(600, 300);
    return view;
  }
  std::vector<TrainingSession> applied, changed;
};

TEST_F(QuickTrimViewTest, TheRangeRunsFromTheFirstToTheLastHeartRateSample) {
  auto s = ride();
  s.startTime = at(-60);
  s.endTime = at(2060);
  auto view = make(s);
  EXPECT_EQ(view->startTime(), at(0));
  EXPECT_EQ(view->endTime(), at(2000));
  // Nothing cut yet: both rows show the session's own figures, its start to its end.
  EXPECT_EQ(shown(*view, "trimOriginalFigures"), "00:35:20 • 20.00 km");
  EXPECT_EQ(shown(*view, "trimAfterFigures"), "00:35:20 • 20.00 km");
  // The ride names no zone of its own: its 06:30 UTC reads as the machine's 09:30.
  EXPECT_EQ(shown(*view, "trimStartTime"), "09:30:00");
  EXPECT_EQ(shown(*view, "trimEndTime"), "10:03:20");
}

// A range that cuts nothing shows the session's own figures after the trim, though its heart
// rate ends before the session and its distance samples stop short of the stored distance; the
// copy keeps the whole session. A handle moved in and back again is the whole range too.
TEST_F(QuickTrimViewTest, AnUntrimmedRangeShowsTheSessionsOwnFigures) {
  auto s = ride();
  s.endTime = at(2001);  // a last second without heart rate
  s.totalDistance += 10.0;
  s.sessions[0].totalDistance += 10.0;
  auto view = make(s);
  ASSERT_EQ(view->endTime(), at(2000));
  EXPECT_EQ(shown(*view, "trimOriginalFigures"), "00:33:21 • 20.01 km");
  EXPECT_EQ(shown(*view, "trimAfterFigures"), shown(*view, "trimOriginalFigures"));
  view->onRangeChanged(0.0, 0.5);
  EXPECT_EQ(shown(*view, "trimAfterFigures"), "00:16:40 • 10.00 km");
  view->onRangeChanged(0.0, 1.0);
  EXPECT_EQ(shown(*view, "trimAfterFigures"), shown(*view, "trimOriginalFigures"));
  view->flushPendingTrim();
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(changed.back().startTime, s.startTime);
  EXPECT_EQ(changed.back().endTime, s.endTime);
}

TEST_F(QuickTrimViewTest, WithoutHeartRateTheSessionsOwnTimesAreTheRange) {
  auto s = ride();
  for (auto& l : s.sessions[0].laps) l.hrSamples = IntSeries();
  s.startTime = at(-60);
  s.endTime = at(2060);
  auto view = make(s);
  EXPECT_EQ(view->startTime(), at(-60));
  EXPECT_EQ(view->endTime(), at(2060));
}

// A session with a track shows the whole route on a 200 px map under "Original:"; one without none.
TEST_F(QuickTrimViewTest, ATrackShowsOnA200PixelMapOfTheWholeSession) {
  auto view = make(ride());
  ASSERT_TRUE(ride().hasPositionSamples());
  ASSERT_NE(view->map(), nullptr);
  EXPECT_EQ(view->map()->minimumHeight(), 200);
  EXPECT_EQ(view->map()->maximumHeight(), 200);

  auto noTrack = ride();
  for (auto& l : noTrack.sessions[0].laps) l.positionSamples = PositionSeries();
  EXPECT_EQ(make(noTrack)->map(), nullptr);
}

TEST_F(QuickTrimViewTest, FiguresFollowTheSliderAtOnceAndTheCopyOnceItRests) {
  auto view = make();
  EXPECT_FALSE(applyButtonOf(*view)->enabledInput());
  view->onRangeChanged(0.1, 0.9);
  view->onRangeChanged(0.25, 1.0);
  // 500 s to 2000 s: the first 5 km are cut.
  EXPECT_EQ(shown(*view, "trimAfterFigures"), "00:25:00 • 15.00 km");
  EXPECT_EQ(shown(*view, "trimStartTime"), "09:38:20");
  EXPECT_TRUE(view->trimPending());
  EXPECT_TRUE(changed.empty());

  view->flushPendingTrim();
  ASSERT_EQ(changed.size(), 1u);  // only the last position of the burst
  EXPECT_EQ(changed[0].startTime, at(500));
  EXPECT_DOUBLE_EQ(changed[0].totalDistance, 15000.0);
  EXPECT_TRUE(applyButtonOf(*view)->enabledInput());
  EXPECT_TRUE(applied.empty());
}

TEST_F(QuickTrimViewTest, ApplyHandsOverTheCopyOfTheRangeShown) {
  auto view = make();
  view->onRangeChanged(0.25, 1.0);
  view->flushPendingTrim();
  // Moved again and applied before the slider rested.
  view->onRangeChanged(0.5, 1.0);
  applyButtonOf(*view)->click();
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0].startTime, at(1000));
  EXPECT_DOUBLE_EQ(applied[0].totalDistance, 10000.0);
}

TEST_F(QuickTrimViewTest, DraggingAHandleMovesTheRange) {
  auto view = make();
  view->show();
  auto* slider = view->findChild<TrimRangeSlider*>(QStringLiteral("trimRangeSlider"));
  ASSERT_TRUE(slider);
  mouse(slider, QEvent::MouseButtonPress, slider->xForValue(0.0));
  mouse(slider, QEvent::MouseMove, slider->xForValue(0.3));
  mouse(slider, QEvent::MouseButtonRelease, slider->xForValue(0.5));
  EXPECT_DOUBLE_EQ(slider->values().first, 0.5);
  EXPECT_DOUBLE_EQ(slider->values().second, 1.0);
  // The start handle stops at the end handle.
  mouse(slider, QEvent::MouseButtonPress, slider->xForValue(0.5));
  mouse(slider, QEvent::MouseButtonRelease, slider->xForValue(1.0));
  EXPECT_DOUBLE_EQ(slider->values().first, 1.0);
  mouse(slider, QEvent::MouseButtonPress, slider->xForValue(0.9));
  mouse(slider, QEvent::MouseButtonRelease, slider->xForValue(0.0));
  EXPECT_LE(slider->values().first, slider->values().second);
  EXPECT_TRUE(view->trimPending());
}

// With the athlete's settings the view shows the sample graph, its trim shading following the
// slider; the settings are read once and a failed read shows its error instead of the graph.
TEST_F(QuickTrimViewTest, TheGraphShowsOnceTheSettingsAreLoadedAndFollowsTheSlider) {
  auto settings = std::make_shared<CountingSettings>();
  QuickTrimView view(ride(), [](const TrainingSession&) {}, false, nullptr, settings);
  view.resize(900, 800);
  view.show();
  ASSERT_TRUE(view.graph());
  EXPECT_FALSE(view.graph()->graph());  // the bike first
  QCoreApplication::sendPostedEvents();
  ASSERT_TRUE(view.graph()->graph());
  EXPECT_EQ(settings->loads, 1);
  view.graph()->hide();
  view.graph()->show();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(settings->loads, 1);
  view.graph()->graph()->rebuildNow();
  auto charts = view.graph()->graph()->charts();
  ASSERT_EQ(charts.count(QStringLiteral("training_graph")), 1u);
  ui::ChartView* chart = charts.at(QStringLiteral("training_graph"));
  EXPECT_EQ(chart->bandCount(QStringLiteral("trim")), 2u);  // before and after the kept range
  EXPECT_EQ(view.graph()->graph()->trimStart(), at(0));
  view.onRangeChanged(0.25, 0.75);
  EXPECT_EQ(view.graph()->graph()->trimStart(), at(0));  // the shading waits for the slider to rest
  view.flushGraphRange();
  EXPECT_EQ(view.graph()->graph()->trimStart(), at(500));
  EXPECT_EQ(view.graph()->graph()->trimEnd(), at(1500));

  auto failing = std::make_shared<CountingSettings>(true);
  TrainingMultiValueGraphWithSettings broken(ride(), nullptr, nullptr, nullptr, failing, {});
  broken.loadNow();
  EXPECT_FALSE(broken.graph());
  auto* error = broken.findChild<QLabel*>(QStringLiteral("graphSettingsError"));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->text(), "Error loading settings: disk unreadable");
}

}  // namespace
}  // namespace vadavuv::training
