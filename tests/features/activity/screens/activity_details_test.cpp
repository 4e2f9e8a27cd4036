// A day's activity details opened by date from the real store through the navigator: a pushed
// page on phone widths, a detail window on desktop ones; its states, sections and dialog.
#include <gtest/gtest.h>

#include <QLabel>

#include "features/activity/activity_test_rows.h"
#include "data/vadavuv_database.h"
#include "features/activity/data/daily_activity_reads.h"
#include "features/activity/screens/details/activity_details_view.h"
#include "features/activity/screens/details/activity_details_with_query.h"
#include "features/activity/screens/details/open_activity_details.h"
#include "features/activity/screens/widgets/activity_class_graph.h"
#include "l10n/texts/activity_texts.h"
#include "navigation/dialog_host.h"
#include "navigation/page_navigator.h"
#include "navigation/vadavuv_navigator.h"
#include "navigation/window/vadavuv_window_manager_controller.h"
#include "navigation/window/vadavuv_window_manager_widget.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

#include <QTemporaryDir>
#include <algorithm>
#include <QtConcurrent>

namespace vadavuv::activity {
namespace {

using testing::garminDay;
using testing::may3;
using testing::ouraDay;
using testing::store;

std::pair<QString, QString> item(const char* label, const char* value) { return {label, value}; }

// Looks for the pair anywhere in the list and needs label and value to match exactly, so it proves
// that an entry is shown but says nothing of its position.
bool hasItem(const std::vector<std::pair<QString, QString>>& items, const std::pair<QString, QString>& wanted) {
  return std::find(items.begin(), items.end(), wanted) != items.end();
}

// The texts of the labels named `name` inside `view`, in page order.
QStringList textsOf(const QWidget* view, const char* name) {
  QStringList texts;
  for (const QLabel* label : view->findChildren<QLabel*>(QString::fromLatin1(name))) texts << label->text();
  return texts;
}

// (label, value) as read off the page: the labels named `labelName` beside those named `valueName`.
std::vector<std::pair<QString, QString>> pairsOf(const QWidget* view, const char* labelName, const char* valueName) {
  const QStringList labels = textsOf(view, labelName);
  const QStringList values = textsOf(view, valueName);
  // A label without its value would shift the pairs after it, so unequal counts fail the test. The
  // check does not stop the helper, which is why the loop ends at the shorter list and indexes
  // past neither.
  EXPECT_EQ(labels.size(), values.size()) << labelName;
  std::vector<std::pair<QString, QString>> pairs;
  for (qsizetype i = 0; i < std::min(labels.size(), values.size()); ++i) pairs.emplace_back(labels[i], values[i]);
  return pairs;
}

// The figures' captions and values, then the data rows', as shown.
std::vector<std::pair<QString, QString>> metricsOf(const QWidget* view) {
  return pairsOf(view, "activityMetricLabel", "activityMetricValue");
}
std::vector<std::pair<QString, QString>> rowsOf(const QWidget* view) {
  return pairsOf(view, "activityRowLabel", "activityRowValue");
}
QStringList headerOf(const QWidget* view) { return textsOf(view, "activityDay") + textsOf(view, "activityProvider"); }

// The title of the provider's page shown now; empty when none is.
QString shownPushedTitle(const QWidget* view) {
  // isVisible() is true in Qt only when the ancestors are shown as well, so a title comes back
  // only if the test has shown the navigator.
  auto* title = view->findChild<QLabel*>(QStringLiteral("activityDetailsPushedTitle"));
  return title && title->isVisible() ? title->text() : QString();
}

// A result of -1 means that the content widget was not found. QWIDGETSIZE_MAX is Qt's default
// maximum and means that no limit is set.
int contentWidthLimit(const QWidget* details) {
  auto* content = details->findChild<QWidget*>(QStringLiteral("activityDetailsContent"));
  return content ? content->maximumWidth() : -1;
}

TEST(ActivityDetailsFormat, MinutesKilometresAndProviderNames) {
  // Seconds are rounded to the nearest minute with halves going up: 89 s is 1.48 minutes and gives
  // 1, 90 s is 1.5 and gives 2. Hours are not split off, so 3600 s stays 60 min.
  for (const auto& [seconds, text] : std::vector<std::pair<qint64, const char*>>{
           {89, "1 min"}, {90, "2 min"}, {29, "0 min"}, {30, "1 min"}, {0, "0 min"}, {3600, "60 min"}})
    EXPECT_EQ(activityMinutesText(seconds), text) << seconds;
  EXPECT_EQ(activityKilometresText(12340), "12.34");
  EXPECT_EQ(activityKilometresText(8000), "8.00");
  // The stored name gets a capital first letter and small ones after it, so both "oura" and
  // "GARMIN" read as names. A blank or empty name comes back unchanged.
  EXPECT_EQ(activityProviderName("oura"), "Oura");
  EXPECT_EQ(activityProviderName("GARMIN"), "Garmin");
  EXPECT_EQ(activityProviderName(" "), " ");
  EXPECT_EQ(activityProviderName(""), "");
  EXPECT_EQ(activityNotFoundText(QDate(2024, 5, 3), std::nullopt), "No activity data found for 2024-05-03");
  EXPECT_EQ(activityNotFoundText(QDate(2024, 5, 3), QStringLiteral("oura")),
            "No activity data found for 2024-05-03 in oura");
}

// Polar and Garmin store 0 for the targets they do not send: the figures stand alone.
TEST(ActivityDetailsFormat, ADayWithoutTargetsShowsItsFiguresAlone) {
  DailyActivity day;
  day.date = QDateTime(QDate(2024, 5, 3), QTime(0, 0));
  day.integration = QStringLiteral("polar");
  day.steps = 2741;
  day.caloriesTotal = 2100;
  day.equivalentWalkingDistanceMeters = 9450;
  ActivityDetailsView view(day, nullptr);
  // The first entry spells out its type because the bare braces after it cannot tell the compiler
  // what the list holds. 9450 m appears as 9.45 km, with no slash and no target.
  for (const auto& wanted : {std::pair<QString, QString>{"Daily Steps", "2741"}, {"Distance", "9.45 km"},
                             {"Total Calories", "2100"}}) {
    const auto rows = rowsOf(&view);
    EXPECT_NE(std::find(rows.begin(), rows.end(), wanted), rows.end()) << wanted.first.toStdString();
  }
  // With a target the same row becomes figure, slash, target. A second view is built for it, so
  // the check does not depend on the first one noticing the change.
  day.stepsTarget = 8000;
  ActivityDetailsView withTarget(day, nullptr);
  const auto rows = rowsOf(&withTarget);
  EXPECT_NE(std::find(rows.begin(), rows.end(), std::pair<QString, QString>{"Daily Steps", "2741 / 8000"}), rows.end());
}

// The app's database handed to the pages, as the application's wiring does.
class ActivityDetailsStore : public ::testing::Test {
 protected:
  // googletest makes a new fixture object for each test, so each one starts with a database file
  // in a directory of its own and sees no days stored by another.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    db_ = std::make_shared<db::VadavuvDatabase>(dir_.filePath(QStringLiteral("vadavuv.sqlite")));
  }
  // Opens the day through the navigator and waits for its load.
  ActivityDetailsWithQuery* open(navigation::PageNavigator& navigator, std::optional<QString> integration) {
    openActivityDetails(ActivityDetailsServices{db_, nullptr, nullptr, std::make_shared<navigation::PageNavigatorDialogHost>(&navigator)},
                        may3().date(), std::move(integration),
                        activityDetailsTitle(may3().date()));
    // With no page on the stack there is no view to wait for, so null comes back; the callers
    // assert on it before use.
    if (!navigator.topPage()) return nullptr;
    auto* view = navigator.topPage()->findChild<ActivityDetailsWithQuery*>();
    if (view) {
      // EXPECT is used because googletest's ASSERT macros return void and do not compile in a
      // function with a result. A load that times out therefore still returns the view, left in
      // its loading state.
      EXPECT_TRUE(test::pumpUntil([view] { return view->state() != ActivityDetailsWithQuery::State::loading; }));
    }
    return view;
  }
  // Members are destroyed in reverse order, so the fixture lets go of its database before the
  // temporary directory is removed. Swapping the two would remove the directory first.
  QTemporaryDir dir_;
  std::shared_ptr<db::VadavuvDatabase> db_;
};

TEST_F(ActivityDetailsStore, OnAPhoneTwoProvidersOfferAChoiceAndANamedOneOpensDirectly) {
  store(*db_, ouraDay(may3()));
  GarminDailyActivity garmin = garminDay(may3());
  store(*db_, garmin);
  navigation::PageNavigator navigator(new QWidget);
  navigator.resize(500, 900);
  navigator.show();

  auto* view = open(navigator, std::nullopt);
  ASSERT_NE(view, nullptr);
  auto* page = qobject_cast<navigation::MaterialPageWithActions*>(navigator.topPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->title(), "Activity 2024-05-03");
  ASSERT_EQ(view->state(), ActivityDetailsWithQuery::State::multiple);
  EXPECT_EQ(view->messageTexts(), QStringList{l10n::uiText(l10n::ActivityText::activityMultipleSources)});
  const auto cards = pairsOf(view, "activitySourceTitle", "activitySourceSubtitle");
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0], item("oura Activity Data", "Score: 82 | Steps: 8000 | Calories: 2400"));
  EXPECT_EQ(cards[1].first, "garmin Activity Data");
  // Card 1 is Garmin's, as the titles checked above have settled. Opening it shows the details
  // inside the same view, with no new page on the navigator, and after back() details() is null
  // again.
  view->openCard(1);
  EXPECT_EQ(shownPushedTitle(view), "garmin Activity Details");
  ASSERT_NE(view->details(), nullptr);
  EXPECT_EQ(view->details()->activity().integration, "garmin");
  view->back();
  EXPECT_EQ(shownPushedTitle(view), "");
  EXPECT_EQ(view->details(), nullptr);
  navigator.pop();
  for (int i = 0; i < 2; ++i) test::processPendingEvents();

  auto* direct = open(navigator, QStringLiteral("garmin"));
  ASSERT_NE(direct, nullptr);
  // Oura's day is still stored, so a single result shows that the provider's name narrowed the
  // load.
  ASSERT_EQ(direct->state(), ActivityDetailsWithQuery::State::single);
  ActivityDetailsView* details = direct->details();
  EXPECT_EQ(headerOf(details), (QStringList{"2024-05-03", "Garmin"}));
  for (int i = 0; i < 3; ++i) test::processPendingEvents();
  // Phone widths use the whole width.
  EXPECT_EQ(contentWidthLimit(details), QWIDGETSIZE_MAX);
}

