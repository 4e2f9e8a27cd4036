/*
 * Drives the session comparison view as a user would: it opens the picker, clicks rows and
 * buttons, and checks which sessions, chart series and load requests result. The services are
 * lambdas over a fixed list of stored sessions, and they record the ids they are asked to load.
 * The picker is operated from a hook that runs when a dialog opens, so the hook must be set before
 * chooseSessions is called. Separate tests cover the map handed to the chart and the button on the
 * details page that starts a comparison.
 */
#include <gtest/gtest.h>

#include "features/training/screens/comparison/session_comparison_map.h"
#include "features/training/screens/comparison/session_comparison_view.h"
#include "features/training/screens/components/graph/training_multi_session_graph_provider.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

#include <QAbstractButton>
#include <algorithm>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"

namespace vadavuv::training {
namespace {

// Widgets released with deleteLater stay findable until their DeferredDelete event is handled, and
// a plain sendPostedEvents outside an event loop leaves those events queued. The second call asks
// for them by type. Handling events can post new ones, hence several rounds.
void flush() {
  for (int i = 0; i < 3; ++i) {
    QApplication::sendPostedEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The picker's rows as shown, top first.
std::vector<ui::VadavuvCheckbox*> pickerRows(QDialog* dialog) {
  std::vector<ui::VadavuvCheckbox*> rows;
  for (auto* box : dialog->findChildren<ui::VadavuvCheckbox*>(QStringLiteral("comparisonPickerRow"))) {
    EXPECT_TRUE(box->isVisibleTo(dialog)) << "an invisible row";
    rows.push_back(box);
  }
  // findChildren follows the object tree, not the screen, so the rows are sorted by their vertical
  // position before tests index them.
  std::sort(rows.begin(), rows.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
  return rows;
}

// A click on the row's text, away from its box.
void clickPickerRowText(QWidget* row) {
  // At 60 % of the width the click lands on the text, which proves that the whole row reacts and
  // not just the box.
  const QPointF at(row->width() * 0.6, row->height() / 2.0);
  const QPointF global = row->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // A release event reports the buttons still held afterwards, hence NoButton here while the press
  // carries LeftButton.
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(row, &press);
  QApplication::sendEvent(row, &release);
}

// Clicks the first action button with this text. When there is none the test fails and the dialog
// is rejected, so that an open picker cannot hold up the run.
void pressPickerAction(QDialog* dialog, const char* text) {
  for (QAbstractButton* b : qobject_cast<ui::VadavuvDialog*>(dialog)->actionButtons())
    if (b->text() == QLatin1String(text)) return b->click();
  ADD_FAILURE() << "no " << text;
  dialog->reject();
}

// A stored session as loaded: wall-clock times, i.e. instants shifted by the UTC offset.
TrainingSession storedSession(const QString& id, qint64 startSeconds, qint64 offsetSeconds = 3 * 3600) {
  TrainingSession s;
  s.id = id;
  s.type = "running";
  s.integration = "garmin";
  s.startTimeUtcOffset = offsetSeconds;
  // With the default offset of three hours the stored start is 10800 seconds later than the true
  // instant. The samples are shifted alike, because their times are derived from startTime.
  s.startTime = DateTime::utcFromSeconds(startSeconds + offsetSeconds);
  TrainingSubSession sub;
  Lap lap;
  for (int i = 0; i < 5; ++i) {
    lap.hrSamples.insert(s.startTime.plusSeconds(i), 120 + i);
    lap.speedSamples.insert(s.startTime.plusSeconds(i), 10.0 + i);
  }
  sub.laps = {lap};
  s.sessions = {sub};
  return s;
}

// The map has to take the offset off again: 1717400000 s becomes 1717400000000 ms without the
// added three hours. Sample times are strings while the start time is a number, and a variable
// without samples has no key.
TEST(SessionComparisonMap, HoldsTheKeysTheChartReadsWithTrueInstants) {
  const TrainingSession s = storedSession("a", 1'717'400'000);
  const Json m = comparisonSessionMap(s);
  EXPECT_EQ(m["id"], "a");
  EXPECT_EQ(m["training.integration"], "garmin");
  EXPECT_EQ(m["garmin.training.type"], "running");
  EXPECT_EQ(m["garmin.training.start_time"], 1'717'400'000'000LL);
  ASSERT_EQ(m["garmin.training.hr_samples"].size(), 5u);
  EXPECT_EQ(m["garmin.training.hr_samples"][1]["time"], "1717400001000");
  EXPECT_EQ(m["garmin.training.hr_samples"][1]["value"], 121.0);
  EXPECT_FALSE(m.contains("garmin.training.power_samples"));
}

class SessionComparisonViewTest : public ::testing::Test {
 protected:
  // The hook outlives a single test and may capture that test's locals by reference, so it is
  // cleared after each one.
  void TearDown() override { ui::VadavuvDialog::setOpenHookForTesting(nullptr); }

  SessionComparisonServices services() {
    SessionComparisonServices s;
    s.listSessions = [this] { return stored; };
    // Sessions come back in the order of the stored list, whatever the order of the ids asked for.
    // The ids are recorded so that tests can tell what was loaded.
    s.loadSessions = [this](const QStringList& ids) {
      loadedIds << ids;
      std::vector<TrainingSession> out;
      for (const auto& st : stored)
        if (ids.contains(st.id)) out.push_back(st);
      return out;
    };
    return s;
  }

  std::vector<TrainingSession> stored{storedSession("a", 1'717'400'000), storedSession("b", 1'717'500'000),
                                      storedSession("c", 1'717'600'000)};
  QStringList loadedIds;
};

TEST_F(SessionComparisonViewTest, PickerAddsTheChosenSessionsAndChipsRemoveThem) {
  SessionComparisonView view({stored[0]}, services());
  flush();
  EXPECT_EQ(view.provider()->sessionMaps().size(), 1u);

  ui::VadavuvDialog::setOpenHookForTesting([](QDialog* dialog) {
    const auto rows = pickerRows(dialog);
    ASSERT_EQ(rows.size(), 2u);  // the session already on the bench is not offered
    // The rows offered are b and c from top to bottom, so index 1 chooses c.
    clickPickerRowText(rows[1]);
    EXPECT_TRUE(rows[1]->value());
    pressPickerAction(dialog, "Add");
  });
  view.chooseSessions();
  flush();
  ASSERT_EQ(view.sessions().size(), 2u);
  EXPECT_EQ(view.sessions()[1].id, "c");
  // Only the added session is loaded; a was handed to the view at construction and is not fetched
  // again.
  EXPECT_EQ(loadedIds, QStringList{"c"});
  EXPECT_EQ(view.provider()->sessionMaps().size(), 2u);
  EXPECT_EQ(view.provider()->chartSeries().size(), 2u);  // heart rate of both

  auto removes = view.findChildren<QAbstractButton*>("removeComparedSession");
  ASSERT_EQ(removes.size(), 2);
  // The first remove button belongs to a, the first session in the view, which leaves c alone with
  // its one heart rate series.
  removes[0]->click();
  flush();
  ASSERT_EQ(view.sessions().size(), 1u);
  EXPECT_EQ(view.sessions()[0].id, "c");
  EXPECT_EQ(view.provider()->chartSeries().size(), 1u);
}

// Add with nothing checked says so and keeps the picker open; a row clicked twice is unchecked.
TEST_F(SessionComparisonViewTest, AddWithoutAChoiceSaysSoAndStaysOpen) {
  SessionComparisonView view({stored[0]}, services());
  flush();
  // Starting from false lets the final check fail as well when the picker never opens and the hook
  // does not run.
  bool stayedOpen = false;
  ui::VadavuvDialog::setOpenHookForTesting([&stayedOpen](QDialog* dialog) {
    pressPickerAction(dialog, "Add");
    stayedOpen = dialog->isVisible();
    auto* hint = dialog->findChild<QLabel*>(QStringLiteral("comparisonPickerHint"));
    EXPECT_TRUE(hint && hint->isVisibleTo(dialog) && hint->text() == "Choose at least one session to add.");
    const auto rows = pickerRows(dialog);
    ASSERT_EQ(rows.size(), 2u);
    clickPickerRowText(rows[0]);
    // The second click takes back the first, so the Add that follows again has no choice to work
    // with.
    clickPickerRowText(rows[0]);
    EXPECT_FALSE(rows[0]->value());
    pressPickerAction(dialog, "Add");
    // The picker is expected to be open still and has to be closed by Cancel, otherwise
    // chooseSessions might not return.
    if (dialog->isVisible()) pressPickerAction(dialog, "Cancel");
  });
  view.chooseSessions();
  flush();
  EXPECT_TRUE(stayedOpen) << "Add without a choice closed the picker";
  EXPECT_EQ(view.sessions().size(), 1u);
  EXPECT_TRUE(loadedIds.isEmpty());
}

TEST_F(SessionComparisonViewTest, DetailsPageOffersComparisonForSessionsWithSamples) {
  QString asked;
  TrainingSessionDetailsServices details;
  details.compareSessions = [&](const QString& id) { asked = id; };
  TrainingSessionDetails page(stored[1], details);
  auto* button = page.findChild<QAbstractButton*>("compareSessionsButton");
  ASSERT_NE(button, nullptr);
  button->click();
  EXPECT_EQ(asked, "b");

  // A session without laps has no samples to compare, so its page must not create the button at
  // all, even though the callback is set.
  TrainingSession bare;
  bare.id = "x";
  TrainingSessionDetails noSamples(bare, details);
  EXPECT_EQ(noSamples.findChild<QAbstractButton*>("compareSessionsButton"), nullptr);
}

}  // namespace
}  // namespace vadavuv::training
