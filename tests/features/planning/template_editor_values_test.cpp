/*
 * Pins the pure functions behind a training template editor: text typed into fields becomes
 * intensity targets and repeat conditions, stored values become field text and labels, and a step
 * gains or loses sub phases. Most tests are tables of cases run through one loop, with a label or
 * input streamed into the checks so that a failure names its row. Number parsing and formatting
 * depend on a current locale set through static calls, so the test that changes it clears it again
 * at the end. The last test fixes the exact text wrapped around a user's message to an assistant.
 */
#include <gtest/gtest.h>

#include "features/planning/screens/template_editor/complex_template_editor.h"
#include "features/planning/screens/template_editor/phase_editor/phase_values.h"
#include "features/planning/screens/template_editor/template_editor_assistant.h"
#include "features/athlete_settings/model/athlete_settings.h"
#include "l10n/app_localizations.h"

namespace vadavuv::planning {
namespace {

// Heart rate zones touch at their edges, so index 1 means 120-140 and index 3 is the first one
// past the end. The single pace zone is given slower bound first, 7.47 then 6.07, which lets the
// tests see the bounds being put in ascending order.
athlete::AthleteSettings threeZones() {
  auto s = athlete::AthleteSettings::defaultSettings();
  s.heartRateZones = {{"Zone 1", 100, 120}, {"Zone 2", 120, 140}, {"Zone 3", 140, 160}};
  s.paceZones = {athlete::PaceZone("Zone 1", 7.47, 6.07)};
  return s;
}

TEST(TemplateEditorValues, TargetBuilder) {
  const auto s = threeZones();
  auto none = athlete::AthleteSettings::defaultSettings();
  none.heartRateZones.clear();
  // One row holds the arguments of a buildIntensityTarget call and its result. An empty expected
  // means that no target may be built. Settings are held by pointer, so the objects pointed to
  // must outlive the table.
  struct Case {
    const char* label;
    const athlete::AthleteSettings* settings;
    IntensityUnit kind;
    std::optional<int> hrZone, paceZone;
    QString min, max;
    std::optional<IntensityTarget> kept;
    std::optional<IntensityTarget> expected;
  };
  // A target with a value but no bounds, which typed text could not produce. It is passed as the
  // kept target: it must come back unchanged when the kind is still rpe, and be dropped when the
  // kind is none.
  const IntensityTarget rpe{IntensityUnit::rpe, 7, {}, {}};
  // With both bounds the value is their midpoint, (120 + 140) / 2 = 130; with one usable bound it
  // is that bound. For zone kinds the value is the zone's zero-based index and the bounds come
  // from the settings, so the typed text is left empty.
  const std::vector<Case> cases{
      {"minimum only", &s, IntensityUnit::heartRate, {}, {}, "120", "", {}, IntensityTarget{IntensityUnit::heartRate, 120, 120.0, {}}},
      {"both bounds", &s, IntensityUnit::heartRate, {}, {}, "120", "140", {}, IntensityTarget{IntensityUnit::heartRate, 130, 120.0, 140.0}},
      {"letters count as missing", &s, IntensityUnit::power, {}, {}, "abc", "250", {}, IntensityTarget{IntensityUnit::power, 250, {}, 250.0}},
      {"a negative bound is refused", &s, IntensityUnit::power, {}, {}, "-5", "250", {}, IntensityTarget{IntensityUnit::power, 250, {}, 250.0}},
      {"nothing typed", &s, IntensityUnit::heartRate, {}, {}, "", "", {}, std::nullopt},
      {"pace seconds", &s, IntensityUnit::pace, {}, {}, "300", "330", {}, IntensityTarget{IntensityUnit::pace, 315, 300.0, 330.0}},
      {"the second of three zones", &s, IntensityUnit::heartRateZone, 1, {}, "", "", {}, IntensityTarget{IntensityUnit::heartRateZone, 1, 120.0, 140.0}},
      {"a zone beyond the list", &s, IntensityUnit::heartRateZone, 3, {}, "", "", {}, std::nullopt},
      {"no zones at all", &none, IntensityUnit::heartRateZone, 0, {}, "", "", {}, std::nullopt},
      {"a pace zone's bounds, faster first", &s, IntensityUnit::paceZone, {}, 0, "", "", {}, IntensityTarget{IntensityUnit::paceZone, 0, 6.07, 7.47}},
      {"a kept target of a kind without input", &s, IntensityUnit::rpe, {}, {}, "", "", rpe, rpe},
      {"no target", &s, IntensityUnit::none, {}, {}, "120", "", rpe, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto t = buildIntensityTarget(*c.settings, c.kind, c.hrZone, c.paceZone, c.min, c.max, c.kept);
    // A fatal check, because the lines below dereference both optionals. Once it passes, an empty
    // result means an empty expectation too, and the row is done.
    ASSERT_EQ(t.has_value(), c.expected.has_value()) << c.label;
    if (!t) continue;
    EXPECT_EQ(t->unit, c.expected->unit) << c.label;
    EXPECT_DOUBLE_EQ(t->value, c.expected->value) << c.label;
    // Comparing the optionals themselves also catches a bound that is present on one side only.
    EXPECT_EQ(t->minValue, c.expected->minValue) << c.label;
    EXPECT_EQ(t->maxValue, c.expected->maxValue) << c.label;
  }
}

TEST(TemplateEditorValues, RepeatConditionsRoundTripThroughTheirField) {
  // The first two fields test showing a stored condition, the last three test rebuilding one from
  // typed text. The halves are independent, so a row may store one type and rebuild another.
  struct Case {
    std::optional<RepeatCondition> stored;
    QString shown;
    RepeatConditionType kind;
    QString typed;
    RepeatCondition rebuilt;
  };
  // Time is stored in seconds but shown in minutes, and distance in metres but shown in
  // kilometres: 180 shows as 3.0 and 5000 as 5.0. Text that gives no number falls back to 3 in the
  // field's unit, so an empty time becomes 180 seconds and "-2" as a distance becomes 3000 metres.
  const std::vector<Case> cases{
      {RepeatCondition::time(180), "3.0", RepeatConditionType::time, "3.0", RepeatCondition::time(180)},
      {RepeatCondition::distance(5000), "5.0", RepeatConditionType::distance, "5.0", RepeatCondition::distance(5000)},
      {std::nullopt, "3", RepeatConditionType::stepCount, "3", RepeatCondition::stepCount(3)},
      {RepeatCondition::stepCount(4), "4.0", RepeatConditionType::time, "", RepeatCondition::time(180)},
      {RepeatCondition::calories(500), "500.0", RepeatConditionType::distance, "-2", RepeatCondition::distance(3000)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(repeatValueText(c.stored), c.shown);
    const auto r = repeatConditionFor(c.kind, parseFieldNumber(c.typed));
    EXPECT_EQ(r.type, c.rebuilt.type) << c.typed.toStdString();
    EXPECT_DOUBLE_EQ(r.value, c.rebuilt.value) << c.typed.toStdString();
    EXPECT_EQ(r.unit, c.rebuilt.unit);
  }
  bool negative = false;
  EXPECT_FALSE(parseFieldNumber(QStringLiteral("-1"), &negative));
  EXPECT_TRUE(negative);
  // The flag is still true from the call above, so this also proves that parsing resets it. Zero
  // is accepted as a number, not treated as missing.
  EXPECT_EQ(parseFieldNumber(QStringLiteral("0"), &negative), 0.0);
  EXPECT_FALSE(negative);
}

// In Finnish the fields show the decimal comma and read it as well as the point; the condition
// itself is the same number.
TEST(TemplateEditorValues, FinnishFieldsShowAndReadTheDecimalComma) {
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  EXPECT_EQ(repeatValueText(RepeatCondition::distance(2500)), "2,5");
  EXPECT_EQ(repeatValueText(RepeatCondition::time(90)), "1,5");
  // Surrounding spaces are ignored, and all three spellings must give 2.5 km, that is 2500 metres.
  for (const char* typed : {"2,5", "2.5", " 2,5 "}) {
    const auto r = repeatConditionFor(RepeatConditionType::distance, parseFieldNumber(QString::fromLatin1(typed)));
    EXPECT_DOUBLE_EQ(r.value, 2500.0) << typed;
  }
  bool negative = false;
  EXPECT_FALSE(parseFieldNumber(QStringLiteral("-1,5"), &negative));
  EXPECT_TRUE(negative);
  const auto t = buildIntensityTarget(threeZones(), IntensityUnit::power, {}, {}, QStringLiteral("200,5"),
                                      QStringLiteral("250"), {});
  ASSERT_TRUE(t);
  EXPECT_EQ(t->minValue, 200.5);
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("en"));
  EXPECT_EQ(repeatValueText(RepeatCondition::distance(2500)), "2.5");
  // The comma is a decimal sign only under a locale that uses it; in English the whole text is
  // refused rather than cut to 2.
  EXPECT_FALSE(parseFieldNumber(QStringLiteral("2,5")));
  l10n::AppLocalizations::clearCurrent();
}

TEST(TemplateEditorValues, TreeLinesJoinACardToItsParent) {
  using L = QLineF;
  struct Case {
    int depth;
    bool isLast;
    std::vector<QLineF> lines;
  };
  // For a card 100 high, each level is 24 wide with its line at the centre, so depth 2 draws at 24
  // + 12 = 36. A last child's vertical stops at the middle, 50, while others run the full height
  // to reach the next sibling. Depth 2 also carries the ancestor's line on at x = 12.
  const std::vector<Case> cases{
      {0, false, {}},
      {1, true, {L(12, 0, 12, 50), L(12, 50, 24, 50)}},
      {2, false, {L(36, 0, 36, 100), L(36, 50, 48, 50), L(12, 0, 12, 100)}},
  };
  for (const auto& c : cases) EXPECT_EQ(treeLines(c.depth, c.isLast, 100), c.lines) << c.depth;
}

TEST(TemplateEditorValues, SubPhasesAreAddedAndRemovedKeepingWhatTheCardCannotShow) {
  WorkoutStep phase;
  phase.name = QStringLiteral("New Phase 1");
  phase.openDuration = true;
  // Adding the first sub phase turns a plain step into a repetition with a default count of 3,
  // while openDuration survives.
  const WorkoutStep once = withAddedSubPhase(phase);
  EXPECT_EQ(once.type, StepType::repetition);
  ASSERT_EQ(once.steps->size(), 1u);
  EXPECT_EQ(once.steps->front().name, "Sub Phase 1");
  EXPECT_EQ(once.steps->front().length.value, 120.0);
  EXPECT_EQ(once.repeatCondition->type, RepeatConditionType::stepCount);
  EXPECT_EQ(once.repeatCondition->value, 3.0);
  EXPECT_EQ(once.repeatCondition->unit, "repetitions");
  EXPECT_EQ(once.openDuration, true);
  auto changed = once;
  // A condition differing from the default shows that a second addition keeps the existing one
  // instead of resetting it.
  changed.repeatCondition = RepeatCondition::time(600);
  const WorkoutStep twice = withAddedSubPhase(changed);
  EXPECT_EQ(twice.steps->back().name, "Sub Phase 2");
  EXPECT_EQ(twice.repeatCondition->type, RepeatConditionType::time);
  // Removing the only sub phase turns the repetition back into a plain step, so both the list and
  // the repeat condition must be gone, not merely empty.
  const WorkoutStep back = withoutSubPhase(once, 0);
  EXPECT_EQ(back.type, StepType::step);
  EXPECT_FALSE(back.steps.has_value());
  EXPECT_FALSE(back.repeatCondition.has_value());
}

TEST(TemplateEditorValues, LabelsOfSportsZonesAndUnits) {
  EXPECT_EQ(workoutTypeDisplayName(WorkoutType::xTrain), "Cross Training");
  EXPECT_EQ(workoutTypeDisplayName(WorkoutType::xcSki), "Cross Country Skiing");
  EXPECT_EQ(workoutTypeDisplayName(WorkoutType::mtb), "Mtb");
  const auto s = threeZones();
  EXPECT_EQ(heartRateZoneLabel(s, 1), "Zone 2 (120-140 bpm)");
  // Pace is stored as decimal minutes and shown as minutes and seconds: 0.07 of a minute is about
  // 4 seconds, giving 6:04, and 0.47 is about 28, giving 7:28.
  EXPECT_EQ(paceZoneLabel(s, 0), "Zone 1 (6:04-7:28 min/km)");
  // An index past the end yields the prompt text instead of reading outside the list.
  EXPECT_EQ(heartRateZoneLabel(s, 7), "Select Zone");
  EXPECT_EQ(availableDistanceUnits(false), (std::vector<LengthUnit>{LengthUnit::meter, LengthUnit::kilometer}));
  EXPECT_EQ(availableDistanceUnits(true), (std::vector<LengthUnit>{LengthUnit::yard, LengthUnit::mile}));
  EXPECT_EQ(lengthUnitLabel(LengthUnit::mile), "mi");
  EXPECT_EQ(repeatValueCaption(RepeatConditionType::distance), "Distance");
  EXPECT_EQ(repeatUnitText(RepeatConditionType::distance), "km");
  // 3725 = 3600 + 2 * 60 + 5, hence 1:02:05.
  EXPECT_EQ(pickerTimeFromSeconds(3725), QTime(1, 2, 5));
  EXPECT_EQ(pickerSeconds(QTime(0, 5, 30)), 330);
}

TEST(TemplateEditorAssistant, TheDecoratorFramesTheMessageByteForByte) {
  const QString framed = aiTemplateEditMessageDecorator(QStringLiteral("make it 5 x 1 km\nplease"), QStringLiteral("{\"id\":\"t\"}"));
  const QString prefix = QStringLiteral(
      "<extra_instructions>\n"
      "You are helping edit a training template. The current template state is provided below.\n"
      "\n"
      "Based on the user's request, call the 'create_training_template' tool with:\n"
      "1. **editor_mode: true** (REQUIRED - this updates the editor instead of creating a new template)\n"
      "\n"
      "IMPORTANT: Always include the complete template structure. If the user asks to modify one phase,\n"
      "include ALL phases in the structure array.\n"
      "\n"
      "After calling the tool, respond with a brief, friendly confirmation. Examples:\n"
      "- \"\u2713 Added warm-up phase (600 seconds)\"\n"
      "- \"\u2713 Updated main workout to 2000 meters\"\n"
      "- \"\u2713 Changed workout type to running\"\n"
      "- \"\u2713 Removed cool-down phase\"\n"
      "- \"\u2713 Updated title to 'Long Easy Run'\"\n"
      "\n"
      "Current template state:\n"
      "<current_template>\n");
  // Guards the expected text itself against accidental edits. QString counts UTF-16 units, so each
  // check mark adds one.
  EXPECT_EQ(prefix.size(), 737);
  // The template comes before the message, and the message's own line break must pass through
  // untouched.
  EXPECT_EQ(framed, prefix + QStringLiteral("{\"id\":\"t\"}\n</current_template>\n\n<user_input>\nmake it 5 x 1 km\nplease\n"
                                            "</user_input>\n</extra_instructions>"));
}

}  // namespace
}  // namespace vadavuv::planning
