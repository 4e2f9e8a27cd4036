#include <gtest/gtest.h>

#include "features/training/screens/components/quick_trim_view/quick_trim_view.h"
#include "features/training/screens/components/session_trim_dialog/session_trim_dialog.h"
#include "support/trim_session_fixtures.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

#include <QLabel>

#include <stdexcept>

namespace vadavuv::training {
namespace {

using fixtures::trim::at;
using fixtures::trim::brick;

// A trim view over the brick session with a saver that records what it is asked to store.
class SessionTrimDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TrimmedSessionSaver saver;
    saver.saveOver = [this](const TrainingSession& s) {
      if (failWith) throw std::runtime_error(failWith);
      over.push_back(s);
    };
    saver.saveAsNew = [this](const TrainingSession& s, const QString& id) {
      if (failWith) throw std::runtime_error(failWith);
      asNew.emplace_back(s, id);
    };
    saver.nowMs = [] { return qint64(1700000000123); };
    view = std::make_unique<SessionTrimDetailView>(brick(), saver, [this](const SavedTrim& s) { saved.push_back(s); });
    view->resize(900, 400);
    QObject::connect(view.get(), &SessionTrimDetailView::closeRequested, [this] { ++closed; });
  }
  void TearDown() override { ui::VadavuvDialog::setOpenHookForTesting(nullptr); }

  // Picks seconds `from` to `to` of the brick (its heart rate runs from 0 s to 3000 s).
  void pick(qint64 from, qint64 to) {
    view->trimView()->onRangeChanged(double(from) / 3000.0, double(to) / 3000.0);
    view->trimView()->flushPendingTrim();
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
    view->trimView()->applyButton()->click();
  }

  const char* failWith = nullptr;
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
    EXPECT_TRUE(options->saveAsNewCheckbox()->value());
    options->saveButton()->click();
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
    options->saveAsNewCheckbox()->toggle();
    EXPECT_FALSE(options->saveAsNew());
    EXPECT_FALSE(options->refusalLabel()->isVisibleTo(options));
    options->saveButton()->click();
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
    EXPECT_FALSE(options->refusalLabel()->isVisibleTo(options));
    options->saveAsNewCheckbox()->toggle();
    EXPECT_TRUE(options->refusalLabel()->isVisibleTo(options));
    EXPECT_TRUE(options->refusalLabel()->text().contains("cannot replace the original"));
    EXPECT_FALSE(options->saveButton()->enabledInput());
    options->saveButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    // As a new session it may still be stored.
    options->saveAsNewCheckbox()->toggle();
    EXPECT_FALSE(options->refusalLabel()->isVisibleTo(options));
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
    options->saveAsNewCheckbox()->toggle();
    options->saveButton()->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(options->errorLabel()->isVisibleTo(options));
    EXPECT_TRUE(options->errorLabel()->text().contains("disk full"));
  });
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(closed, 0);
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
