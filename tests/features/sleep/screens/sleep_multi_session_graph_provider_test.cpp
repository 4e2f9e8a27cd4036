// The comparison graph's model: x modes, sample rules, averages, default selection, colours,
// hover and the change check that keeps an unchanged workbench from redrawing.
#include <gtest/gtest.h>

#include "features/sleep/screens/graph/sleep_multi_session_graph_provider.h"
#include "l10n/app_localizations.h"
#include "support/local_time.h"
#include "support/signal_count.h"

namespace vadavuv::sleep {
namespace {

using duck::SleepPhase;

// A night as a test edits it, turned into the provider's input by mapOf. Whatever stays empty here
// is missing from that input, so a test fills just the variables it is about.
struct Night {
  QString integration = QStringLiteral("oura");
  QString id;
  std::optional<QDateTime> date;
  std::map<QDateTime, int> hr, hrv;
  std::map<QDateTime, double> breathing;
  std::map<QDateTime, SleepPhase> hypnogram;
};

// Writes a night as the flat key list the provider reads, with keys such as
// "oura.sleep.hr_samples". The id key is written even for an empty id, so a test that wants a
// night without one has to erase the key afterwards. A variable without samples gets no key at
// all.
SleepSessionMap mapOf(const Night& n) {
  const QString p = n.integration + QStringLiteral(".sleep.");
  SleepSessionMap m;
  m.emplace_back(QStringLiteral("domainType"), QStringLiteral("sleep"));
  m.emplace_back(p + "id", n.id);
  m.emplace_back(p + "integration", n.integration);
  // The date key stays in the list without a date and then holds an unset value, which the naming
  // test expects to read as "Unknown Date".
  m.emplace_back(p + "date", n.date ? SleepMapValue(n.date->toMSecsSinceEpoch()) : SleepMapValue());
  // Each call copies the samples behind a new pointer. Two maps of the same night are therefore
  // equal in content but not in address, and changing a Night later does not reach a map already
  // built from it.
  if (!n.hr.empty()) m.emplace_back(p + "hr_samples", std::make_shared<const std::map<QDateTime, int>>(n.hr));
  if (!n.hrv.empty()) m.emplace_back(p + "hrv_samples", std::make_shared<const std::map<QDateTime, int>>(n.hrv));
  if (!n.breathing.empty())
    m.emplace_back(p + "breathing_samples", std::make_shared<const std::map<QDateTime, double>>(n.breathing));
  if (!n.hypnogram.empty())
    m.emplace_back(p + "hypnogram", std::make_shared<const std::map<QDateTime, SleepPhase>>(n.hypnogram));
  return m;
}

// An hour before midnight, so samples more than 3600 s in fall on the next calendar day while the
// night keeps the name 01.03.2024.
const QDateTime kStart = localTime(2024, 3, 1, 23, 0);

// Builds a heart rate night from offsets in seconds after its start: {300, 58} becomes 58 at
// 23:05. The date is midnight of the start's own day, and an offset given twice keeps its last
// value.
Night hrNight(const QString& id, std::vector<std::pair<int, int>> secondsAndValues, QDateTime start = kStart) {
  Night n;
  n.id = id;
  n.date = QDateTime(start.date(), QTime(0, 0));
  for (const auto& [s, v] : secondsAndValues) n.hr[start.addSecs(s)] = v;
  return n;
}

// Matches by substring, so the part must be chosen to fit one kind of series: "Heart rate avg"
// finds the combined line but not a night's own "Heart rate (avg: 58.0)". The copies stay valid
// when the provider rebuilds its list.
std::vector<SleepGraphSeries> seriesNamed(const SleepMultiSessionGraphProvider& p, const QString& part) {
  std::vector<SleepGraphSeries> out;
  for (const auto& s : p.chartSeries())
    if (s.name.contains(part)) out.push_back(s);
  return out;
}

TEST(SleepGraphProvider, TimeFromStartIsWholeSecondsSinceTheNightsFirstSample) {
  Night n = hrNight("a", {{0, 50}});
  // 3725.9 s are cut to 3725, not rounded to 3726, while the point's original timestamp keeps its
  // milliseconds.
  n.hr[kStart.addMSecs(3725900)] = 55;  // 1 h 2 min 5.9 s later
  SleepMultiSessionGraphProvider p;
  p.initialize({mapOf(n)}, {});
  const auto points = p.pointsFor(0, "hr");
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[1].x, 3725.0);
  EXPECT_EQ(points[1].originalTimestamp, kStart.addMSecs(3725900));
}

TEST(SleepGraphProvider, TimeOfDayPlacesANightByItsCalendarDates) {
  // No date is set, so the placement has to come from the samples themselves. The day of the first
  // one becomes 1 January 2024 and the clock time is kept to the millisecond.
  Night n;
  n.id = "a";
  n.hr[localTime(2024, 3, 1, 23, 15).addMSecs(30250)] = 60;
  n.hr[localTime(2024, 3, 2, 1, 0)] = 55;
  SleepMultiSessionGraphProvider p;
  p.initialize({mapOf(n)}, {});
  p.setXAxisMode(SleepXAxisDisplayMode::timeOfDay);
  const auto points = p.pointsFor(0, "hr");
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(points[0].x)), localTime(2024, 1, 1, 23, 15).addMSecs(30250));
  // After midnight the night continues on 2 January, after its evening samples.
  EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(points[1].x)), localTime(2024, 1, 2, 1, 0));

  // The x mode set above outlives the new nights. 20 June lands on 1 January like 1 March did, and
  // 13:00 stays 13:00 on the clock even where summer and winter differ in their offset from UTC.
  Night sameDay;
  sameDay.id = "b";
  sameDay.hr[localTime(2024, 6, 20, 13, 0)] = 70;
  p.initialize({mapOf(sameDay)}, {});
  EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(p.pointsFor(0, "hr")[0].x)), localTime(2024, 1, 1, 13, 0));
}

