/*
 * Checks the efficiency section of a session's page and the cards and charts it is built from. The
 * fixture tests save made-up rides through the analysis hooks, build the section on the result and
 * read its widgets by object name or property, along with the data it worked out. The plain tests
 * give single views hand-made input and need no storage. Rides have constant heart rate, power and
 * speed, so each expected figure is a simple quotient. Widgets whose geometry or axis labels are
 * read must first be shown and laid out.
 */
#include "features/training/analytics/analytics_save_hooks.h"
#include "features/training/data/save_session.h"
#include "features/training/screens/efficiency/efficiency_charts.h"
#include "features/training/screens/efficiency/optimal_zone_recommendation.h"
#include "features/training/screens/efficiency/relative_drift_decoupling_widget.h"
#include "features/training/screens/efficiency/training_session_efficiency_section.h"
#include "features/training/model/session_model.h"
#include "features/training/screens/split_analysis/split_analysis_card.h"

#include "data/table/database.h"
#include "support/event_driving.h"
#include "support/training_storage_fixture.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/qcustomplot_include.h"

#include <QCoreApplication>
#include <QLabel>

#include <algorithm>

#include <gtest/gtest.h>

namespace vadavuv::training {
namespace {

// Seconds since the epoch; the rides made here share this start, so sessions saved together differ
// by id, not by time.
constexpr qint64 kSectionStart = 1714804200;

// Filled by position in the tests, so the order of the fields matters. Power and speed work like
// heart rate: 0 leaves the series out. The defaults give 200 / 150 = 1.33 W per beat and 30 / 150
// = 0.2 km/h per beat.
struct RideSpec {
  QString id;
  QString type = QStringLiteral("cycling");
  int seconds = 120;
  qint64 hr = 150;  // bpm; 0 leaves heart rate out
  double power = 200.0;
  double speed = 30.0;
};

// Builds one sub-session with one lap over the full time. The ids of the parts are derived from
// the session's, so rides with different ids don't collide in the store, and each part names its
// parents.
TrainingSession ride(const RideSpec& spec) {
  TrainingSession s;
  s.id = spec.id;
  s.type = spec.type;
  s.integration = QStringLiteral("garmin");
  s.startTime = DateTime::utcFromSeconds(kSectionStart);
  s.endTime = DateTime::utcFromSeconds(kSectionStart + spec.seconds);
  s.duration = seconds(spec.seconds);
  s.hrAverage = spec.hr;
  TrainingSubSession sub;
  sub.id = spec.id + QStringLiteral("-sub");
  sub.sessionId = spec.id;
  sub.type = spec.type;
  sub.startTime = s.startTime;
  sub.endTime = s.endTime;
  Lap lap;
  lap.id = spec.id + QStringLiteral("-lap");
  lap.subSessionId = sub.id;
  lap.sessionId = spec.id;
  lap.startTime = s.startTime;
  lap.endTime = s.endTime;
  lap.duration = s.duration;
  // Samples run from second 0 to seconds - 1; the end time itself has none.
  for (int i = 0; i < spec.seconds; ++i) {
    const DateTime t = DateTime::utcFromSeconds(kSectionStart + i);
    if (spec.hr > 0) lap.hrSamples.insert(t, spec.hr);
    if (spec.power > 0) lap.powerSamples.insert(t, spec.power);
    if (spec.speed > 0) lap.speedSamples.insert(t, spec.speed);
  }
  // The vectors take copies, so the lap must be complete before it goes into the sub-session, and
  // the sub-session before it goes into the session.
  sub.laps.push_back(lap);
  s.sessions.push_back(sub);
  return s;
}

class EfficiencySectionTest : public fixtures::TrainingStorageTest {
 protected:
  // Saved through the analyses, as the application saves.
  TrainingSession save(const RideSpec& spec) {
    training::TrainingServices s = services();
    // The hooks must be set before saving: they work out the figures that
    // SaveStoresTheFiguresOnTheSessionRow finds in the table.
    s.saveHooks = std::make_shared<AnalyticsSaveHooks>(settings_);
    const TrainingSession session = ride(spec);
    saveTrainingSession(*db_, s)(session, {});
    TrainingSession stored = session;
    // The figures of the returned session are computed again by the same hooks, not read from the
    // database; a session without figures keeps the fields as ride() left them.
    const auto figures = s.saveHooks->computeEfficiency(session);
    if (figures) {
      stored.hrPaceFactor = figures->hrPaceFactor;
      stored.hrPowerFactor = figures->hrPowerFactor;
      stored.decoupling = figures->decoupling;
      stored.runningEconomy = figures->runningEconomy;
    }
    return stored;
  }

