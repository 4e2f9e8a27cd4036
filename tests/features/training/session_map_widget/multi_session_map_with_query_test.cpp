/*
 * Covers the session map widget from its settings to its editor: reading the widget document,
 * turning route records into sessions, loading through the controller and editing. A document
 * built by mapSpec goes into the controller or the editor, and the editor reports each change as a
 * complete new document through its callback, which the tests collect. The editor and controller
 * meet through a lookup by widget id, used to show the controller's date range. Label and filter
 * checks process pending events first, because those updates need not have happened when the call
 * returns.
 */
#include "data/table/database.h"
#include "features/training/screens/session_map_widget/multi_session_map_with_query.h"
#include "common_components/filter/filter_input.h"
#include "common_components/query/widget_query_scope.h"
#include "features/training/model/session_with_route.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "widget_spec/widget_spec_v2/widget_presentations.h"

#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vadavuv::training {
namespace {

// Returns no route for any session, so the controller can be built without stored routes.
class NoRoutePoints : public RoutePointSource {
 public:
  std::vector<std::pair<QString, RouteParts>> routePoints(const QStringList&) override { return {}; }
};

// The id is what the last test's lookup matches on. dbscanMinPoints is set to 3 so that tests can
// tell whether a value the editor does not show survives an edit.
ui::VadavuvWidgetSpecV2 mapSpec(std::optional<qint64> maxItems = std::nullopt) {
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = QStringLiteral("w1");
  spec.title = QStringLiteral("Where I ran");
  ui::SessionMapPresentation p;
  p.dbscanMinPoints = 3;
  p.maxItems = maxItems;
  spec.presentation = p;
  return spec;
}

TEST(SessionMapSettings, ThePresentationsValuesOrTheDefaults) {
  const auto c = mapConfigFromSpec(mapSpec(5));
  EXPECT_EQ(c.maxItems, 5);
  EXPECT_EQ(c.dbscanMinPoints, 3);
  ui::VadavuvWidgetSpecV2 other = mapSpec();
  // A presentation of another kind carries no map settings, so the configuration falls back to its
  // defaults as a whole, and the 3 from mapSpec must not leak through. An unset maxItems is
  // written to the map as null.
  other.presentation = ui::NotePresentation{};
  EXPECT_EQ(mapConfigFromSpec(other), ui::TrainingSessionMapConfiguration{});
  EXPECT_FALSE(mapConfigFromSpec(other).maxItems);
  EXPECT_TRUE(mapConfigFromSpec(other).toMap()["maxItems"].is_null());
}

TEST(SessionMapRecords, EveryPartSpreadsOverTheWholeSession) {
  TrainingSessionWithRoute record;
  record.id = QStringLiteral("s1");
  record.type = QStringLiteral("running");
  record.startTime = DateTime::utcFromSeconds(3600);
  record.endTime = DateTime::utcFromSeconds(3600 + 40 * 60);
  record.durationSeconds = 2400;
  // Points have no times of their own, so each lap spreads its points over the full 40 minutes:
  // 2400 s / 4 points = 600 s apart, at 0, 10, 20 and 30 minutes. The step divides by the number
  // of points, so the last one falls before the end.
  record.routePoints = {{QStringLiteral("lap-a"), {{60.0, 24.0}, {60.1, 24.0}, {60.2, 24.0}, {60.3, 24.0}}},
                        {QStringLiteral("lap-b"), {{61.0, 25.0}}}};
  const TrainingSessionWithTags s = sessionFromRouteRecord(record);
  ASSERT_EQ(s.trainingSession.sessions.size(), 1u);
  const TrainingSubSession& sub = s.trainingSession.sessions[0];
  EXPECT_EQ(sub.id, QStringLiteral("sub_s1"));
  ASSERT_EQ(sub.laps.size(), 2u);
  EXPECT_EQ(sub.laps[0].id, QStringLiteral("lap-a"));
  std::vector<qint64> minutes;
  for (const auto& e : sub.laps[0].positionSamples) minutes.push_back((e.us - record.startTime.microseconds()) / 60'000'000);
  EXPECT_EQ(minutes, (std::vector<qint64>{0, 10, 20, 30}));
  // The second lap spans the session's full time as well instead of following the first one, even
  // with a single point.
  EXPECT_EQ(sub.laps[1].startTime, record.startTime);
  EXPECT_EQ(sub.laps[1].endTime, record.endTime);
  EXPECT_EQ(s.trainingSession.totalDistance, 0.0);
  EXPECT_EQ(s.trainingSession.distanceUnits, QStringLiteral("m"));
}

class MapControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test uses a null database.
    ASSERT_TRUE(dir.isValid());
    database = std::make_unique<db::Database>(dir.filePath(QStringLiteral("t.sqlite")));
  }
  // Members are destroyed in reverse order, so the database is closed before the directory that
  // holds its file is removed.
  QTemporaryDir dir;
  std::unique_ptr<db::Database> database;
};