TEST(SleepGraphProvider, SampleRulesByVariable) {
  Night n;
  n.id = "a";
  // A heart rate of 0 counts as no reading and is dropped. Breathing keeps 0.0 and drops the
  // negative value, so one shared "greater than zero" rule would break it. Stages come out as
  // numbers, REM as 3 and deep as 1.
  n.hr = {{kStart, 0}, {kStart.addSecs(60), 50}};
  n.breathing = {{kStart, 0.0}, {kStart.addSecs(60), -1.0}, {kStart.addSecs(120), 14.0}};
  n.hypnogram = {{kStart, SleepPhase::rem}, {kStart.addSecs(60), SleepPhase::deep}};
  SleepMultiSessionGraphProvider p;
  p.initialize({mapOf(n)}, {});
  struct Case {
    const char* variable;
    std::vector<double> values;
  };
  for (const Case& c : {Case{"hr", {50}}, Case{"breathing", {0.0, 14.0}}, Case{"hypnogram", {3, 1}}}) {
    std::vector<double> got;
    for (const auto& pt : p.pointsFor(0, c.variable)) got.push_back(pt.value);
    EXPECT_EQ(got, c.values) << c.variable;
  }
}

TEST(SleepGraphProvider, CombinedAndNightAveragesMeetOnlyAtEqualX) {
  // Worked through: at 0 s the nights give (60 + 50) / 2 = 55, at 300 s (58 + 54) / 2 = 56. At 600
  // s night a stands alone, so the combined line ends at 300 with two points.
  const Night a = hrNight("a", {{0, 60}, {300, 58}, {600, 56}});
  // A day later on the calendar, yet both nights begin at x 0 because the provider starts out in
  // time-from-start mode; that is what lets their samples meet.
  const Night b = hrNight("b", {{0, 50}, {300, 54}}, kStart.addDays(1));
  SleepMultiSessionGraphProvider p;
  p.initialize({mapOf(a), mapOf(b)}, {});
  p.toggleShowAverages();
  p.toggleShowIndividualAverages();
  const auto combined = seriesNamed(p, "Heart rate avg");
  ASSERT_EQ(combined.size(), 1u);
  ASSERT_EQ(combined[0].points.size(), 2u);
  EXPECT_EQ(combined[0].points[0].x, 0.0);
  EXPECT_DOUBLE_EQ(combined[0].points[0].value, 55.0);
  EXPECT_EQ(combined[0].points[1].x, 300.0);
  EXPECT_DOUBLE_EQ(combined[0].points[1].value, 56.0);
  // The long dash tells the combined average from a night's own, which is drawn with {4, 4}.
  EXPECT_EQ(combined[0].dashPattern, (QVector<qreal>{8, 8}));

  // Night a's own average is (60 + 58 + 56) / 3 = 58.0 and its line runs over the whole night, 0
  // to 600 s, past the end of the combined one. The number belongs to the name; the legend text
  // leaves it out.
  const auto own = seriesNamed(p, "01.03.2024 oura - Heart rate (avg: 58.0)");
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].legendText, "01.03.2024 oura - Heart rate avg");
  EXPECT_EQ(own[0].points.front().x, 0.0);
  EXPECT_EQ(own[0].points.back().x, 600.0);
  // A night's average in its name is written as the language in effect writes numbers.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  SleepMultiSessionGraphProvider finnish;
  finnish.initialize({mapOf(a), mapOf(b)}, {});
  finnish.toggleShowIndividualAverages();
  const auto finnishOwn = seriesNamed(finnish, "01.03.2024 oura - Syke (ka.: 58,0)");
  ASSERT_EQ(finnishOwn.size(), 1u);
  EXPECT_EQ(finnishOwn[0].legendText, "01.03.2024 oura - Syke, ka.");
  // The language holds for the whole process, so it is cleared before other tests compare English
  // names.
  l10n::AppLocalizations::clearCurrent();

  // One night never has a combined average.
  p.initialize({mapOf(a)}, {});
  // Both average switches are still on from above, so the missing line comes from there being one
  // night and not from a switch.
  EXPECT_TRUE(seriesNamed(p, "Heart rate avg").empty());
}

