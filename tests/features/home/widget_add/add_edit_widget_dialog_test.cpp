/*
 * Drives the adding and editing of a dashboard widget, from the rules that merge JSON into a spec
 * up to the whole dialog and the confirmation dialog. The dialog edits a working copy, which
 * currentWidget() shows, and registers a preview controller for it under the working id. Edits
 * arrive from the manual editors or from the assistant's tool call, and both end in that copy.
 * Save hands the copy out under the widget's real id and releases the preview controller;
 * cancelling or destroying the dialog releases it too. The tests mostly call the handlers directly
 * and process events where posted work has to run first.
 */
#include "common_components/abstract_vadavuv_widget_controller.h"
#include "common_components/graph/graph_limit_widget/debouncer.h"
#include "common_components/graph/graph_limit_widget/graph_limit_widget.h"
#include "common_components/graph/graph_metric_list/graph_data_selector.h"
#include "common_components/graph/graph_metric_list/graph_variable_list.h"
#include "common_components/graph/graph_widget_editor/graph_widget_editor.h"
#include "common_components/graph/graph_with_data_query_controller.h"
#include "common_components/note/note_widget_controller.h"
#include "common_components/stat_card/text_query_widget_controller.h"
#include "common_components/clock_graph/clock_graph_editor.h"
#include "common_components/stat_card/text_query_editor.h"
#include "common_components/widget_editor/widget_header_editor.h"
#include "core/vadavuv_metric_query.h"
#include "data/vadavuv_database.h"
#include "common_components/controller_utils/widget_controller_registry.h"
#include "features/home/dashboard_widget/dashboard_widget_services.h"
#include "features/home/dashboard_test_services.h"
#include "features/home/dashboard_widget/widgets/text_widget_contents.h"
#include "features/home/widget_add/home_page_add_widget_dialog.h"
#include "features/home/widget_add/widget_assistant_chat.h"
#include "features/home/widget_add/widget_creation_confirmation_dialog.h"
#include "features/home/widget_add/widget_dialog_logic.h"
#include "features/home/widget_add/widget_manual_edit_section.h"
#include "features/training/screens/session_map_widget/multi_session_map_with_query.h"
#include "support/event_driving.h"
#include "utils/uuid.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/input/vadavuv_text_field_with_save.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include "l10n/app_localizations.h"

#include <QLabel>

#include <QLabel>

#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

namespace vadavuv::home {
namespace {

using ui::WidgetView;
using ui::components::AbstractVadavuvWidgetController;
using ui::components::GraphWithDataQueryController;
using Q = ui::VadavuvTimeRangeQuickSelection;

// The chart that the edit tests start from. Its x 1, y 5, width 8 and height 4 are all different,
// so an assertion can tell a kept value from a default or a swapped one.
ui::VadavuvWidgetSpecV2 chartSpec(const QString& id = QStringLiteral("X")) {
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = id;
  spec.title = QStringLiteral("Distance");
  spec.layout.x = 1;
  spec.layout.y = 5;
  spec.layout.width = 8;
  spec.layout.height = 4;
  spec.presentation = ui::WidgetPresentation::defaultFor(WidgetView::chart);
  spec.data = ui::WidgetData(ui::AnalyticsQueryData{});
  spec.timeRange = ui::vadavuvWidgetTimeRangeFromQuickSelection(Q::currentCalendarYear);
  return spec;
}

// Answers the chat's tool calls as the assistant's engine would, and remembers how it was set up.
class FakeChatFactory : public WidgetAssistantChatFactory {
 public:
  // Keeps the options, with the dialog's callbacks in them, and returns an empty widget owned by
  // the parent. A second call overwrites the first one's options, so `last` belongs to the newest
  // chat.
  QWidget* createChat(const WidgetAssistantChatOptions& options, QWidget* parent) override {
    last = options;
    ++created;
    return new QWidget(parent);
  }
  // Runs the handler the dialog registered under this tool name and returns its answer at once. A
  // chat must have been created before, as the handler comes from the stored options, and the
  // dialog must still exist, because the handler changes its working copy.
  Json callTool(const Json& args) { return last.toolOverrides.at(QStringLiteral("create_or_update_dashboard_widget"))(args); }
  WidgetAssistantChatOptions last;
  int created = 0;
};

// Holds the services, the controller registry and the record of what the dialogs reported. The
// callbacks that open() passes capture `this`, so a dialog must not outlive the fixture; the tests
// keep theirs in locals.
class WidgetDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The engine has an empty list of domain readers, so no training data stands behind the
    // previews. The services are made last, from the address of objects that are already filled
    // in.
    objects.engine =
        std::make_shared<core::VadavuvMetricQuery>(std::vector<std::shared_ptr<core::DomainReader>>{}, nullptr);
    objects.database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("v.sqlite")));
    objects.assistantChat = chat;
    services = dashboardServicesOver(&objects);
  }
  // Drops the fixture's references to the engine and the database while the other members still
  // exist.
  void TearDown() override { objects = {}; }

  // Without `initial` the dialog makes a new widget, and with one it edits that widget. A given
  // lane replaces the layout's x; a section left out keeps the stored y.
  std::unique_ptr<AddEditWidgetDialog> open(std::optional<ui::VadavuvWidgetSpecV2> initial,
                                            std::optional<int> lane = std::nullopt,
                                            std::optional<int> section = std::nullopt) {
    auto dialog = std::make_unique<AddEditWidgetDialog>(
        services, controllers, std::move(initial), [this](const ui::VadavuvWidgetSpecV2& s) { saved.push_back(s); },
        [this] { ++cancelled; }, lane, section, true);
    dialog->resize(1000, 800);
    return dialog;
  }
  // Gives null when nothing is registered under the tag, which the tests read as proof that a
  // preview was released.
  std::shared_ptr<AbstractVadavuvWidgetController> controllerUnder(const QString& tag) {
    return controllers.find(tag);
  }

  // Declared first and therefore destroyed last, so the directory is removed after the members
  // that refer to the database file in it.
  QTemporaryDir dir;
  DashboardTestObjects objects;
  DashboardWidgetServices services;
  ui::components::WidgetControllerRegistry controllers;
  std::shared_ptr<FakeChatFactory> chat = std::make_shared<FakeChatFactory>();
  std::vector<ui::VadavuvWidgetSpecV2> saved;
  int cancelled = 0;
};