TEST_F(MapControllerTest, ScopeAndSettingsAreThereBeforeTheFirstLoadAndAFailedLoadSaysSo) {
  // The settings come from the document in the constructor, so they can be read before any load
  // has begun.
  auto controller = std::make_shared<MultiSessionMapWithQueryController>(mapSpec(5), *database,
                                                                         std::make_shared<NoRoutePoints>());
  EXPECT_EQ(controller->maxItems(), 5);
  EXPECT_EQ(controller->mapConfiguration().dbscanMinPoints, 3);
  EXPECT_FALSE(controller->isLoading());

  int built = 0;
  // The widget gets its map from this callback, so the test can supply a plain QWidget and find it
  // by name instead of building a real map.
  MultiSessionMapWithQuery body(controller, [&](MultiSessionMapWithQueryController&, std::function<void()>) {
    ++built;
    auto* map = new QWidget;
    map->setObjectName(QStringLiteral("hostMap"));
    return map;
  });
  EXPECT_NE(body.findChild<QWidget*>(QStringLiteral("hostMap")), nullptr);

  // The database has no session tables: the load fails.
  controller->updateWidget(mapSpec(std::nullopt));
  // The new document replaces the old limit of 5 with none. The load has already ended when
  // updateWidget returns, so the error state can be read at once; the label is checked after the
  // pending events have run.
  EXPECT_FALSE(controller->maxItems());
  EXPECT_TRUE(controller->hasError());
  EXPECT_FALSE(controller->isLoading());
  EXPECT_TRUE(controller->sessions().empty());
  vadavuv::test::processPendingEvents();
  auto* error = body.findChild<QLabel*>(QStringLiteral("mapError"));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->text(), QStringLiteral("Failed to load map data. Please try again."));
}

TEST(MapEditView, ColouringSwitchesExcludeEachOtherAndKeepTheRest) {
  std::vector<ui::VadavuvWidgetSpecV2> changed;
  MultiSessionMapEditView editor(mapSpec(7), [&](const ui::VadavuvWidgetSpecV2& s) { changed.push_back(s); });
  // Reads the newest reported document, so it may be called just after an edit has been reported:
  // back() on an empty vector is undefined.
  auto presentation = [&] { return *changed.back().presentation.as<ui::SessionMapPresentation>(); };
  editor.setUseTagsColors(true);
  EXPECT_TRUE(presentation().useTagsColors);
  editor.setUseSessionTypeColors(true);
  EXPECT_TRUE(presentation().useSessionTypeColors);
  EXPECT_FALSE(presentation().useTagsColors);
  // The checkbox has to follow as well, or the view would show a switch on that the document has
  // off.
  EXPECT_FALSE(editor.findChild<ui::VadavuvCheckbox*>(QStringLiteral("useTagsColorsBox"))->value());
  editor.setUseSessionTypeColors(false);  // clearing one leaves the other as it is
  EXPECT_FALSE(presentation().useSessionTypeColors);
  EXPECT_FALSE(presentation().useTagsColors);
  // The values the editor does not show pass through.
  EXPECT_EQ(presentation().maxItems, 7);
  EXPECT_EQ(presentation().dbscanMinPoints, 3);
}

