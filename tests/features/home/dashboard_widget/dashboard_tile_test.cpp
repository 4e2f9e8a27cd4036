/*
 * Checks dashboard tiles from the outside: their frame, title, shared controllers, hover behaviour
 * and text contents, found through object names in the widget tree. A tile gets its services and a
 * controller registry from the fixture, and tiles with the same tag meet in that registry. The
 * pure rules for frame sizes, title breaking and a list's domain are checked by direct calls with
 * tables of cases. A second fixture, over a real training store, follows a table's row menu
 * through to the deletion of a session.
 */
#include "common_components/abstract_vadavuv_widget_controller.h"
#include "common_components/graph/graph_with_data_query_controller.h"
#include "core/vadavuv_metric_query.h"
#include "data/vadavuv_database.h"
#include "common_components/controller_utils/widget_controller_registry.h"
#include "common_components/data_table/data_table_with_data_query_controller.h"
#include "features/home/dashboard_widget/dashboard_widget_services.h"
#include "features/home/dashboard_test_services.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "support/event_driving.h"
#include "features/home/dashboard_widget/vadavuv_widget_content.h"
#include "features/home/dashboard_widget/vadavuv_widget_widget.h"
#include "features/home/dashboard_widget/widget_controllers.h"
#include "features/home/dashboard_widget/widgets/text_widget_contents.h"
#include "features/home/dashboard_widget/widgets/widget_content_registry.h"
#include "features/training/screens/session_map_widget/multi_session_map_with_query.h"
#include "support/signal_count.h"
#include "common_components/data_table/data_table_with_data_query.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"

#include "vadavuv_ui_library/vadavuv_widgets/markdown/vadavuv_markdown_body.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace vadavuv::home {
namespace {

using ui::WidgetView;
using ui::components::AbstractVadavuvWidgetController;
using ui::components::GraphWithDataQueryController;

// The data has to suit the view: the map selects entities, notes and markdown hold static content,
// and other views get an analytics query. The default id is shared on purpose, so two tiles made
// without an id of their own use one controller.
ui::VadavuvWidgetSpecV2 specOf(WidgetView view, const QString& id = QStringLiteral("w1")) {
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = id;
  spec.title = QStringLiteral("Weekly distance");
  spec.presentation = ui::WidgetPresentation::defaultFor(view);
  spec.data = ui::WidgetData(ui::AnalyticsQueryData{});
  if (view == WidgetView::sessionMap) spec.data = ui::WidgetData(ui::EntitySelectionData{});
  if (view == WidgetView::note || view == WidgetView::markdown) spec.data = ui::WidgetData(ui::StaticContentData{});
  return spec;
}

// Gives each test its own empty database file, services and registry. The order of the members
// matters, as they are destroyed from the last to the first.
class DashboardTileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    objects.engine =
        std::make_shared<core::VadavuvMetricQuery>(std::vector<std::shared_ptr<core::DomainReader>>{}, nullptr);
    objects.database = std::make_shared<db::VadavuvDatabase>(dir.filePath(QStringLiteral("vadavuv.sqlite")));
    // Comes after the objects are filled, because the engine and database pointers are copied at
    // this call and a later change to them would not reach the services.
    services = dashboardServicesOver(&objects);
  }
  void TearDown() override { objects = {}; }

  // Null when no controller is registered under the tag, which the note test relies on.
  std::shared_ptr<AbstractVadavuvWidgetController> registered(const QString& tag) {
    return controllers.find(tag);
  }

  // Declared first and so destroyed last: the services and controllers that may hold the database
  // are gone before the folder with its file is removed.
  QTemporaryDir dir;
  // Stands before the services, whose hooks keep a pointer to it and must not outlive it.
  DashboardTestObjects objects;
  DashboardWidgetServices services;
  ui::components::WidgetControllerRegistry controllers;
};

