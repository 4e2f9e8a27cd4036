/*
 * Runs HomePageController against real dashboard files in a temporary folder, with test doubles
 * for the services around it. A test usually writes dashboards with store(), calls start(), and
 * then drives the controller's parts for dashboards, widget edits, empty places and data refresh.
 * What is shown comes from the controller and what is saved comes from the repository, so
 * comparing the two tells a working copy from a stored one. Timers, stored-data changes and
 * failing writes are set off by hand. Controllers registered through controllerFor() count the
 * fetches and updates that reach them.
 */
#include "common_components/abstract_vadavuv_widget_controller.h"
#include "features/dashboard/data/native_dashboard_repository.h"
#include "features/dashboard/domain/use_cases/dashboard_use_cases.h"
#include "features/home/assistant/dashboard_widget_tool.h"
#include "features/home/controllers/home_page_controller.h"
#include "support/event_driving.h"
#include "utils/work_pool.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"
#include "vadavuv_ui_library/charts/chart_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <atomic>
#include <map>
#include <set>

namespace vadavuv::home {
namespace {

using ui::VadavuvWidgetSpecV2;
using ui::WidgetView;

// Stands in for a tile's controller. A fetch is counted and asks for no data, while an update is
// counted and still handed to the base class.
class CountingController : public ui::components::AbstractVadavuvWidgetController {
 public:
  using AbstractVadavuvWidgetController::AbstractVadavuvWidgetController;
  void fetchData() override { ++fetches; }
  void updateWidget(const VadavuvWidgetSpecV2& spec) override {
    ++updates;
    AbstractVadavuvWidgetController::updateWidget(spec);
  }
  int fetches = 0;
  int updates = 0;
};

// Many expected values rest on this shape. The title is the id in capitals, so "a" is copied as
// "Copy of A", and the size of 4 by 2 puts three widgets side by side on 12 columns.
VadavuvWidgetSpecV2 widget(const QString& id, qint64 x, qint64 y, qint64 z = 0, WidgetView view = WidgetView::statCard) {
  VadavuvWidgetSpecV2 spec;
  spec.id = id;
  spec.title = id.toUpper();
  spec.presentation = ui::WidgetPresentation::defaultFor(view);
  spec.layout.x = x;
  spec.layout.y = y;
  spec.layout.z = z;
  spec.layout.width = 4;
  spec.layout.height = 2;
  return spec;
}

// The real repository, counting its loads and noting the thread of the last one.
class CountingDashboardRepository : public dashboard::NativeDashboardRepository {
 public:
  using NativeDashboardRepository::NativeDashboardRepository;
  dashboard::DashboardLoad loadDashboardsWithNotices() override {
    ++loads;
    thread = QThread::currentThread();
    return NativeDashboardRepository::loadDashboardsWithNotices();
  }
  // Both are atomic because a load may run on a worker thread while the test reads them on its
  // own.
  std::atomic<int> loads{0};
  std::atomic<QThread*> thread{nullptr};
};

// Keeps the folder, the services' state and the controller of one test. The services read most of
// this state through lambdas when they are called, so a test can change the window width or make
// writes fail after the start.
class HomePageControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // A failing write fails where the disk would: after the new content is complete, before
    // it replaces the file.
    repository = std::make_shared<CountingDashboardRepository>(dir.path(), nullptr, [this](const QString&) {
      // Looked at on each write, so setting the flag back to false lets the same repository save
      // again.
      if (failWrites) throw std::runtime_error("the disk is full");
    });
  }

  // Builds the services, replaces the controller and runs its onInit(). A reference from an
  // earlier start() dangles once this is called again, which is why tests that restart keep theirs
  // in an inner block. Flags such as offUiThread and keepsLastDashboard are read here and have no
  // effect if set later.
  HomePageController& start() {
    HomePageServices services;
    services.repository = repository;
    services.syncDashboards = std::make_shared<dashboard::SyncDashboardsUseCase>(repository);
    services.saveDashboard = std::make_shared<dashboard::SaveDashboardUseCase>(repository);
    services.updateDashboard = std::make_shared<dashboard::UpdateDashboardUseCase>(repository);
    services.deleteDashboard = std::make_shared<dashboard::DeleteDashboardUseCase>(repository);
    // The lookup happens at each call, so a controller registered after the start is found too. A
    // widget without one gives null, and many tests here register none.
    services.widgetController = [this](const QString& id) -> std::shared_ptr<ui::components::AbstractVadavuvWidgetController> {
      auto it = controllers.find(id);
      return it == controllers.end() ? nullptr : it->second;
    };
    services.hoverBus = bus;
    services.windowWidth = [this] { return windowWidth; };
    // Ids count up from ...000000000001, which makes them repeatable. They begin with zeros where
    // those of store() begin with ones, so the two series cannot meet.
    services.newId = [this] { return QStringLiteral("00000000-0000-4000-8000-%1").arg(++ids, 12, 10, QLatin1Char('0')); };
    services.loadOffUiThread = offUiThread;
    // Keeps the callback instead of watching anything. Calling dataChanged() in a test then plays
    // the part of a store reporting a change.
    services.watchData = [this](QObject*, std::function<void()> onChange) { dataChanged = std::move(onChange); };
    // Without the flag both functions stay empty, and the controller runs without a remembered
    // dashboard.
    if (keepsLastDashboard) {
      services.lastDashboard = [this] { return remembered; };
      services.rememberDashboard = [this](const QString& name) {
        remembered = name;
        ++rememberWrites;
      };
    }
    controller = std::make_unique<HomePageController>(std::move(services));
    controller->onInit();
    return *controller;
  }

  // Writes through the repository and not through the controller, so a running controller sees the
  // dashboard when it next reads the files. It uses the same failing hook as other saves, so
  // failWrites has to be off here.
  void store(const QString& name, std::vector<VadavuvWidgetSpecV2> widgets = {},
             dashboard::DashboardLayoutType type = dashboard::DashboardLayoutType::grid) {
    Dashboard d;
    d.name = name;
    d.id = QStringLiteral("11111111-0000-4000-8000-%1").arg(++stored, 12, 10, QLatin1Char('0'));
    d.layoutType = type;
    d.widgets = std::move(widgets);
    repository->saveSingleDashboard(d);
  }