// One sample is enough to make a variable selectable. Heart rate is chosen alone even when HRV is
// there too, HRV steps in when heart rate is missing, and breathing by itself is left for the user
// to choose.
TEST(SleepGraphProvider, DefaultSelectionPrefersHeartRateThenHrv) {
  struct Case {
    const char* name;
    bool hr, hrv, breathing;
    QStringList selected;
  };
  for (const Case& c : {Case{"all", true, true, true, {"hr"}}, Case{"hrv and breathing", false, true, true, {"hrv"}},
                        Case{"breathing only", false, false, true, {}}}) {
    Night n;
    n.id = "a";
    if (c.hr) n.hr[kStart] = 50;
    if (c.hrv) n.hrv[kStart] = 40;
    if (c.breathing) n.breathing[kStart] = 14;
    SleepMultiSessionGraphProvider p;
    p.initialize({mapOf(n)}, {});
    EXPECT_EQ(p.selectedVariables(), c.selected) << c.name;
  }
  // Deselecting everything is refilled at the next change of the workbench.
  SleepMultiSessionGraphProvider p;
  p.initialize({mapOf(hrNight("a", {{0, 50}}))}, {});
  p.toggleVariable("hr");
  EXPECT_TRUE(p.selectedVariables().isEmpty());
  // The second night is what makes this a change; the same single night again would pass as
  // unchanged and leave the selection empty. Both nights have heart rate, yet it is offered as one
  // chip.
  p.initialize({mapOf(hrNight("a", {{0, 50}})), mapOf(hrNight("b", {{0, 52}}))}, {});
  EXPECT_EQ(p.selectedVariables(), QStringList{"hr"});
  EXPECT_EQ(p.availableChipVariables(), QStringList{"hr"});
}

TEST(SleepGraphProvider, ColoursComeFromTheMapThenThePalette) {
  std::vector<SleepSessionMap> nights;
  // Ids are the places 0 to 10 as text, so the colour map's key "1" means the second night. Place
  // 10 gets the colour of place 0 again because the palette starts over.
  for (int i = 0; i < 11; ++i) nights.push_back(mapOf(hrNight(QString::number(i), {{0, 50 + i}})));
  SleepMultiSessionGraphProvider p;
  p.initialize(nights, {{QStringLiteral("1"), QColor(Qt::black)}});
  ASSERT_EQ(p.sessionColors().size(), 11u);
  EXPECT_EQ(p.sessionColors()[0], QColor::fromRgba(0xFF2196F3));
  EXPECT_EQ(p.sessionColors()[1], QColor(Qt::black));
  EXPECT_EQ(p.sessionColors()[10], QColor::fromRgba(0xFF2196F3));
}

TEST(SleepGraphProvider, HoverEmphasisesOneNight) {
  SleepMultiSessionGraphProvider p;
  p.initialize({mapOf(hrNight("a", {{0, 50}})), mapOf(hrNight("b", {{0, 52}}))}, {});
  p.toggleShowIndividualAverages();
  p.setHoveredSessionId(QStringLiteral("a"));
  // The nights' own lines come first and their averages after them, so indexes 0 and 1 are nights
  // a and b and index 2 is an average.
  const auto& s = p.chartSeries();
  ASSERT_GE(s.size(), 4u);
  // The hovered night goes from width 2.0 to 4.5 at full opacity, while the other keeps its width
  // and fades to 0.4.
  EXPECT_EQ(s[0].width, 4.5);
  EXPECT_EQ(s[0].opacity, 1.0);
  EXPECT_EQ(s[1].width, 2.0);
  EXPECT_EQ(s[1].opacity, 0.4);
  EXPECT_EQ(s[2].width, 1.5);  // averages keep their look
  // A night not in the list marks nothing: no series is dimmed or thickened.
  p.setHoveredSessionId(QStringLiteral("nobody"));
  // The list is fetched anew after the hover changed instead of going through the reference taken
  // above, which a rebuild may have left pointing at replaced series.
  for (const auto& series : p.chartSeries()) EXPECT_EQ(series.opacity, 1.0) << series.name.toStdString();
  EXPECT_EQ(p.chartSeries()[0].width, 2.0);
  EXPECT_EQ(p.chartSeries()[1].width, 2.0);
}

