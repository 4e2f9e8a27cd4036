/*
 * Tests which training session template a dashboard widget shows and what happens when loading
 * goes wrong. A widget spec names a template through a filter, its own id or its title; the
 * controller resolves that against the list from its source and exposes the data, error and
 * loading state that the host widget displays. The editor works the other way, turning a choice
 * into a spec with a filter, and its test feeds that spec back to a controller. Sources are
 * lambdas, so a test can change or break them between loads.
 */
#include "features/planning/screens/template_data_conversion.h"
#include "features/home/dashboard_widget/training_session_template/training_session_template_editor.h"
#include "features/home/dashboard_widget/training_session_template/training_session_template_with_query.h"
#include "features/home/dashboard_widget/training_session_template/training_session_template_with_query_controller.h"

#include "features/planning/model/training_session_template.h"
#include "features/planning/model/workout_step.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/vadavuv_widgets/training_session_template/training_session_template_widget.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vadavuv::home {
namespace {

using planning::TrainingSessionTemplate;

TrainingSessionTemplate templateOf(const QString& id, const QString& title) {
  // The fixed date keeps the templates the same on every run.
  return TrainingSessionTemplate(id, title, planning::WorkoutType::other, QDateTime(QDate(2025, 1, 2), QTime(8, 0)));
}

ui::VadavuvWidgetSpecV2 specOf(const QString& id, const QString& title,
                               std::optional<ui::VadavuvFilter> filter = std::nullopt) {
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = id;
  spec.title = title;
  // The selection holds no entity ids, so the choice rests on the filter, the widget id and the
  // title.
  spec.data = ui::WidgetData(ui::EntitySelectionData{});
  spec.presentation = ui::WidgetPresentation::defaultFor(ui::WidgetView::trainingSessionTemplate);
  if (filter) spec.filters.push_back(*filter);
  return spec;
}

ui::VadavuvFilter templateFilter(const QString& metric, ui::QueryableItemFilterComparison c, const QString& value) {
  ui::VadavuvFilter f;
  f.metric = metric;
  f.comparison = c;
  // A filter holds a list of JSON values; the id goes in as its single string.
  f.values = {Json(value.toStdString())};
  return f;
}

TEST(TemplateWidgetChoice, FilterThenWidgetIdThenTitleThenFirst) {
  const std::vector<TrainingSessionTemplate> all = {templateOf("a", "Easy Run"), templateOf("b", "Threshold"),
                                                    templateOf("c", "Long Ride")};
  using C = ui::QueryableItemFilterComparison;
  struct Case {
    const char* name;
    ui::VadavuvWidgetSpecV2 spec;
    // What the spec alone asks for. A filter id is returned even when no template has it, as "zz"
    // shows.
    std::optional<QString> resolved;
    // What the controller ends up showing, which is always one of the templates in the list.
    QString shown;
  };
  // Each row removes the rule above it. The title "x" and the id "w" match no template, so they
  // cannot decide a row by accident. In the "zz" row the filter resolves but finds nothing, and
  // the controller moves on to the widget id "b". In the last row nothing resolves, and the first
  // template "a" is shown.
  const std::vector<Case> cases = {
      {"filter wins over the widget id", specOf("a", "x", templateFilter("templateId", C::equal, "c")), "c", "c"},
      {"any spelling of the key", specOf("w", "x", templateFilter("Template.ID", C::equal, "b")), "b", "b"},
      {"another comparison is ignored", specOf("a", "x", templateFilter("templateId", C::notEqual, "c")), "a", "a"},
      {"unknown id falls back to the widget id", specOf("b", "x", templateFilter("template_id", C::equal, "zz")), "zz",
       "b"},
      {"then the title without case", specOf("w", "long ride"), "c", "c"},
      {"then the first template", specOf("w", "nothing"), std::nullopt, "a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolveTemplateId(c.spec, all), c.resolved) << c.name;
    // The source captures the list by reference, so the list must outlive the controller. An empty
    // tags source is accepted.
    TrainingSessionTemplateWithQueryController controller(c.spec, [&all] { return all; }, {});
    // Loads synchronously when called directly, so the result can be read on the next line.
    controller.fetchData();
    ASSERT_TRUE(controller.templateData()) << c.name;
    EXPECT_EQ(controller.templateData()->id, c.shown) << c.name;
  }
}

TEST(TemplateWidgetChoice, ConfigurationFormsAndEntityChoice) {
  auto spec = specOf("w1", "t");
  // Without entity ids the widget's own id stands in as the template id; an entity id, once given,
  // takes its place.
  EXPECT_EQ(TrainingSessionTemplateConfiguration::fromSpec(spec).templateId, "w1");
  spec.data = ui::WidgetData(ui::EntitySelectionData{.source = "templates", .entityIds = std::vector<QString>{"t9"}});
  const auto config = TrainingSessionTemplateConfiguration::fromSpec(spec);
  EXPECT_EQ(config.templateId, "t9");
  EXPECT_EQ(config.toMap(), (Json{{"templateId", "t9"}}));
  EXPECT_EQ(config.toString(), "TrainingSessionTemplateConfiguration(templateId: t9)");
  EXPECT_EQ(config, TrainingSessionTemplateConfiguration{"t9"});
}

TEST(TemplateWidgetSteps, TargetsAndRepeatCounts) {
  using planning::IntensityTarget;
  using planning::IntensityUnit;
  EXPECT_EQ(planning::formatIntensityTarget(std::nullopt), std::nullopt);
  // Both bounds give a range, and the target value 145 is not shown. With one bound missing, as in
  // the next case, the text falls back to that value.
  EXPECT_EQ(planning::formatIntensityTarget(IntensityTarget{IntensityUnit::heartRate, 145, 140, 150}), "140-150 heartRate");
  EXPECT_EQ(planning::formatIntensityTarget(IntensityTarget{IntensityUnit::heartRate, 145, 140, std::nullopt}), "145 heartRate");
  // The value is rounded to a whole number: 249.5 becomes 250.
  EXPECT_EQ(planning::formatIntensityTarget(IntensityTarget{IntensityUnit::power, 249.5, std::nullopt, std::nullopt}), "250 power");

  planning::WorkoutStep reps;
  reps.name = "Intervals";
  reps.type = planning::StepType::repetition;
  // A fractional count is rounded to a whole one, 2.5 to 3.
  reps.repeatCondition = planning::RepeatCondition::stepCount(2.5);
  reps.steps = std::vector<planning::WorkoutStep>{planning::WorkoutStep{}};
  const auto mapped = planning::toWorkoutStepData(reps);
  EXPECT_EQ(mapped.repeatCount, 3);
  ASSERT_TRUE(mapped.subSteps);
  EXPECT_EQ(mapped.subSteps->size(), 1u);
  // No intensity was set on this step, so this is the default.
  EXPECT_EQ(mapped.intensityClass, "active");
  reps.repeatCondition = planning::RepeatCondition::time(600);
  // Repeating for a time has no number of rounds, so the count stays empty and the card title is
  // the bare name.
  EXPECT_EQ(planning::toWorkoutStepData(reps).repeatCount, std::nullopt);
  EXPECT_EQ(ui::phaseCardTitle(planning::toWorkoutStepData(reps)), "Intervals");
}

TEST(TemplateWidgetController, FailuresEmptyListAndTagsAlone) {
  auto one = templateOf("a", "Easy");
  one.energyPlanned = 900;
  one.tssPlanned = 40;
  // The lambdas below read this list and both flags by reference, so changing them between loads
  // changes what the same controller receives. The stages build on one another and must keep their
  // order.
  std::vector<TrainingSessionTemplate> stored = {one};
  bool failTemplates = false;
  bool failTags = false;
  TrainingSessionTemplateWithQueryController controller(
      specOf("a", "Easy"),
      [&] {
        if (failTemplates) throw std::runtime_error("disk");
        return stored;
      },
      [&](const QString&) -> std::vector<ui::TemplateTagData> {
        if (failTags) throw std::runtime_error("db");
        return {{"Hard", "0xFFE53935"}};
      });
  TrainingSessionTemplateWithQuery host(std::make_shared<TrainingSessionTemplateWithQueryController>(
      specOf("a", "Easy"), [] { return std::vector<TrainingSessionTemplate>{}; },
      TrainingSessionTemplateWithQueryController::TagsSource{}));
  // Before any load the host already shows the text for missing data.
  EXPECT_EQ(host.message(), kNoTemplateDataText);

  controller.fetchData();
  ASSERT_TRUE(controller.templateData());
  EXPECT_EQ(controller.templateData()->tags.size(), 1u);
  EXPECT_EQ(controller.templateData()->tssPlanned, 40);

  // Tags are secondary: when reading them fails, the template is still shown, without tags and
  // without an error.
  failTags = true;
  controller.fetchData();
  EXPECT_FALSE(controller.hasError());
  EXPECT_TRUE(controller.templateData()->tags.empty());

  // This stage relies on the data left by the previous load: an error is reported while the old
  // template stays visible, and the loading flag is reset although the source threw.
  failTemplates = true;
  controller.fetchData();
  EXPECT_TRUE(controller.hasError());
  EXPECT_EQ(controller.errorMessage(), kTemplateFailedText);
  EXPECT_TRUE(controller.templateData()) << "a failed load keeps what was shown";
  EXPECT_FALSE(controller.isLoading());

  failTemplates = false;
  // An empty list is a successful read with nothing to show, so unlike a failure it clears the old
  // data. The error flag was already set by the stage before; the message is what tells the two
  // apart.
  stored.clear();
  controller.fetchData();
  EXPECT_TRUE(controller.hasError());
  EXPECT_EQ(controller.errorMessage(), kNoTemplatesText);
  EXPECT_FALSE(controller.templateData());
}

TEST(TemplateWidgetController, LoadsAfterTheFirstTurnAndTheHostShowsTheView) {
  auto controller = std::make_shared<TrainingSessionTemplateWithQueryController>(
      specOf("a", "Easy"), [] { return std::vector<TrainingSessionTemplate>{templateOf("a", "Easy")}; },
      TrainingSessionTemplateWithQueryController::TagsSource{});
  TrainingSessionTemplateWithQuery host(controller);
  // This only schedules the load. The data is still absent on the next line and arrives once the
  // event loop runs.
  controller->onInit();
  EXPECT_FALSE(controller->templateData());
  ASSERT_TRUE(test::pumpUntil([&] { return host.state() == ui::components::WidgetStateView::State::data; }));
  auto* view = host.findChild<ui::TrainingSessionTemplateWidget*>();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->data().title, "Easy");
}

TEST(TemplateWidgetEditorTest, TheChosenTemplateIsTheOneShown) {
  const std::vector<TrainingSessionTemplate> all = {templateOf("a", "Easy"), templateOf("b", "Hard")};
  std::vector<ui::VadavuvWidgetSpecV2> reported;
  // The order of this list sets the dropdown's indices: "a" is 0 and "b" is 1.
  TrainingSessionTemplateEditor editor(specOf("w", "x"), {{"a", "Easy"}, {"b", "Hard"}},
                                       [&](const ui::VadavuvWidgetSpecV2& s) { reported.push_back(s); });
  editor.chooseTemplate("b");
  editor.chooseTemplate("a");
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported.back().filters.size(), 1u) << "one choice replaces the other";
  // The first report, for "b", is used on purpose: "a" is also the fallback as the first template,
  // so only "b" proves that the filter decided.
  TrainingSessionTemplateWithQueryController controller(reported.front(), [&all] { return all; }, {});
  controller.fetchData();
  EXPECT_EQ(controller.templateData()->id, "b");
  // Setting a spec from outside moves the dropdown to the template its filter names.
  editor.setSpec(reported.back());
  EXPECT_EQ(editor.dropdown()->currentIndex(), 0);
}

}  // namespace
}  // namespace vadavuv::home