  // Without an athlete given, the fixture's current settings apply. The caller owns the widget and
  // must keep it alive while using pointers to its children.
  std::unique_ptr<TrainingSessionEfficiencySection> section(const TrainingSession& session, int width = 900,
                                                            std::optional<athlete::AthleteSettings> athlete = {}) {
    auto w = std::make_unique<TrainingSessionEfficiencySection>(
        session, athlete.value_or(settings_->loadAthleteSettings()), EfficiencySectionServices{db_, duck_});
    w->resize(width, 1200);
    w->show();
    // Lets the layout run, so that positions and sizes are settled before a test reads them.
    QCoreApplication::processEvents();
    return w;
  }

  static QStringList tileLabels(const QWidget& w) {
    QStringList out;
    for (auto* tile : w.findChildren<QWidget*>()) {
      // A widget counts as a tile when it has this property set; the others return an invalid
      // variant and are passed over.
      if (tile->property("metricLabel").isValid()) out << tile->property("metricLabel").toString();
    }
    return out;
  }
  static QString tileValue(const QWidget& w, const QString& label, const char* property = "valueText") {
    for (auto* tile : w.findChildren<QWidget*>()) {
      // The first tile with the label wins. With no such tile the result is an empty string, which
      // fails the comparison in the test rather than stopping it.
      if (tile->property("metricLabel").toString() == label) return tile->property(property).toString();
    }
    return {};
  }
  static bool has(const QWidget& w, const char* name) {
    auto* child = w.findChild<QWidget*>(QString::fromLatin1(name));
    // isHidden() asks about the child's own state, so a card counts as present unless it has been
    // hidden itself, even if a parent is not visible.
    return child && !child->isHidden();
  }
};

TEST_F(EfficiencySectionTest, SaveStoresTheFiguresOnTheSessionRow) {
  save({QStringLiteral("r1")});
  const auto rows = db_->select(
      QStringLiteral("SELECT hr_pace_factor, hr_power_factor, decoupling, running_economy FROM training_sessions"));
  ASSERT_EQ(rows.size(), 1u);
  // A ride: power per beat, 200 / 150; constant output gives no decoupling.
  EXPECT_TRUE(db::isNull(rows[0].value(u"hr_pace_factor")));
  // std::get throws if the cell holds no double, so a missing figure fails here too.
  EXPECT_NEAR(std::get<double>(rows[0].value(u"hr_power_factor")), 200.0 / 150.0, 1e-9);
  EXPECT_NEAR(std::get<double>(rows[0].value(u"decoupling")), 0.0, 1e-9);
  EXPECT_TRUE(db::isNull(rows[0].value(u"running_economy")));
}

TEST_F(EfficiencySectionTest, ARideShowsItsFiguresSplitDecouplingTrendAndDrift) {
  // The ride's row stores no pace factor, yet the section shows one: it fills that tile from the
  // speed samples, 30 / 150 = 0.200.
  const TrainingSession stored = save({QStringLiteral("r1")});
  auto w = section(stored);
  ASSERT_FALSE(w->isEmpty());
  // Speed per beat from the ride's speed samples, next to its power per beat; no running economy.
  EXPECT_EQ(tileLabels(*w), (QStringList{"HR-Pace Factor", "HR-Power Factor", "Decoupling"}));
  EXPECT_EQ(tileValue(*w, "HR-Pace Factor"), QStringLiteral("0.200"));
  EXPECT_EQ(tileValue(*w, "HR-Pace Factor", "unitText"), QStringLiteral("km/h per bpm"));
  EXPECT_EQ(tileValue(*w, "HR-Power Factor"), QStringLiteral("1.33"));
  EXPECT_EQ(tileValue(*w, "Decoupling"), QStringLiteral("0.0"));
  EXPECT_TRUE(has(*w, "splitCard"));
  // Constant speed makes both halves alike.
  EXPECT_EQ(w->data().splitAnalysis->splitType, SplitType::even);
  EXPECT_TRUE(has(*w, "decouplingCard"));
  EXPECT_TRUE(has(*w, "trendCard"));  // the session itself is the one point of its trend
  ASSERT_TRUE(has(*w, "relativeDriftDecoupling"));
  // Default athlete: FTP 250, maximum 180: 80 % against 83.3 %.
  EXPECT_NEAR(w->data().relativeDriftResult->drift, 150.0 / 180 * 100 - 80.0, 1e-9);
  EXPECT_FALSE(has(*w, "optimalZoneRecommendation"));  // one session makes no band
  EXPECT_TRUE(w->data().recommendations.empty());
}

TEST_F(EfficiencySectionTest, StoredFiguresWinOverLiveOnes) {
  TrainingSession stored = save({QStringLiteral("r1")});
  // Both values are far from what the samples give, 0.0 and 1.33, so the tiles show which source
  // was taken.
  stored.decoupling = 4.2;
  stored.hrPowerFactor = 9.0;
  auto w = section(stored);
  EXPECT_EQ(tileValue(*w, "Decoupling"), QStringLiteral("4.2"));
  EXPECT_EQ(tileValue(*w, "HR-Power Factor"), QStringLiteral("9.00"));
  ASSERT_TRUE(w->data().decouplingResult);
  // The live result is kept beside the stored figure: the tile says 4.2 while the section's data
  // still holds 0.
  EXPECT_NEAR(w->data().decouplingResult->decouplingPercent, 0.0, 1e-9);
}

TEST_F(EfficiencySectionTest, WhatEachSessionLeavesOut) {
  struct Case {
    const char* name;
    RideSpec spec;
    bool empty, split, decouplingCard, drift;
  };
  // The first row sets heart rate and speed to 0 and keeps only power, which has no beats to be
  // divided by. The other two keep all the defaults and differ in sport alone, so what they leave
  // out is decided by the type.
  const std::vector<Case> cases = {
      {"no heart rate, nothing stored, no speed", {QStringLiteral("a"), "cycling", 120, 0, 200, 0}, true, false, false,
       false},
      {"rowing: no split, no decoupling card", {QStringLiteral("b"), "rowing"}, false, false, false, false},
      {"running: no relative drift", {QStringLiteral("c"), "running"}, false, true, true, false},
  };
  // The rides gather in one database under different ids; a new case needs an id of its own.
  for (const auto& c : cases) {
    auto w = section(save(c.spec));
    EXPECT_EQ(w->isEmpty(), c.empty) << c.name;
    EXPECT_EQ(has(*w, "efficiencyTiles"), !c.empty) << c.name;
    EXPECT_EQ(has(*w, "splitCard"), c.split) << c.name;
    EXPECT_EQ(has(*w, "decouplingCard"), c.decouplingCard) << c.name;
    EXPECT_EQ(has(*w, "relativeDriftDecoupling"), c.drift) << c.name;
  }
}

TEST_F(EfficiencySectionTest, AthleteSettingsDecideTheDriftCardAndTheSpeedUnit) {
  // Without power, a run shows no power per beat.
  const TrainingSession stored = save({QStringLiteral("r1"), QStringLiteral("running"), 120, 150, 0});
  // A changed copy: the fixture's settings stay as they are, and only the section built with this
  // copy shows miles.
  athlete::AthleteSettings miles = settings_->loadAthleteSettings();
  miles.speedUnit = athlete::SpeedUnit::miles;
  auto w = section(stored, 900, miles);
  EXPECT_EQ(tileLabels(*w), (QStringList{"HR-Pace Factor", "Running Economy", "Decoupling"}));
  EXPECT_EQ(tileValue(*w, "HR-Pace Factor", "unitText"), QStringLiteral("mph per bpm"));
  // The factor is converted like a speed: 0.2 * 0.621371 = 0.124 mph per bpm.
  EXPECT_EQ(tileValue(*w, "HR-Pace Factor"), QString::number(0.2 * 0.621371, 'f', 3));

  athlete::AthleteSettings noFtp = settings_->loadAthleteSettings();
  // This ride has power and heart rate, so the missing FTP is the one reason for the missing
  // drift.
  noFtp.ftp = 0;
  EXPECT_FALSE(section(save({QStringLiteral("r2")}), 900, noFtp)->data().relativeDriftResult);
}

// Side by side as the eye sees them: the decoupling card beside the split card, not under it.
bool cardsSideBySide(const QWidget& w) {
  auto* split = w.findChild<QWidget*>(QStringLiteral("splitCard"));
  auto* decoupling = w.findChild<QWidget*>(QStringLiteral("decouplingCard"));
  // Gives false for a missing card as well, so a test that expects false must first assert that
  // both cards exist.
  if (!split || !decoupling) return false;
  // Both positions are mapped to the section, since the cards may sit in different parents and
  // their own coordinates could not be compared.
  const QRect a(split->mapTo(&w, QPoint(0, 0)), split->size());
  const QRect b(decoupling->mapTo(&w, QPoint(0, 0)), decoupling->size());
  // QRect::right() is the last pixel inside, left + width - 1, so cards that touch still pass. The
  // second condition rules out a card placed further down.
  return b.left() >= a.right() && b.top() < a.bottom();
}

TEST_F(EfficiencySectionTest, SplitAndDecouplingShareARowOnlyAboveTheWideWidth) {
  const TrainingSession stored = save({QStringLiteral("r1"), QStringLiteral("running")});
  // The width itself still counts as narrow; one pixel more puts the cards side by side, so both
  // sides of the limit are tested.
  auto w = section(stored, TrainingSessionEfficiencySection::kWideWidth);
  ASSERT_TRUE(w->findChild<QWidget*>(QStringLiteral("splitCard")) && w->findChild<QWidget*>(QStringLiteral("decouplingCard")));
  EXPECT_FALSE(cardsSideBySide(*w));
  w->resize(TrainingSessionEfficiencySection::kWideWidth + 1, 1200);
  // The resize alone is not enough: the new arrangement has to be laid out before the positions
  // are read again.
  QCoreApplication::processEvents();
  EXPECT_TRUE(cardsSideBySide(*w));
}

TEST_F(EfficiencySectionTest, OptimalZoneCardRestsOnFiveSessionsOfTheBand) {
  // Five rides at 152 bpm all fall in the band from 150 to 160. They must be saved before the card
  // is built, which is checked straight after its construction.
  for (int i = 0; i < 5; ++i) save({QStringLiteral("z%1").arg(i), QStringLiteral("cycling"), 120, 152});
  OptimalZoneRecommendation card(QStringLiteral("cycling"), db_);
  ASSERT_FALSE(card.isEmpty());
  EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("optimalZoneLabel"))->text(), QStringLiteral("150–160 bpm"));
  EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("optimalZoneBasis"))->text(), QStringLiteral("Based on 5 sessions"));
  EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("optimalZoneConfidence"))->text(), QStringLiteral("Low confidence"));
  // The label must not exist at all, not merely be empty.
  EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("optimalZoneShift")), nullptr);
  // The stored rides are cycling, so another sport has nothing to rest on, and a card without a
  // database is empty instead of failing.
  EXPECT_TRUE(OptimalZoneRecommendation(QStringLiteral("running"), db_).isEmpty());
  EXPECT_TRUE(OptimalZoneRecommendation(QStringLiteral("cycling"), nullptr).isEmpty());
}

