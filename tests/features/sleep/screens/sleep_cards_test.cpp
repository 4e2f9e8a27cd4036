// The Recent Sleep card on the real store: today's latest night against the 28-day averages, and
// its full-screen view beside the previous day.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPromise>

#include <memory>
#include <stdexcept>
#include <vector>

#include "common_components/data_display/labeled_data.h"
#include "features/activity/activity_test_rows.h"
#include "features/activity/screens/details/activity_details_view.h"
#include "features/activity/screens/details/activity_details_with_query.h"
#include "features/activity/screens/details/open_activity_details.h"
#include "features/activity/screens/widgets/activity_card.h"
#include "features/sleep/screens/charts/sleep_charts_controller.h"
#include "features/sleep/screens/details/full_screen_sleep.h"
#include "features/sleep/screens/details/sleep_details_view.h"
#include "features/sleep/screens/recent_sleep_widget/recent_sleep_card.h"
#include "features/sleep/screens/widgets/sleep_card.h"
#include "features/sleep/sleep_store_fixture.h"
#include "features/training/screens/components/training_session_card.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/sleep_texts.h"
#include "navigation/dialog_host.h"
#include "navigation/page_navigator.h"
#include "support/event_driving.h"
#include "support/local_time.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

namespace vadavuv::sleep {
namespace {

TEST(SleepCardTexts, DurationsInHoursAndMinutes) {
  // Seconds are dropped, not rounded, so 59 seconds is 0 minutes. 27300 is 7 * 3600 + 35 * 60.
  EXPECT_EQ(sleepCardDuration(59), "0h 0m");
  EXPECT_EQ(sleepCardDuration(3600), "1h 0m");
  EXPECT_EQ(sleepCardDuration(27300), "7h 35m");
}

// The header's texts as shown: date, duration, provider.
QStringList headerOf(const QWidget& card) {
  QStringList texts;
  // The labels share one object name, so callers tell them apart by position: 1 is the duration
  // and 2 the provider.
  for (const QLabel* label : card.findChildren<QLabel*>(QStringLiteral("sleepCardHeader"))) texts << label->text();
  return texts;
}

// "Loading...", "Error loading data", or empty once the figures show in its place.
QString statusOf(const QWidget& card) {
  auto* status = card.findChild<QLabel*>(QStringLiteral("sleepCardStatus"));
  // isHidden() and not isVisible(): a card that was never shown has no visible children, but a
  // label counts as hidden just when it has been hidden explicitly. An empty result also covers a
  // card without the label.
  return status && !status->isHidden() ? status->text() : QString();
}

// Each figure as shown: its label, value and average, top to bottom.
std::vector<QStringList> figuresOf(const QWidget& card) {
  std::vector<QStringList> figures;
  for (const QWidget* figure : card.findChildren<ui::components::LabeledData*>()) {
    QStringList texts;
    // Direct children keep a figure's own three texts apart from labels nested deeper.
    for (const QLabel* text : figure->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) texts << text->text();
    figures.push_back(texts);
  }
  return figures;
}

TEST(SleepCard, ShowsOnlyTheFiguresTheNightHas) {
  // The night has just heart rate and its variability, while the averages below also cover
  // breathing and score. An average without a figure of its own must not produce a row.
  Sleep s;
  s.hrAvg = 55;
  s.hrvAvg = 42;
  s.duration = 27300;
  s.integration = QStringLiteral("garmin");
  SleepAveragesLoader averages = [] {
    return QtFuture::makeReadyFuture(std::optional<std::map<QString, double>>(
        std::map<QString, double>{{"hr_average", 56.4}, {"hrv_average", 40.6}, {"breathing_average", 14}, {"sleep_score", 80}}));
  };
  SleepCard card(s, averages, {});
  // Even a future that is ready at once may be delivered through the event loop, so the card is
  // given time to swap its status for the figures. The averages are rounded to whole numbers: 56.4
  // shows as 56 and 40.6 as 41.
  ASSERT_TRUE(test::pumpUntil([&] { return statusOf(card).isEmpty(); }));
  EXPECT_EQ(figuresOf(card), (std::vector<QStringList>{{"hr", "55", "56"}, {"hrv", "42", "41"}}));
  ASSERT_EQ(headerOf(card).size(), 3);
  EXPECT_EQ(headerOf(card)[1], "7h 35m");
  EXPECT_EQ(headerOf(card)[2], "Garmin");
  // In Finnish the figures and the length read Finnish.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("fi"));
  // With breathing and score filled in, all four figures appear, which also fixes their order from
  // top to bottom.
  s.breathingAvg = 14.2;
  s.sleepScore = 81;
  SleepCard finnish(s, averages, {});
  ASSERT_TRUE(test::pumpUntil([&] { return statusOf(finnish).isEmpty(); }));
  QStringList labels;
  // value(0) gives an empty string for a figure without texts, where an index would assert.
  for (const QStringList& figure : figuresOf(finnish)) labels << figure.value(0);
  EXPECT_EQ(labels, (QStringList{"syke", "hrv", "hengitys/min", "pisteet"}));
  ASSERT_EQ(headerOf(finnish).size(), 3);
  EXPECT_EQ(headerOf(finnish)[1], "7 h 35 min");
  // Cleared before the next card, whose status texts are compared in English.
  l10n::AppLocalizations::clearCurrent();

  // A loader reports failure by finishing with no value, not by throwing. The wait is for
  // "Loading..." to go away, since an error text never becomes empty.
  SleepCard failing(s, [] { return QtFuture::makeReadyFuture(std::optional<std::map<QString, double>>()); }, {});
  ASSERT_TRUE(test::pumpUntil([&] { return statusOf(failing) != "Loading..."; }));
  EXPECT_EQ(statusOf(failing), "Error loading data");
}

class RecentSleepCard : public testing::SleepStoreTest {
 protected:
  // The card on the store; the day's activity is read and opened through the activity screens.
  SleepCardWithFuture* build(QWidget* parent) {
    RecentSleepCardServices services;
    // The fixture keeps ownership of the database: the empty deleter lets the services hold a
    // shared pointer without freeing it. Nothing that uses these services may outlive the
    // fixture's database.
    services.database = std::shared_ptr<db::VadavuvDatabase>(db_.get(), [](db::VadavuvDatabase*) {});
    const activity::ActivityDetailsServices days{
        services.database, nullptr, nullptr,
        std::make_shared<navigation::PageNavigatorDialogHost>(navigation::PageNavigator::ofWindow(parent))};
    services.activities = activity::activityRangeLoaderFrom(days);
    services.charts = std::make_shared<SleepChartsController>(nullptr);
    // The services are captured by value because the callback runs on a later click, after this
    // function has returned.
    services.openActivity = [days](const activity::DailyActivity& day) {
      // The day is taken in local time; the same instant read in UTC could fall on a neighbouring
      // date.
      const QDate date = day.date.toLocalTime().date();
      activity::openActivityDetails(days, date, day.integration, activity::activityDetailsTitle(date));
    };
    auto* card = qobject_cast<SleepCardWithFuture*>(buildRecentSleepCard(services, parent));
    // A fatal assertion needs a function returning void, so a failure is recorded here and the
    // null card goes back to the caller.
    EXPECT_NE(card, nullptr);
    if (card) {
      // Waits until the first read has ended, so callers can check the state straight away.
      EXPECT_TRUE(test::pumpUntil([card] { return card->state() != SleepCardWithFuture::State::loading; }));
    }
    return card;
  }
};

TEST_F(RecentSleepCard, ShowsTodaysLatestNightAndOpensItFullScreen) {
  const QDate today = QDate::currentDate();
  const QString day = today.toString(Qt::ISODate);
  // Both sleeps are filed under today, but the night ends at 7:10 and the nap at 13:30. The nap is
  // the later one, so the card must pick it even though its type is "rest".
  store(testing::ouraNight("early", day, QDateTime(today.addDays(-1), QTime(23, 0)), QDateTime(today, QTime(7, 10))));
  store(testing::ouraNight("nap", day, QDateTime(today, QTime(12, 30)), QDateTime(today, QTime(13, 30)), "rest"));
  navigation::PageNavigator navigator(new QWidget);
  navigator.resize(1600, 900);
  navigator.show();
  SleepCardWithFuture* card = build(&navigator);
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(card->state(), SleepCardWithFuture::State::loaded);
  EXPECT_EQ(card->card()->sleep().id, "nap");
  ASSERT_TRUE(test::pumpUntil([card] { return statusOf(*card->card()).isEmpty(); }));

  card->card()->openButton()->click();
  // Handling one event may post another, so opening the page gets several rounds.
  for (int i = 0; i < 3; ++i) test::processPendingEvents();
  auto* full = navigator.findChild<FullScreenSleep*>();
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->details()->sleep().id, "nap");
  // No sessions the day before: the caption alone; the page loads once however often it draws.
  ASSERT_TRUE(test::pumpUntil([full] { return full->controller()->loadCount() == 1; }));
  full->controller()->setSleep(full->details()->sleep());
  EXPECT_EQ(full->controller()->loadCount(), 1);
  EXPECT_TRUE(full->findChildren<training::TrainingSessionCard*>().isEmpty());
}

// The day before the night has an Oura summary: its card stands under the caption before the
// sessions, and a click opens that day's details by date and provider.
TEST_F(RecentSleepCard, ThePreviousDaysActivityCardOpensItsDetails) {
  const QDate today = QDate::currentDate();
  store(testing::ouraNight("night", today.toString(Qt::ISODate), QDateTime(today.addDays(-1), QTime(23, 0)),
                           QDateTime(today, QTime(7, 0))));
  // Dated at local midnight yesterday, the day before the date the night is filed under.
  activity::OuraActivity day = activity::testing::ouraDay(QDateTime(today.addDays(-1), QTime(0, 0)));
  day.steps = 10123;
  activity::testing::store(*db_, day);
  navigation::PageNavigator navigator(new QWidget);
  navigator.resize(500, 900);
  navigator.show();
  SleepCardWithFuture* card = build(&navigator);
  ASSERT_EQ(card->state(), SleepCardWithFuture::State::loaded);
  card->card()->openButton()->click();
  for (int i = 0; i < 3; ++i) test::processPendingEvents();
  auto* full = navigator.findChild<FullScreenSleep*>();
  ASSERT_NE(full, nullptr);
  // The card appears after the day's activity has been read, some time after the page itself.
  ASSERT_TRUE(test::pumpUntil([full] { return full->activityCard() != nullptr; }));
  activity::ActivityCard* activityCard = full->activityCard();
  EXPECT_EQ(activityCard->activity().integration, "oura");
  EXPECT_TRUE(activityCard->texts().contains("steps: 10123"));
  // Compared after the click, so that exactly one page must have been pushed.
  const int depth = navigator.depth();
  activityCard->activate();
  for (int i = 0; i < 3; ++i) test::processPendingEvents();
  ASSERT_EQ(navigator.depth(), depth + 1);
  auto* details = navigator.topPage()->findChild<activity::ActivityDetailsWithQuery*>();
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->day(), today.addDays(-1));
  EXPECT_EQ(details->integration(), QStringLiteral("oura"));
  // The details page runs its own query by day and provider, so its state means nothing until
  // loading is over. "single" then says that one activity matched.
  ASSERT_TRUE(test::pumpUntil([details] { return details->state() != activity::ActivityDetailsWithQuery::State::loading; }));
  ASSERT_EQ(details->state(), activity::ActivityDetailsWithQuery::State::single);
  // The step count shows that the stored row was found again, not merely a page with the right
  // title.
  EXPECT_EQ(details->details()->activity().steps, 10123);
}

