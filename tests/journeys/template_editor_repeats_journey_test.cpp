// Planning › "New Template" (the speed dial's item on a phone): a phase given sub-phases becomes a
// repeated block, counted three times at first; its sub-phases are renamed, timed and one is
// deleted; its repeat condition becomes a time; Save writes the block, its sub-phases and the
// condition to the templates file.
#include <gtest/gtest.h>

#include <QSpinBox>

#include "l10n/texts/common_texts.h"
#include "features/planning/model/workout_step.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/template_editor/complex_template_editor.h"
#include "features/planning/screens/template_editor/phase_editor/phase_duration_section.h"
#include "features/planning/screens/template_editor/phase_editor/phase_editor.h"
#include "features/planning/screens/template_editor/phase_editor/phase_repeat_section.h"
#include "journeys/dashboard_widget_steps.h"
#include "journeys/planning_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/input/vadavuv_time_field.h"

namespace vadavuv::test {
namespace {

using planning::RepeatConditionType;
using planning::StepType;

class TemplateEditorRepeatsJourney : public ::testing::TestWithParam<QSize> {};

QStringList subNames(const planning::WorkoutStep& step) {
  QStringList out;
  if (step.steps)
    for (const auto& s : *step.steps) out << s.name;
  return out;
}

TEST_P(TemplateEditorRepeatsJourney, SubPhasesMakeARepeatedBlockWhoseConditionIsSaved) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page) << "Planning shows no planning page";
  openNewTemplate(app);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app.waitFor([&] { return page->templateEditor() && JourneyDriver::isShown(page->templateEditor()); }))
      << "New Template opens no editor";
  auto* editor = page->templateEditor();
  ASSERT_TRUE(app.type(app.find("template_create_name_field", editor), "Hill Repeats"));
  ASSERT_TRUE(app.click("Add First Phase", editor));
  ASSERT_TRUE(app.waitFor([&] { return editor->phaseEditors().size() == 1; }));
  ASSERT_TRUE(app.type(editor->phaseEditors().front()->nameField(), "Hill Set"));
  // What is typed reaches the template once the typing has left the card and its delays have run.
  const auto leaveAndSettle = [&] {
    ASSERT_TRUE(app.click("Session Structure", editor));
    app.fireTimers(editor);
    app.settle();
  };
  const auto block = [&] { return editor->phases().empty() ? planning::WorkoutStep{} : editor->phases().front(); };
  // A change that reaches the template builds the block's card anew, its sub-phases shut.
  const auto blockCard = [&]() -> planning::PhaseEditor* {
    planning::PhaseEditor* card = nullptr;
    // A new card is laid out before it is pressed, as a user sees it first.
    EXPECT_TRUE(app.waitFor([&] {
      app.settle();
      const auto cards = editor->phaseEditors();
      card = cards.empty() ? nullptr : cards.front();
      return card && JourneyDriver::isShown(card);
    })) << "the block's card is not shown";
    return card;
  };
  const auto subCards = [&]() -> std::vector<planning::PhaseEditor*> {
    if (!app.find("subPhaseList", blockCard())) {
      EXPECT_TRUE(app.click("subPhasesToggle", blockCard()));
    }
    app.settle();
    EXPECT_TRUE(app.waitFor([&] { return app.find("subPhaseList", blockCard()) != nullptr; })) << "the sub-phases do not open";
    // The block's own sub-phase cards, by their names.
    std::vector<planning::PhaseEditor*> cards;
    planning::PhaseEditor* shown = blockCard();
    while (auto* sub = shown->findChild<planning::PhaseEditor*>(
               QStringLiteral("subphase_%1_%2").arg(shown->depth()).arg(static_cast<int>(cards.size()))))
      cards.push_back(sub);
    return cards;
  };

  // Sub Phase twice: a repetition of Sub Phase 1 and 2, of two minutes each, counted 3 times.
  for (int n = 1; n <= 2; ++n) {
    ASSERT_TRUE(app.click("Sub Phase", blockCard()));
    ASSERT_TRUE(app.waitFor([&] { return subNames(block()).size() == n; })) << "Sub Phase added no sub-phase";
  }
  leaveAndSettle();
  ASSERT_EQ(block().type, StepType::repetition);
  EXPECT_EQ(block().name, "Hill Set");
  EXPECT_EQ(subNames(block()), (QStringList{"Sub Phase 1", "Sub Phase 2"}));
  EXPECT_EQ(block().steps->front().length.value, 120.0);
  ASSERT_TRUE(block().repeatCondition.has_value());
  EXPECT_EQ(block().repeatCondition->type, RepeatConditionType::stepCount);
  EXPECT_EQ(block().repeatCondition->value, 3.0);
  ASSERT_TRUE(blockCard()->repeat()) << "the block shows no repeat condition";

  // The count typed: 5 times.
  ASSERT_TRUE(app.type(blockCard()->repeat()->valueField(), "5"));
  leaveAndSettle();
  ASSERT_TRUE(app.waitFor([&] { return block().repeatCondition && block().repeatCondition->value == 5.0; }))
      << "the count typed did not reach the template";

  // The first sub-phase renamed and made three minutes long.
  ASSERT_EQ(subCards().size(), 2u) << "the block does not list its sub-phases";
  ASSERT_TRUE(app.type(subCards()[0]->nameField(), "Uphill"));
  ASSERT_TRUE(app.type(subCards()[0]->duration()->timeField()->findChild<QSpinBox*>(l10n::uiText(l10n::CommonText::timeFieldMinutes)), "3"));
  leaveAndSettle();
  ASSERT_TRUE(app.waitFor([&] { return subNames(block()).value(0) == "Uphill" && block().steps->front().length.value == 180.0; }))
      << "the sub-phase's name and time did not reach the template";

  // A third sub-phase, deleted again.
  ASSERT_TRUE(app.click("Sub Phase", blockCard()));
  ASSERT_TRUE(app.waitFor([&] { return subNames(block()).size() == 3; }));
  EXPECT_EQ(subNames(block()).back(), "Sub Phase 3");
  ASSERT_EQ(subCards().size(), 3u);
  ASSERT_TRUE(app.click("Delete phase", subCards()[2]));
  ASSERT_TRUE(app.waitFor([&] { return subNames(block()) == QStringList({"Uphill", "Sub Phase 2"}); }))
      << subNames(block()).join(", ").toStdString();

  // Until Time, 10 minutes.
  chooseInDropdown(app, app.find("repeat_condition_", blockCard()), "Until Time");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app.waitFor([&] { return block().repeatCondition && block().repeatCondition->type == RepeatConditionType::time; }));
  ASSERT_TRUE(app.type(blockCard()->repeat()->valueField(), "10"));
  leaveAndSettle();
  ASSERT_TRUE(app.waitFor([&] { return block().repeatCondition && block().repeatCondition->value == 600.0; }))
      << "ten minutes did not reach the template as 600 seconds";

  ASSERT_TRUE(app.click("templateEditorSave", editor));
  ASSERT_TRUE(app.waitFor([&] { return templatesFile(app).size() == 1; })) << "Save wrote no template";
  const auto saved = templatesFile(app).front();
  EXPECT_EQ(saved.title, "Hill Repeats");
  ASSERT_EQ(saved.structure.size(), 1u);
  const auto& stored = saved.structure.front();
  EXPECT_EQ(stored.type, StepType::repetition);
  EXPECT_EQ(stored.name, "Hill Set");
  EXPECT_EQ(subNames(stored), (QStringList{"Uphill", "Sub Phase 2"}));
  ASSERT_TRUE(stored.steps && stored.steps->size() == 2);
  EXPECT_EQ((*stored.steps)[0].length.value, 180.0);
  EXPECT_EQ((*stored.steps)[1].length.value, 120.0);
  ASSERT_TRUE(stored.repeatCondition.has_value());
  EXPECT_EQ(stored.repeatCondition->type, RepeatConditionType::time);
  EXPECT_EQ(stored.repeatCondition->value, 600.0);
  EXPECT_EQ(stored.repeatCondition->unit, std::optional<QString>("seconds"));
}

INSTANTIATE_TEST_SUITE_P(Forms, TemplateEditorRepeatsJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