TEST(EfficiencyViewsTest, ConfidenceLevelsBySessionCount) {
  struct Case {
    int sessions;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{5, "Low"}, {10, "Low"}, {11, "Medium"}, {20, "Medium"}, {21, "High"}}) {
    // The level is taken from sessions / 30: 10 gives 0.33 and is low, 11 gives 0.37 and is
    // medium; 20 gives 0.67 and is medium, 21 gives 0.70 and is high.
    EXPECT_EQ(confidenceLevel(c.sessions / 30.0).text, QString::fromLatin1(c.text)) << c.sessions;
  }
}

// The bars' heights as the plot holds them, left to right.
std::vector<double> drawnBars(const ZoneDistributionChart& chart) {
  // Pairs of key and height from every bar plottable of the plot, so the result does not depend on
  // how the chart spreads its bars over them.
  std::vector<std::pair<double, double>> bars;
  QCustomPlot* plot = chart.chart()->plot();
  for (int i = 0; i < plot->plottableCount(); ++i)
    if (auto* b = qobject_cast<QCPBars*>(plot->plottable(i)))
      for (const QCPBarsData& d : *b->data()) bars.emplace_back(d.key, d.value);
  // Pairs sort by key first, which puts the heights in order from left to right.
  std::sort(bars.begin(), bars.end());
  std::vector<double> out;
  for (const auto& bar : bars) out.push_back(bar.second);
  return out;
}