TEST(ListWidgetDomainType, SleepByDatasetOrSourceInAnyCaseElseTraining) {
  struct Case {
    std::optional<QString> dataset;
    std::optional<QString> source;
    db::DomainType expected;
  };
  // The whole word has to match, whatever its case: "SLEEP" is sleep, but "sleeps" falls back to
  // training, as does a spec that names nothing.
  const std::vector<Case> cases = {
      {QStringLiteral("Sleep"), std::nullopt, db::DomainType::sleep},
      {QStringLiteral("SLEEP"), std::nullopt, db::DomainType::sleep},
      {std::nullopt, QStringLiteral("sleep"), db::DomainType::sleep},
      {std::nullopt, std::nullopt, db::DomainType::training},
      {QStringLiteral("sleeps"), std::nullopt, db::DomainType::training},
      {QStringLiteral("training"), std::nullopt, db::DomainType::training},
  };
  for (const auto& c : cases) {
    ui::VadavuvWidgetSpecV2 spec = specOf(WidgetView::table);
    // The source and the dataset live in different kinds of widget data, so a case can set only
    // one of them. The case with neither goes through the query branch with an unset dataset.
    if (c.source) {
      ui::EntitySelectionData selection;
      selection.source = *c.source;
      spec.data = ui::WidgetData(selection);
    } else {
      ui::AnalyticsQueryData query;
      query.dataset = c.dataset;
      spec.data = ui::WidgetData(query);
    }
    EXPECT_EQ(ui::components::listWidgetDomainTypeFromSpec(spec), c.expected) << c.dataset.value_or(c.source.value_or("-")).toStdString();
  }
}

TEST(TileFrameMetrics, PaddingTitleSizeAndSeparatorFollowTheHeight) {
  using S = TileFrameMetrics::Separator;
  struct Case {
    WidgetView view;
    std::optional<double> height;
    bool tiny;
    int padding;
    int titleFontSize;
    S separator;
    int separatorHeight;
  };
  // The rows sit on both sides of the switches. A table at 160 has a divider of 16, at 130 only a
  // gap of 2, and at 110 the same gap but counts as tiny. A chart keeps its divider at 190, where
  // a gap has replaced it by 170.
  const std::vector<Case> cases = {
      {WidgetView::table, std::nullopt, false, 8, 18, S::divider, 16},  // unbounded lays out as 200
      {WidgetView::table, 160, false, 4, 14, S::divider, 16},
      {WidgetView::table, 130, false, 4, 14, S::gap, 2},
      {WidgetView::table, 110, true, 4, 14, S::gap, 2},
      {WidgetView::chart, 250, false, 4, 16, S::divider, 4},
      {WidgetView::chart, 190, false, 2, 12, S::divider, 2},
      {WidgetView::chart, 170, false, 2, 12, S::gap, 0},
      {WidgetView::statCard, 200, false, 8, 18, S::divider, 16},
  };
  for (const auto& c : cases) {
    const TileFrameMetrics m = tileFrameMetrics(c.view, c.height);
    // Names the height in a failure message; -1 stands for the unbounded case.
    SCOPED_TRACE(c.height ? *c.height : -1);
    EXPECT_EQ(m.bounded, c.height.has_value());
    // An unbounded tile still reports a height, 200, for the layout to reckon with; only `bounded`
    // tells it apart from a tile that really is 200 high.
    EXPECT_EQ(m.height, c.height.value_or(200));
    EXPECT_EQ(m.tiny, c.tiny);
    EXPECT_EQ(m.padding, c.padding);
    EXPECT_EQ(m.titleFontSize, c.titleFontSize);
    EXPECT_EQ(m.separator, c.separator);
    EXPECT_EQ(m.separatorHeight, c.separatorHeight);
  }
}

// What a tile shows, found by name: its card, and whether its title row stands.
bool isFramed(const QWidget& tile) { return tile.findChild<QWidget*>(QStringLiteral("tileCard")) != nullptr; }
// isHidden() reports whether the row itself was hidden, so it also works for tiles that are never
// put on screen, where isVisible() would be false throughout.
bool showsTitleRow(const QWidget& tile) {
  auto* title = tile.findChild<QWidget*>(QStringLiteral("tileTitle"));
  return title && !title->isHidden();
}