TEST(WidgetDialogLogic, LayoutModeBoundaries) {
  using dashboard::LayoutMode;
  // The upper bounds belong to the smaller mode: 800 is still narrow and 1200 still wide. The
  // 800.5 case shows that the fraction counts; a width cut to a whole number would give 800 and
  // narrow.
  const std::vector<std::pair<double, LayoutMode>> cases = {
      {800, LayoutMode::narrow}, {800.5, LayoutMode::wide}, {1200, LayoutMode::wide}, {1201, LayoutMode::extraWide}};
  for (const auto& [width, mode] : cases) EXPECT_EQ(dashboard::layoutModeForWidth(width), mode) << width;
}

TEST(WidgetDialogLogic, DeepMergeKeepsNullsMergesObjectsAndReplacesListsAndTimeRanges) {
  // Traced through the merge: the null title leaves "A", `presentation` is merged key by key so
  // that `view` survives while `showLegend` turns false, and the series [1,2] becomes [3] rather
  // than [1,2,3].
  const Json base = Json::parse(R"({"title":"A","presentation":{"view":"chart","showLegend":true,"series":[1,2]},
      "data":{"type":"analyticsQuery","metrics":[{"key":"k1"}],"timeRange":{"start":1,"end":2,"type":"custom"}}})");
  const Json patch = Json::parse(R"({"title":null,"presentation":{"showLegend":false,"series":[3]},
      "data":{"metrics":[],"timeRange":{"type":"currentCalendarYear"}}})");
  const Json merged = deepMergeMaps(base, patch);
  EXPECT_EQ(merged["title"], "A");
  EXPECT_EQ(merged["presentation"]["view"], "chart");
  EXPECT_EQ(merged["presentation"]["showLegend"], false);
  EXPECT_EQ(merged["presentation"]["series"], Json::parse("[3]"));
  EXPECT_EQ(merged["data"]["type"], "analyticsQuery");
  // An empty list is a real value, unlike null: it removes the metric k1 instead of leaving it in
  // place.
  EXPECT_TRUE(merged["data"]["metrics"].empty());
  // Merged by key, this range would keep start 1 and end 2 beside a type that has no use for them.
  EXPECT_EQ(merged["data"]["timeRange"], Json::parse(R"({"type":"currentCalendarYear"})"));  // replaced whole
}

TEST(WidgetDialogLogic, TheAssistantsWidgetTakesTheWorkingIdAndAlignedRanges) {
  const ui::VadavuvWidgetSpecV2 current = chartSpec(QStringLiteral("preview_X"));
  // The smallest useful answer holds one key. Comparing the complete maps shows that nothing but
  // the title moved.
  const ui::VadavuvWidgetSpecV2 titleOnly = mergeWidgetFromAiJson(Json{{"title", "Load"}}, current);
  ui::VadavuvWidgetSpecV2 expected = current;
  expected.title = QStringLiteral("Load");
  EXPECT_EQ(titleOnly.toMap(), expected.toMap());

  Json generated = current.toMap();
  // A full answer that brings its own id, an older version and a range set inside `data`. The
  // working id must win, since the preview controller is registered under it. The version comes
  // out as 2, and the range from `data` must also become the widget's own range, so that the two
  // cannot disagree.
  generated["id"] = "assistant-id";
  generated["version"] = 1;
  generated["data"]["timeRange"] = {{"start", nullptr}, {"end", nullptr}, {"type", "pastRolling28Days"}};
  const ui::VadavuvWidgetSpecV2 merged = mergeWidgetFromAiJson(generated, current);
  EXPECT_EQ(merged.id, QStringLiteral("preview_X"));
  EXPECT_EQ(merged.version, 2);
  EXPECT_EQ(merged.timeRange.type, Q::pastRolling28Days);
  EXPECT_EQ(*merged.data.analyticsQuery()->timeRange, merged.timeRange);

  // An unknown view throws instead of falling back to the current one. Callers have to be ready
  // for that; the dialog's tool handler turns such a failure into an answer that starts with
  // "Invalid widget configuration: ".
  EXPECT_THROW(mergeWidgetFromAiJson(Json{{"presentation", {{"view", "pie"}}}}, current), std::exception);

  // The widget's JSON and the user's words stand in blocks of their own, with the user's words
  // last, and the outer tag closes after both.
  const QString message = aiWidgetMessageDecorator(QStringLiteral("Make it weekly"), current.toJson());
  EXPECT_TRUE(message.startsWith(QStringLiteral("<extra_instructions>\nYou are helping")));
  EXPECT_TRUE(message.contains(QStringLiteral("<current_widget>\n") + current.toJson() + QStringLiteral("\n</current_widget>")));
  EXPECT_TRUE(message.endsWith(QStringLiteral("<user_input>\nMake it weekly\n</user_input>\n</extra_instructions>")));
}