// From 850 px the details open as an in-app detail window of the window manager.
TEST_F(ActivityDetailsStore, OnADesktopTheDayOpensInADetailWindow) {
  store(*db_, ouraDay(may3()));
  auto windows = std::make_shared<ui::components::VadavuvWindowManagerController>();
  // Passes the content on to the controller that the window manager widget also holds, so a window
  // opened through the navigator can be read back from it.
  class Opener : public navigation::DetailViewOpener {
   public:
    explicit Opener(std::shared_ptr<ui::components::VadavuvWindowManagerController> w) : windows(std::move(w)) {}
    void openInDetailView(QWidget* content, const QString& title) override { windows->openInDetailView(content, title); }
    std::shared_ptr<ui::components::VadavuvWindowManagerController> windows;
  };
  auto* stack = new ui::components::VadavuvWindowManagerWidget(new QWidget, windows);
  navigation::PageNavigator navigator(stack);
  // The opener and the width are both set before the day is opened: 1600 px is past the 850 px
  // from which a window is used.
  navigator.setDetailViewOpener(std::make_shared<Opener>(windows));
  navigator.resize(1600, 1000);
  navigator.show();
  for (int i = 0; i < 2; ++i) test::processPendingEvents();

  openActivityDetails(ActivityDetailsServices{db_, nullptr, nullptr, std::make_shared<navigation::PageNavigatorDialogHost>(&navigator)},
                      may3().date(), QStringLiteral("oura"),
                      activityDetailsTitle(may3().date()));
  EXPECT_EQ(navigator.depth(), 0);
  ASSERT_EQ(windows->windows().size(), 1u);
  EXPECT_EQ(windows->windows()[0].title, "Activity 2024-05-03");
  auto* view = qobject_cast<ActivityDetailsWithQuery*>(windows->windows()[0].content.data());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(test::pumpUntil([view] { return view->state() != ActivityDetailsWithQuery::State::loading; }));
  ASSERT_EQ(view->state(), ActivityDetailsWithQuery::State::single);
  ActivityDetailsView* details = view->details();
  for (int i = 0; i < 3; ++i) test::processPendingEvents();
  // The navigator is 1600 px wide, yet the content stops at 500 px; the phone test above finds no
  // limit at all.
  EXPECT_EQ(contentWidthLimit(details), 500);
  EXPECT_EQ(headerOf(details), (QStringList{"2024-05-03", "Oura"}));
  for (const auto& wanted : {item("ACTIVITY SCORE", "82"), item("STEPS", "8000"), item("CALORIES", "2400")})
    EXPECT_TRUE(hasItem(metricsOf(details), wanted)) << wanted.first.toStdString();
  for (const auto& wanted : {item("Total Calories", "2400 / 500"), item("Active Calories", "400"),
                             item("Average MET", "1.5"), item("High Activity", "2 min"), item("Low Activity", "60 min"),
                             item("Sedentary", "500 min"), item("Inactivity Alerts", "0")})
    EXPECT_TRUE(hasItem(rowsOf(details), wanted)) << wanted.first.toStdString();
  // No classes stored: no section and no full-screen button.
  EXPECT_EQ(textsOf(details, "activitySectionTitle"), (QStringList{"STEPS SUMMARY", "CALORIES SUMMARY", "ACTIVITY TIME DISTRIBUTION"}));
  EXPECT_EQ(details->findChild<ui::VadavuvIconButton*>(QStringLiteral("activityClassesFullScreen")), nullptr);
  EXPECT_EQ(details->findChild<ActivityClassGraph*>(), nullptr);
}

