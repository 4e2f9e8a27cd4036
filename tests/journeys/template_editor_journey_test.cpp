// Planning › "New Template" (the speed dial's item on a phone): a template is built in the editor
// by clicks and typing, its preview follows, and Save writes the templates file, its tag rows
// and, with FIT export on, its workout file in the folder the editor shows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QApplication>
#include <QSpinBox>
#include <QTest>

#include "l10n/texts/common_texts.h"
#include "features/planning/calendar/calendar_state.h"
#include "features/planning/model/planning_settings.h"
#include "features/planning/repositories/file_planning_repositories.h"
#include "features/planning/repositories/planning_settings_repository.h"
#include "features/planning/screens/planning_mobile_layout.h"
#include "features/planning/screens/planning_page.h"
#include "features/planning/screens/template_editor/complex_template_editor.h"
#include "features/planning/screens/template_editor/phase_editor/phase_duration_section.h"
#include "features/planning/screens/template_editor/phase_editor/phase_editor.h"
#include "features/planning/screens/template_editor/phase_editor/phase_target_section.h"
#include "features/planning/screens/template_editor/template_tags_editor.h"
#include "features/planning/screens/template_preview/training_template_graph_widget.h"
#include "features/planning/screens/template_sidebar.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "features/planning/screens/template_editor/template_editor_assistant.h"
#include "features/planning/state/planning_state.h"
#include "features/planning/state/template_editor_updates.h"
#include "support/fake_assistant_backend.h"
#include "support/chart_lines.h"
#include "support/fake_vadavuv_backend.h"
#include "features/tags/template_tags.h"
#include "data/vadavuv_database.h"
#include "navigation/mobile/speed_dial_fab.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/planning_steps.h"
#include "journeys/training_file_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/input/vadavuv_time_field.h"

namespace vadavuv::test {
namespace {

using planning::AbstractTrainingSessionTemplateRepository;
using Json = nlohmann::ordered_json;

// A kit drop-down set to `label`: on the desktop its list, on a phone the picker sheet it opens.
void chooseIn(JourneyDriver& app, QWidget* dropdown, const QString& label) {
  ASSERT_TRUE(dropdown);
  if (app.isPhone()) {
    ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(dropdown)); },
                              [&](QWidget* picker) { ASSERT_TRUE(app.click(label, picker)); }));
    return;
  }
  auto* select = app.find<QComboBox>("dropdownSelect", dropdown);
  ASSERT_TRUE(select);
  const int steps = select->findText(label) - std::max(0, select->currentIndex());
  EXPECT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click(select)); },
                            [&](QWidget*) {
                              for (int i = 0; i < std::abs(steps); ++i)
                                EXPECT_TRUE(app.press(steps > 0 ? Qt::Key_Down : Qt::Key_Up));
                              EXPECT_TRUE(app.press(Qt::Key_Return));
                            }));
}

class TemplateEditorJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(TemplateEditorJourney, ATemplateIsBuiltByHandAndSavedWithItsTagAndWorkoutFile) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  planning::PlanningSettings fitOn;
  fitOn.garminExportEnabled = true;
  app.objects().planningSettingsRepository()->savePlanningSettings(fitOn);
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page) << "Planning shows no planning page";
  openNewTemplate(app);
  ASSERT_TRUE(app.waitFor([&] { return page->templateEditor() != nullptr && JourneyDriver::isShown(page->templateEditor()); }))
      << "New Template opens no editor";
  auto* editor = page->templateEditor();
  // One title: on a phone the page's app bar has it, and the editor's header does not repeat it.
  EXPECT_EQ(app.findAll("Create Template").size(), 1);
  // Wide, the editor takes the planning view's place; narrow, it is a page of its own.
  EXPECT_EQ(editor->parentWidget() == page, !app.isPhone());

  ASSERT_TRUE(app.type(app.find("template_create_name_field", editor), "Hill Repeats"));
  ASSERT_TRUE(app.click("Add First Phase", editor));
  ASSERT_TRUE(app.waitFor([&] { return editor->phaseEditors().size() == 1; }));
  // The first phase: a 10-minute warm-up.
  auto* warm = editor->phaseEditors().front();
  ASSERT_TRUE(app.type(warm->nameField(), "Easy Start"));
  ASSERT_TRUE(app.type(warm->duration()->timeField()->findChild<QSpinBox*>(l10n::uiText(l10n::CommonText::timeFieldMinutes)), "10"));
  chooseIn(app, app.find("intensity_class_", warm), "Warm Up");
  ASSERT_TRUE(app.waitFor([&] {
    return !editor->phases().empty() && editor->phases().front().intensityClass == planning::IntensityClass::warmUp;
  }));
  // The second: at 150-160 bpm.
  ASSERT_TRUE(app.click("templateAddPhase", editor));
  ASSERT_TRUE(app.waitFor([&] { return editor->phaseEditors().size() == 2; }));
  auto* work = editor->phaseEditors().back();
  chooseIn(app, app.find("target_type_", work), "Heart Rate BPM");
  ASSERT_TRUE(app.waitFor([&] { return app.find("heart_rate_target_min", editor->phaseEditors().back()) != nullptr; }));
  work = editor->phaseEditors().back();
  ASSERT_TRUE(app.type("heart_rate_target_min", "150", work));
  ASSERT_TRUE(app.type("heart_rate_target_max", "160", work));
  // The preview follows once the typing has left the card and its delays have run: 15 minutes,
  // the work at 155.
  app.fireTimers(editor);
  ASSERT_TRUE(app.click("Session Structure", editor));
  app.fireTimers(editor);
  app.settle();
  ASSERT_TRUE(app.waitFor([&] {
    // The target line the preview draws.
    const auto points = test::drawnLinePoints(*editor->structure()->preview()->chart(), 0);
    return !points.empty() && points.back().first == 15.0 && points.back().second == 155.0;
  })) << "the preview does not show what was typed: " << [&] {
    QString all;
    for (const auto& s : editor->phases()) all += s.toString() + QLatin1Char('\n');
    return all.toStdString();
  }();

  // The second phase's grip dragged above the first puts it first; dragged back below the other,
  // the order is as it was.
  auto gripOf = [&](std::size_t index) { return app.find("Drag to reorder", editor->phaseEditors()[index]->parentWidget()); };
  auto firstIsWarmUp = [&] {
    return editor->phases().size() == 2 && editor->phases().front().intensityClass == planning::IntensityClass::warmUp;
  };
  ASSERT_TRUE(gripOf(1)) << "the phase shows no grip";
  ASSERT_TRUE(app.drag(gripOf(1), QPoint(10, 2), gripOf(0), QPoint(10, 2)));
  ASSERT_TRUE(app.waitFor([&] { return !firstIsWarmUp() && editor->phaseEditors().size() == 2; }))
      << "the dragged phase did not move up";
  ASSERT_TRUE(app.drag(gripOf(0), QPoint(10, 2), gripOf(1), QPoint(10, gripOf(1)->height() - 2)));
  ASSERT_TRUE(app.waitFor(firstIsWarmUp)) << "the dragged phase did not move back down";

  // A tag typed into the tag field waits for Save.
  ASSERT_TRUE(app.click("Add tag", editor));
  app.fireTimers(editor);
  app.settle();
  ASSERT_TRUE(app.type(app.find("Tag name", editor), "Hills"));
  ASSERT_TRUE(app.press(Qt::Key_Return));
  app.fireTimers(editor);
  ASSERT_TRUE(app.waitFor([&] { return editor->properties()->tags()->pendingTagNames().size() == 1; }));

  // Nothing is cut off sideways: the editor fits the window.
  for (auto* area : editor->findChildren<QAbstractScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
    if (JourneyDriver::isShown(area)) {
      EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << area->objectName().toStdString();
    }
  // The export path shown names the file the export writes.
  const QString shown = editor->exportFilePath();
  EXPECT_TRUE(shown.endsWith(QStringLiteral("_Hill_Repeats_workout.fit"))) << shown.toStdString();
  ASSERT_TRUE(app.click("templateEditorSave", editor));

  ASSERT_TRUE(app.waitFor([&] { return templatesFile(app).size() == 1; })) << "Save wrote no template";
  const auto saved = templatesFile(app).front();
  EXPECT_EQ(saved.title, "Hill Repeats");
  ASSERT_EQ(saved.structure.size(), 2u);
  EXPECT_EQ(saved.structure[0].name, "Easy Start");
  EXPECT_EQ(saved.structure[0].intensityClass, planning::IntensityClass::warmUp);
  EXPECT_EQ(saved.structure[0].length.value, 600.0);
  ASSERT_TRUE(saved.structure[1].intensityTarget.has_value());
  EXPECT_EQ(saved.structure[1].intensityTarget->unit, planning::IntensityUnit::heartRate);
  EXPECT_EQ(saved.structure[1].intensityTarget->minValue, 150.0);
  EXPECT_EQ(saved.structure[1].intensityTarget->maxValue, 160.0);
  // Its tag: one row, the saved id.
  ASSERT_EQ(saved.tagIds.size(), 1u);
  const auto rows = tags::getTemplateTagsWithAbstractTag(*app.database(), saved.id);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.front().abstractTag.id, saved.tagIds.front());
  EXPECT_EQ(rows.front().displayName(), "Hills");

  // The workout file, in the folder the editor showed.
  const QString folder = planning::PlanningSettings::getGarminExportPath(page->findChild<planning::PlanningState*>()->services().appDirectory());
  EXPECT_EQ(QFileInfo(shown).absolutePath(), QFileInfo(folder).absoluteFilePath());
  ASSERT_TRUE(app.waitFor([&] {
    return !QDir(folder).entryList({QStringLiteral("*_Hill_Repeats_workout.fit")}, QDir::Files).isEmpty();
  })) << "no workout file in " << folder.toStdString();
  const QString file = QDir(folder).entryList({QStringLiteral("*_Hill_Repeats_workout.fit")}, QDir::Files).front();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{4}_Hill_Repeats_workout\\.fit$")).match(file).hasMatch());
  EXPECT_GT(QFileInfo(QDir(folder).filePath(file)).size(), 0);

  // The editor has closed; the sidebar lists the new template.
  ASSERT_TRUE(app.waitFor([&] { return page->templateEditor() == nullptr; }));
  if (!app.isPhone()) {
    EXPECT_TRUE(app.waitForWidget("Hill Repeats", page->sidebar()));
  }
}

