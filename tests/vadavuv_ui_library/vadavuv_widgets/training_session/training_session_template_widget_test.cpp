/*
 * Checks how a training session template lays out its steps, words its chips and cards, and opens
 * and closes. The snake layout splits the steps into rows whose direction alternates; its
 * functions are tested alone first, and the last test expects the same split in the real widget.
 * That test finds parts by object name and finishes the animations after each click, before it
 * looks at the result.
 */
#include <gtest/gtest.h>

#include "support/event_driving.h"

#include "vadavuv_ui_library/vadavuv_widgets/training_session_template/training_session_template_widget.h"
#include <QTest>

#include <QApplication>
#include <QLabel>

namespace vadavuv::ui {
namespace {

TEST(TemplateSnakeFlow, CardsPerRowAndRowOrder) {
  struct Case {
    double width;
    int steps;
    int perRow;
  };
  // One pixel decides between one card and two, at 285 and 286. The count never exceeds the number
  // of steps, so 2000 px with 4 steps gives 4, and it never drops below one, even with no steps or
  // too little width.
  const std::vector<Case> cases = {{500, 7, 3}, {285, 7, 1}, {286, 7, 2}, {100, 7, 1}, {135, 3, 1},
                                   {2000, 4, 4}, {2000, 0, 1}, {436, 9, 3}};
  for (const auto& c : cases) EXPECT_EQ(snakeCardsPerRow(c.width, c.steps), c.perRow) << c.width << " " << c.steps;

  const auto rows = snakeRows(7, 3);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].steps, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(rows[0].reversed);
  // Steps are listed from left to right as shown. The reversed row puts step 3 under step 2 and
  // ends with step 5 at the left, right above step 6.
  EXPECT_EQ(rows[1].steps, (std::vector<int>{5, 4, 3}));
  EXPECT_TRUE(rows[1].reversed);
  EXPECT_EQ(rows[2].steps, (std::vector<int>{6}));
  EXPECT_TRUE(snakeRows(0, 3).empty());
}

TEST(TemplateWidgetTexts, IntensityColoursMetricChipsAndPhaseLines) {
  // Both spellings of a name give the same colour, and an unknown name gets grey.
  const std::vector<std::pair<QString, QRgb>> colours = {
      {"warmUp", 0xFFFF9800},   {"warm_up", 0xFFFF9800}, {"active", 0xFF4CAF50},   {"rest", 0xFF2196F3},
      {"recovery", 0xFF2196F3}, {"coolDown", 0xFF9C27B0}, {"cool_down", 0xFF9C27B0}, {"other", 0xFF9E9E9E}};
  for (const auto& [name, rgba] : colours) EXPECT_EQ(intensityClassColor(name).rgba(), rgba) << name.toStdString();

  TrainingSessionTemplateData d;
  d.totalTimePlanned = 1.5;
  d.tssPlanned = 72.4;
  d.distancePlanned = 12345;
  d.ifPlanned = 0.8;
  d.caloriesPlanned = 650.6;
  d.elevationGainPlanned = 120;
  QStringList texts;
  for (const auto& chip : templateMetricChips(d)) texts << chip.text;
  // Rounding differs by chip: 72.4 becomes 72, 12345 metres 12.3 km and 650.6 becomes 651, while
  // 0.8 is padded to 0.80.
  EXPECT_EQ(texts, (QStringList{"1.5h", "TSS 72", "12.3 km", "IF 0.80", "651 kcal", "120m"}));
  d.tssPlanned.reset();
  d.caloriesPlanned.reset();
  // An unset value drops its chip instead of showing a zero: six less two.
  EXPECT_EQ(templateMetricChips(d).size(), 4u);

  WorkoutStepData step{.name = "Intervals", .intensityClass = "active", .lengthValue = 600, .lengthUnit = "second",
                       .intensityTarget = QString("250 power"), .repeatCount = 3};
  EXPECT_EQ(phaseCardTitle(step), "3x Intervals");
  EXPECT_EQ(phaseCardDetail(step), "600 second @ 250 power");
  // Without a count or target, their separators go too: no "x" before the name and no "@" after
  // the length.
  step.repeatCount.reset();
  step.intensityTarget.reset();
  EXPECT_EQ(phaseCardTitle(step), "Intervals");
  EXPECT_EQ(phaseCardDetail(step), "600 second");
}

TEST(TrainingSessionTemplateWidget, HeaderTapExpandsIntoTheSnakeAndCollapses) {
  TrainingSessionTemplateData d;
  d.id = "t1";
  d.title = "Threshold";
  d.description = QString("Two blocks");
  d.totalTimePlanned = 1.0;
  d.tags = {{"Hard", "0xFFE53935"}};
  // Seven steps at a content width of 500 repeat the 7 by 3 split checked above, which gives three
  // rows.
  for (int i = 0; i < 7; ++i)
    d.structure.push_back(WorkoutStepData{.name = QString("Step %1").arg(i), .intensityClass = "active", .lengthValue = 60,
                                          .lengthUnit = "second"});
  TrainingSessionTemplateWidget w("widget-1", d);
  w.resize(524, 400);  // 500 of content width after the inset
  w.show();
  // The section exists while collapsed and is only hidden, so this one pointer serves for the
  // checks after both clicks.
  auto* section = w.findChild<QWidget*>("templateExpandedSection");
  ASSERT_TRUE(section);
  EXPECT_FALSE(section->isVisible());
  EXPECT_EQ(w.findChildren<QWidget*>("templateTagChip").size(), 1);
  // Only the planned time is set, so there is a single metric chip.
  EXPECT_EQ(w.findChildren<QWidget*>("templateMetricChip").size(), 1);

  QTest::mouseClick(w.header(), Qt::LeftButton);
  test::finishAnimations(&w);
  QApplication::processEvents();
  EXPECT_TRUE(w.isExpanded());
  EXPECT_TRUE(section->isVisible());
  EXPECT_EQ(w.findChildren<QWidget*>("templateSnakeRow").size(), 3);
  EXPECT_EQ(w.findChildren<QWidget*>("templatePhaseCard").size(), 7);
  int turns = 0, left = 0;
  for (auto* g : w.findChildren<QLabel*>("templateFlowGlyph")) {
    // The comparison adds 1 for a match and 0 otherwise.
    turns += g->text() == QStringLiteral("▼");
    left += g->text() == QStringLiteral("◄─");
  }
  // Three rows have two turns between them. The left arrows come from the reversed middle row
  // alone, whose three cards have two gaps.
  EXPECT_EQ(turns, 2);
  EXPECT_EQ(left, 2);

  QTest::mouseClick(w.header(), Qt::LeftButton);
  test::finishAnimations(&w);
  EXPECT_FALSE(w.isExpanded());
  EXPECT_FALSE(section->isVisible());
}

}  // namespace
}  // namespace vadavuv::ui