// The editor's Filters section edits the widget's filters: a condition typed and added there is
// written into the widget document as the query scope's filters, and the other values stay.
TEST(MapEditView, AFilterTypedInTheEditorIsWrittenIntoTheWidget) {
  std::vector<ui::VadavuvWidgetSpecV2> changed;
  MultiSessionMapEditView editor(mapSpec(7), [&](const ui::VadavuvWidgetSpecV2& s) { changed.push_back(s); });
  auto* input = editor.findChild<ui::components::FilterInput*>(QStringLiteral("mapEditFilters"));
  ASSERT_NE(input, nullptr) << "the Filters section holds no filter editor";
  input->setText(QStringLiteral("training.type = running"));
  // setText alone leaves the condition as typed text; selectText turns it into a filter, and that
  // is what makes the editor report a new document.
  input->selectText();
  vadavuv::test::processPendingEvents();
  ASSERT_FALSE(changed.empty());
  const auto scope = ui::components::resolveWidgetQueryScope(changed.back());
  ASSERT_EQ(scope.filters.size(), 1u);
  EXPECT_EQ(scope.filters[0].metric, QStringLiteral("training.type"));
  EXPECT_EQ(scope.filters[0].comparison, ui::QueryableItemFilterComparison::equal);
  // The editor's own list and the filters read back from the document must agree, so the two
  // cannot drift apart.
  EXPECT_EQ(editor.filters(), scope.filters);
  EXPECT_EQ(changed.back().presentation.as<ui::SessionMapPresentation>()->maxItems, 7);
}

// Every edit comes back to the editor as a new document (a title typed in the header, the
// editor's own change); the condition being typed in the filter field stays, with its chips.
TEST(MapEditView, ADocumentHandedBackKeepsTheConditionBeingTyped) {
  std::vector<ui::VadavuvWidgetSpecV2> changed;
  MultiSessionMapEditView editor(mapSpec(7), [&](const ui::VadavuvWidgetSpecV2& s) { changed.push_back(s); });
  auto* input = editor.findChild<ui::components::FilterInput*>(QStringLiteral("mapEditFilters"));
  ASSERT_NE(input, nullptr);
  input->setText(QStringLiteral("training.type = running"));
  input->selectText();
  vadavuv::test::processPendingEvents();
  ASSERT_FALSE(changed.empty());
  // The editor gets its own change back here, as it would from the dialog. Treating that as
  // foreign and rebuilding the field would lose the text typed next.
  editor.setSpec(changed.back());  // the dialog hands the edit back
  input->setText(QStringLiteral("training.hr_avg > 1"));
  ui::VadavuvWidgetSpecV2 retitled = changed.back();
  retitled.title = QStringLiteral("Where I ran this year");
  editor.setSpec(retitled);  // a title typed in the header
  vadavuv::test::processPendingEvents();
  auto* shown = editor.findChild<ui::components::FilterInput*>(QStringLiteral("mapEditFilters"));
  ASSERT_NE(shown, nullptr);
  // Comparing pointers proves that the same field lives on. Its new text is still unselected, so
  // filters() holds one condition, the first.
  EXPECT_EQ(shown, input) << "the filter field was built again";
  EXPECT_EQ(shown->text(), QStringLiteral("training.hr_avg > 1"));
  EXPECT_EQ(shown->filters().size(), 1u);
  EXPECT_EQ(editor.findChild<QLabel*>(QStringLiteral("mapEditTitle"))->text(), retitled.title);
}

TEST_F(MapControllerTest, AChangedWidgetDocumentShowsTheControllersConcreteRange) {
  auto controller = std::make_shared<MultiSessionMapWithQueryController>(mapSpec(), *database,
                                                                         std::make_shared<NoRoutePoints>());
  MultiSessionMapEditView editor(
      mapSpec(), [](const ui::VadavuvWidgetSpecV2&) {},
      [controller](const QString& id) { return id == QStringLiteral("w1") ? controller : nullptr; });
  editor.setSpec(mapSpec());  // the same widget document: nothing happens
  EXPECT_NE(editor.timeRange().type, ui::VadavuvTimeRangeQuickSelection::custom);
  // A different limit is enough to make the document count as changed. The editor then takes over
  // the controller's start and end as a custom range, where the equal document before it left the
  // time range alone.
  editor.setSpec(mapSpec(3));
  EXPECT_EQ(editor.timeRange().type, ui::VadavuvTimeRangeQuickSelection::custom);
  EXPECT_EQ(editor.timeRange().start, controller->dateRange().start);
  EXPECT_EQ(editor.timeRange().end, controller->dateRange().end);
}

}  // namespace
}  // namespace vadavuv::training
