#include <gtest/gtest.h>

#include "features/training/screens/components/quick_trim_view/quick_trim_view.h"
#include "features/training/screens/components/session_trim_dialog/session_trim_dialog.h"
#include "support/event_driving.h"
#include "support/trim_session_fixtures.h"
#include "utils/work_pool.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QThread>

#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>

namespace vadavuv::training {
namespace {

using fixtures::trim::at;
using fixtures::trim::brick;

// A trim view over the brick session with a saver that records what it is asked to store.
// The view's parts, found by name as a user's eye finds them.
QuickTrimView* trimViewOf(const QWidget& view) { return view.findChild<QuickTrimView*>(QStringLiteral("quickTrimView")); }
ui::VadavuvCheckbox* saveAsNewOf(const QWidget& options) {
  return options.findChild<ui::VadavuvCheckbox*>(QStringLiteral("trimSaveAsNew"));
}
QLabel* refusalOf(const QWidget& options) { return options.findChild<QLabel*>(QStringLiteral("trimRefusal")); }

class SessionTrimDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TrimmedSessionSaver saver;
    saver.saveOver = [this](const TrainingSession& s) {
      held();
      if (failWith) throw std::runtime_error(failWith);
      std::lock_guard lock(mutex);
      over.push_back(s);
    };
    saver.saveAsNew = [this](const TrainingSession& s, const QString& id) {
      held();
      if (failWith) throw std::runtime_error(failWith);
      std::lock_guard lock(mutex);
      asNew.emplace_back(s, id);
    };
    saver.nowMs = [] { return qint64(1700000000123); };
    view = std::make_unique<SessionTrimDetailView>(brick(), saver, [this](const SavedTrim& s) { saved.push_back(s); });
    view->resize(900, 400);
    QObject::connect(view.get(), &SessionTrimDetailView::closeRequested, [this] { ++closed; });
  }
  void TearDown() override {
    release();
    // The saves' workers hold this fixture's records.
    waitForWorkPool();
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
  }

  // The store's side of a save: where it ran, and held until the test lets it go when `hold`.
  void held() {
    {
      std::lock_guard lock(mutex);
      savedOnWindowThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    }
    // Bounded: a save run on the window's thread cannot be let go by the test and fails instead.
    if (hold) gate.wait_for(std::chrono::seconds(5));
  }
  void release() {
    if (hold && !released) {
      released = true;
      letGo.set_value();
    }
  }
  // Presses the save and waits for its answer.
  static void saveAndWait(SaveTrimOptionsView* options) {
    options->saveButton()->click();
    EXPECT_TRUE(test::pumpUntil([options] { return !options->saving(); }));
  }

  // Picks seconds `from` to `to` of the brick (its heart rate runs from 0 s to 3000 s).
  void pick(qint64 from, qint64 to) {
    trimViewOf(*view)->onRangeChanged(double(from) / 3000.0, double(to) / 3000.0);
    trimViewOf(*view)->flushPendingTrim();
  }

  // Applies the trim and runs `inDialog` on the save options once the dialog is open.
  void applyWith(std::function<void(QDialog*, SaveTrimOptionsView*)> inDialog) {
    ui::VadavuvDialog::setOpenHookForTesting([inDialog](QDialog* dialog) {
      auto* options = dialog->findChild<SaveTrimOptionsView*>();
      if (!options) {
        ADD_FAILURE() << "no save options";
        return dialog->reject();
      }
      inDialog(dialog, options);
      if (dialog->isVisible()) dialog->reject();
    });
    trimViewOf(*view)->findChild<ui::VadavuvButton*>(QStringLiteral("applyTrimButton"))->click();
  }

  const char* failWith = nullptr;
  bool hold = false;
  bool released = false;
  std::promise<void> letGo;
  std::shared_future<void> gate = letGo.get_future().share();
  std::mutex mutex;
  std::optional<bool> savedOnWindowThread;
  int closed = 0;
  std::vector<TrainingSession> over;
  std::vector<std::pair<TrainingSession, QString>> asNew;
  std::vector<SavedTrim> saved;
  std::unique_ptr<SessionTrimDetailView> view;
};

TEST_F(SessionTrimDialogTest, SavesAsANewSessionByDefault) {
  pick(500, 2500);
  applyWith([](QDialog*, SaveTrimOptionsView* options) {
    EXPECT_TRUE(options->saveAsNew());
    EXPECT_TRUE(saveAsNewOf(*options)->value());
    saveAndWait(options);
  });
  ASSERT_EQ(asNew.size(), 1u);
  EXPECT_TRUE(over.empty());
  EXPECT_EQ(asNew[0].second, "s1_trimmed_1700000000123");
  EXPECT_EQ(asNew[0].first.startTime, at(500));
  EXPECT_EQ(asNew[0].first.endTime, at(2500));
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_TRUE(saved[0].asNew);
  EXPECT_EQ(saved[0].session.id, "s1_trimmed_1700000000123");
  EXPECT_EQ(closed, 1);
}