// The band names written under the bars.
QStringList drawnBandLabels(ZoneDistributionChart& chart) {
  // The tick labels are worked out when the plot is drawn, so the chart gets a size, is shown and
  // is replotted before they are read.
  chart.resize(400, 160);
  chart.show();
  test::processPendingEvents();
  chart.chart()->plot()->replot(QCustomPlot::rpImmediateRefresh);
  QStringList labels;
  // Ticks without text are left out, so the list holds just the names a reader would see.
  for (const QString& label : chart.chart()->plot()->xAxis->tickVectorLabels())
    if (!label.isEmpty()) labels << label;
  return labels;
}

TEST(EfficiencyViewsTest, ZoneChartPlotsSpeedBandsWhenAnyHasThemAndMarksTheOptimalGreen) {
  // A band's limits, its speed per beat, its power per beat and whether it is the optimal one. The
  // last band has power only: since others have speed, the chart plots speed, and 2.5 must not
  // appear among values of another unit.
  const std::vector<ZoneDataPoint> zones = {
      {140, 150, 0.07, {}, false}, {150, 160, 0.08, 1.9, true}, {160, 170, {}, 2.5, false}};
  ZoneDistributionChart chart(zones, QStringLiteral("HR-Pace Factor"), 160);
  ASSERT_NE(chart.chart(), nullptr);
  EXPECT_EQ(drawnBars(chart), (std::vector<double>{0.07, 0.08}));  // speed per beat, the band without it left out
  EXPECT_EQ(drawnBandLabels(chart), (QStringList{"140-150", "150-160"}));
  // The second bar is the band from 150 to 160, the one marked optimal.
  EXPECT_EQ(chart.chart()->barColor(0, 1), kEfficiencyGood);
  EXPECT_NE(chart.chart()->barColor(0, 0), kEfficiencyGood);
  // With no speed in any band the chart turns to power, so the band left out above is now drawn.
  ZoneDistributionChart powerOnly({{160, 170, {}, 2.5, false}}, QStringLiteral("HR-Power Factor"), 160);
  ASSERT_NE(powerOnly.chart(), nullptr);
  EXPECT_EQ(drawnBars(powerOnly), std::vector<double>{2.5});
  EXPECT_EQ(drawnBandLabels(powerOnly), QStringList{"160-170"});
  // Without bands no chart is made; callers must expect a null pointer.
  EXPECT_EQ(ZoneDistributionChart({}, QStringLiteral("x"), 160).chart(), nullptr);
}