TEST_P(TemplateEditorJourney, TheAssistantGetsTheTemplateWithTheMessageAndItsProposalWaitsForSave) {
  JourneyDriver app(GetParam());
  FakeAssistantBackend assistant(app.backend().backend());
  app.backend().addAccount("aino@example.com", "juoksu-2024", "Aino");
  ASSERT_TRUE(app.start());
  // The chat answers a signed-in user only.
  ASSERT_TRUE(app.signIn("aino@example.com", "juoksu-2024"));
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page);
  openNewTemplate(app);
  ASSERT_TRUE(app.waitFor([&] { return page->templateEditor() != nullptr; }));
  auto* editor = page->templateEditor();
  ASSERT_TRUE(app.type(app.find("template_create_name_field", editor), "Base Ride"));
  ASSERT_TRUE(app.click("vadavuv.ai", editor));
  app.settle();
  ASSERT_TRUE(editor->assistant()->isShown());
  auto* chat = editor->assistant()->chat();
  ASSERT_TRUE(chat) << "vadavuv.ai opens no chat";
  // The empty conversation asks for a plan over the composer.
  QPointer<QWidget> invitation = app.find("Describe your training session plan", chat);
  ASSERT_TRUE(invitation && JourneyDriver::isShown(invitation)) << "the empty chat asks for no plan";
  ASSERT_TRUE(app.type(app.find("agentChatField", chat), "Add 10min warm-up"));
  ASSERT_TRUE(app.press(Qt::Key_Return));

  // The backend gets the framed message with the editor's template; the conversation keeps the
  // words as typed.
  ASSERT_TRUE(app.waitFor([&] { return !assistant.streamRequests().empty(); })) << "nothing was sent";
  const QString sent = QString::fromStdString(assistant.streamRequests().back()["user_input"].get<std::string>());
  const QString framed = planning::aiTemplateEditMessageDecorator(QStringLiteral("Add 10min warm-up"), QStringLiteral("@"));
  const QString before = framed.section(QLatin1Char('@'), 0, 0), after = framed.section(QLatin1Char('@'), 1);
  EXPECT_TRUE(sent.startsWith(before)) << sent.toStdString();
  EXPECT_TRUE(sent.endsWith(after)) << sent.toStdString();
  const Json shown = Json::parse(sent.mid(before.size(), sent.size() - before.size() - after.size()).toStdString());
  EXPECT_EQ(shown["title"], "Base Ride");
  EXPECT_TRUE(QString::fromStdString(shown["id"].get<std::string>()).startsWith("temp_"));
  ASSERT_TRUE(chat->session()->conversation());
  EXPECT_EQ(chat->session()->conversation()->messages.front().content, "Add 10min warm-up");
  EXPECT_TRUE(app.waitFor([&] { return !invitation || !JourneyDriver::isShown(invitation); })) << "the invitation stayed over the conversation";

  // The tool's proposal fills the fields; nothing is stored before Save.
  planning::TrainingSessionTemplate proposal(QStringLiteral("p"), QStringLiteral("Base Ride with Warm-up"),
                                             planning::WorkoutType::bike, QDateTime::currentDateTime());
  planning::WorkoutStep warm;
  warm.name = QStringLiteral("Warm-up");
  warm.intensityClass = planning::IntensityClass::warmUp;
  warm.length = {planning::LengthUnit::second, 600};
  proposal.structure = {warm};
  app.objects().templateEditorUpdates()->publish(proposal);
  ASSERT_TRUE(app.waitFor([&] { return editor->phaseEditors().size() == 1; }));
  EXPECT_TRUE(app.find("Base Ride with Warm-up", editor) || editor->currentTemplateJson().contains("Base Ride with Warm-up"));
  EXPECT_TRUE(templatesFile(app).empty());
  ASSERT_TRUE(app.click("Collapse to side", editor));
  app.settle();
  EXPECT_FALSE(editor->assistant()->isShown());
  ASSERT_TRUE(app.click("templateEditorSave", editor));
  ASSERT_TRUE(app.waitFor([&] { return templatesFile(app).size() == 1; }));
  EXPECT_EQ(templatesFile(app).front().title, "Base Ride with Warm-up");
  EXPECT_EQ(templatesFile(app).front().workoutType, planning::WorkoutType::bike);
  EXPECT_EQ(templatesFile(app).front().structure.size(), 1u);
}