// Save takes what the user typed last: a title whose small save icon was not pressed, a limit
// whose 500 ms debounce has not run yet.
TEST_F(WidgetDialogTest, SaveCommitsEveryPendingEdit) {
  auto dialog = open(std::nullopt);
  dialog->show();
  test::processPendingEvents();
  auto* header = dialog->findChild<ui::components::WidgetHeaderEditor*>();
  ASSERT_NE(header, nullptr);
  auto* title = header->findChild<ui::VadavuvTextFieldWithSave*>(QStringLiteral("widgetTitleField"));
  ASSERT_NE(title, nullptr);
  title->field()->setText(QStringLiteral("Weekly km"));
  // The title reaches the working copy (and so the preview) as it is typed, with no save icon.
  EXPECT_FALSE(title->saveButton()->isVisibleTo(title));
  EXPECT_EQ(dialog->currentWidget().title, QStringLiteral("Weekly km"));
  dialog->handleSave();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].title, QStringLiteral("Weekly km")) << "the typed title was lost on Save";

  auto chart = open(chartSpec());
  chart->resize(1700, 900);
  chart->show();
  test::processPendingEvents();
  auto* editor = chart->findChild<ui::components::GraphWidgetEditor*>();
  ASSERT_NE(editor, nullptr);
  editor->handleAddMetric();
  test::processPendingEvents();
  auto* series = editor->findChild<ui::components::GraphVariableList*>();
  ASSERT_TRUE(series);
  ASSERT_EQ(series->rows().size(), 1u);
  // The row's limit editor: its "Extra Visualizations" popover, as its button opens it.
  const auto rowLimits = [series]() -> ui::components::GraphLimitEditor* {
    ui::components::GraphDataSelector* row = series->rows()[0];
    // A wide row has no limit editor until its popover is opened, so its details are expanded and
    // the events processed before the toggle. The first test avoids toggling when an editor is
    // already there.
    if (!row->findChild<ui::components::GraphLimitEditor*>() && !row->compact()) {
      row->setDetailsExpanded(true);
      test::processPendingEvents();
      row->toggleExtraVisualizations();
    }
    // The compact row (a narrow editor column) has the editor in its body.
    return row->findChild<ui::components::GraphLimitEditor*>();
  };
  ui::components::GraphLimitEditor* limits = rowLimits();
  ASSERT_NE(limits, nullptr);
  limits->setNewValueText(QStringLiteral("150"));
  limits->addLimit();
  test::processPendingEvents();
  // The editor that holds the added limit (a rebuilt row has a new one).
  limits = nullptr;
  // Searches the whole dialog and chooses by content, the editor that holds exactly one limit. The
  // pointer used for adding may belong to a row that no longer exists once the events have run.
  for (auto* shown : chart->findChildren<ui::components::GraphLimitEditor*>())
    if (shown->limits().size() == 1u) limits = shown;
  ASSERT_NE(limits, nullptr) << "the added limit is in no editor";
  limits->updateLimitValue(0, QStringLiteral("180"));
  // The added limit is 150, and 180 is still waiting in the debouncer. Without this check the
  // timer might have delivered 180 already, and the test would pass even if Save did not flush
  // pending edits.
  ASSERT_TRUE(limits->debouncer()->isPending());
  chart->handleSave();
  // The second entry, because the first dialog in this test already saved one.
  ASSERT_EQ(saved.size(), 2u);
  const auto* presentation = saved[1].presentation.as<ui::ChartPresentation>();
  ASSERT_NE(presentation, nullptr);
  ASSERT_EQ(presentation->series.size(), 1u);
  ASSERT_EQ(presentation->series[0].limits.size(), 1u);
  EXPECT_DOUBLE_EQ(presentation->series[0].limits[0].value, 180) << "the limit typed before Save was lost";
}

// Below 850 px the dialog fills the window without its card; it still has Save and a close.
TEST_F(WidgetDialogTest, APhoneSizedWindowGetsTheFullWindowFormWithSaveAndClose) {
  QWidget window;
  window.resize(500, 900);
  window.show();
  for (const char* press : {"widgetDialogSave", "widgetDialogClose"}) {
    bool pressed = false;
    // showModal() does not return until the dialog closes, so the press is queued beforehand and
    // runs inside the modal event loop. The test has no pointer to that dialog and looks for it
    // through the top-level windows.
    QTimer::singleShot(0, &window, [&pressed, press] {
      AddEditWidgetDialog* dialog = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = w->findChild<AddEditWidgetDialog*>()) dialog = d;
      if (!dialog) return ADD_FAILURE() << "no widget dialog";
      auto* host = qobject_cast<QDialog*>(dialog->window());
      QAbstractButton* button = nullptr;
      // Buttons of this name may also exist in a form that is not shown, so visibility decides
      // which one is pressed.
      for (auto* b : dialog->findChildren<QAbstractButton*>(QString::fromLatin1(press)))
        if (b->isVisibleTo(dialog)) button = b;
      if (!button) {
        ADD_FAILURE() << press << " is missing in the phone form";
        // Closes the dialog when the button is missing; otherwise showModal() would keep waiting
        // and the test would hang instead of failing.
        if (host) host->reject();
        return;
      }
      // The dialog's window is as wide as the 500 px parent, which means that no margin is left
      // around it.
      EXPECT_EQ(host ? host->width() : 0, 500);
      pressed = true;
      button->click();
    });
    const auto result = AddEditWidgetDialog::showModal(&window, services, controllers, chartSpec());
    EXPECT_TRUE(pressed) << press;
    // A result comes back for Save alone; closing gives an empty optional. The saved spec carries
    // the id X, not the working id.
    EXPECT_EQ(result.has_value(), QByteArray(press) == "widgetDialogSave") << press;
    if (result) {
      EXPECT_EQ(result->id, QStringLiteral("X"));
    }
  }
}

TEST_F(WidgetDialogTest, ANewWidgetStartsAsAStatCardAndSavesUnderItsOwnId) {
  auto dialog = open(std::nullopt);
  const ui::VadavuvWidgetSpecV2& w = dialog->currentWidget();
  EXPECT_TRUE(dialog->isNewWidget());
  EXPECT_EQ(w.title, QStringLiteral("Query Value"));  // named after its type until a metric names it
  EXPECT_EQ(w.view(), WidgetView::statCard);
  EXPECT_EQ(w.kind, ui::WidgetKind::visualization);
  EXPECT_EQ((std::array<qint64, 5>{w.layout.x, w.layout.y, w.layout.z, w.layout.width, w.layout.height}),
            (std::array<qint64, 5>{0, 0, 0, 2, 2}));  // high enough to show its title
  EXPECT_EQ(w.layout.smallScreenWidth, 1);
  EXPECT_EQ(w.timeRange.type, Q::customDynamicFromCurrentDate);
  EXPECT_TRUE(w.data.analyticsQuery()->metrics.empty());
  // 36 characters is the length of a UUID written with hyphens. A new widget gets no "preview_"
  // prefix: its controller is registered under the very id that is saved later.
  EXPECT_EQ(w.id.size(), 36);
  EXPECT_NE(std::dynamic_pointer_cast<ui::components::TextQueryWidgetController>(controllerUnder(w.id)), nullptr);

  dialog->handleTypeChanged(WidgetView::chart);
  // Read after the type change and kept as a copy, because it is still needed when the dialog has
  // been destroyed.
  const QString id = dialog->currentWidget().id;
  EXPECT_NE(std::dynamic_pointer_cast<GraphWithDataQueryController>(controllerUnder(id)), nullptr);
  dialog->handleSave();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].id, id);
  EXPECT_EQ(controllerUnder(id), nullptr);  // released on save
  dialog.reset();
  // The destructor releases as well. After a Save it finds nothing left to release and must not
  // bring the controller back.
  EXPECT_EQ(controllerUnder(id), nullptr);
}