// An older night must not fill in for a missing one: the card goes to its empty state with a text
// of its own. Nothing is opened here, so a bare widget is enough as the parent.
TEST_F(RecentSleepCard, YesterdaysNightIsNotTodays) {
  const QDate yesterday = QDate::currentDate().addDays(-1);
  store(testing::ouraNight("old", yesterday.toString(Qt::ISODate), QDateTime(yesterday.addDays(-1), QTime(23, 0)),
                           QDateTime(yesterday, QTime(7, 0))));
  QWidget host;
  SleepCardWithFuture* card = build(&host);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->state(), SleepCardWithFuture::State::empty);
  EXPECT_EQ(card->statusText(), l10n::uiText(l10n::SleepText::sleepCardNoSleep));
}

// A night opened while the one before is still loading: only the newest night's day shows,
// whichever read ends first, and a read that fails keeps what the page had.
TEST(FullScreenSleepControllerTest, OnlyTheNewestNightsDayShows) {
  // One promise per read, in the order the controller asked, so the test decides when each read
  // ends and with what.
  std::vector<std::unique_ptr<QPromise<std::vector<training::TrainingSession>>>> reads;
  FullScreenSleepController controller([&reads](const QDateTime&, const QDateTime&) {
    reads.push_back(std::make_unique<QPromise<std::vector<training::TrainingSession>>>());
    reads.back()->start();
    return reads.back()->future();
  });
  // The nights share provider and date and differ in id alone, so the id has to be enough to make
  // a night count as new.
  const auto night = [](const char* id) {
    Sleep s;
    s.integration = QStringLiteral("oura");
    s.id = QString::fromLatin1(id);
    s.date = QDateTime(QDate(2024, 3, 10), QTime(0, 0));
    return s;
  };
  const auto session = [](const char* id) {
    training::TrainingSession t;
    t.id = QString::fromLatin1(id);
    return t;
  };
  const auto deliver = [] {
    // A fixed number of rounds, because a result that must be ignored leaves no condition to wait
    // for.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  };
  int changes = 0;
  QObject::connect(&controller, &FullScreenSleepController::changed, [&] { ++changes; });
  controller.setSleep(night("a"));
  controller.setSleep(night("b"));
  ASSERT_EQ(reads.size(), 2u);
  // The second read ends first and the first one after it. The late "of a" must neither replace
  // "of b" nor emit a change, so the count stays at 1.
  reads[1]->addResult(std::vector<training::TrainingSession>{session("of b")});
  reads[1]->finish();
  deliver();
  reads[0]->addResult(std::vector<training::TrainingSession>{session("of a")});
  reads[0]->finish();
  deliver();
  ASSERT_EQ(controller.sessions().size(), 1u);
  EXPECT_EQ(controller.sessions().front().id, "of b");
  EXPECT_EQ(changes, 1);

  controller.setSleep(night("c"));
  // The failed read leaves the sessions as they were and emits nothing. It still counts as a load,
  // as does the superseded one: a, b and c make 3.
  reads[2]->setException(std::make_exception_ptr(std::runtime_error("disk gone")));
  reads[2]->finish();
  deliver();
  ASSERT_EQ(controller.sessions().size(), 1u);
  EXPECT_EQ(controller.sessions().front().id, "of b");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(controller.loadCount(), 3);
}

}  // namespace
}  // namespace vadavuv::sleep