TEST_F(DashboardTileTest, NotesAreBareAndChartsAreFramedWithTheControllersTitle) {
  ui::VadavuvWidgetSpecV2 note = specOf(WidgetView::note);
  VadavuvWidgetWidget noteTile(services, controllers, note);
  EXPECT_FALSE(isFramed(noteTile));
  // A note runs no query, so it neither has a controller nor leaves one in the registry under its
  // id.
  EXPECT_EQ(noteTile.controller(), nullptr);
  EXPECT_EQ(registered(QStringLiteral("w1")), nullptr);
  auto* text = noteTile.findChild<QLabel*>(QStringLiteral("noteText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), QStringLiteral("-"));  // a note without content

  ui::VadavuvWidgetSpecV2 chart = specOf(WidgetView::chart, QStringLiteral("c1"));
  VadavuvWidgetWidget chartTile(services, controllers, chart);
  chartTile.resize(400, 300);
  ASSERT_TRUE(isFramed(chartTile));
  EXPECT_TRUE(showsTitleRow(chartTile));
  EXPECT_EQ(chartTile.shownTitle(), QStringLiteral("Weekly distance"));
  // The cast yields null for a controller of another type, so the next check covers the type as
  // well as the registration.
  auto controller = std::dynamic_pointer_cast<GraphWithDataQueryController>(registered(QStringLiteral("c1")));
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(chartTile.controller(), controller);

  // The title follows the controller's document at once; hideHeader removes the row.
  ui::VadavuvWidgetSpecV2 renamed = chart;
  renamed.title = QStringLiteral("Monthly distance");
  renamed.layout.hideHeader = true;
  // The change goes through the controller, not the tile, and the checks follow without running
  // the event loop: the tile has to react during set().
  controller->spec.set(renamed);
  EXPECT_EQ(chartTile.shownTitle(), QStringLiteral("Monthly distance"));
  EXPECT_FALSE(showsTitleRow(chartTile));
  // The separator belongs to the title row and must not leave an empty strip once the row is gone.
  EXPECT_EQ(chartTile.separatorHeight(), 0);
}

// Two limits apply to a note, one on characters and one on lines, and either can cut it. The text
// in the label must then be a true beginning of the note followed by a single "…".
TEST_F(DashboardTileTest, AHugeNoteShowsABoundedBeginning) {
  struct Case {
    QString text;
    int shownLength;
  };
  const QString longLine(3 * 1024 * 1024, QLatin1Char('x'));
  QString manyLines;
  for (int i = 0; i < 5000; ++i) manyLines += QStringLiteral("line\n");
  // Worked out: "short\nnote" is 5 + 1 + 4 = 10 characters and stays whole. The long line is cut
  // to 50000 and gains the mark. A thousand lines of five characters, less the final break, make
  // 4999, and the mark brings them to 5000.
  const std::vector<Case> cases = {
      {QStringLiteral("short\nnote"), 10},
      {longLine, 50000 + 1},
      {manyLines, 1000 * 5 - 1 + 1},  // 1,000 lines without the last break, then "…"
  };
  for (const auto& c : cases) {
    ui::VadavuvWidgetSpecV2 note = specOf(WidgetView::note);
    note.content = ui::WidgetContent{c.text};
    VadavuvWidgetWidget tile(services, controllers, note);
    tile.resize(400, 300);
    auto* text = tile.findChild<QLabel*>(QStringLiteral("noteText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text().size(), c.shownLength);
    // If the lengths differ the last character is the mark, which is not part of the note, so it
    // is taken off before comparing.
    EXPECT_TRUE(c.text.startsWith(text->text().size() == c.text.size() ? text->text() : text->text().chopped(1)));
    if (text->text().size() != c.text.size()) {
      EXPECT_TRUE(text->text().endsWith(QChar(0x2026)));
    }
  }
}

TEST_F(DashboardTileTest, TilesOfOneIdShareTheControllerAndAViewChangeReplacesIt) {
  ui::VadavuvWidgetSpecV2 chart = specOf(WidgetView::chart);
  VadavuvWidgetWidget dashboardTile(services, controllers, chart);
  // No tag is passed, so the spec's id serves as the tag and both tiles find the same controller.
  VadavuvWidgetWidget fullScreenTile(services, controllers, chart, true);
  ASSERT_NE(dashboardTile.controller(), nullptr);
  EXPECT_EQ(dashboardTile.controller(), fullScreenTile.controller());

  // Another tag keeps its own controller beside the dashboard's.
  VadavuvWidgetWidget preview(services, controllers, chart, false, QStringLiteral("preview_w1"));
  EXPECT_NE(preview.controller(), dashboardTile.controller());
  EXPECT_EQ(registered(QStringLiteral("preview_w1")), preview.controller());

  // The graph controller cannot serve a map, so a new one takes its place under the same tag. The
  // tile and the registry must then agree on the new one.
  dashboardTile.setWidgetSpec(specOf(WidgetView::sessionMap));
  auto map = std::dynamic_pointer_cast<training::MultiSessionMapWithQueryController>(registered(QStringLiteral("w1")));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(dashboardTile.controller(), map);
}

TEST_F(DashboardTileTest, AnEqualSpecDoesNotNotifyTheTile) {
  const ui::VadavuvWidgetSpecV2 chart = specOf(WidgetView::chart);
  VadavuvWidgetWidget tile(services, controllers, chart);
  // Connected before the first setWidgetSpec(), so that no notice is missed. The empty name
  // matches any child, and the search is limited to direct children so that only the tile's own
  // notifier is found.
  testing::SignalCount notified(tile.findChild<WidgetTileNotifier*>(QString(), Qt::FindDirectChildrenOnly), &WidgetTileNotifier::changed);
  auto* content = tile.content();
  tile.setWidgetSpec(chart);
  EXPECT_EQ(notified.count(), 0);
  // An equal spec must keep the very same content widget, since rebuilding it would lose what the
  // user sees in it.
  EXPECT_EQ(tile.content(), content);
  ui::VadavuvWidgetSpecV2 moved = chart;
  // A new position alone makes the specs unequal, and it has to be reported exactly once.
  moved.layout.x = 3;
  tile.setWidgetSpec(moved);
  EXPECT_EQ(notified.count(), 1);
  EXPECT_EQ(tile.widgetSpec(), moved);
}

// A tile too low for a title row shows its title in an overlay that fades in and out with the
// pointer. The test takes it through entering, leaving and growing tall enough for the row.
TEST_F(DashboardTileTest, ATinyTileFloatsItsTitleWhileHovered) {
  QWidget host;  // a dashboard cell: the tile gets the cell's size
  host.resize(300, 400);
  // The host is the parent and deletes the tile, so a reference is enough here.
  auto& tile = *new VadavuvWidgetWidget(services, controllers, specOf(WidgetView::chart), false, std::nullopt, &host);
  tile.setGeometry(0, 0, 300, 110);
  host.show();
  EXPECT_FALSE(showsTitleRow(tile));
  QWidget* overlay = tile.findChild<QWidget*>(QStringLiteral("tileOverlayHeader"));
  ASSERT_NE(overlay, nullptr);
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(overlay->graphicsEffect());
  ASSERT_NE(effect, nullptr);

  // The events are sent straight to the tile, so the result does not depend on where the real
  // pointer is.
  QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
  QCoreApplication::sendEvent(&tile, &enter);
  EXPECT_TRUE(tile.isHovered());
  // Shown as soon as the pointer enters, before the fade has run; a hidden overlay would make the
  // fade invisible.
  EXPECT_FALSE(overlay->isHidden());
  // Takes the fade to its end without waiting for it, so the opacity can be compared with an exact
  // value.
  test::finishAnimations(&tile);
  EXPECT_DOUBLE_EQ(effect->opacity(), 1.0);

  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&tile, &leave);
  test::finishAnimations(&tile);
  EXPECT_DOUBLE_EQ(effect->opacity(), 0.0);
  // Fading to zero is not enough: once the fade out has ended the overlay must be hidden too.
  EXPECT_TRUE(overlay->isHidden());

  tile.setGeometry(0, 0, 300, 300);  // room for the title row again
  EXPECT_TRUE(showsTitleRow(tile));
  // The floating title stays away however the pointer comes.
  auto* titled = tile.findChild<QWidget*>(QStringLiteral("tileOverlayHeader"));
  ASSERT_NE(titled, nullptr);
  // The event object lives on the stack and sendEvent() does not take it over, so it can be sent a
  // second time.
  QCoreApplication::sendEvent(&tile, &enter);
  test::finishAnimations(&tile);
  EXPECT_TRUE(titled->isHidden());
}

// A title too long for the tile takes a second line, laid out for the width the tile ends up with.
TEST_F(DashboardTileTest, TheTitleIsBrokenToTheWidthTheTileEndsUpWith) {
  QWidget host;
  auto& tile = *new VadavuvWidgetWidget(services, controllers, specOf(WidgetView::chart), false, std::nullopt, &host);
  auto* title = tile.findChild<QLabel*>(QStringLiteral("tileTitle"));
  ASSERT_NE(title, nullptr);
  struct Step {
    int width;
    int lines;
  };
  // Resized while hidden, as the grid places its cells: narrow, then wide, then narrow again.
  for (const Step step : {Step{110, 2}, Step{700, 1}, Step{110, 2}}) {
    host.show();
    // The size changes while the tile is hidden, so the new width becomes effective only as the
    // tile is shown. Breaking the title for the earlier width would give the wrong number of
    // lines.
    tile.hide();
    tile.setGeometry(0, 0, step.width, 300);
    tile.show();
    test::processPendingEvents();
    const QStringList lines = title->text().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), step.lines) << step.width << " " << title->text().toStdString();
    // A break takes the place of a space, so joining the lines must give the title back with no
    // word lost or cut.
    EXPECT_EQ(lines.join(QLatin1Char(' ')), QStringLiteral("Weekly distance")) << step.width;
    for (const QString& line : lines)
      EXPECT_LE(title->fontMetrics().horizontalAdvance(line), title->contentsRect().width()) << step.width;
  }
  // Only what a third line cannot hold is cut.
  const QFontMetrics fm(title->font());
  const QString month = QStringLiteral("Total Cycling distance this month");
  // The width is taken from the font in use, not from a fixed number, and leaves room for a line
  // as long as "distance this". The title then needs three lines, such as "Total Cycling",
  // "distance this" and "month".
  const QString whole = tileTitleLines(fm, month, fm.horizontalAdvance(QStringLiteral("distance this")) + 2);
  EXPECT_EQ(whole.count(QLatin1Char('\n')), 2) << whole.toStdString();
  EXPECT_EQ(QString(whole).replace(QLatin1Char('\n'), QLatin1Char(' ')), month);
  // At a width of 80 the longer title cannot fit even in three lines, so it still has two breaks
  // and ends in "…".
  const QString cut = tileTitleLines(fm, month + QStringLiteral(" and a good many more words"), 80);
  EXPECT_EQ(cut.count(QLatin1Char('\n')), 2) << cut.toStdString();
  EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
  EXPECT_EQ(tileTitleLines(fm, QStringLiteral("Total"), 400), QStringLiteral("Total"));
}

TEST_F(DashboardTileTest, ViewsWithoutAContentYetSayItPlainly) {
  for (const WidgetView view : {WidgetView::trainingSessionTemplate}) {
    // A view that has no content must still give a tile with a message in it, not an empty one or
    // a failure.
    VadavuvWidgetWidget tile(services, controllers, specOf(view));
    auto* label = tile.findChild<QLabel*>(QStringLiteral("widgetUnavailable"));
    ASSERT_NE(label, nullptr) << static_cast<int>(view);
    EXPECT_EQ(label->text(), QString::fromLatin1(kWidgetUnavailableText));
  }
  // Recent Sleep has its card.
  VadavuvWidgetWidget sleepTile(services, controllers, specOf(WidgetView::recentSleep));
  EXPECT_EQ(sleepTile.findChild<QLabel*>(QStringLiteral("widgetUnavailable")), nullptr);
  EXPECT_NE(sleepTile.findChild<QWidget*>(QStringLiteral("recentSleepWidgetContent")), nullptr);
}

// Three states are kept apart: no content set gives "-", content without text gives "No content",
// and real text is drawn as markdown.
TEST_F(DashboardTileTest, MarkdownShowsItsTextOrNoContent) {
  ui::VadavuvWidgetSpecV2 spec = specOf(WidgetView::markdown);
  {
    VadavuvWidgetContent content(services, controllers, spec);
    auto* body = content.findChild<ui::VadavuvMarkdownBody*>(QStringLiteral("markdownText"));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->markdownText(), QStringLiteral("-"));
  }
  spec.content = ui::WidgetContent{QString()};
  {
    VadavuvWidgetContent content(services, controllers, spec);
    // The notice is a plain label under the same object name, so this lookup by type also shows
    // that no markdown body was built for it.
    EXPECT_EQ(content.findChild<QLabel*>(QStringLiteral("markdownText"))->text(), QStringLiteral("No content"));
  }
  spec.content = ui::WidgetContent{QStringLiteral("# Plan\n\n- easy run")};
  VadavuvWidgetContent content(services, controllers, spec);
  auto* body = content.findChild<ui::VadavuvMarkdownBody*>(QStringLiteral("markdownText"));
  ASSERT_TRUE(body);
  EXPECT_EQ(body->markdownText(), QStringLiteral("# Plan\n\n- easy run"));
  // Drawn as markdown: the heading and the list item, not their marks.
  EXPECT_EQ(body->plainText(), QStringLiteral("Plan\neasy run"));
}

}  // namespace
}  // namespace vadavuv::home