// A new widget's title follows its type and its first metric until the user types one; an
// edited widget keeps its own.
TEST_F(WidgetDialogTest, ANewWidgetsTitleFollowsItsTypeAndMetricUntilNamed) {
  auto dialog = open(std::nullopt);
  // Builds on the current working copy, so the automatic title comes back with the edit, as it
  // would from a real editor. The dialog must not mistake that title for one the user typed, or
  // the next metric could no longer rename the widget.
  const auto withMetric = [&](const QString& metric) {
    ui::VadavuvWidgetSpecV2 spec = dialog->currentWidget();
    ui::AnalyticsQueryData query;
    ui::QueryMetric m;
    m.key = QStringLiteral("m1");
    m.metric = metric;
    query.metrics = {m};
    spec.data = ui::WidgetData(query);
    return spec;
  };
  dialog->onWidgetChanged(withMetric(QStringLiteral("training.power_average")));
  EXPECT_EQ(dialog->currentWidget().title, QStringLiteral("Average power"));
  dialog->onWidgetChanged(withMetric(QStringLiteral("training.hr_zone_1")));
  EXPECT_EQ(dialog->currentWidget().title, QStringLiteral("HR zone 1"));
  // A new type takes the title back to the type's name, even when a metric had named the widget
  // before.
  dialog->handleTypeChanged(WidgetView::progressBar);
  EXPECT_EQ(dialog->currentWidget().title, QStringLiteral("Progress Bar"));

  ui::VadavuvWidgetSpecV2 named = dialog->currentWidget();
  // A title that differs from the automatic one counts as typed. From here on neither another
  // metric nor another type may change it.
  named.title = QStringLiteral("My bar");
  dialog->onWidgetChanged(named);
  dialog->onWidgetChanged(withMetric(QStringLiteral("training.duration")));
  EXPECT_EQ(dialog->currentWidget().title, QStringLiteral("My bar"));
  dialog->handleTypeChanged(WidgetView::statCard);
  EXPECT_EQ(dialog->currentWidget().title, QStringLiteral("My bar"));

  auto edited = open(chartSpec());
  // The spec comes with the title "Distance", and a widget opened for editing has to keep it
  // through a type change.
  const QString own = edited->currentWidget().title;
  edited->handleTypeChanged(WidgetView::statCard);
  EXPECT_EQ(edited->currentWidget().title, own);
}

TEST_F(WidgetDialogTest, EditingUsesAPreviewTagAndNeverTouchesTheDashboardsController) {
  // Stands for the controller of the tile on the dashboard, registered under the plain id. If the
  // dialog shared it, edits would show on the dashboard before Save, and the release at the end
  // would take the tile's controller away.
  auto dashboards = std::make_shared<GraphWithDataQueryController>(chartSpec(), objects.engine);
  controllers.put(dashboards, QStringLiteral("X"));

  auto dialog = open(chartSpec(), 2);
  EXPECT_EQ(dialog->currentWidget().id, QStringLiteral("preview_X"));
  EXPECT_EQ(dialog->currentWidget().layout.x, 2);  // the lane given
  EXPECT_EQ(dialog->currentWidget().layout.y, 5);  // the section kept
  auto preview = std::dynamic_pointer_cast<GraphWithDataQueryController>(controllerUnder(QStringLiteral("preview_X")));
  ASSERT_NE(preview, nullptr);
  EXPECT_NE(preview, dashboards);

  // The same view chosen again resets the presentation, keeps the size and updates in place.
  ui::VadavuvWidgetSpecV2 edited = dialog->currentWidget();
  edited.title = QStringLiteral("Renamed");
  dialog->onWidgetChanged(edited);
  // The edit reaches the existing controller directly; `preview` still points at the registered
  // object.
  EXPECT_EQ(preview->spec().title, QStringLiteral("Renamed"));
  dialog->handleTypeChanged(WidgetView::chart);
  EXPECT_EQ(controllerUnder(QStringLiteral("preview_X")), preview);
  EXPECT_EQ(dialog->currentWidget().layout.width, 8);

  dialog->handleSave();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].id, QStringLiteral("X"));
  EXPECT_EQ(saved[0].title, QStringLiteral("Renamed"));
  EXPECT_EQ(controllerUnder(QStringLiteral("preview_X")), nullptr);
  dialog.reset();
  // Compares pointers, so a controller that was removed and made again under X would fail here
  // too.
  EXPECT_EQ(controllerUnder(QStringLiteral("X")), dashboards);
}