TEST(EfficiencyViewsTest, TrendChartLabelsEachDayOnce) {
  constexpr qint64 kTrendStart = 1714804200;  // 06:30 UTC, 4 May 2024
  // One day and two days leave room for more ticks than days, where a label could repeat; 90 days
  // have more days than ticks fit.
  for (const int days : {1, 2, 90}) {
    std::vector<EfficiencyTrendPoint> points;
    for (int i = 0; i < days; ++i)
      points.push_back({DateTime::utcFromSeconds(kTrendStart + qint64(i) * 86400), 1.0 + i * 0.01});
    EfficiencyTrendChart trend(points, QStringLiteral("Trend"), QStringLiteral("HR-Pace Factor"), 120);
    trend.resize(700, 120);
    trend.show();
    test::processPendingEvents();
    ASSERT_NE(trend.chart(), nullptr);
    // Draws now, so that the axis labels read next belong to the final size.
    trend.chart()->plot()->replot(QCustomPlot::rpImmediateRefresh);
    QStringList labels;
    for (const QString& label : trend.chart()->plot()->xAxis->tickVectorLabels())
      if (!label.isEmpty()) labels << label;
    EXPECT_FALSE(labels.isEmpty()) << days;
    // removeDuplicates() returns how many entries it took out, so 0 means that each label was
    // there once.
    EXPECT_EQ(labels.removeDuplicates(), 0) << days << " " << labels.join(' ').toStdString();
  }
}