TEST_P(TemplateEditorJourney, EditOpensAStoredTemplateBackKeepsItAndUpdateStoresTheChange) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  planning::TrainingSessionTemplate t(QStringLiteral("tpl-tempo"), QStringLiteral("Tempo Run"), planning::WorkoutType::run,
                                      QDateTime::currentDateTime());
  t.garminWorkoutId = QStringLiteral("4711");
  planning::WorkoutStep main;
  main.name = QStringLiteral("Main");
  main.length = {planning::LengthUnit::second, 1200};
  t.structure = {main};
  const QString tag = tags::getOrCreateAbstractTagIdsByName(*app.database(), {QStringLiteral("Threshold")},
                                                            [] { return QStringLiteral("tag-threshold"); }).front();
  t.tagIds = {tag};
  app.objects().templateRepository()->saveTemplate(t);
  tags::setTemplateTags(*app.database(), t.id, {tag});
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page);
  const auto openEdit = [&] {
    if (!app.isPhone()) {
      ASSERT_TRUE(app.waitForWidget("Tempo Run", page->sidebar()));
      ASSERT_TRUE(app.withModal([&] { ASSERT_TRUE(app.click("Actions", page->sidebar())); },
                                [&](QWidget*) { ASSERT_TRUE(app.click("Edit")); }));
    } else {
      ASSERT_TRUE(app.click("Templates"));
      auto* sheet = app.first<planning::PlanningTemplatesSheet>();
      ASSERT_TRUE(sheet) << "Templates opens no templates sheet";
      // The card holds its Edit and Delete; it has no grip, there is nothing to drag to.
      auto* edit = app.find("Edit", sheet);
      auto* card = sheet->findChild<planning::TemplateListItem*>();
      ASSERT_TRUE(edit && card);
      EXPECT_TRUE(card->isAncestorOf(edit) && card->rect().contains(QRect(edit->mapTo(card, QPoint(0, 0)), edit->size())))
          << "Edit stands outside its card";
      EXPECT_FALSE(app.find("Drag to schedule", sheet)) << "the sheet's card shows a drag grip";
      ASSERT_TRUE(app.click("Edit", sheet));
      EXPECT_FALSE(app.first<planning::PlanningTemplatesSheet>()) << "the sheet stays over the editor";
    }
    ASSERT_TRUE(app.waitFor([&] { return page->templateEditor() != nullptr && JourneyDriver::isShown(page->templateEditor()); }));
  };
  const auto rows = [&] {
    QStringList ids;
    for (const auto& r : tags::getTemplateTagsWithAbstractTag(*app.database(), t.id)) ids << r.abstractTag.id;
    return ids;
  };

  // Back after removing the tag and renaming: file and rows as they were.
  openEdit();
  auto* editor = page->templateEditor();
  EXPECT_EQ(app.findAll("Edit Template").size(), 1);
  ASSERT_TRUE(app.type(app.find("template_create_name_field", editor), "Tempo Run Long"));
  auto* chip = app.find("Threshold", editor);
  ASSERT_TRUE(chip) << "the template's tag is not shown";
  ASSERT_TRUE(app.click(chip->parentWidget()->findChild<QAbstractButton*>()));
  ASSERT_TRUE(app.waitFor([&] { return page->templateEditor()->properties()->tags()->tagIds().empty(); }));
  ASSERT_TRUE(app.click("Back to Planning", editor));
  ASSERT_TRUE(app.waitFor([&] { return page->templateEditor() == nullptr; }));
  EXPECT_EQ(templatesFile(app).front().title, "Tempo Run");
  EXPECT_EQ(templatesFile(app).front().tagIds, std::vector<QString>{tag});
  EXPECT_EQ(rows(), QStringList{tag});

  // Update: the new title, no tag in the file or the rows, the Garmin workout kept.
  openEdit();
  editor = page->templateEditor();
  ASSERT_TRUE(app.type(app.find("template_create_name_field", editor), "Tempo Run Long"));
  chip = app.find("Threshold", editor);
  ASSERT_TRUE(chip);
  ASSERT_TRUE(app.click(chip->parentWidget()->findChild<QAbstractButton*>()));
  ASSERT_TRUE(app.waitFor([&] { return page->templateEditor()->properties()->tags()->tagIds().empty(); }));
  ASSERT_TRUE(app.click("templateEditorSave", editor));
  ASSERT_TRUE(app.waitFor([&] { return templatesFile(app).front().title == "Tempo Run Long"; }));
  const auto saved = templatesFile(app).front();
  EXPECT_TRUE(saved.tagIds.empty());
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_EQ(saved.garminWorkoutId, QStringLiteral("4711"));
  EXPECT_EQ(saved.structure.size(), 1u);
  EXPECT_TRUE(saved.modifiedDate.has_value());
}