TEST_F(WidgetDialogTest, TypeSwitchAndCancelLeaveNoPreviewController) {
  auto dialog = open(chartSpec());
  // Another view needs another kind of controller. It takes over the same tag, so the registry
  // never holds a second one for this widget under a tag of its own.
  dialog->handleTypeChanged(WidgetView::sessionMap);
  auto map = controllerUnder(QStringLiteral("preview_X"));
  EXPECT_NE(std::dynamic_pointer_cast<training::MultiSessionMapWithQueryController>(map), nullptr);

  dialog->handleTypeChanged(WidgetView::note);
  const ui::VadavuvWidgetSpecV2& note = dialog->currentWidget();
  EXPECT_NE(std::dynamic_pointer_cast<ui::components::NoteWidgetController>(controllerUnder(QStringLiteral("preview_X"))),
            nullptr);  // in place of the map's
  EXPECT_EQ(note.id, QStringLiteral("preview_X"));
  EXPECT_EQ(note.title, QStringLiteral("Distance"));
  EXPECT_EQ(note.timeRange.type, Q::currentCalendarYear);
  // The place is kept and the size goes to the note's own default: 1, 5, 8, 4 becomes 1, 5, 2, 2.
  EXPECT_EQ((std::array<qint64, 4>{note.layout.x, note.layout.y, note.layout.width, note.layout.height}),
            (std::array<qint64, 4>{1, 5, 2, 2}));
  EXPECT_EQ(note.layout.smallScreenWidth, 1);
  EXPECT_TRUE(note.layout.hideHeader);
  EXPECT_TRUE(note.data.isStaticContent());
  // The content is present but blank, which is not the same as having none. The query is gone
  // along with the chart: the data is static and no filters remain.
  ASSERT_TRUE(note.content);
  EXPECT_TRUE(note.content->text.isEmpty());
  EXPECT_TRUE(note.filters.empty());

  dialog->handleTypeChanged(WidgetView::chart);
  // Checked before cancelling, so that the null found afterwards proves a release and not a
  // controller that never existed.
  EXPECT_NE(controllerUnder(QStringLiteral("preview_X")), nullptr);
  dialog->handleCancel();
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(controllerUnder(QStringLiteral("preview_X")), nullptr);
  EXPECT_TRUE(saved.empty());

  // Closed without either: the controllers still go.
  auto other = open(chartSpec(QStringLiteral("Y")));
  EXPECT_NE(controllerUnder(QStringLiteral("preview_Y")), nullptr);
  // Destroying the dialog with neither Save nor Cancel is the third way out, and the destructor
  // has to clean up by itself.
  other.reset();
  EXPECT_EQ(controllerUnder(QStringLiteral("preview_Y")), nullptr);
}

TEST_F(WidgetDialogTest, NotesAreEditedWithTheirHeaderHidden) {
  ui::VadavuvWidgetSpecV2 note = chartSpec(QStringLiteral("N"));
  note.presentation = ui::WidgetPresentation::defaultFor(WidgetView::note);
  note.data = ui::WidgetData(ui::StaticContentData{});
  note.layout.hideHeader = false;
  auto dialog = open(note);
  // Opening is enough to set the flag, although the stored note had it off. Save then writes it
  // without the user having edited anything.
  EXPECT_TRUE(dialog->currentWidget().layout.hideHeader);
  dialog->handleSave();
  EXPECT_TRUE(saved.at(0).layout.hideHeader);
}

// The colour the shown preview's frame is drawn in, in the middle of its top edge.
QColor previewFrameColor(const AddEditWidgetDialog& dialog) {
  // Several widgets may carry this name, so hidden ones are skipped and the first visible one is
  // grabbed. The pixel lies in the second row from the top, since rows count from 0.
  for (auto* preview : dialog.findChildren<QWidget*>(QStringLiteral("widgetPreview"))) {
    if (!preview->isVisible()) continue;
    const QImage shot = preview->grab().toImage();
    return shot.pixelColor(shot.width() / 2, 1);
  }
  // An invalid colour means that no preview was visible. The caller asserts that its first sample
  // is valid, so that two missing previews cannot compare as equal.
  return {};
}

TEST_F(WidgetDialogTest, TheAssistantsToolAnswersAreResultMaps) {
  // Holds the animations still until advance() is called, so the highlight can be sampled in
  // mid-pulse without depending on real time.
  test::FrozenAnimationClock clock;
  auto dialog = open(chartSpec());
  dialog->show();
  dialog->setSelectedTabIndex(1);
  test::processPendingEvents();
  // The colour before any tool call, used twice below: the highlighted frame must differ from it,
  // and the frame after the highlight must match it again.
  const QColor plainFrame = previewFrameColor(*dialog);
  ASSERT_TRUE(plainFrame.isValid());
  // The dialog may ask for a chat more than once, so the count is a lower bound. The options
  // checked next are those of the latest request.
  ASSERT_GE(chat->created, 1);
  EXPECT_EQ(chat->last.chatInstanceKey, QStringLiteral("agent_chat_widget_add_preview_X"));
  EXPECT_EQ(chat->last.context, Json::parse(R"({"modules":["dashboard"],"widget_mode":"embed"})"));
  EXPECT_EQ(chat->last.inputHint, QStringLiteral("Describe the changes..."));
  ASSERT_EQ(chat->last.widgetActions.size(), 1u);
  EXPECT_EQ(chat->last.widgetActions[0].id, QStringLiteral("accept_change"));

  struct Case {
    Json args;
    const char* messageStart;
  };
  // Four stages at which a call can fail: the parameter is missing, its text does not parse, it is
  // neither text nor an object, or it parses but names an unknown view. The last case passes an
  // object while the good call further down passes text, so both forms have to be accepted.
  const std::vector<Case> failures = {
      {Json::object(), "vadavuv_widget parameter is required"},
      {Json{{"vadavuv_widget", "{not json"}}, "Failed to parse widget JSON: "},
      {Json{{"vadavuv_widget", 5}}, "Invalid widget format"},
      {Json{{"vadavuv_widget", {{"presentation", {{"view", "pie"}}}}}}, "Invalid widget configuration: "},
  };
  for (const auto& c : failures) {
    // A failure comes back as an ordinary answer with `success` false, a message and an `error`
    // entry. An exception leaving the handler would end the test here.
    const Json answer = chat->callTool(c.args);
    EXPECT_EQ(answer["success"], false) << c.args.dump();
    EXPECT_TRUE(QString::fromStdString(answer["message"].get<std::string>()).startsWith(QString::fromLatin1(c.messageStart)))
        << answer.dump();
    EXPECT_TRUE(answer.contains("error"));
  }
  EXPECT_EQ(dialog->currentWidget().title, QStringLiteral("Distance"));  // failures change nothing

  // A stat card answered as a text: the view changes, the size takes the stat card's defaults.
  Json stat = {{"title", "Total"}, {"presentation", {{"view", "statCard"}}}};
  const Json answer = chat->callTool(Json{{"vadavuv_widget", stat.dump()}});
  EXPECT_EQ(answer["success"], true);
  EXPECT_EQ(answer["widget_id"], "preview_X");
  EXPECT_EQ(answer["widget_type"], "statCard");
  EXPECT_EQ(answer["action"], "previewed");
  EXPECT_EQ(dialog->currentWidget().view(), WidgetView::statCard);
  // The answer names no layout, so the chart's width of 8 gives way to 2 rather than staying on
  // the new type.
  EXPECT_EQ(dialog->currentWidget().layout.width, 2);
  test::processPendingEvents();  // the pulse starts
  clock.advance(500);
  EXPECT_NE(previewFrameColor(*dialog), plainFrame) << "the new preview is not highlighted";
  EXPECT_NE(std::dynamic_pointer_cast<ui::components::TextQueryWidgetController>(controllerUnder(QStringLiteral("preview_X"))),
            nullptr);
  // Fires the dialog's timers now instead of waiting for them; the highlight ends on one of these.
  test::fireTimers(dialog.get());
  EXPECT_EQ(previewFrameColor(*dialog), plainFrame) << "the highlight stays";

  // The decorator sends the working copy as it is at sending time.
  EXPECT_TRUE(chat->last.messageDecorator(QStringLiteral("hi")).contains(dialog->currentWidget().toJson()));

  // "Apply changes to widget" refuses a blank title and takes the rest whole.
  Json rendered = chartSpec(QStringLiteral("rendered")).toMap();
  // One map is corrected a field at a time, so each refusal has a single new cause. The blank
  // title fails first, then version 1 with a good title, and version 2 passes. This path is
  // stricter than the merge of a tool answer, which accepts version 1 and raises it to 2.
  rendered["title"] = "  ";
  EXPECT_FALSE(dialog->acceptRenderedWidget(rendered));
  EXPECT_EQ(dialog->currentWidget().title, QStringLiteral("Total"));
  rendered["title"] = "From chat";
  rendered["version"] = 1;
  EXPECT_FALSE(dialog->acceptRenderedWidget(rendered));
  rendered["version"] = 2;
  EXPECT_TRUE(dialog->acceptRenderedWidget(rendered));
  // The id "rendered" is dropped for the working id; otherwise the preview controller and the
  // later Save would no longer match the widget being edited.
  EXPECT_EQ(dialog->currentWidget().id, QStringLiteral("preview_X"));
  EXPECT_EQ(dialog->currentWidget().view(), WidgetView::chart);
}