TEST(SleepGraphProvider, HiddenNightsLeaveOnlyTheirAverages) {
  SleepMultiSessionGraphProvider p;
  p.initialize({mapOf(hrNight("a", {{0, 50}, {60, 52}}))}, {});
  p.toggleHideIndividualSessions();
  p.toggleShowIndividualAverages();
  // Two samples, one series: the night's line is gone, and the kind and the short dash show that
  // its average is what remains. Hiding a night must not take its samples out of the average.
  ASSERT_EQ(p.chartSeries().size(), 1u);
  EXPECT_EQ(p.chartSeries()[0].kind, SleepGraphSeriesKind::line);
  EXPECT_EQ(p.chartSeries()[0].dashPattern, (QVector<qreal>{4, 4}));
}

TEST(SleepGraphProvider, NamesCarryTheDateIntegrationAndVariable) {
  Night n = hrNight("a", {{0, 50}});
  n.hrv[kStart] = 40;
  n.hypnogram[kStart] = SleepPhase::light;
  SleepMultiSessionGraphProvider p;
  p.initialize({mapOf(n)}, {});
  p.toggleVariable("hrv");
  p.toggleVariable("hypnogram");
  // Heart rate is selected by default, so two toggles make three series. Toggling "hr" as well
  // would switch it off.
  ASSERT_EQ(p.chartSeries().size(), 3u);
  EXPECT_EQ(p.chartSeries()[1].name, "01.03.2024 oura - HRV");
  EXPECT_EQ(p.chartSeries()[2].kind, SleepGraphSeriesKind::stepLine);
  // The samples and the id stay as they were and just the date goes, so the new name can appear
  // only if a changed date gets past the change check too.
  n.date.reset();
  p.initialize({mapOf(n)}, {});
  EXPECT_TRUE(p.chartSeries()[0].name.startsWith("Unknown Date"));
}

// An unchanged workbench (ids in any order, same colours, same samples) rebuilds nothing; new
// samples under the same id redraw.
TEST(SleepGraphProvider, ChangeCheckComparesIdsColoursAndSamples) {
  const Night a = hrNight("a", {{0, 50}});
  const Night b = hrNight("b", {{0, 60}});
  SleepMultiSessionGraphProvider p;
  p.initialize({mapOf(a), mapOf(b)}, {{"a", Qt::red}});
  // The count after the first fill is the base for the later comparisons, so the test does not
  // depend on how many builds that fill takes. The signal counter is attached after it for the
  // same reason.
  const int generated = p.generationCount();
  vadavuv::testing::SignalCount notified(&p, &SleepMultiSessionGraphProvider::changed);
  // The maps are built again, so their sample pointers are new. Staying at the same count needs a
  // comparison of the samples' content.
  p.initialize({mapOf(a), mapOf(b)}, {{"a", Qt::red}});
  EXPECT_EQ(p.generationCount(), generated);
  EXPECT_EQ(notified.count(), 0);

  p.initialize({mapOf(a), mapOf(b)}, {{"a", Qt::blue}});
  EXPECT_EQ(p.generationCount(), generated + 1);

  // Same id and same blue as in the call before, so the extra sample is the single difference; a
  // check of ids and colours alone would keep drawing one point.
  Night resynced = a;
  resynced.hr[kStart.addSecs(60)] = 70;
  p.initialize({mapOf(resynced), mapOf(b)}, {{"a", Qt::blue}});
  EXPECT_EQ(p.generationCount(), generated + 2);
  EXPECT_EQ(p.chartSeries()[0].points.size(), 2u);
}

TEST(SleepGraphProvider, ReadsTheIntegrationAndIdByItsRules) {
  struct Case {
    const char* name;
    SleepSessionMap map;
    std::optional<QString> integration, id;
  };
  // The integration is read from a plain or a prefixed key and, failing both, from the prefix of
  // any key that names a provider: "garmin.sleep.duration" is enough. The id has no such fallback
  // and stays unset.
  const std::vector<Case> cases{
      {"plain keys", {{"integration", QString("polar")}, {"id", QString("x")}}, QString("polar"), QString("x")},
      {"prefixed keys",
       {{"apple_health.sleep.integration", QString("apple_health")}, {"apple_health.sleep.id", QString("y")}},
       QString("apple_health"), QString("y")},
      {"only a garmin key", {{"garmin.sleep.duration", qint64(5)}}, QString("garmin"), std::nullopt},
      {"nothing", {{"duration", qint64(5)}}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SleepMultiSessionGraphProvider::integrationOf(c.map), c.integration) << c.name;
    EXPECT_EQ(SleepMultiSessionGraphProvider::sessionIdOf(c.map), c.id) << c.name;
  }
}

