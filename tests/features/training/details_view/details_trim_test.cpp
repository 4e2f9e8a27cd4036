/*
 * Drives the trim action of the session details page end to end against a real test storage: a
 * stored session is opened on the page, a range is picked in the trim view, and the save dialog is
 * answered by a hook. Each test then compares what the page's controller holds with what a fresh
 * load from the storage returns. The fixture's members carry the state between steps: the page,
 * the reloaded original, the ids the page asked to open, and the screen callbacks. The callbacks
 * are copied into the page when it is built, so a test sets them before opening the page.
 */
#include <gtest/gtest.h>

#include "features/training/screens/components/quick_trim_view/quick_trim_view.h"
#include "features/training/screens/components/session_trim_dialog/session_trim_dialog.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "features/training/screens/details_view/training_session_details_controller.h"
#include "features/training/session_trimmer/session_trimmer.h"
#include "features/training/use_cases/save_trimmed_session/trimmed_session_storage.h"
#include "support/event_driving.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

namespace vadavuv::training {
namespace {

// Finds the trim view below any top-level widget, hidden ones included, so it works both for a
// window of its own and for a host widget that took the view in. With several open the last one
// found wins; with none the result is null.
SessionTrimDetailView* openTrimViews() {
  SessionTrimDetailView* found = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* v = w->findChild<SessionTrimDetailView*>()) found = v;
  }
  return found;
}

// Widgets released with deleteLater stay alive until their deferred delete is delivered. Sending
// those events by hand makes the deletion happen now, without returning to an event loop.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Picks `from`..`to` seconds after the view's first heart-rate sample and saves, as new or over.
void trimAndSave(SessionTrimDetailView* view, qint64 from, qint64 to, bool asNew) {
  QuickTrimView* trim = view->findChild<QuickTrimView*>(QStringLiteral("quickTrimView"));
  const double total = trim->totalDurationMs();
  // The range is given as fractions of the whole duration, not as times. With a total of 1,200,000
  // ms, 60 and 360 seconds become 0.05 and 0.3.
  trim->onRangeChanged(double(from) * 1000.0 / total, double(to) * 1000.0 / total);
  // The hook has to be in place before the apply button is clicked, because that click opens the
  // dialog and the hook is what answers it.
  ui::VadavuvDialog::setOpenHookForTesting([asNew](QDialog* dialog) {
    auto* options = dialog->findChild<SaveTrimOptionsView*>();
    // A dialog without the save options is dismissed, so that an unexpected one does not hold up
    // the test.
    if (!options) return dialog->reject();
    // The box starts out checked, so only saving over the original needs a toggle.
    if (!asNew) options->findChild<ui::VadavuvCheckbox*>(QStringLiteral("trimSaveAsNew"))->toggle();
    options->saveButton()->click();
    // The save runs off the window's thread; its answer closes the dialog.
    if (!test::pumpUntil([dialog] { return !dialog->isVisible(); })) {
      ADD_FAILURE() << "the save did not close the dialog";
      dialog->reject();
    }
  });
  trim->findChild<ui::VadavuvButton*>(QStringLiteral("applyTrimButton"))->click();
  // The hook is global, so it is taken out again before other code opens a dialog.
  ui::VadavuvDialog::setOpenHookForTesting(nullptr);
}