// The Performance widget has nothing to set: its form says so in the language in effect, not
// that it cannot be edited; the other kinds without an editor keep that text.
TEST_F(WidgetDialogTest, ThePerformanceWidgetsFormSaysItHasNothingToSet) {
  struct Case {
    const char* locale;
    const char* starts;
  };
  for (const Case& c : {Case{"en", "Performance Management has nothing to set"}, Case{"fi", "Suorituskyvyn hallinnassa ei ole asetettavaa"}}) {
    SCOPED_TRACE(c.locale);
    // Set before the section is built, so that its text is made in this language. The setting is
    // global, which is why the test clears it after the loop; left in place, it would reach the
    // tests that run later.
    l10n::AppLocalizations::setCurrentLocale(QString::fromLatin1(c.locale));
    ui::VadavuvWidgetSpecV2 performance = chartSpec();
    performance.presentation = ui::WidgetPresentation::defaultFor(WidgetView::performanceManagement);
    WidgetManualEditSection section(services, controllers, performance, [](const ui::VadavuvWidgetSpecV2&) {});
    auto* text = section.findChild<QLabel*>(QStringLiteral("cannotEditWidget"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->text().startsWith(QString::fromUtf8(c.starts))) << text->text().toStdString();
    ui::VadavuvWidgetSpecV2 readiness = chartSpec();
    readiness.presentation = ui::WidgetPresentation::defaultFor(WidgetView::readiness);
    section.setWidget(readiness);
    test::processPendingEvents();
    ASSERT_TRUE(section.editor());
    // Searches the current editor and not the whole section. Both forms use the same object name,
    // so a wider search could find the label of the performance form that was just replaced.
    text = section.editor()->findChild<QLabel*>(QStringLiteral("cannotEditWidget"));
    ASSERT_TRUE(text);
    // The general text is a constant and is expected unchanged under both locales, unlike the
    // performance text above.
    EXPECT_EQ(text->text(), QString::fromLatin1(kCannotEditWidgetText));
  }
  l10n::AppLocalizations::clearCurrent();
}

TEST_F(WidgetDialogTest, ManualSectionPicksTheEditorByView) {
  std::vector<ui::VadavuvWidgetSpecV2> changes;
  ui::VadavuvWidgetSpecV2 recent = chartSpec();
  recent.presentation = ui::WidgetPresentation::defaultFor(WidgetView::recentTraining);
  WidgetManualEditSection section(services, controllers, recent, [&](const ui::VadavuvWidgetSpecV2& s) { changes.push_back(s); });
  // A view without an editor still gets a form, one that holds the explaining label, so the
  // section is not left blank.
  EXPECT_NE(section.findChild<QWidget*>(QStringLiteral("cannotEditWidget")), nullptr);

  ui::VadavuvWidgetSpecV2 note = chartSpec();
  note.presentation = ui::WidgetPresentation::defaultFor(WidgetView::note);
  section.setWidget(note);
  test::processPendingEvents();
  auto* field = section.findChild<ui::VadavuvTextFieldWithSave*>(QStringLiteral("noteContentField"));
  ASSERT_NE(field, nullptr);
  // The note was made from a chart and has no content yet; the field shows "-" for that.
  EXPECT_EQ(field->text(), QStringLiteral("-"));
  EXPECT_FALSE(field->saveButton()->isVisibleTo(field));
  field->field()->setText(QStringLiteral("Long run on Sunday"));
  // Typed text is taken as it is typed; no save button waits for a press.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_FALSE(field->saveButton()->isVisibleTo(field));
  ASSERT_TRUE(changes[0].content);
  EXPECT_EQ(changes[0].content->text, QStringLiteral("Long run on Sunday"));
  // Comparing complete specs also catches an editor that rewrites the title, layout or data along
  // the way. The expected spec borrows the new content, whose text was checked just before.
  ui::VadavuvWidgetSpecV2 expected = note;
  expected.content = changes[0].content;
  EXPECT_EQ(changes[0], expected);  // only the content changed
}

// The note's preview shows the note: its stored text when the dialog opens, and what is typed
// into the note field as it is typed.
TEST_F(WidgetDialogTest, TheNotePreviewShowsTheNote) {
  ui::VadavuvWidgetSpecV2 note = chartSpec();
  note.presentation = ui::WidgetPresentation::defaultFor(WidgetView::note);
  note.content = ui::WidgetContent{QStringLiteral("Easy week")};
  auto dialog = open(note);
  dialog->show();
  test::processPendingEvents();
  // Finds the tile and its label afresh on each call, because an edit may replace them. A missing
  // tile or label gives a descriptive text instead of a null pointer, so a failed comparison says
  // which of the two was absent.
  const auto previewText = [&]() -> QString {
    QWidget* tile = dialog->preview() ? dialog->preview()->tile() : nullptr;
    if (!tile) return QStringLiteral("(no tile: loading)");
    for (auto* label : tile->findChildren<QLabel*>(QStringLiteral("noteText")))
      if (label->isVisibleTo(dialog.get())) return label->text();
    return QStringLiteral("(no note shown)");
  };
  EXPECT_EQ(previewText(), QStringLiteral("Easy week"));
  auto* field = dialog->findChild<ui::VadavuvTextFieldWithSave*>(QStringLiteral("noteContentField"));
  ASSERT_NE(field, nullptr);
  field->field()->setText(QStringLiteral("Long run on Sunday"));
  test::processPendingEvents();
  // Destroys the objects that are waiting in deleteLater(), so the label read next belongs to the
  // preview as it is now and not to one already replaced.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(previewText(), QStringLiteral("Long run on Sunday"));
  // The preview and the working copy are checked separately: a preview could show the new text
  // while the spec that Save hands out still held the old one.
  EXPECT_EQ(widgetContentText(dialog->currentWidget()), QStringLiteral("Long run on Sunday"))
      << "the dialog's save would drop the typed note";
}

TEST_F(WidgetDialogTest, ChartEditsReachTheWorkingCopyThePreviewAndTheSave) {
  auto dialog = open(chartSpec());
  auto* section = dialog->findChild<QWidget*>(QStringLiteral("widgetManualEditSection"));
  ASSERT_NE(section, nullptr);
  auto* editor = section->findChild<ui::components::GraphWidgetEditor*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(section->findChild<QWidget*>(QStringLiteral("editorUnavailable")), nullptr);
  auto preview = std::dynamic_pointer_cast<GraphWithDataQueryController>(controllerUnder(QStringLiteral("preview_X")));
  ASSERT_NE(preview, nullptr);

  // One call has to travel from the editor to the working copy and on to the preview controller.
  // No events are processed in between, so a step that was put off until later would fail the
  // checks below.
  editor->handleAddMetric();
  const auto* chart = dialog->currentWidget().presentation.as<ui::ChartPresentation>();
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->series.size(), 1u);
  EXPECT_EQ(dialog->currentWidget().id, QStringLiteral("preview_X"));
  EXPECT_EQ(preview->spec().presentation, dialog->currentWidget().presentation);

  dialog->handleSave();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].id, QStringLiteral("X"));
  // The series of the presentation was checked above; the metric has to arrive in the query as
  // well, since the two are stored in different parts of the spec.
  EXPECT_EQ(saved[0].data.analyticsQuery()->metrics.size(), 1u);
  EXPECT_EQ(controllerUnder(QStringLiteral("preview_X")), nullptr);
}