// The series of a provider, as text: what a night's reuse of its earlier points must not change.
std::vector<std::string> seriesText(const SleepMultiSessionGraphProvider& p) {
  // Compares name, colour with its alpha, opacity and the points; width, dash, kind and legend
  // text are not part of the text. The x is written as a plain whole number, since time-of-day
  // values are milliseconds since the epoch and an exponent would hide small differences.
  std::vector<std::string> out;
  for (const auto& s : p.chartSeries()) {
    QString t = s.name + QLatin1Char('|') + s.color.name(QColor::HexArgb) + QLatin1Char('|') + QString::number(s.opacity);
    for (const auto& pt : s.points) t += QStringLiteral(" %1:%2").arg(pt.x, 0, 'f', 0).arg(pt.value);
    out.push_back(t.toStdString());
  }
  return out;
}

// Nights handed over one more at a time, and some taken away, draw what the same nights handed
// over in one go draw: nights without an id (keyed by their place), two nights under one id
// (sharing one earliest sample), a night whose samples changed under its id, in both x modes.
TEST(SleepGraphProvider, NightsHandedOverOneByOneDrawWhatTheSameNightsDrawAtOnce) {
  // Shares its id with the next night but starts half an hour earlier, at 22:30, so adding it
  // moves the earliest sample known for that id.
  Night early = hrNight("same", {{0, 50}, {600, 55}}, kStart.addSecs(-1800));
  Night late = hrNight("same", {{0, 60}, {300, 65}});
  Night noId = hrNight("", {{0, 40}, {120, 42}}, kStart.addDays(1));
  Night otherNoId = hrNight("", {{0, 70}, {60, 72}}, kStart.addDays(2));
  Night a = hrNight("a", {{0, 45}, {60, 47}});
  Night resynced = a;
  resynced.hr[kStart.addSecs(120)] = 49;
  // Takes the id key out for nights with an empty id, because a missing id and an empty one are
  // different input.
  const auto m = [](const Night& n) {
    SleepSessionMap map = mapOf(n);
    if (n.id.isEmpty())
      std::erase_if(map, [](const auto& entry) { return entry.first == QLatin1String("oura.sleep.id"); });
    return map;
  };
  // Each step is handed to the same provider as the one before, so the order matters: nights are
  // added, taken away, swapped at one place and changed under their id. The empty step clears the
  // workbench, and the night after it sits at place 0 instead of its earlier place 1.
  const std::vector<std::vector<SleepSessionMap>> steps{
      {m(a)},
      {m(a), m(noId)},
      {m(a), m(noId), m(otherNoId)},
      {m(a), m(otherNoId)},  // the night without an id at place 1 is another night now
      {m(a), m(otherNoId), m(late)},
      {m(a), m(otherNoId), m(late), m(early)},  // one id, two nights: the later earliest counts
      {m(resynced), m(otherNoId), m(late), m(early)},
      {m(late), m(resynced)},
      {},
      {m(noId)},
  };
  for (const auto mode : {SleepXAxisDisplayMode::timeFromStart, SleepXAxisDisplayMode::timeOfDay}) {
    // Lives through all the steps and can carry points over, while the provider it is compared
    // with is new in each step and has nothing to reuse. Mode and averages are set alike in both,
    // so a difference can come only from the reuse.
    SleepMultiSessionGraphProvider stepwise;
    stepwise.setXAxisMode(mode);
    stepwise.toggleShowAverages();
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const std::map<QString, QColor> colours{{"a", Qt::red}, {"same", Qt::green}};
      stepwise.initialize(steps[i], colours);
      SleepMultiSessionGraphProvider once;
      once.setXAxisMode(mode);
      once.toggleShowAverages();
      once.initialize(steps[i], colours);
      EXPECT_EQ(seriesText(stepwise), seriesText(once)) << "step " << i << ", mode " << toString(mode).toStdString();
    }
    // Switching the x mode back and forth keeps both modes' points right.
    stepwise.setXAxisMode(mode == SleepXAxisDisplayMode::timeOfDay ? SleepXAxisDisplayMode::timeFromStart
                                                                     : SleepXAxisDisplayMode::timeOfDay);
    stepwise.setXAxisMode(mode);
    // The stepwise provider still holds the last step here, hence the comparison with
    // steps.back().
    SleepMultiSessionGraphProvider once;
    once.setXAxisMode(mode);
    once.toggleShowAverages();
    once.initialize(steps.back(), {{"a", Qt::red}, {"same", Qt::green}});
    EXPECT_EQ(seriesText(stepwise), seriesText(once));
  }
}

}  // namespace
}  // namespace vadavuv::sleep

// The graph view over the provider.
#include "features/sleep/screens/graph/sleep_multi_session_graph.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/qcustomplot_include.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dropdown/vadavuv_chips.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QFrame>
#include <QLabel>

#include <limits>