TEST_F(ActivityDetailsStore, ADayWithoutSummariesSaysSoNamingTheProviderAskedFor) {
  // The store holds the next day only, so the empty state comes from the date asked for and not
  // from an empty database.
  store(*db_, ouraDay(may3().addDays(1)));
  navigation::PageNavigator navigator(new QWidget);
  navigator.resize(500, 900);
  for (const auto& [integration, line] : std::vector<std::pair<std::optional<QString>, QString>>{
           {std::nullopt, "No activity data found for 2024-05-03"},
           {QStringLiteral("polar"), "No activity data found for 2024-05-03 in polar"}}) {
    auto* view = open(navigator, integration);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->state(), ActivityDetailsWithQuery::State::empty);
    EXPECT_EQ(view->messageTexts(), (QStringList{l10n::uiText(l10n::ActivityText::activityNotFound), line}));
    // Without the pop, an open() that pushed nothing in the next round would find the old page on
    // top and still pass its null check.
    navigator.pop();
    for (int i = 0; i < 2; ++i) test::processPendingEvents();
  }
}

// The classes from the stored five-minute text: the section, the graph and its full-screen
// dialog of 80 % of the window, closed by its own button.
TEST_F(ActivityDetailsStore, StoredClassesShowTheirSectionAndOpenFullScreen) {
  OuraActivity day = ouraDay(may3());
  day.class5min = QStringLiteral("1122334455");
  day.equivalentWalkingDistanceMeters = 12340;
  day.targetMeters = 8000;
  store(*db_, day);
  QWidget window;
  window.resize(1000, 800);
  window.show();
  // The record is read back through the store rather than built by hand, so the classes and
  // distances have been saved and loaded before the view gets them.
  const auto found = getDailyActivitySummaryForDate(*db_, nullptr, may3(), QStringLiteral("oura"));
  ASSERT_EQ(found.size(), 1u);
  ActivityDetailsControllers controllers;
  auto* details = new ActivityDetailsView(found[0], &controllers, &window);
  details->resize(1000, 800);
  // The figure shows the distance alone, while the row sets it against the target, with the unit
  // written once: 12340 m and 8000 m give 12.34 / 8.00 km.
  EXPECT_TRUE(hasItem(metricsOf(details), item("DISTANCE", "12.34 km")));
  EXPECT_TRUE(hasItem(rowsOf(details), item("Distance", "12.34 / 8.00 km")));
  EXPECT_EQ(textsOf(details, "activitySectionTitle").back(), "ACTIVITY CLASSES");
  auto* graph = details->findChild<ActivityClassGraph*>(QStringLiteral("activityClassGraph"));
  ASSERT_NE(graph, nullptr);
  // Ten classes five minutes apart have nine gaps between them, and one entry for each minute from
  // the first to the last makes 9 * 5 + 1 = 46, not 50.
  EXPECT_EQ(graph->minutes().size(), 46u);
  auto* fullScreen = details->findChild<ui::VadavuvIconButton*>(QStringLiteral("activityClassesFullScreen"));
  ASSERT_NE(fullScreen, nullptr);

  QSize shown;
  QString title;
  // Set before the click that opens the dialog. The hook reads the size and title while the dialog
  // exists, then closes it by its own button; a dialog without the expected body is rejected
  // instead of being left open.
  ui::VadavuvDialog::setOpenHookForTesting([&](QDialog* dialog) {
    auto* body = dialog->findChild<QWidget*>(QStringLiteral("activityClassesDialog"));
    if (!body) return dialog->reject();
    shown = body->size();
    for (auto* label : body->findChildren<QLabel*>())
      if (label->text() == l10n::uiText(l10n::ActivityText::activityClassesTitle)) title = label->text();
    EXPECT_NE(body->findChild<ActivityClassGraph*>(), nullptr);
    auto* close = body->findChild<ui::VadavuvIconButton*>(QStringLiteral("activityClassesDialogClose"));
    ASSERT_NE(close, nullptr);
    close->click();
  });
  fullScreen->click();
  // The hook is a static setting that refers to locals of this test, so it must be cleared before
  // they go out of scope, or a dialog opened by a later test would reach them.
  ui::VadavuvDialog::setOpenHookForTesting(nullptr);
  // 80 % of 1000 x 800 is 800 x 640. If the hook had not found its dialog, shown would still be
  // the invalid size a QSize starts with.
  EXPECT_EQ(shown, QSize(800, 640));
  EXPECT_EQ(title, l10n::uiText(l10n::ActivityText::activityClassesTitle));
}