// The header block and the view's editor each hold the document; an edit in one must not undo
// the other's last edit.
TEST_F(WidgetDialogTest, HeaderAndViewEditorsKeepEachOthersEdits) {
  using ui::components::ClockGraphEditor;
  using ui::components::GraphWidgetEditor;
  using ui::components::TextQueryEditor;
  struct Case {
    WidgetView view;
    std::function<void(QWidget*, int)> edit;  // the view editor's n-th edit
    // Looks at the first edit alone. The stat card and the clock graph change another field in
    // their second edit, so this stays true unless a stale copy was written back. The chart adds a
    // metric both times, and there a series that is not empty is enough.
    std::function<bool(const ui::VadavuvWidgetSpecV2&)> firstEditKept;
  };
  const std::vector<Case> cases = {
      {WidgetView::statCard,
       [](QWidget* s, int n) {
         auto* e = s->findChild<TextQueryEditor*>();
         if (n == 0) e->saveCalculationType(ui::CalculationType::average);
         else e->saveTimeType(ui::CalculationTimeType::weekly);
       },
       [](const ui::VadavuvWidgetSpecV2& w) {
         return w.presentation.as<ui::StatCardPresentation>()->calculationType == ui::CalculationType::average;
       }},
      {WidgetView::clockGraph,
       [](QWidget* s, int n) {
         auto* e = s->findChild<ClockGraphEditor*>();
         if (n == 0) e->saveDisplayMode(ui::ClockGraphDisplayMode::linear);
         else e->saveViewMode(ui::ClockGraphViewMode::sleepPhases);
       },
       [](const ui::VadavuvWidgetSpecV2& w) {
         return w.presentation.as<ui::ClockGraphPresentation>()->displayMode == ui::ClockGraphDisplayMode::linear;
       }},
      {WidgetView::chart, [](QWidget* s, int) { s->findChild<GraphWidgetEditor*>()->handleAddMetric(); },
       [](const ui::VadavuvWidgetSpecV2& w) { return !w.presentation.as<ui::ChartPresentation>()->series.empty(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(widgetTypeDisplayName(c.view).toStdString());
    std::vector<ui::VadavuvWidgetSpecV2> changes;
    // Starts from the chart already converted to the view under test, so that the section builds
    // the matching editor.
    WidgetManualEditSection section(services, controllers, specForTypeChange(chartSpec(), c.view),
                                    [&](const ui::VadavuvWidgetSpecV2& s) { changes.push_back(s); });
    auto* header = section.findChild<ui::components::WidgetHeaderEditor*>();
    ASSERT_NE(header, nullptr);
    // View editor, header, view editor: the order makes each side write after the other has
    // changed something. A header with a stale copy would drop the first edit, and a view editor
    // with one would bring back the title "Distance".
    c.edit(&section, 0);
    header->saveTitle(QStringLiteral("Renamed"));
    // Exactly one change for each edit: 2 after the title, 3 after the second view edit. An editor
    // that reported again when handed the other's change would raise the count.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes.back().title, QStringLiteral("Renamed"));
    EXPECT_TRUE(c.firstEditKept(changes.back()));
    c.edit(&section, 1);
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes.back().title, QStringLiteral("Renamed"));
    EXPECT_TRUE(c.firstEditKept(changes.back()));
  }
}

// The views the type drop-down lists, read back from the names it shows.
std::vector<WidgetView> listedTypes(QWidget& dialog) {
  std::vector<WidgetView> views;
  auto* dropdown = dialog.findChild<ui::VadavuvDropdownButton*>(QStringLiteral("widgetTypeDropdown"));
  // Without a drop-down the result is empty, which the callers notice through their counts.
  if (!dropdown) return views;
  for (int i = 0; i < dropdown->select()->count(); ++i) {
    const QString name = dropdown->select()->itemText(i);
    for (const WidgetView view : allWidgetViews()) {
      // Matches by the displayed name. An item that fits no view is left out and makes the list
      // shorter, while two views with the same name would both be added and make it longer.
      if (widgetTypeDisplayName(view) == name) views.push_back(view);
    }
  }
  return views;
}

TEST_F(WidgetDialogTest, TheTypeListOffersOnlyViewsThisBuildCanShow) {
  // Nothing is listed here, so the drop-down has to offer as many entries as there are views. A
  // view put into this list is expected to be absent.
  const std::vector<WidgetView> unavailable = {};
  auto fresh = open(std::nullopt);
  const auto offered = listedTypes(*fresh);
  EXPECT_EQ(offered.size(), allWidgetViews().size() - unavailable.size());
  for (const WidgetView view : unavailable)
    EXPECT_EQ(std::count(offered.begin(), offered.end(), view), 0) << widgetTypeDisplayName(view).toStdString();
  // The order is that of the enum values, not the alphabetical order of the names.
  EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end()));
  EXPECT_EQ(std::count(offered.begin(), offered.end(), WidgetView::recentSleep), 1);

  // A stored calendar keeps its type in the list until another one is chosen.
  auto stored = open(specForTypeChange(chartSpec(), WidgetView::basicCalendar));
  const auto storedTypes = listedTypes(*stored);
  EXPECT_EQ(std::count(storedTypes.begin(), storedTypes.end(), WidgetView::basicCalendar), 1);
  stored->handleTypeChanged(WidgetView::chart);
  // Once the calendar is given up, the list of the edited widget must equal that of a new one, in
  // the same order.
  EXPECT_EQ(listedTypes(*stored), offered);
}