  // Registers a counting controller under the spec's id, replacing an earlier one. The test keeps
  // the returned pointer to read the counts.
  std::shared_ptr<CountingController> controllerFor(const VadavuvWidgetSpecV2& spec) {
    auto c = std::make_shared<CountingController>(spec);
    controllers[spec.id] = c;
    return c;
  }

  QStringList ids_of(const Widgets& widgets) {
    QStringList out;
    for (const auto& w : widgets) out << w.id;
    return out;
  }

  QString dashboardFile(const QString& id) const { return dir.path() + QStringLiteral("/dashboards/") + id + ".json"; }
  // Puts bytes into the dashboards folder past the repository, replacing a file of that name.
  // QFile creates no folders, so a test calls store() first. A failed open ends this helper, not
  // the test that called it.
  void writeRaw(const QString& fileName, const QByteArray& bytes) {
    QFile file(dir.path() + QStringLiteral("/dashboards/") + fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // A file that cannot be opened reads as empty bytes, the same as an empty file.
  QByteArray readRaw(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Takes the notices out of the controller, so each call returns what came since the one before.
  // Tests also call it just to clear the list before the next step.
  std::vector<QString> noticeTexts() {
    std::vector<QString> out;
    for (const auto& notice : controller->notices().take()) out.push_back(notice.title + ": " + notice.message);
    return out;
  }

  // Declared first and so destroyed last: the folder is removed after the controller and the
  // repository that work in it.
  QTemporaryDir dir;
  std::shared_ptr<CountingDashboardRepository> repository;
  bool failWrites = false;
  bool offUiThread = false;
  std::shared_ptr<ui::ChartHoverBus> bus = std::make_shared<ui::ChartHoverBus>();
  std::map<QString, std::shared_ptr<ui::components::AbstractVadavuvWidgetController>> controllers;
  // Empty means that no width is known yet. Tests that depend on the number of columns set it
  // first.
  std::optional<double> windowWidth;
  std::unique_ptr<HomePageController> controller;
  int ids = 0;
  int stored = 0;
  // The stores' change signal as the controller subscribed to it, and the preference it keeps.
  std::function<void()> dataChanged;
  bool keepsLastDashboard = false;
  std::optional<QString> remembered;
  int rememberWrites = 0;
};

// The dashboard shown when the app was left comes back at the next start (not "default"); one
// that was removed since leaves the usual choice.
TEST_F(HomePageControllerTest, TheNextStartShowsTheDashboardShownLast) {
  keepsLastDashboard = true;
  store("default");
  store("Rides");
  store("Sleep");
  {
    auto& c = start();
    EXPECT_EQ(c.selectedDashboardName(), "default");
    c.dashboards().switchTo("Rides");
    c.dashboards().switchTo("Sleep");
    c.dashboards().switchTo("Rides");
    EXPECT_EQ(remembered, "Rides");
    // Taken after the switches, so the comparison covers the edit alone.
    const int writes = rememberWrites;
    c.widgetEdits().addWidget(widget("a", 0, 0));  // an edit of the same board writes nothing
    EXPECT_EQ(rememberWrites, writes);
  }
  // The first controller is gone before the next one starts, as between two runs of the app. The
  // fixture keeps the remembered name across them.
  controller.reset();
  EXPECT_EQ(start().selectedDashboardName(), "Rides");
  controller.reset();
  // No stored dashboard has this name, so the start falls back to "default".
  remembered = QStringLiteral("Gone");
  EXPECT_EQ(start().selectedDashboardName(), "default");
}

// Stored data changing (an import, a sync) makes the shown board's widgets fetch again, once for a
// burst of changes, without a refresh.
TEST_F(HomePageControllerTest, StoredDataChangesFetchTheWidgetsAgain) {
  const auto a = widget("a", 0, 0), b = widget("b", 4, 0);
  store("default", {a, b});
  auto ca = controllerFor(a), cb = controllerFor(b);
  auto& c = start();
  ASSERT_EQ(c.selectedDashboardName(), "default");
  ASSERT_TRUE(dataChanged) << "the controller does not follow the stores";
  // The start may fetch as well, so the counts are compared with these values and not with 0.
  const int beforeA = ca->fetches, beforeB = cb->fetches;
  dataChanged();
  dataChanged();
  dataChanged();
  // What the changes posted, without a pass of the event loop: on a busy machine that pass came
  // after the burst's 300 ms and fired its timer.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(ca->fetches, beforeA) << "fetched while the changes went on";
  ASSERT_TRUE(c.dataRefresh().timer()->isActive());
  // Runs the pending timer now instead of waiting out its pause. The passes of the event loop
  // after it let queued work finish.
  test::fireTimers(&c);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(ca->fetches, beforeA + 1);
  EXPECT_EQ(cb->fetches, beforeB + 1);
}

// An import whose saves come further apart than the pause after a burst would fetch every tile
// at each save: the fetch after another waits for the rest of the second.
TEST_F(HomePageControllerTest, AFetchForStoredChangesComesASecondAfterTheLastAtTheSoonest) {
  const auto a = widget("a", 0, 0);
  store("default", {a});
  auto ca = controllerFor(a);
  auto& c = start();
  ASSERT_TRUE(dataChanged);
  dataChanged();
  QCoreApplication::sendPostedEvents();
  // Started before the fetch, so the elapsed time can be longer than the real time since the fetch
  // but not shorter. The lower limit checked below therefore holds on a slow machine: with 40 ms
  // elapsed, the timer must be set to at least 960.
  QElapsedTimer sinceFetch;
  sinceFetch.start();
  test::fireTimers(&c);  // the burst's pause is over: the tiles fetch
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  const int fetched = ca->fetches;
  dataChanged();
  QCoreApplication::sendPostedEvents();
  ASSERT_TRUE(c.dataRefresh().timer()->isActive());
  EXPECT_GE(c.dataRefresh().timer()->interval(), 1000 - sinceFetch.elapsed());
  EXPECT_EQ(ca->fetches, fetched);
}

// An import watched from another page fetches nothing until Home shows again, then once; a menu
// open over a tile holds the fetch until it closes.
TEST_F(HomePageControllerTest, ChangesWaitForHomeToShowAndForAnOpenMenuToClose) {
  const auto a = widget("a", 0, 0);
  store("default", {a});
  auto ca = controllerFor(a);
  auto& c = start();
  ASSERT_TRUE(dataChanged);
  const int before = ca->fetches;
  // Reports one change and runs it to its end, timer and queued events included. If nothing was
  // fetched afterwards, the fetch was held back and is not merely late.
  const auto changeAndSettle = [&] {
    dataChanged();
    test::fireTimers(&c);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  };
  c.dataRefresh().setPageShown(false);
  changeAndSettle();
  // A second change out of sight shows that waiting changes are not added up: showing the page
  // fetches once for both.
  changeAndSettle();
  EXPECT_EQ(ca->fetches, before) << "fetched for a page out of sight";
  c.dataRefresh().setPageShown(true);
  // Checked without a pass of the event loop, so the waiting fetch has to run within
  // setPageShown(true) itself.
  EXPECT_EQ(ca->fetches, before + 1);
  c.dataRefresh().setPageShown(false);
  c.dataRefresh().setPageShown(true);
  EXPECT_EQ(ca->fetches, before + 1) << "fetched again with nothing changed";

  QWidget owner;
  owner.resize(200, 100);
  owner.show();
  // A real menu has to be open as the application's active popup. The test waits until Qt reports
  // it as such, because popup() alone does not prove it.
  auto* menu = new QMenu(&owner);
  menu->addAction(QStringLiteral("Edit"));
  menu->popup(QPoint(10, 10));
  ASSERT_TRUE(test::pumpUntil([&] { return QApplication::activePopupWidget() == menu; }));
  changeAndSettle();
  EXPECT_EQ(ca->fetches, before + 1) << "the tile under an open menu fetched";
  // The running timer shows that the fetch is put off and not lost. It finds the menu closed when
  // it is fired again below.
  EXPECT_TRUE(c.dataRefresh().timer()->isActive());
  menu->close();
  ASSERT_TRUE(test::pumpUntil([] { return QApplication::activePopupWidget() == nullptr; }));
  test::fireTimers(&c);
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(ca->fetches, before + 2);
}

// With an empty folder the start makes a dashboard and writes it at once. The ids are compared to
// show that the stored one is the selected one and not a second.
TEST_F(HomePageControllerTest, FirstStartCreatesSavesAndSelectsADefaultGridDashboard) {
  auto& c = start();
  ASSERT_TRUE(c.selectedDashboard());
  EXPECT_EQ(c.selectedDashboard()->name, "default");
  EXPECT_EQ(c.selectedDashboard()->layoutType, dashboard::DashboardLayoutType::grid);
  EXPECT_EQ(c.dashboards().names(), std::vector<QString>{"default"});
  EXPECT_FALSE(c.dashboards().isLoading());
  ASSERT_EQ(repository->loadDashboards().size(), 1u);
  EXPECT_EQ(repository->loadDashboards()[0].id, c.selectedDashboard()->id);
}

TEST_F(HomePageControllerTest, TheFirstLoadSelectsDefaultElseTheFirstByName) {
  // Stored in reverse order, so picking "Alpha" has to come from the names and not from the order
  // of writing.
  store("Zeta");
  store("Alpha");
  {
    auto& c = start();
    EXPECT_EQ(c.selectedDashboardName(), "Alpha");
  }
  store("default");
  auto& c = start();
  EXPECT_EQ(c.selectedDashboardName(), "default");
  // The order ignores case. By plain character codes "default" would come after "Zeta".
  EXPECT_EQ(c.dashboards().names(), (std::vector<QString>{"Alpha", "default", "Zeta"}));
}

TEST_F(HomePageControllerTest, AddingRemovingAndRenamingDashboards) {
  store("default");
  auto& c = start();
  // A name of spaces and a name in use are both refused, which leaves one dashboard.
  c.dashboards().add("   ");
  c.dashboards().add("default");
  EXPECT_EQ(c.dashboards().names().size(), 1u);
  c.dashboards().remove("default");  // the last one stays
  EXPECT_EQ(repository->loadDashboards().size(), 1u);

  // The spaces around a name are kept as given, although a name of nothing but spaces is refused.
  // The new dashboard is saved and selected at once.
  c.dashboards().add(" Runs ", {widget("a", 0, 0)}, dashboard::DashboardLayoutType::lane);
  EXPECT_EQ(c.selectedDashboardName(), " Runs ");
  EXPECT_EQ(c.selectedDashboard()->layoutType, dashboard::DashboardLayoutType::lane);
  ASSERT_TRUE(repository->getDashboardByName(" Runs "));

  c.dashboards().rename(" Runs ", "default");  // taken
  EXPECT_TRUE(repository->getDashboardByName(" Runs "));
  // The id has to outlast the rename: the dashboard stays the same one under another name.
  const QString id = c.selectedDashboard()->id;
  c.dashboards().rename(" Runs ", "Runs");
  EXPECT_EQ(c.selectedDashboardName(), "Runs");
  EXPECT_EQ(c.dashboards().names(), (std::vector<QString>{"default", "Runs"}));
  ASSERT_TRUE(repository->getDashboardByName("Runs"));
  EXPECT_EQ(repository->getDashboardByName("Runs")->id, id);

  c.dashboards().remove("Runs");  // the selected one: switch first
  EXPECT_EQ(c.selectedDashboardName(), "default");
  EXPECT_FALSE(repository->getDashboardByName("Runs"));
  EXPECT_EQ(c.dashboards().names(), std::vector<QString>{"default"});
}

// A rename in edit mode renames the file only: the widget moved but not yet saved stays where
// the user put it, and leaving edit mode saves it under the new name.
TEST_F(HomePageControllerTest, RenamingKeepsAnUnsavedWidgetMove) {
  store("default", {widget("a", 0, 0)});
  auto& c = start();
  // Edit mode holds back the save of the move below. The file therefore still says column 0 after
  // the rename, while the screen says 4.
  c.dashboards().toggleEditMode();
  c.widgetEdits().updateWidget(widget("a", 4, 2), QString());
  ASSERT_EQ(c.currentDashboardWidgets()[0].layout.x, 4);
  c.dashboards().rename("default", "Training");
  EXPECT_EQ(c.selectedDashboardName(), "Training");
  ASSERT_EQ(c.currentDashboardWidgets().size(), 1u);
  EXPECT_EQ(c.currentDashboardWidgets()[0].layout.x, 4) << "the rename reverted the move";
  EXPECT_EQ(c.currentDashboardWidgets()[0].layout.y, 2);
  ASSERT_TRUE(repository->getDashboardByName("Training"));
  EXPECT_EQ(repository->getDashboardByName("Training")->widgets[0].layout.x, 0);  // not saved yet
  c.dashboards().toggleEditMode();
  EXPECT_EQ(repository->getDashboardByName("Training")->widgets[0].layout.x, 4);
}

TEST_F(HomePageControllerTest, EditsStayInTheWorkingCopyUntilLeavingEditModeSaves) {
  store("default", {widget("a", 0, 0)});
  auto& c = start();
  // The first toggle enters edit mode and the second one leaves it, and the leaving is what writes
  // the file. Between the two the file still has one widget.
  c.dashboards().toggleEditMode();
  c.widgetEdits().addWidget(widget("b", 4, 0));
  EXPECT_EQ(repository->getDashboardByName("default")->widgets.size(), 1u);
  c.dashboards().toggleEditMode();
  EXPECT_FALSE(c.dashboards().isEditMode());
  EXPECT_EQ(ids_of(repository->getDashboardByName("default")->widgets), (QStringList{"a", "b"}));

  // Switching rereads the file and drops unsaved edits.
  c.widgetEdits().removeWidget(widget("a", 0, 0));
  c.dashboards().switchTo("default");
  EXPECT_EQ(ids_of(c.currentDashboardWidgets()), (QStringList{"a", "b"}));
}

// The reload after a sign-in (or a refresh) while the user edits keeps what is not saved yet.
TEST_F(HomePageControllerTest, AReloadInEditModeKeepsTheUnsavedEdits) {
  store("default", {widget("a", 0, 0)});
  store("second");
  auto& c = start();
  c.dashboards().toggleEditMode();
  c.widgetEdits().addWidget(widget("b", 4, 0));
  // The first call sets the known state and the second one changes it, which starts the delayed
  // reload.
  c.signInReload().signInChanged(false);
  c.signInReload().signInChanged(true);
  // Its 300 ms run at once.
  c.signInReload().timer()->start(0);
  ASSERT_TRUE(test::pumpUntil([&] { return !c.signInReload().timer()->isActive(); }));
  EXPECT_EQ(ids_of(c.currentDashboardWidgets()), (QStringList{"a", "b"})) << "the reload dropped the unsaved widget";
  EXPECT_TRUE(c.dashboards().isEditMode());
  // Still two names: the reload replaced the list and did not add to it, even though it kept the
  // edited widgets.
  EXPECT_EQ(c.dashboards().names().size(), 2u);
  c.dashboards().toggleEditMode();
  EXPECT_EQ(ids_of(repository->getDashboardByName("default")->widgets), (QStringList{"a", "b"}));
  // Out of edit mode a reload reads the files again.
  c.widgetEdits().removeWidget(widget("a", 0, 0));
  c.dashboards().load();
  EXPECT_EQ(ids_of(c.currentDashboardWidgets()), (QStringList{"a", "b"}));
}

// A widget placed outside edit mode while a reload reads the files (the one after a sign-in) is
// not replaced by what the files held before it.
TEST_F(HomePageControllerTest, AWidgetPlacedDuringAReloadIsKept) {
  store("default", {widget("a", 0, 0)});
  // The files are read on a worker, which leaves a moment between the request and its answer. A
  // load on this thread would be over before the widget could be placed.
  offUiThread = true;
  auto& c = start();
  ASSERT_TRUE(test::pumpUntil([&] { return !c.dashboards().isLoading(); }));
  c.dashboards().load();
  // The read's answer waits in the queue of this thread until the events are processed.
  c.widgetEdits().addWidget(widget("b", 4, 0));
  ASSERT_TRUE(test::pumpUntil([&] { return !c.dashboards().isLoading(); }));
  EXPECT_EQ(ids_of(c.currentDashboardWidgets()), (QStringList{"a", "b"})) << "the reload dropped the placed widget";
  // A later reload with no change in between reads the files again.
  c.dashboards().load();
  ASSERT_TRUE(test::pumpUntil([&] { return !c.dashboards().isLoading(); }));
  // "b" was placed in the working copy and not saved, so a reload with nothing placed meanwhile
  // goes back to the file, which holds "a" alone.
  EXPECT_EQ(ids_of(c.currentDashboardWidgets()), (QStringList{"a"}));
}

TEST_F(HomePageControllerTest, AddingAnExistingIdUpdatesInPlaceAndTellsItsController) {
  store("default", {widget("a", 0, 0), widget("b", 4, 0)});
  auto& c = start();
  // Registered after the start, so its count holds just what the edits below send.
  auto registered = controllerFor(c.currentDashboardWidgets()[0]);
  auto changed = widget("a", 0, 0);
  changed.title = "Renamed";
  // An id that is already on the dashboard makes the add an update: the widget keeps its place in
  // the list, the title changes and its controller is told once.
  c.widgetEdits().addWidget(changed);
  EXPECT_EQ(ids_of(c.currentDashboardWidgets()), (QStringList{"a", "b"}));
  EXPECT_EQ(c.currentDashboardWidgets()[0].title, "Renamed");
  EXPECT_EQ(registered->updates, 1);

  // A layout update tells nobody and skips a missing id.
  c.widgetEdits().updateWidget(widget("a", 8, 0), "a");
  c.widgetEdits().updateWidget(widget("gone", 0, 0), "gone");
  EXPECT_EQ(c.currentDashboardWidgets()[0].layout.x, 8);
  EXPECT_EQ(c.currentDashboardWidgets().size(), 2u);
  EXPECT_EQ(registered->updates, 1);
}

TEST_F(HomePageControllerTest, PlaceholdersGoWhenAWidgetFillsThemOrTheDashboardIsSaved) {
  store("default", {}, dashboard::DashboardLayoutType::lane);
  auto& c = start();
  c.emptyPlaces().addLane(3);
  // Lane 3 now has a placeholder of its own and two placeholder sections, 2 and 5. The widget
  // added next to lane 3, section 2 removes the lane's placeholder and that section's, so 5 is
  // left.
  c.emptyPlaces().sections.set({{3, {2, 5}}});
  c.widgetEdits().addWidget(widget("a", 3, 2));
  EXPECT_TRUE(c.emptyPlaces().lanes().empty());
  EXPECT_EQ(c.emptyPlaces().sections(), (ui::EmptySectionIndices{{3, {5}}}));

  // Moving a widget into a placeholder (as the arrows do) keeps it until the save.
  c.emptyPlaces().addSection(3);
  // The section added just before got index 6, one after placeholder 5. The widget moves exactly
  // there, and the placeholder still stays, unlike after an add.
  c.widgetEdits().modifyWidget(widget("a", 3, 6));
  EXPECT_TRUE(c.emptyPlaces().sections().at(3).count(6));
  c.dashboards().save();
  EXPECT_TRUE(c.emptyPlaces().sections().empty());
}

TEST_F(HomePageControllerTest, RemovingAChartUnsubscribesItButKeepsItsController) {
  auto chart = widget("chart", 0, 0, 0, WidgetView::chart);
  store("default", {chart});
  auto& c = start();
  controllerFor(chart);
  // The bus knows a chart by this id, which has to equal the widget's id for the removal to find
  // it.
  ui::ChartSubscription subscription;
  subscription.chartId = "chart";
  bus->subscribe(subscription);
  ASSERT_TRUE(bus->subscriber("chart"));
  c.widgetEdits().removeWidget(chart);
  EXPECT_FALSE(bus->subscriber("chart"));
  EXPECT_TRUE(c.currentDashboardWidgets().empty());
  EXPECT_TRUE(controllers.count("chart"));
}

TEST_F(HomePageControllerTest, SwitchingRefetchesTheRegisteredControllersAndCountsTheReload) {
  store("default", {widget("a", 0, 0), widget("b", 4, 0)});
  auto& c = start();
  // Registered after the start, so the one fetch expected comes from the switch alone. "b" gets no
  // controller, and the switch has to pass over it.
  auto a = controllerFor(c.currentDashboardWidgets()[0]);
  const int before = c.dataRefresh().reloads();
  c.dashboards().switchTo("default");
  EXPECT_EQ(a->fetches, 1);
  EXPECT_EQ(c.dataRefresh().reloads(), before + 1);
  // An unknown name leaves the selection as it was.
  c.dashboards().switchTo("missing");
  EXPECT_EQ(c.selectedDashboardName(), "default");
}

TEST_F(HomePageControllerTest, LaneInsertsAndCopiesMakeRoomInTheirSection) {
  store("default", {widget("a", 0, 0, 0), widget("b", 0, 0, 1), widget("c", 0, 0, 2)}, dashboard::DashboardLayoutType::lane);
  auto& c = start();
  // The spec's own 9 and 9 give way to the lane and section passed with the call, both 0. Its z of
  // 1 is kept as the place to insert, so "b" and "c" move up to 2 and 3.
  auto inserted = widget("new", 9, 9, 1);
  c.widgetEdits().addWidgetToLayout(inserted, 0, 0);
  auto zOf = [&](const QString& id) {
    for (const auto& w : c.currentDashboardWidgets())
      if (w.id == id) return w.layout.z;
    // Stands for an id that is not shown. The cast gives both returns the same type, which a
    // lambda without a declared return type needs.
    return qint64(-1);
  };
  EXPECT_EQ(zOf("a"), 0);
  EXPECT_EQ(zOf("new"), 1);
  EXPECT_EQ(zOf("b"), 2);
  EXPECT_EQ(zOf("c"), 3);

  // A copy goes right behind its source: "a" has z 0, the copy takes 1, and "new" moves from 1 to
  // 2. The copy is last in the list all the same, since z and not the list position gives the
  // order.
  c.widgetEdits().copyWidget(c.currentDashboardWidgets()[0]);
  const auto& copy = c.currentDashboardWidgets().back();
  EXPECT_EQ(copy.title, "Copy of A");
  EXPECT_NE(copy.id, "a");
  EXPECT_EQ(copy.layout.z, 1);
  EXPECT_EQ(zOf("new"), 2);
}

TEST_F(HomePageControllerTest, GridCopiesAndDialogAddsTakeTheFirstFreeCells) {
  store("default", {widget("a", 0, 0)});
  auto& c = start();
  windowWidth = 1400;  // 12 columns
  c.widgetEdits().copyWidget(c.currentDashboardWidgets()[0]);
  EXPECT_EQ(c.currentDashboardWidgets().back().layout.x, 4);
  EXPECT_EQ(c.currentDashboardWidgets().back().layout.y, 0);
  // "a" covers columns 0 to 3 and its copy 4 to 7, so the next free cells start at 8, whatever
  // place the new spec names.
  const auto added = c.widgetEdits().placeAndAddNewWidget(widget("n", 0, 0), std::nullopt, std::nullopt, false);
  EXPECT_EQ(added.layout.x, 8);

  // On a phone-sized window a grid copy joins the end of the phone list.
  windowWidth = 400;
  c.widgetEdits().copyWidget(c.currentDashboardWidgets()[0]);
  // The widgets so far are in row 0 and have no phone row of their own, so the end of the phone
  // list is row 1.
  EXPECT_EQ(c.currentDashboardWidgets().back().layout.smallScreenY, 1);
  EXPECT_EQ(c.currentDashboardWidgets().back().layout.smallScreenWidth, 2);
}

TEST_F(HomePageControllerTest, DialogAddsOnLanesGoToTheSectionEndOrTop) {
  store("default", {widget("a", 1, 0, 0), widget("b", 1, 0, 1)}, dashboard::DashboardLayoutType::lane);
  auto& c = start();
  // The section holds z 0 and 1, so a widget at its end gets 2. With the last argument true it
  // takes 0 instead, and the others move up by one.
  EXPECT_EQ(c.widgetEdits().placeAndAddNewWidget(widget("end", 0, 0), 1, 0, false).layout.z, 2);
  const auto top = c.widgetEdits().placeAndAddNewWidget(widget("top", 0, 0), 1, 0, true);
  EXPECT_EQ(top.layout.z, 0);
  EXPECT_EQ(c.currentDashboardWidgets()[0].layout.z, 1);
  // Without a lane the widget goes to lane 0, and the 5 in its own layout does not count.
  EXPECT_EQ(c.widgetEdits().placeAndAddNewWidget(widget("none", 5, 5), std::nullopt, std::nullopt, false).layout.x, 0);
}

TEST_F(HomePageControllerTest, AddingFromJsonUnwrapsChecksTheVersionAndPlacesBelowEverything) {
  store("default", {widget("a", 0, 5)});
  store("Other", {widget("o", 0, 0)});
  auto& c = start();
  auto payload = widget("j", 3, 3).toMap();
  // The widget may come wrapped in "answer" or bare, as in the call for "Other". Its own place of
  // 3, 3 is dropped: "a" starts at row 5 and is 2 high, so the new widget goes to row 7.
  c.widgetEdits().addWidgetToDashboardFromJson(Json{{"answer", payload}}, "default");
  EXPECT_EQ(repository->getDashboardByName("default")->widgets.back().layout.x, 0);
  EXPECT_EQ(repository->getDashboardByName("default")->widgets.back().layout.y, 7);

  // Adding to a dashboard that is not shown writes its file and leaves the selection alone.
  c.widgetEdits().addWidgetToDashboardFromJson(payload, "Other");
  EXPECT_EQ(ids_of(repository->getDashboardByName("Other")->widgets), (QStringList{"o", "j"}));
  EXPECT_EQ(c.selectedDashboardName(), "default");

  // An old version, an answer that is no object and an unknown dashboard each throw, so the caller
  // learns that nothing was added.
  auto v1 = payload;
  v1["version"] = 1;
  EXPECT_THROW(c.widgetEdits().addWidgetToDashboardFromJson(v1, "default"), AddWidgetError);
  EXPECT_THROW(c.widgetEdits().addWidgetToDashboardFromJson(Json{{"answer", "text"}}, "default"), AddWidgetError);
  EXPECT_THROW(c.widgetEdits().addWidgetToDashboardFromJson(payload, "Nowhere"), AddWidgetError);
}

// An answer or a generation may name any size and place: every road into a dashboard holds the
// tile to the grid (its columns, at most 24 rows), so Home never lays out a card of 99,999 rows.
TEST_F(HomePageControllerTest, AWidgetFromAnAnswerOrAGenerationIsHeldToTheGrid) {
  store("default", {widget("a", 0, 0)});
  store("Other", {widget("o", 0, 0)});
  auto& c = start();
  windowWidth = 1400;
  // Asked after the width is set, because the count follows the window.
  const int columns = c.placement().gridColumnCount();
  // Too large in each desktop field and too small in the phone height, so both ends of the limits
  // are tried: 99999 rows come down to 24 and -5 comes up to 1.
  auto giant = [](const QString& id) {
    auto w = widget(id, 99999, 99999);
    w.layout.width = 99999;
    w.layout.height = 99999;
    w.layout.smallScreenWidth = 99999;
    w.layout.smallScreenHeight = -5;
    return w;
  };
  // Checks x and width together as well, since each could be in range while their sum passes the
  // right edge.
  auto heldToTheGrid = [&](const VadavuvWidgetSpecV2& w) {
    EXPECT_GE(w.layout.width, 1);
    EXPECT_LE(w.layout.width, columns) << w.id.toStdString();
    EXPECT_GE(w.layout.x, 0);
    EXPECT_LE(w.layout.x + w.layout.width, columns) << w.id.toStdString();
    EXPECT_EQ(w.layout.height, 24) << w.id.toStdString();
    EXPECT_LE(w.layout.y, 10000) << w.id.toStdString();
    EXPECT_EQ(w.layout.smallScreenWidth, 2);
    EXPECT_EQ(w.layout.smallScreenHeight, 1);
  };
  c.widgetEdits().addWidgetToDashboardFromJson(giant("answer").toMap(), "default");
  heldToTheGrid(repository->getDashboardByName("default")->widgets.back());
  c.widgetEdits().addWidgetToDashboardFromJson(giant("elsewhere").toMap(), "Other");
  heldToTheGrid(repository->getDashboardByName("Other")->widgets.back());
  // Here the returned spec is checked, and in the calls around it the stored or shown one. The
  // limits have to hold in whichever copy a caller goes on to use.
  heldToTheGrid(c.widgetEdits().placeGeneratedWidget(giant("generated"), 0, 0));
  c.widgetEdits().addWidgetToLayout(giant("copied"), 0, 0);
  heldToTheGrid(c.currentDashboardWidgets().back());
}

TEST_F(HomePageControllerTest, ReorderingThePhoneListKeepsTheDesktopLayout) {
  store("default", {widget("a", 0, 0), widget("b", 0, 2), widget("c", 0, 4)});
  auto& c = start();
  // Moves the first widget to the gap after the third. The order changes in the phone fields
  // alone: the working list still begins with "a" in row 0.
  c.widgetEdits().reorderMobileListWidgets(0, 3);
  QStringList order;
  for (const auto& w : c.placement().phoneListOrder()) order << w.id;
  EXPECT_EQ(order, (QStringList{"b", "c", "a"}));
  EXPECT_EQ(c.currentDashboardWidgets()[0].layout.y, 0);
}

TEST_F(HomePageControllerTest, GeneratedWidgetsGoToTheSectionEndOrTheFirstFreeCellsAndAreSaved) {
  store("default", {widget("a", 1, 2, 0), widget("b", 1, 2, 3)}, dashboard::DashboardLayoutType::lane);
  store("Grid", {widget("g", 0, 0)});
  auto& c = start();
  // The section's highest z is 3, so the widget gets 4 and its own z of 9 is dropped. It is in the
  // file at once, with no separate save.
  const auto lane = c.widgetEdits().placeGeneratedWidget(widget("gen", 7, 7, 9), 1, 2);
  EXPECT_EQ(lane.layout.x, 1);
  EXPECT_EQ(lane.layout.y, 2);
  EXPECT_EQ(lane.layout.z, 4);
  EXPECT_EQ(repository->getDashboardByName("default")->widgets.size(), 3u);

  c.dashboards().switchTo("Grid");
  windowWidth = 1400;
  // "g" covers columns 0 to 3 of the first rows, so the free cells start at 4. A grid takes no
  // notice of the lane and section passed.
  const auto grid = c.widgetEdits().placeGeneratedWidget(widget("gen2", 7, 7), 0, 0);
  EXPECT_EQ(grid.layout.x, 4);
  EXPECT_EQ(grid.layout.y, 0);
  EXPECT_EQ(repository->getDashboardByName("Grid")->widgets.size(), 2u);
}

TEST_F(HomePageControllerTest, ALoadReadsTheFolderOnceOffTheUiThread) {
  store("Zeta", {widget("z", 0, 0)});
  store("Alpha", {widget("a", 0, 0)});
  offUiThread = true;
  auto& c = start();
  EXPECT_TRUE(c.dashboards().isLoading());  // the files are being read elsewhere
  // Two steps are needed: the first waits until the worker has read the files, the second lets
  // this thread take in the answer that was queued for it.
  waitForWorkPool();
  test::processPendingEvents();
  EXPECT_FALSE(c.dashboards().isLoading());
  EXPECT_EQ(c.dashboards().names(), (std::vector<QString>{"Alpha", "Zeta"}));
  ASSERT_TRUE(c.selectedDashboard());
  EXPECT_EQ(ids_of(c.currentDashboardWidgets()), QStringList{"a"});
  EXPECT_EQ(repository->loads, 1);
  // Compared with the thread of the test, which is the UI thread here.
  EXPECT_NE(repository->thread.load(), QThread::currentThread());

  // A reload is one read too.
  c.dashboards().load();
  waitForWorkPool();
  test::processPendingEvents();
  EXPECT_EQ(repository->loads, 2);
  EXPECT_EQ(c.selectedDashboardName(), "Alpha");
}

TEST_F(HomePageControllerTest, WhatALoadCouldNotReadIsNoticedAndTheRestIsShown) {
  store("default", {widget("a", 0, 0), widget("b", 4, 0)});
  Json spoiled = repository->getDashboardByName("default")->toMap();
  // Spoils a field and one widget and leaves the file valid JSON. Such a file still loads without
  // those parts, while the cut-off file written below is left out whole.
  spoiled["isPublic"] = "yes";
  spoiled["widgets"][1]["presentation"] = Json{{"view", 7}};
  writeRaw(spoiled["id"].get<std::string>().c_str() + QStringLiteral(".json"), QByteArray::fromStdString(spoiled.dump()));
  writeRaw("11111111-0000-4000-8000-000000000009.json", "{\"name\": [");
  auto& c = start();
  EXPECT_EQ(c.dashboards().names(), std::vector<QString>{"default"});
  EXPECT_EQ(ids_of(c.currentDashboardWidgets()), QStringList{"a"});
  const auto notices = noticeTexts();
  // One notice for each file: the two losses within "default" share theirs.
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_TRUE(notices[0].startsWith("Dashboards: The dashboard file \"11111111-0000-4000-8000-000000000009.json\" could not "
                                    "be read (the file is not valid JSON"))
      << notices[0].toStdString();
  EXPECT_TRUE(notices[1].startsWith("Dashboards: The dashboard \"default\" was loaded without what could not be read: "
                                    "the widget \"B\""))
      << notices[1].toStdString();
  EXPECT_TRUE(notices[1].contains("the field \"isPublic\""));
  EXPECT_TRUE(c.notices().pending().empty());
}

TEST_F(HomePageControllerTest, FailedWritesAreNoticedAndWhatIsShownIsWhatIsStored) {
  store("default", {widget("a", 0, 0)});
  auto& c = start();
  failWrites = true;

  c.dashboards().add("Runs");
  // The save comes before the list changes, so a dashboard that could not be written is not listed
  // or selected.
  EXPECT_EQ(c.dashboards().names(), std::vector<QString>{"default"});
  EXPECT_EQ(c.selectedDashboardName(), "default");
  EXPECT_EQ(noticeTexts(), std::vector<QString>{"Error: Failed to save dashboard: the disk is full"});

  c.dashboards().rename("default", "Mine");
  EXPECT_EQ(c.dashboards().names(), std::vector<QString>{"default"});
  EXPECT_EQ(c.selectedDashboardName(), "default");
  EXPECT_EQ(noticeTexts(), std::vector<QString>{"Error: Failed to update dashboard: the disk is full"});

  // Leaving edit mode stores the edits; while that fails, the edits stay in edit mode.
  c.dashboards().toggleEditMode();
  c.widgetEdits().addWidget(widget("b", 4, 0));
  c.dashboards().toggleEditMode();
  EXPECT_TRUE(c.dashboards().isEditMode());
  EXPECT_EQ(noticeTexts(), std::vector<QString>{"Error: Failed to save dashboard: the disk is full"});
  c.widgetEdits().removeWidget(widget("b", 4, 0));
  c.dashboards().toggleEditMode();
  EXPECT_TRUE(c.dashboards().isEditMode());
  // Clears the notice of the second failed attempt, so the count further down covers the tool's
  // two calls alone.
  noticeTexts();

  // The assistant's tool says the widget was not added, and it is neither stored nor shown.
  const Json added = runDashboardWidgetTool(c, Json{{"vadavuv_widget", widget("n", 0, 0).toMap()}});
  EXPECT_EQ(added["success"], false) << added.dump();
  EXPECT_EQ(added["message"], "Could not save the widget: Failed to save dashboard: the disk is full");
  EXPECT_EQ(ids_of(c.currentDashboardWidgets()), QStringList{"a"});
  // The lambda is called on the spot and gives the map of "a" with a new title. As the id is
  // already shown, this tries the update path of the tool, which has to put the old title back.
  const Json updated = runDashboardWidgetTool(c, Json{{"vadavuv_widget", [&] {
                                                         auto changed = widget("a", 0, 0);
                                                         changed.title = "Changed";
                                                         return changed.toMap();
                                                       }()}});
  EXPECT_EQ(updated["success"], false) << updated.dump();
  EXPECT_EQ(c.currentDashboardWidgets()[0].title, "A");
  EXPECT_EQ(noticeTexts().size(), 2u);

  failWrites = false;
  // The same toggle that failed twice now succeeds and ends edit mode. The file holds "a" alone:
  // "b" was taken out again and "n" was rolled back.
  c.dashboards().toggleEditMode();
  EXPECT_FALSE(c.dashboards().isEditMode());
  EXPECT_EQ(ids_of(repository->getDashboardByName("default")->widgets), QStringList{"a"});
  EXPECT_EQ(runDashboardWidgetTool(c, Json{{"vadavuv_widget", widget("n", 0, 0).toMap()}})["success"], true);
  EXPECT_EQ(ids_of(repository->getDashboardByName("default")->widgets), (QStringList{"a", "n"}));
  EXPECT_TRUE(noticeTexts().empty());
}

TEST_F(HomePageControllerTest, AConflictCopyIsListedOnItsOwnAndDeletedForGood) {
  store("default");
  store("Runs", {widget("r", 0, 0)});
  const QString runsId = repository->getDashboardByName("Runs")->id;
  // The copy has the same content, and so the same id and name, under another file name, as a
  // file-sync service leaves it.
  writeRaw(runsId + " (conflicted copy).json", readRaw(dashboardFile(runsId)));
  {
    auto& c = start();
    EXPECT_EQ(c.dashboards().names(), (std::vector<QString>{"default", "Runs", "Runs"}));
    // Each call removes one of the two equal names, so both calls are needed.
    c.dashboards().remove("Runs");
    c.dashboards().remove("Runs");
    EXPECT_EQ(c.dashboards().names(), std::vector<QString>{"default"});
    EXPECT_TRUE(noticeTexts().empty());
  }
  // A fresh start reads the folder again, which shows that the files are gone and not just hidden
  // from the list.
  auto& c = start();
  EXPECT_EQ(c.dashboards().names(), std::vector<QString>{"default"});
}

TEST_F(HomePageControllerTest, AHandNamedFileIsListedOnceAfterARename) {
  store("default");
  Dashboard hand;
  hand.name = "Runs";
  hand.id = "22222222-0000-4000-8000-000000000001";
  // The file is named by hand and not by the id inside it. A rename that wrote to the id's file
  // and left this one would list the dashboard twice after the reload.
  writeRaw("my runs.json", QByteArray::fromStdString(hand.toMap().dump()));
  auto& c = start();
  c.dashboards().rename("Runs", "Long runs");
  c.dashboards().load();
  EXPECT_EQ(c.dashboards().names(), (std::vector<QString>{"default", "Long runs"}));
  EXPECT_EQ(repository->getDashboardByName("Long runs")->id, hand.id);
}

TEST_F(HomePageControllerTest, AnImportGivesARepeatedWidgetIdANewOne) {
  store("default");
  auto& c = start();
  // The id "w" comes three times over two dashboards, and one id is empty. One "w" may stay and
  // the rest need new ids, which makes four different ones over both dashboards.
  c.dashboards().addAll({{"A", {widget("w", 0, 0), widget("w", 4, 0)}}, {"B", {widget("w", 0, 0), widget("", 4, 0)}}});
  std::set<QString> ids;
  for (const auto* name : {"A", "B"}) {
    const auto stored = repository->getDashboardByName(name);
    ASSERT_TRUE(stored) << name;
    ASSERT_EQ(stored->widgets.size(), 2u);
    for (const auto& w : stored->widgets) ids.insert(w.id);
  }
  EXPECT_EQ(ids.size(), 4u);
  EXPECT_TRUE(ids.count("w"));
  EXPECT_FALSE(ids.count(""));
  EXPECT_EQ(c.selectedDashboardName(), "B");
}

TEST_F(HomePageControllerTest, OnlyASignInOrSignOutStartsTheDelayedReload) {
  store("default");
  auto& c = start();
  c.signInReload().signInChanged(false);
  EXPECT_FALSE(c.signInReload().timer()->isActive());  // the first state is only remembered
  c.signInReload().signInChanged(false);
  EXPECT_FALSE(c.signInReload().timer()->isActive());
  // This is the first real change of state, from signed out to signed in, so it starts the timer
  // that the repeated state above did not.
  c.signInReload().signInChanged(true);
  EXPECT_TRUE(c.signInReload().timer()->isActive());
  EXPECT_EQ(c.signInReload().timer()->interval(), 300);
}

}  // namespace
}  // namespace vadavuv::home