namespace vadavuv::home {
namespace {

// A dashboard's table widget as the application builds it, over a real training store.
class DashboardTableMenuTest : public fixtures::TrainingStorageTest {
 protected:
  // The store comes from the base fixture, so that is set up first; the widget services are made
  // last, from objects that are already complete.
  void SetUp() override {
    TrainingStorageTest::SetUp();
    objects.database = db_;
    objects.analytical = duck_;
    objects.athleteSettings = settings_;
    objects.engine =
        std::make_shared<core::VadavuvMetricQuery>(std::vector<std::shared_ptr<core::DomainReader>>{}, nullptr);
    // The row menu as the application gives it: the session's tags and the storage's delete.
    objects.tableRowMenu.tags = std::make_shared<training::DatabaseSessionTagStore>(*db_);
    // The delete command is made once and copied into the hook, so it stays usable after this
    // method has returned.
    auto remove = training::deleteTrainingSession(*db_, services());
    objects.tableRowMenu.deleteSession = [remove](const QString& id) { remove(id); };
    // Copies the row menu's dependencies as they stand, so the tags and the delete hook must be in
    // place by now.
    widgetServices = dashboardServicesOver(&objects);
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture and would otherwise be called for dialogs opened by
    // later tests.
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    objects = {};
    TrainingStorageTest::TearDown();
  }