// A stored session on its details page, trimmed through the page's action into the storage.
class DetailsTrimTest : public fixtures::TrainingStorageTest {
 protected:
  // The base set-up comes first, since it provides the database. The device ids are cleared before
  // the save, so the devices go in without ids, while the session keeps its own id for the tests
  // to load it by.
  void SetUp() override {
    fixtures::TrainingStorageTest::SetUp();
    stored = fixtures::multiSportSession();
    stored.device->id.reset();
    for (auto& d : *stored.sessionDevices) d.device.id.reset();
    saveTrainingSession(*db_, services())(stored, SaveTrainingSessionOptions{true, true});
  }
  // The order matters: the page and any trim windows go first, and their deferred deletes are
  // flushed while the database they were given still exists. Only then does the base class tear
  // the storage down.
  void TearDown() override {
    page.reset();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->findChild<SessionTrimDetailView*>()) w->close();
    flushDeletes();
    fixtures::TrainingStorageTest::TearDown();
  }

  // A missing session is recorded as a failure and an empty one is returned, so the test runs on
  // without reading an empty optional.
  TrainingSession load(const QString& id) {
    auto loaded = getTrainingSessionById(*db_, services(), id)();
    EXPECT_TRUE(loaded.has_value()) << id.toStdString();
    return loaded.value_or(TrainingSession{});
  }

  void openPage() {
    TrainingSessionDetailsServices pageServices;
    pageServices.athleteSettings = settings_;
    pageServices.saveTrim = trimmedSessionStorage(*db_, services());
    // A fixed clock makes the id of a session saved as new predictable, since the time is part of
    // it.
    pageServices.saveTrim.nowMs = [] { return qint64(1700000000000); };
    pageServices.openSession = [this](const QString& id) { opened.push_back(id); };
    pageServices.screens = screens;
    // The comparisons use the session as the storage returns it, not the one built in memory.
    original = load(stored.id);
    page = std::make_unique<TrainingSessionDetails>(original, pageServices);
    page->resize(1000, 800);
  }

  SessionTrimDetailView* pressTrim() {
    auto* button = page->findChild<ui::VadavuvIconButton*>(QStringLiteral("trimSessionButton"));
    if (!button) {
      ADD_FAILURE() << "no trim action";
      return nullptr;
    }
    button->click();
    return openTrimViews();
  }

  TrainingSession stored, original;
  std::unique_ptr<TrainingSessionDetails> page;
  std::vector<QString> opened;
  // Where the page's parts open their screens; empty: windows of their own.
  DetailScreens screens;
};

TEST_F(DetailsTrimTest, SavedOverTheOriginalThePageAndTheStoreHoldTheTrimmedSession) {
  openPage();
  SessionTrimDetailView* view = pressTrim();
  ASSERT_NE(view, nullptr);
  // Read before the save, because saving closes the view this value comes from.
  const DateTime first = view->findChild<QuickTrimView*>(QStringLiteral("quickTrimView"))->startTime();
  trimAndSave(view, 60, 360, false);

  const TrainingSession& shown = page->controller()->session();
  EXPECT_EQ(shown.id, stored.id);
  EXPECT_EQ(shown.startTime, first.plusSeconds(60));
  EXPECT_TRUE(opened.empty());
  // The closed view is still waiting for its deferred delete; without the flush the search below
  // could still find it.
  flushDeletes();
  EXPECT_EQ(openTrimViews(), nullptr) << "the trim view stays open after the save";

  const TrainingSession reloaded = load(stored.id);
  ASSERT_EQ(reloaded.sessions.size(), 2u);
  EXPECT_EQ(reloaded.sessions[0].id, "sub-ride");
  EXPECT_EQ(reloaded.sessions[1].id, "sub-run");
  for (const auto& sub : reloaded.sessions) {
    for (const auto& lap : sub.laps) {
      EXPECT_EQ(lap.subSessionId, sub.id);
      for (const auto& e : lap.hrSamples) {
        // Together the two checks keep every remaining heart-rate sample within 60 to 360 seconds
        // of the first one, both ends included.
        EXPECT_FALSE(lap.hrSamples.timeOf(e).isBefore(first.plusSeconds(60)));
        EXPECT_FALSE(first.plusSeconds(360).isBefore(lap.hrSamples.timeOf(e)));
      }
    }
  }
  EXPECT_EQ(reloaded.startTime, first.plusSeconds(60));
  EXPECT_EQ(reloaded.endTime, first.plusSeconds(360));
  EXPECT_NEAR(reloaded.totalDistance, shown.totalDistance, 1e-6);
  // The original's distance is measured over its full span, so the five minutes kept must come out
  // shorter.
  EXPECT_LT(reloaded.totalDistance, CoveredDistance(original).between(original.startTime, original.endTime));
}