TEST_F(SessionTrimDialogTest, SavesOverTheOriginalUnderItsOwnIds) {
  pick(1500, 2700);
  applyWith([](QDialog*, SaveTrimOptionsView* options) {
    saveAsNewOf(*options)->toggle();
    EXPECT_FALSE(options->saveAsNew());
    EXPECT_FALSE(refusalOf(*options)->isVisibleTo(options));
    saveAndWait(options);
  });
  ASSERT_EQ(over.size(), 1u);
  EXPECT_TRUE(asNew.empty());
  const TrainingSession& s = over[0];
  EXPECT_EQ(s.id, "s1");
  ASSERT_EQ(s.sessions.size(), 2u);
  EXPECT_EQ(s.sessions[0].id, "ride");
  EXPECT_EQ(s.sessions[1].id, "run");
  EXPECT_DOUBLE_EQ(s.totalDistance, 11000.0);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_FALSE(saved[0].asNew);
  EXPECT_EQ(saved[0].session.id, "s1");
  EXPECT_EQ(closed, 1);
}

TEST_F(SessionTrimDialogTest, ARangeThatKeepsNoSubSessionCannotReplaceTheOriginal) {
  pick(2010, 2090);  // the transition between the ride and the run
  applyWith([](QDialog* dialog, SaveTrimOptionsView* options) {
    EXPECT_FALSE(refusalOf(*options)->isVisibleTo(options));
    saveAsNewOf(*options)->toggle();
    EXPECT_TRUE(refusalOf(*options)->isVisibleTo(options));
    EXPECT_TRUE(refusalOf(*options)->text().contains("cannot replace the original"));
    EXPECT_FALSE(options->saveButton()->enabledInput());
    options->saveButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    // As a new session it may still be stored.
    saveAsNewOf(*options)->toggle();
    EXPECT_FALSE(refusalOf(*options)->isVisibleTo(options));
    EXPECT_TRUE(options->saveButton()->enabledInput());
  });
  EXPECT_TRUE(over.empty());
  EXPECT_TRUE(asNew.empty());
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(closed, 0);
}

TEST_F(SessionTrimDialogTest, AFailedSaveIsShownAndNothingIsReportedSaved) {
  failWith = "disk full";
  pick(500, 2500);
  applyWith([](QDialog* dialog, SaveTrimOptionsView* options) {
    saveAsNewOf(*options)->toggle();
    saveAndWait(options);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(options->saveButton()->enabledInput());
    EXPECT_TRUE(options->errorLabel()->isVisibleTo(options));
    EXPECT_TRUE(options->errorLabel()->text().contains("disk full"));
  });
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(closed, 0);
}

// A long ride's samples and laps take a while to store: the save runs off the window's thread,
// which goes on handling events with the dialog open and its choice and button still, and the
// dialog closes once the store has answered.
TEST_F(SessionTrimDialogTest, TheSaveRunsOffTheWindowsThreadAndTheDialogWaitsForItsAnswer) {
  hold = true;
  pick(1500, 2700);
  applyWith([this](QDialog* dialog, SaveTrimOptionsView* options) {
    saveAsNewOf(*options)->toggle();
    options->saveButton()->click();
    test::processPendingEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(options->saving());
    EXPECT_FALSE(options->saveButton()->enabledInput());
    options->saveButton()->click();  // a second press while the first save runs stores nothing more
    {
      std::lock_guard lock(mutex);
      EXPECT_TRUE(over.empty());
    }
    EXPECT_TRUE(saved.empty());
    release();
    EXPECT_TRUE(test::pumpUntil([dialog] { return !dialog->isVisible(); }));
  });
  ASSERT_EQ(savedOnWindowThread, std::optional<bool>(false));
  EXPECT_EQ(over.size(), 1u);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].session.id, "s1");
  EXPECT_EQ(closed, 1);
}

// Dismissed while its save runs, the dialog goes; the save's answer still reaches the page.
TEST_F(SessionTrimDialogTest, ASaveWhoseDialogWasDismissedIsStillReported) {
  hold = true;
  pick(500, 2500);
  applyWith([](QDialog* dialog, SaveTrimOptionsView* options) {
    options->saveButton()->click();
    dialog->reject();
  });
  EXPECT_TRUE(saved.empty());
  release();
  EXPECT_TRUE(test::pumpUntil([this] { return !saved.empty(); }));
  EXPECT_EQ(asNew.size(), 1u);
  EXPECT_EQ(closed, 1);
}

TEST(SaveTrimmedSession, RefusesToReplaceTheOriginalWithNothing) {
  int calls = 0;
  TrimmedSessionSaver saver;
  saver.saveOver = [&](const TrainingSession&) { ++calls; };
  saver.saveAsNew = [&](const TrainingSession&, const QString&) { ++calls; };
  EXPECT_THROW(saveTrimmedSession(false, saver, brick(), false), std::invalid_argument);
  EXPECT_EQ(calls, 0);
  EXPECT_THROW(saveTrimmedSession(true, TrimmedSessionSaver{}, brick(), true), std::logic_error);
}

}  // namespace
}  // namespace vadavuv::training