TEST(EfficiencyViewsTest, DriftRatingTextsAndColours) {
  struct Case {
    double drift;
    QColor color;
    const char* text;
    bool note;
  };
  // 5.0 is still a warning and has no note, 5.1 is bad and has one, so the limit belongs to the
  // milder side. A negative drift loses its sign in the text: -3.0 reads 3.0 and is rated good.
  const std::vector<Case> cases = {{5.0, kEfficiencyWarning, "Drift: 5.0 percentage points", false},
                                   {5.1, kEfficiencyBad, "Drift: 5.1 percentage points", true},
                                   {2.0, kEfficiencyGood, "Drift: 2.0 percentage points", false},
                                   {-3.0, kEfficiencyGood, "Drift: 3.0 percentage points", false}};
  for (const auto& c : cases) {
    // Put together by hand instead of calculated, so the drift sits exactly on the limit being
    // tested.
    RelativeDriftDecouplingResult r;
    r.points = {{DateTime::utcFromSeconds(kSectionStart), 0, 80, 80 + c.drift}};
    r.finalPowerPercent = 80;
    r.finalHrPercent = 80 + c.drift;
    r.drift = c.drift;
    RelativeDriftDecouplingWidget w(r, 200);
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("driftText"))->text(), QString::fromLatin1(c.text)) << c.drift;
    EXPECT_EQ(w.findChild<QWidget*>(QStringLiteral("driftDot"))->property("color").value<QColor>(), c.color) << c.drift;
    // The note label is created only for a bad drift, so its absence is a null pointer.
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("driftNote")) != nullptr, c.note) << c.drift;
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("finalPowerPercent"))->text(), QStringLiteral("80.0%"));
  }
}

TEST(EfficiencyViewsTest, DriftChartLabelsAndDownsampling) {
  // Minutes are not carried into hours, so 3600 reads 60:00, and seconds are padded to two digits,
  // so 125 reads 2:05. Text that is not a number gives an empty label.
  for (const auto& [in, out] : std::vector<std::pair<QString, QString>>{
           {"59.0", "0:59"}, {"3600.0", "60:00"}, {"125", "2:05"}, {"abc", ""}, {"", ""}}) {
    EXPECT_EQ(formatDriftDuration(in), out) << in.toStdString();
  }
  auto points = [](int n) {
    std::vector<RelativeDriftDataPoint> p;
    for (int i = 0; i < n; ++i) p.push_back({DateTime::utcFromSeconds(kSectionStart + i), double(i), 1, 1});
    return p;
  };
  // A hundred points pass unchanged; thinning starts above that.
  EXPECT_EQ(downsampleDriftPoints(points(100)).size(), 100u);
  const auto thousand = downsampleDriftPoints(points(1000));
  // Steps of ten from 0 to 990 give 100 points and miss the end at 999, which is added so that the
  // curve reaches the end of the session.
  ASSERT_EQ(thousand.size(), 101u);  // every tenth, then the last
  EXPECT_EQ(thousand[1].elapsedSeconds, 10.0);
  EXPECT_EQ(thousand.back().elapsedSeconds, 999.0);
}

TEST(EfficiencyViewsTest, SplitCardHalvesAndInfoTexts) {
  SplitAnalysis split;
  // The half second is cut, not rounded: 61.5 s reads 1m 01s. The second half, 3725 s, stays in
  // minutes, 62m 05s.
  split.firstHalfDuration = std::chrono::milliseconds(61500);
  split.secondHalfDuration = std::chrono::seconds(3725);
  split.splitType = SplitType::positive;
  // Given by hand, not derived: the two durations would give about 5956.9 %. The card must print
  // the number it gets.
  split.differencePercent = 5960.0;
  EXPECT_EQ(splitHalvesText(split), QStringLiteral("First half: 1m 01s → Second half: 62m 05s"));
  SplitAnalysisCard card(split);
  EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("splitWord"))->text(), QStringLiteral("POSITIVE"));
  EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("splitDifference"))->text(), QStringLiteral("+5960.0%"));

  // Collects the titles alone; the comparison below covers their order as well as their number.
  auto titles = [](bool running) {
    QStringList out;
    for (const auto& [title, text] : efficiencyInfoSections(running)) out << title;
    return out;
  };
  EXPECT_EQ(titles(true),
            (QStringList{"HR-Pace Factor", "Decoupling", "Early vs Late Ratio", "Split Analysis"}));
  // Without running, the first section is about power instead of pace, and relative drift is added
  // at the end, in line with the drift card that runs don't get.
  EXPECT_EQ(titles(false), (QStringList{"HR-Power Factor", "Decoupling", "Early vs Late Ratio", "Split Analysis",
                                        "Relative Drift Decoupling"}));
}

}  // namespace
}  // namespace vadavuv::training