#include "l10n/texts/sleep_texts.h"

namespace vadavuv::sleep {
namespace {

// A series with its values at x 0, 1, 2 and so on, without sample times, as an average line has
// it.
SleepGraphSeries seriesWith(std::vector<double> values, QString name = QStringLiteral("s")) {
  SleepGraphSeries s;
  s.name = std::move(name);
  for (std::size_t i = 0; i < values.size(); ++i) s.points.push_back({static_cast<double>(i), values[i], std::nullopt});
  return s;
}

TEST(SleepGraphView, CommonRangeElapsedTextsAndStageNames) {
  struct Case {
    std::vector<double> values;
    std::pair<double, double> range;
  };
  // The margin is a tenth of the spread on each side: 40 to 90 spreads over 50 and becomes 35 to
  // 95. From 0.5 to 10.5 the lower end would be -0.5 and is held at 0. No values give 0 to 100, so
  // the axis has a range even when empty.
  for (const Case& c : {Case{{40, 90}, {35, 95}}, Case{{2, 12}, {1, 13}}, Case{{0.5, 10.5}, {0, 11.5}}, Case{{}, {0, 100}}}) {
    const auto r = sleepGraphValueRange({seriesWith(c.values)});
    EXPECT_DOUBLE_EQ(r.first, c.range.first);
    EXPECT_DOUBLE_EQ(r.second, c.range.second);
  }
  EXPECT_EQ(sleepGraphElapsedText(3725), "01:02:05");
  // Hours run on past a day instead of starting over: 90000 / 3600 = 25.
  EXPECT_EQ(sleepGraphElapsedText(90000), "25:00:00");
  EXPECT_EQ(sleepGraphStageText(3), "REM");
  EXPECT_EQ(sleepGraphStageText(5), "Unknown");
}

TEST(SleepGraphView, TooltipShowsElapsedAndClockTimesAndStageNames) {
  SleepGraphSeries hr = seriesWith({});
  hr.name = "01.03.2024 oura - Heart rate";
  // The x is 3725 s and the sample was taken at 23:07:05. The tooltip's title is written from the
  // first, the clock time in brackets from the second.
  hr.points = {{3725, 55.04, localTime(2024, 3, 1, 23, 7).addSecs(5)}};
  SleepGraphSeries hyp = seriesWith({});
  hyp.name = "01.03.2024 oura - Hypnogram";
  const std::vector<SleepGraphSeries> series{hr, hyp};
  // Each value is paired with the index of its series. 55.04 is cut to one decimal, 3 is written
  // as REM, and the not-a-number value stands for a stage that is absent and must read N/A instead
  // of a number.
  const QString text = sleepGraphTooltip(series, SleepXAxisDisplayMode::timeFromStart, 3725,
                                         {{0, 55.04}, {1, 3}, {1, std::numeric_limits<double>::quiet_NaN()}});
  EXPECT_TRUE(text.contains("<b>01:02:05</b>"));
  EXPECT_TRUE(text.contains("(23:07:05)"));
  EXPECT_TRUE(text.contains("01.03.2024 oura - Heart rate: 55.0"));
  EXPECT_TRUE(text.contains("01.03.2024 oura - Hypnogram: REM"));
  EXPECT_TRUE(text.contains("Hypnogram: N/A"));
  // An average line's points carry no sample time: the title alone, or the x's clock time.
  const std::vector<SleepGraphSeries> avg{seriesWith({58}, "Heart rate avg")};
  EXPECT_FALSE(sleepGraphTooltip(avg, SleepXAxisDisplayMode::timeFromStart, 0, {{0, 58}}).contains("<i"));
  // In time-of-day mode the x itself is a moment on the reference day, so the title can show
  // 23:15:00 without any sample time.
  const double at = static_cast<double>(localTime(2024, 1, 1, 23, 15).toMSecsSinceEpoch());
  EXPECT_TRUE(sleepGraphTooltip(avg, SleepXAxisDisplayMode::timeOfDay, at, {{0, 58}}).contains("<b>23:15:00</b>"));
  EXPECT_TRUE(sleepGraphTooltip(avg, SleepXAxisDisplayMode::timeOfDay, at, {}).isEmpty());
}

TEST(SleepGraphView, StatesFollowTheProvider) {
  // The graph is built over a provider that has no nights yet and is not touched again; what it
  // shows later comes from following the provider's changes.
  SleepMultiSessionGraphProvider provider;
  SleepMultiSessionGraph graph(&provider);
  EXPECT_EQ(graph.messageText(), l10n::uiText(l10n::SleepText::sleepGraphNoSessions));

  Night empty;
  // A night without samples is a state of its own: the chart is there with no series, unlike the
  // message shown for no nights at all.
  empty.id = "e";
  provider.initialize({mapOf(empty)}, {});
  EXPECT_TRUE(graph.chips().empty());
  ASSERT_NE(graph.chart(), nullptr);
  EXPECT_EQ(graph.chart()->seriesCount(), 0);

  provider.initialize({mapOf(hrNight("a", {{0, 50}, {60, 55}}))}, {});
  ASSERT_EQ(graph.chips().size(), 1u);
  EXPECT_EQ(graph.chart()->seriesCount(), 1);
  provider.toggleVariable("hr");
  EXPECT_EQ(graph.messageText(), l10n::uiText(l10n::SleepText::sleepGraphSelectVariables));

  // One night: no combined average in the options.
  auto* popover = graph.findChild<QFrame*>(QStringLiteral("sleepGraphVisualizations"));
  ASSERT_NE(popover, nullptr);
  graph.toggleVisualizationPopover();
  // Two options for one night, three for two nights, the third being the combined average that
  // needs at least two.
  EXPECT_EQ(popover->findChildren<ui::VadavuvCheckbox*>().size(), 2);
  graph.toggleVisualizationPopover();
  EXPECT_FALSE(popover->isVisible());
  provider.initialize({mapOf(hrNight("a", {{0, 50}})), mapOf(hrNight("b", {{0, 52}}))}, {});
  graph.toggleVisualizationPopover();
  EXPECT_EQ(popover->findChildren<ui::VadavuvCheckbox*>().size(), 3);
  graph.toggleVisualizationPopover();
}

TEST(SleepGraphView, TimeFromStartStepsInWholeClockUnits) {
  // Eight and a half hours of samples: automatic steps would fall at 00:41:40, 01:23:20.
  std::vector<std::pair<int, int>> samples;
  // 103 samples from 0 to 30600 s with values cycling through 50 to 56, all above zero so that
  // none is dropped as a missing reading.
  for (int s = 0; s <= 30600; s += 300) samples.emplace_back(s, 50 + (s / 300) % 7);
  SleepMultiSessionGraphProvider provider;
  SleepMultiSessionGraph graph(&provider);
  graph.resize(1200, 600);
  provider.initialize({mapOf(hrNight("a", samples))}, {});
  EXPECT_DOUBLE_EQ(sleepGraphElapsedStep(provider.chartSeries()), 7200.0);  // 30600 s / 6 -> 2 h
  // The step the chart was given, and a shorter night.
  EXPECT_DOUBLE_EQ(ui::clockTickStep(7200.0), 7200.0);
  // 2500 s / 6 is about 417 s, which goes up to the next clock unit of 600 s. The longer night
  // goes up as well, from 5100 s to 7200 s.
  provider.initialize({mapOf(hrNight("b", {{0, 50}, {2500, 55}}))}, {});
  EXPECT_DOUBLE_EQ(sleepGraphElapsedStep(provider.chartSeries()), 600.0);  // not 00:06:56
}

TEST(SleepGraphView, TimeOfDayStepsInWholeClockUnits) {
  // The same eight and a half hours on the clock: labels an hour or two apart, on the hour.
  std::vector<std::pair<int, int>> samples;
  for (int s = 0; s <= 30600; s += 300) samples.emplace_back(s, 50 + (s / 300) % 7);
  SleepMultiSessionGraphProvider provider;
  SleepMultiSessionGraph graph(&provider);
  provider.initialize({mapOf(hrNight("a", samples))}, {});
  provider.setXAxisMode(SleepXAxisDisplayMode::timeOfDay);
  // The same step as from the start, in milliseconds because that is the unit of this axis. It
  // holds only because the samples after midnight continue on 2 January; folded back onto 1
  // January, the night would span almost a day.
  EXPECT_DOUBLE_EQ(sleepGraphTimeOfDayStep(provider.chartSeries()), 7200.0 * 1000.0);
  provider.initialize({mapOf(hrNight("b", {{0, 50}, {2500, 55}}))}, {});
  EXPECT_DOUBLE_EQ(sleepGraphTimeOfDayStep(provider.chartSeries()), 600.0 * 1000.0);
}

TEST(SleepGraphView, HypnogramTakesTheLeftAxisAndARightSideAddsAnAxis) {
  Night n = hrNight("a", {{0, 50}, {60, 55}});
  n.hrv = {{kStart, 40}, {kStart.addSecs(60), 45}};
  n.hypnogram = {{kStart, SleepPhase::deep}, {kStart.addSecs(60), SleepPhase::rem}};
  SleepMultiSessionGraphProvider provider;
  SleepMultiSessionGraph graph(&provider);
  provider.initialize({mapOf(n)}, {});
  provider.toggleVariable("hrv");
  provider.setVariableAxisSide("hrv", SleepGraphYAxisSide::right);
  ASSERT_GE(graph.chart()->valueAxisCount(), 2);
  // HRV is drawn against the right axis, the heart rate against the left.
  ASSERT_EQ(graph.chart()->plot()->graphCount(), 2);
  // The lines are told apart by the end of their names, so the check does not rely on the order in
  // which the chart adds them.
  for (int i = 0; i < 2; ++i) {
    const QCPGraph* line = graph.chart()->plot()->graph(i);
    EXPECT_EQ(line->valueAxis()->axisType(), line->name().endsWith(QStringLiteral(" - HRV")) ? QCPAxis::atRight : QCPAxis::atLeft)
        << line->name().toStdString();
  }
  // The heart rate is still selected on the left when the stages arrive, and the left axis must
  // take the fixed 0 to 5 of the stages over a range fitted to beats per minute.
  provider.toggleVariable("hypnogram");
  // Drawn: an axis not drawn yet still has the plot's default range, which is 0 to 5 too.
  graph.chart()->replotNow();
  EXPECT_EQ(graph.chart()->valueRange(ui::kPrimaryValueAxis), std::make_pair(0.0, 5.0));
}

// The chips, the axis titles and the series name their variables by their display names in the
// language in effect, the chips in the interface's face rather than the monospace one of keys.
TEST(SleepGraphView, ChipsNameTheirVariablesInTheLanguageInEffect) {
  Night n = hrNight("a", {{0, 50}, {60, 55}});
  n.hrv = {{kStart, 40}, {kStart.addSecs(60), 45}};
  n.breathing = {{kStart, 14.5}, {kStart.addSecs(60), 15.0}};
  n.hypnogram = {{kStart, SleepPhase::deep}, {kStart.addSecs(60), SleepPhase::rem}};
  struct Case {
    const char* locale;
    QStringList names;  // breathing, heart rate, hrv, hypnogram: the chips' order
    const char* stageAxis;
    const char* noAxis;
  };
  for (const Case& c : {Case{"en", {"Breathing", "Heart rate", "HRV", "Hypnogram"}, "Sleep Phase", "Left Axis"},
                        Case{"fi", {"Hengitys", "Syke", "HRV", "Hypnogrammi"}, "Univaihe", "Vasen akseli"}}) {
    l10n::AppLocalizations::setCurrentLocale(QString::fromLatin1(c.locale));
    // Provider and graph are made after the language is set and anew for each language, so no text
    // from the round before can stay on a chip or an axis.
    SleepMultiSessionGraphProvider provider;
    SleepMultiSessionGraph graph(&provider);
    provider.initialize({mapOf(n)}, {});
    QStringList names;
    const QString face = ui::currentTheme().labelMedium.font().family();
    for (auto* chip : graph.chips()) {
      auto* label = chip->findChild<QLabel*>(QStringLiteral("chipLabel"));
      ASSERT_TRUE(label);
      names << label->text();
      EXPECT_EQ(label->font().family(), face) << label->text().toStdString() << " is not in the interface's face";
      EXPECT_NE(label->font().family(), QStringLiteral("JetBrains Mono")) << label->text().toStdString();
    }
    EXPECT_EQ(names, c.names) << c.locale;
    // The heart rate chosen by default titles the left axis and names the night's series.
    EXPECT_EQ(graph.chart()->plot()->yAxis->label(), c.names[1]) << c.locale;
    graph.chart()->replotNow();
    ASSERT_EQ(graph.chart()->plot()->plottableCount(), 1);
    EXPECT_TRUE(graph.chart()->plot()->plottable(0)->name().endsWith(QStringLiteral(" - ") + c.names[1])) << c.locale;
    // HRV put on the right axis titles it by the same name as its chip.
    provider.toggleVariable("hrv");
    provider.setVariableAxisSide("hrv", SleepGraphYAxisSide::right);
    ASSERT_GE(graph.chart()->valueAxisCount(), 2);
    EXPECT_EQ(graph.chart()->plot()->yAxis2->label(), c.names[2]) << c.locale;
    provider.toggleVariable("hypnogram");
    // Heart rate is still selected here, but the stages take over the left axis and with it the
    // title.
    EXPECT_EQ(graph.chart()->plot()->yAxis->label(), QString::fromUtf8(c.stageAxis)) << c.locale;
    // A night without samples: no chips, no series, the left axis by its side.
    Night empty;
    empty.id = "e";
    SleepMultiSessionGraphProvider emptyProvider;
    SleepMultiSessionGraph emptyGraph(&emptyProvider);
    emptyProvider.initialize({mapOf(empty)}, {});
    EXPECT_EQ(emptyGraph.chart()->plot()->yAxis->label(), QString::fromUtf8(c.noAxis)) << c.locale;
  }
  l10n::AppLocalizations::clearCurrent();
}

}  // namespace
}  // namespace vadavuv::sleep