// One controller per day and provider for the whole run; a day changed by a sync since shows its
// new figures through it.
TEST_F(ActivityDetailsStore, TheSameDayAndProviderShareOneControllerHoldingTheLatestRecord) {
  DailyActivity first;
  first.date = may3();
  first.integration = QStringLiteral("polar");
  first.steps = 100;
  DailyActivity synced = first;
  synced.steps = 4200;
  // Declared before the views, so it is destroyed after them and outlives their use of it.
  ActivityDetailsControllers controllers;
  ActivityDetailsView a(first, &controllers);
  ActivityDetailsView b(synced, &controllers);
  // The two records differ in steps alone, so the figures play no part in finding the controller.
  // The second view gets the one made for the first and brings it the newer record: 4200 shows,
  // not 100.
  EXPECT_EQ(a.controller(), b.controller());
  EXPECT_EQ(controllers.find(first), a.controller());
  EXPECT_TRUE(hasItem(metricsOf(&b), item("STEPS", "4200")));
  DailyActivity other = first;
  other.integration = QStringLiteral("oura");
  ActivityDetailsView c(other, &controllers);
  EXPECT_NE(c.controller(), a.controller());
}

TEST(ActivityDetailsWithQueryStates, AFailedLoadShowsItsErrorAndRetryLoadsAgain) {
  int calls = 0;
  // Takes the place of the database: the first call fails with a message and later ones return one
  // Oura day. The count tells a real second load from a page that was merely redrawn.
  ActivityDayLoader loader = [&calls] {
    ++calls;
    ActivityDayLoad r;
    if (calls == 1) {
      r.error = QStringLiteral("database is locked");
    } else {
      DailyActivity a;
      a.date = may3();
      a.integration = QStringLiteral("oura");
      r.activities.push_back(a);
    }
    return QtFuture::makeReadyFuture(r);
  };
  ActivityDetailsWithQuery view(may3().date(), std::nullopt, loader, nullptr);
  ASSERT_TRUE(test::pumpUntil([&] { return view.state() != ActivityDetailsWithQuery::State::loading; }));
  EXPECT_EQ(view.state(), ActivityDetailsWithQuery::State::failed);
  EXPECT_EQ(view.messageTexts(), (QStringList{l10n::uiText(l10n::ActivityText::activityLoadError), "database is locked"}));
  auto* retry = view.findChild<QAbstractButton*>(QStringLiteral("activityRetryButton"));
  ASSERT_NE(retry, nullptr);
  retry->click();
  // This wait works only if the retry puts the view back into loading before click() returns; were
  // it still failed, the wait would end at once and the next check would fail.
  ASSERT_TRUE(test::pumpUntil([&] { return view.state() != ActivityDetailsWithQuery::State::loading; }));
  EXPECT_EQ(view.state(), ActivityDetailsWithQuery::State::single);
  EXPECT_EQ(calls, 2);
  // loadCount() counts the failed attempt too, so it agrees with the loader's own count.
  EXPECT_EQ(view.loadCount(), 2);
}

}  // namespace
}  // namespace vadavuv::activity