TEST_P(TemplateEditorJourney, QuittingWithTheEditorOpenStoresNothing) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page);
  openNewTemplate(app);
  ASSERT_TRUE(app.waitFor([&] { return page->templateEditor() != nullptr; }));
  auto* editor = page->templateEditor();
  ASSERT_TRUE(app.type(app.find("template_create_name_field", editor), "Unsaved"));
  ASSERT_TRUE(app.click("Add First Phase", editor));
  ASSERT_TRUE(app.waitFor([&] { return editor->phaseEditors().size() == 1; }));
  // A change still waiting in the card, the focus in its field.
  ASSERT_TRUE(app.type(editor->phaseEditors().front()->nameField(), "Typing"));
  ASSERT_TRUE(app.restart());
  EXPECT_TRUE(templatesFile(app).empty());
}

TEST_P(TemplateEditorJourney, ALinkedSessionsDetailsPageDrawsThePlansTemplate) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QString path = writeMorningRunFit(app.home());
  ASSERT_FALSE(path.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, path));
  const QString sessionId = storedSessionId(app);
  ASSERT_FALSE(sessionId.isEmpty()) << "the import stored no session";
  // The run was planned from a template and linked to it.
  planning::TrainingSessionTemplate t(QStringLiteral("tpl-easy"), QStringLiteral("Easy Run"), planning::WorkoutType::run,
                                      QDateTime::currentDateTime());
  planning::WorkoutStep easy;
  easy.name = QStringLiteral("Easy");
  easy.length = {planning::LengthUnit::second, 1800};
  easy.intensityTarget = planning::IntensityTarget{planning::IntensityUnit::heartRate, 140, 130.0, 150.0};
  t.structure = {easy};
  app.objects().templateRepository()->saveTemplate(t);
  const QDateTime day(QDate(2024, 3, 10), QTime(9, 0));
  app.objects().plannedSessionRepository()->savePlannedSession(
      planning::PlannedTrainingSession(QStringLiteral("planned-easy"), t.id, day, day));
  ASSERT_TRUE(app.objects().sessionLinkRepository()->createSessionLink(
      {QStringLiteral("link-easy"), QStringLiteral("planned-easy"), sessionId, planning::SessionLinkType::manual, day,
       std::nullopt}));

  QWidget* view = app.waitForWidget("View Session");
  ASSERT_TRUE(view) << "no notice offers to view the imported session";
  ASSERT_TRUE(app.click(view));
  training::TrainingSessionDetails* details = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    details = app.first<training::TrainingSessionDetails>();
    return details && app.find("Show Template Graph", details);
  })) << "the details page offers no template graph";
  ASSERT_TRUE(app.click("Show Template Graph", details));
  planning::TrainingTemplateGraphWidget* graph = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    graph = app.first<planning::TrainingTemplateGraphWidget>(details);
    return graph != nullptr;
  })) << "Show Template Graph draws nothing";
  const auto target = test::drawnLinePoints(*graph->chart(), 0);
  ASSERT_FALSE(target.empty());
  EXPECT_EQ(target.back().first, 30.0);
  EXPECT_EQ(target.front().second, 140.0);
  EXPECT_EQ(graph->chart()->height(), 400);
}