  QString storedSession() {
    training::TrainingSession s = fixtures::multiSportSession();
    s.device = s.device->copyWith();
    s.device->id.reset();
    for (auto& d : *s.sessionDevices) d.device.id.reset();
    training::saveTrainingSession(*db_, services())(s, {});
    return s.id;
  }

  // The row menu's "Remove session" of the table's content, chosen with the dialog answered.
  void removeFromTheTable(const QString& sessionId, bool confirm) {
    ui::VadavuvWidgetSpecV2 spec;
    spec.id = QStringLiteral("sessions-table");
    spec.title = QStringLiteral("Sessions");
    spec.presentation = ui::WidgetPresentation::defaultFor(ui::WidgetView::table);
    spec.data = ui::WidgetData(ui::AnalyticsQueryData{});
    QWidget screen;
    // The screen on the stack is passed as the parent, so each call works on a table built for it
    // alone.
    QWidget* content = WidgetContentRegistry::buildWidgetContent(widgetServices, controllers, spec, {}, std::nullopt, false, &screen);
    auto* table = content->findChild<ui::components::DataTableWithDataQuery*>();
    if (!table) table = qobject_cast<ui::components::DataTableWithDataQuery*>(content);
    ASSERT_TRUE(table);
    // The entry is looked up by its label in a menu built for a row that holds nothing but the id,
    // so the id alone must be enough to remove a session.
    const auto items = table->table()->config().menuItemsBuilder(Json{{"id", sessionId.toStdString()}});
    const auto remove = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.label == "Remove session"; });
    ASSERT_NE(remove, items.end());
    ui::VadavuvDialog::setOpenHookForTesting([this, confirm](QDialog* dialog) {
      // Counted before the answer is given, so a declined dialog counts as well.
      ++asked;
      if (auto* d = qobject_cast<ui::VadavuvDialog*>(dialog)) d->chooseAction(confirm ? 1 : 0);
    });
    remove->onTap();
  }

  DashboardTestObjects objects;
  DashboardWidgetServices widgetServices;
  ui::components::WidgetControllerRegistry controllers;
  int asked = 0;
};

// `asked` runs on across both rounds: 1 after declining, 2 after confirming. It shows that the
// second removal asked again and did not act on the first answer.
TEST_F(DashboardTableMenuTest, RemoveSessionAsksAndThenDeletesTheSession) {
  const QString id = storedSession();
  removeFromTheTable(id, false);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(training::getTrainingSessionById(*db_, services(), id)().has_value());

  removeFromTheTable(id, true);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(training::getTrainingSessionById(*db_, services(), id)().has_value());
}

}  // namespace
}  // namespace vadavuv::home