TEST_F(DetailsTrimTest, SavedAsNewTheOriginalStaysAndTheNewSessionOpens) {
  openPage();
  SessionTrimDetailView* view = pressTrim();
  ASSERT_NE(view, nullptr);
  trimAndSave(view, 60, 360, true);

  const QString newId = stored.id + "_trimmed_1700000000000";
  // Comparing the whole list also proves that the page asked to open one session and no other.
  ASSERT_EQ(opened, std::vector<QString>{newId});
  EXPECT_EQ(page->controller()->session().startTime, original.startTime);

  const TrainingSession copy = load(newId);
  ASSERT_EQ(copy.sessions.size(), 2u);
  // The copy lives beside the original in the same storage, so its parts need distinct ids and
  // links that lead to the copy, which the loop below follows down to the laps.
  EXPECT_NE(copy.sessions[0].id, copy.sessions[1].id);
  for (const auto& sub : copy.sessions) {
    EXPECT_EQ(sub.sessionId, newId);
    for (const auto& lap : sub.laps) EXPECT_EQ(lap.subSessionId, sub.id);
  }
  const TrainingSession kept = load(stored.id);
  EXPECT_EQ(kept.startTime, original.startTime);
  EXPECT_EQ(kept.endTime, original.endTime);
  EXPECT_EQ(kept.getLaps().size(), original.getLaps().size());
}

TEST_F(DetailsTrimTest, TheGraphsTrimOpensTheViewOnTheCutCopy) {
  openPage();
  // Calls the controller directly with a range, without the trim button. Cutting off the first 300
  // seconds leaves one sub-session, and the view must start at the cut.
  page->controller()->handleTrim(original, original.startTime.plusSeconds(300), original.endTime);
  SessionTrimDetailView* view = openTrimViews();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->findChild<QuickTrimView*>(QStringLiteral("quickTrimView"))->session().sessions.size(), 1u);
  EXPECT_EQ(view->findChild<QuickTrimView*>(QStringLiteral("quickTrimView"))->session().startTime, original.startTime.plusSeconds(300));
}

// The trim view goes where the page was told to open screens, titled with the session's type,
// and the save closes it there: no window of its own.
TEST_F(DetailsTrimTest, TheTrimViewOpensAndClosesWhereThePageIsTold) {
  QWidget host;
  std::vector<std::pair<QWidget*, QString>> shown;
  std::vector<QWidget*> closed;
  screens.open = [&](QWidget* screen, const QString& title) {
    screen->setParent(&host);
    shown.emplace_back(screen, title);
  };
  // Only records the request and reports it as handled; the view itself stays in the host.
  screens.close = [&](QWidget* screen) {
    closed.push_back(screen);
    return true;
  };
  openPage();
  SessionTrimDetailView* view = pressTrim();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, view);
  EXPECT_EQ(shown[0].second, QStringLiteral("Quick Trim - ") + original.type);
  // Setting the host as parent makes it the view's window, which would differ had the view been
  // opened separately afterwards.
  EXPECT_EQ(view->window(), &host) << "the view opened in a window of its own";

  const DateTime first = view->findChild<QuickTrimView*>(QStringLiteral("quickTrimView"))->startTime();
  trimAndSave(view, 60, 360, false);
  EXPECT_EQ(closed, std::vector<QWidget*>{view});
  EXPECT_EQ(page->controller()->session().startTime, first.plusSeconds(60));
}

// The services are left without a trim storage here, and the page must then leave the button out
// altogether.
TEST_F(DetailsTrimTest, WithoutStorageThePageOffersNoTrim) {
  TrainingSessionDetailsServices pageServices;
  page = std::make_unique<TrainingSessionDetails>(load(stored.id), pageServices);
  EXPECT_EQ(page->findChild<ui::VadavuvIconButton*>(QStringLiteral("trimSessionButton")), nullptr);
}

}  // namespace
}  // namespace vadavuv::training