// A wheel turned over a phase's duration the user has not clicked into scrolls past it: the
// duration stays as typed and the field does not take the focus.
TEST_P(TemplateEditorJourney, AWheelOverAnUnfocusedDurationLeavesItAsTyped) {
  // The phone's editor page lies in no scroll area this test can bring the card into view with.
  if (GetParam() == JourneyDriver::phone()) GTEST_SKIP() << "desktop only";
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  auto* page = goToPlanning(app);
  ASSERT_TRUE(page);
  openNewTemplate(app);
  ASSERT_TRUE(app.waitFor([&] { return page->templateEditor() != nullptr && JourneyDriver::isShown(page->templateEditor()); }));
  auto* editor = page->templateEditor();
  ASSERT_TRUE(app.click("Add First Phase", editor));
  ASSERT_TRUE(app.waitFor([&] { return editor->phaseEditors().size() == 1; }));
  auto* phase = editor->phaseEditors().front();
  ASSERT_TRUE(app.type(phase->nameField(), "Easy Start"));
  ASSERT_TRUE(app.type(phase->duration()->timeField()->findChild<QSpinBox*>(l10n::uiText(l10n::CommonText::timeFieldMinutes)), "10"));
  // The user goes back to the name: the duration no longer has the focus.
  ASSERT_TRUE(app.click(phase->nameField()));
  app.fireTimers(editor);
  const QTime typed = phase->duration()->timeField()->time();
  ASSERT_EQ(typed.minute(), 10);
  QPointer<QSpinBox> minutes = phase->duration()->timeField()->findChild<QSpinBox*>(l10n::uiText(l10n::CommonText::timeFieldMinutes));
  // The page scrolled to the name: the user brings the duration back into view.
  for (int pass = 0; pass < 2; ++pass) {
    app.settle();
    for (QWidget* w = minutes->parentWidget(); w; w = w->parentWidget())
      if (auto* area = qobject_cast<QScrollArea*>(w)) area->ensureWidgetVisible(minutes, 8, 80);
  }
  app.settle();
  ASSERT_TRUE(app.wheel(minutes, minutes->rect().center(), 3));
  // A changed duration rebuilds the card, and the field with it.
  ASSERT_TRUE(minutes) << "the wheel changed the duration";
  ASSERT_TRUE(app.wheel(minutes, minutes->rect().center(), -1));
  app.fireTimers(editor);
  ASSERT_TRUE(minutes) << "the wheel changed the duration";
  EXPECT_EQ(editor->phaseEditors().front()->duration()->timeField()->time(), typed);
  EXPECT_FALSE(minutes->hasFocus() || minutes->isAncestorOf(QApplication::focusWidget()));
  // Out of the phase before the window goes: its name field's focus-out rebuilds the preview.
  ASSERT_TRUE(app.click(app.find("template_create_name_field", editor)));
  app.fireTimers(editor);
  app.settle();
}

INSTANTIATE_TEST_SUITE_P(Forms, TemplateEditorJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
