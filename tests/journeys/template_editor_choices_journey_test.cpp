// Planning › "New Template": a drop-down pressed straight after typing in a phase's name opens and
// takes the choice (the name's focus-out, which sends the typed name, does not make the card anew
// under the press), the card stays the one the user works in, and the column keeps its scroll
// place; Save writes the name, phase type and power target chosen that way.
#include <gtest/gtest.h>

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include "features/planning/model/workout_step.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/template_editor/complex_template_editor.h"
#include "features/planning/screens/template_editor/phase_editor/phase_editor.h"
#include "features/planning/screens/template_editor/phase_editor/phase_target_section.h"
#include "journeys/dashboard_widget_steps.h"
#include "journeys/planning_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

namespace vadavuv::test {
namespace {

using planning::IntensityClass;
using planning::IntensityUnit;

class TemplateEditorChoicesJourney : public ::testing::TestWithParam<QSize> {};

QScrollArea* scrollAreaOf(QWidget* w) {
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p)) return area;
  return nullptr;
}

TEST_P(TemplateEditorChoicesJourney, ADropDownPressedAfterTypingTakesItsChoiceInTheSameCard) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page) << "Planning shows no planning page";
  openNewTemplate(app);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app.waitFor([&] { return page->templateEditor() && JourneyDriver::isShown(page->templateEditor()); }));
  auto* editor = page->templateEditor();
  ASSERT_TRUE(app.type(app.find("template_create_name_field", editor), "Threshold"));
  ASSERT_TRUE(app.click("Add First Phase", editor));
  for (int n = 2; n <= 3; ++n) {
    ASSERT_TRUE(app.click("templateAddPhase", editor));
    ASSERT_TRUE(app.waitFor([&] { return editor->phaseEditors().size() == static_cast<std::size_t>(n); }));
  }
  app.settle();
  QPointer<planning::PhaseEditor> card = editor->phaseEditors().back();
  auto* area = scrollAreaOf(card);
  ASSERT_TRUE(area) << "the phase cards sit in no scroll area";

  // The last card's name typed, the focus still in it; then its phase type pressed at once.
  ASSERT_TRUE(app.type(card->nameField(), "Main Set"));
  QWidget* phaseType = app.find("intensity_class_", card);
  ASSERT_TRUE(phaseType);
  // The drop-down in view first, as the user sees it before pressing it.
  area->ensureWidgetVisible(phaseType);
  app.settle();
  const int scrolled = area->verticalScrollBar()->value();
  chooseInDropdown(app, phaseType, "Rest");
  if (HasFatalFailure()) return;
  app.settle();
  ASSERT_TRUE(card) << "the card was made anew under the press";
  EXPECT_EQ(area->verticalScrollBar()->value(), scrolled) << "the column jumped after the choice";
  ASSERT_TRUE(app.waitFor([&] { return editor->phases().back().intensityClass == IntensityClass::rest; }))
      << "the phase type chosen after typing did not take";
  EXPECT_EQ(editor->phases().back().name, "Main Set");

  // Typing a name again, then the target type pressed: the power bounds appear in the same card.
  ASSERT_TRUE(app.type(card->nameField(), "Main Set 2x20"));
  chooseInDropdown(app, app.find("target_type_", card), "Power");
  if (HasFatalFailure()) return;
  app.settle();
  ASSERT_TRUE(card) << "the card was made anew under the press";
  ASSERT_TRUE(app.find("power_target_min", card)) << "the target type chosen after typing did not take";
  ASSERT_TRUE(app.type("power_target_min", "250", card));
  ASSERT_TRUE(app.type("power_target_max", "270", card));

  ASSERT_TRUE(app.click("templateEditorSave", editor));
  ASSERT_TRUE(app.waitFor([&] { return templatesFile(app).size() == 1; })) << "Save wrote no template";
  const auto saved = templatesFile(app).front();
  ASSERT_EQ(saved.structure.size(), 3u);
  const auto& main = saved.structure.back();
  EXPECT_EQ(main.name, "Main Set 2x20");
  EXPECT_EQ(main.intensityClass, IntensityClass::rest);
  ASSERT_TRUE(main.intensityTarget.has_value());
  EXPECT_EQ(main.intensityTarget->unit, IntensityUnit::power);
  EXPECT_EQ(main.intensityTarget->minValue, std::optional<double>(250.0));
  EXPECT_EQ(main.intensityTarget->maxValue, std::optional<double>(270.0));
}

INSTANTIATE_TEST_SUITE_P(Forms, TemplateEditorChoicesJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