// Searched for again at each use. The tests dereference the result without a check, so the dialog
// must have its feedback field by then.
ui::VadavuvDenseTextField* feedbackField(QWidget& dialog) {
  return dialog.findChild<ui::VadavuvDenseTextField*>(QStringLiteral("feedbackField"));
}

TEST_F(WidgetDialogTest, ConfirmationAnswersAndReleasesItsPreview) {
  std::vector<WidgetConfirmationResult> results;
  QStringList tags;
  {
    // The dialogs live in blocks of their own, so that their destructors have run before the tags
    // are checked at the end. The tags are copied out as strings for that reason.
    WidgetCreationConfirmationDialog confirm(services, controllers, chartSpec(), false, [&](const auto& r) { results.push_back(r); });
    tags << confirm.previewControllerTag();
    EXPECT_TRUE(confirm.previewControllerTag().startsWith(QStringLiteral("confirm_preview_X_")));
    EXPECT_NE(controllerUnder(confirm.previewControllerTag()), nullptr);
    confirm.setShowFeedbackField(true);
    feedbackField(confirm)->setText(QStringLiteral("more color"));
    confirm.handleSave();  // typed feedback is not sent with a confirmation
    // Confirming reports the decision and registers nothing under the widget's plain id.
    EXPECT_EQ(controllers.contains(QStringLiteral("X")), false);
  }
  EXPECT_EQ(results.back(), (WidgetConfirmationResult{true, std::nullopt}));
  {
    WidgetCreationConfirmationDialog confirm(services, controllers, chartSpec(), true, [&](const auto& r) { results.push_back(r); });
    WidgetCreationConfirmationDialog second(services, controllers, chartSpec(), true, [](const auto&) {});
    // Two confirmations for one widget can be open together. With a common tag, closing either of
    // them would release the preview of the other, so something unique follows the widget id.
    EXPECT_NE(confirm.previewControllerTag(), second.previewControllerTag());
    tags << confirm.previewControllerTag() << second.previewControllerTag();
    // Feedback made of spaces counts as none: the refusal carries an empty optional and not an
    // empty text.
    feedbackField(confirm)->setText(QStringLiteral("   "));
    confirm.handleCancel();
  }
  EXPECT_EQ(results.back(), (WidgetConfirmationResult{false, std::nullopt}));
  {
    WidgetCreationConfirmationDialog confirm(services, controllers, chartSpec(), true, [&](const auto& r) { results.push_back(r); });
    feedbackField(confirm)->setText(QStringLiteral(" weekly bars "));
    // Submitting the field refuses the widget and sends the reason along, trimmed: " weekly bars "
    // arrives as "weekly bars".
    Q_EMIT feedbackField(confirm)->submitted(feedbackField(confirm)->text());
  }
  EXPECT_EQ(results.back(), (WidgetConfirmationResult{false, QStringLiteral("weekly bars")}));
  // Covers the three tags gathered in the first two blocks, one from a confirmed dialog, one from
  // a cancelled dialog and one from a dialog that was only destroyed.
  for (const QString& tag : tags) EXPECT_EQ(controllerUnder(tag), nullptr) << tag.toStdString();
}

}  // namespace
}  // namespace vadavuv::home
