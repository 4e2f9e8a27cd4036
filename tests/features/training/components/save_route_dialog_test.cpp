/*
 * Runs the save-as-route dialog through its real modal loop and checks what reaches the saver,
 * then checks how the details page reacts to a saved name. Because opening the dialog blocks, each
 * test that opens one first installs a hook through whenShown, which acts on the dialog while it
 * is up. The dialog tests record saver calls in a fixture, or make the saver throw. The page tests
 * replace the route services with lambdas over one optional name, so saving a route changes what
 * the page reads next.
 */
#include "features/training/screens/components/save_route_dialog/save_route_dialog.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "support/training_storage_fixture.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "features/training/screens/components/route_badge.h"

#include <stdexcept>

namespace vadavuv::training {
namespace {

// One sub-session with one lap and 60 positions a second apart, 09:00:00 to 09:00:59 UTC, with the
// latitude rising from 60.0 to 60.0059. The session itself ends at 09:01:00, one second after the
// last sample.
TrainingSession runWithTrack(const QString& type = QStringLiteral("running")) {
  TrainingSession s;
  s.id = QStringLiteral("run-1");
  s.type = type;
  s.startTime = DateTime::fromQDateTime(QDateTime(QDate(2025, 5, 3), QTime(9, 0), QTimeZone::utc()));
  s.endTime = s.startTime.plusSeconds(60);
  TrainingSubSession sub;
  sub.id = QStringLiteral("sub");
  sub.sessionId = s.id;
  Lap lap;
  lap.id = QStringLiteral("lap");
  for (int i = 0; i < 60; ++i) lap.positionSamples.insert(s.startTime.plusSeconds(i), Position{60.0 + i * 1e-4, 24.0});
  sub.laps.push_back(lap);
  s.sessions.push_back(sub);
  return s;
}

// What the user does once the dialog is up; runs inside its modal loop.
void whenShown(std::function<void(ui::VadavuvDialog*, ui::VadavuvTextField*)> act) {
  // The hook outlives this call, so it holds act by value. Whatever act itself captures by
  // reference must live until the dialog has closed.
  ui::VadavuvDialog::setOpenHookForTesting([act](QDialog* d) {
    auto* dialog = qobject_cast<ui::VadavuvDialog*>(d);
    auto* field = d->findChild<ui::VadavuvTextField*>(QStringLiteral("routeNameField"));
    if (!dialog || !field) {
      ADD_FAILURE() << "not the save-route dialog";
      return d->reject();
    }
    act(dialog, field);
    // A dialog left open would keep the modal loop running and the test would never get past the
    // call that opened it.
    if (d->isVisible()) d->reject();
  });
}

class SaveRouteDialogTest : public ::testing::Test {
 protected:
  // The hook is static and may still refer to locals of the finished test.
  void TearDown() override { ui::VadavuvDialog::setOpenHookForTesting(nullptr); }

  // Reads failWith at each call and throws before recording, so saved holds successful saves only.
  SessionRouteSaver recording() {
    return [this](const TrainingSession& s, const QString& name) {
      if (failWith) throw std::runtime_error(failWith->toStdString());
      saved.push_back({s.id, name});
    };
  }
  void show(const TrainingSession& session = runWithTrack()) {
    showSaveAsRouteDialog(&context, session, recording(), [this] { ++onSavedCalls; });
  }

  QWidget context;
  std::vector<std::pair<QString, QString>> saved;
  std::optional<QString> failWith;
  int onSavedCalls = 0;
};

TEST_F(SaveRouteDialogTest, DefaultNameIsTheSportAndDate) {
  struct Case {
    QString type;
    QString name;
  };
  // The first letter is raised and the rest lowered: "trail Running" gives "Trail running". An
  // empty type keeps the separator with its leading space.
  for (const auto& c : std::vector<Case>{{"running", "Running - 2025-05-03"},
                                         {"CYCLING", "Cycling - 2025-05-03"},
                                         {"", " - 2025-05-03"},
                                         {"trail Running", "Trail running - 2025-05-03"}})
    EXPECT_EQ(defaultRouteName(runWithTrack(c.type), "2025-05-03"), c.name);

  QString shown;
  whenShown([&](ui::VadavuvDialog*, ui::VadavuvTextField* field) { shown = field->text(); });
  show(runWithTrack("CYCLING"));
  EXPECT_TRUE(shown.startsWith("Cycling - ")) << shown.toStdString();
  EXPECT_TRUE(saved.empty());
}

TEST_F(SaveRouteDialogTest, SavesTheTrimmedNameOnceAndCloses) {
  bool stillOpen = true;
  whenShown([&](ui::VadavuvDialog* dialog, ui::VadavuvTextField* field) {
    field->setText(QStringLiteral("   "));
    dialog->chooseAction(1);  // blank: nothing happens
    EXPECT_TRUE(dialog->isVisible());
    field->setText(QStringLiteral("  Lake loop  "));
    // No events are processed between the two submits, so the second one reaches a dialog whose
    // first save has already been taken.
    Q_EMIT field->submitted(field->text());  // Enter twice: one save
    Q_EMIT field->submitted(field->text());
    // Read here because whenShown rejects a dialog that is still visible, after which it would
    // look closed either way.
    stillOpen = dialog->isVisible();
  });
  show();
  EXPECT_FALSE(stillOpen);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0], (std::pair<QString, QString>{"run-1", "Lake loop"}));
  EXPECT_EQ(onSavedCalls, 1);
}

TEST_F(SaveRouteDialogTest, AFailedSaveKeepsTheDialogOpenAndCancelStoresNothing) {
  failWith = QStringLiteral("the analytical database is closed");
  bool openAfterFailure = false, buttonsEnabled = false;
  whenShown([&](ui::VadavuvDialog* dialog, ui::VadavuvTextField* field) {
    field->setText(QStringLiteral("Lake loop"));
    dialog->chooseAction(1);
    openAfterFailure = dialog->isVisible();
    // The size is checked first so that index 1, the save action, exists before it is read.
    buttonsEnabled = dialog->actionButtons().size() == 2 && dialog->actionButtons()[1]->isEnabled();
    EXPECT_EQ(field->text(), "Lake loop");
    dialog->chooseAction(0);  // Cancel
  });
  show();
  EXPECT_TRUE(openAfterFailure);
  EXPECT_TRUE(buttonsEnabled);
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(onSavedCalls, 0);
}

// The details page offers the dialog for a track without a route and shows the route once saved.
class DetailsRouteActionTest : public fixtures::TrainingStorageTest {
 protected:
  void TearDown() override {
    ui::VadavuvDialog::setOpenHookForTesting(nullptr);
    // The page's services capture this fixture and hold its settings_, so the page goes before the
    // base class tears down.
    page.reset();
    fixtures::TrainingStorageTest::TearDown();
  }
  void openPage(const TrainingSession& session) {
    TrainingSessionDetailsServices services;
    services.athleteSettings = settings_;
    // Both lambdas share matchedName: empty means no route yet, and a save fills it for the next
    // lookup.
    services.routes.matchedRouteName = [this](const QString&) { return matchedName; };
    services.routes.saveRoute = [this](const TrainingSession&, const QString& name) { matchedName = name; };
    page = std::make_unique<TrainingSessionDetails>(session, services);
    page->resize(1000, 800);
  }
  RouteBadge* badge() const { return page->findChild<RouteBadge*>(QStringLiteral("matchedRouteBadge")); }
  ui::VadavuvIconButton* saveButton() const {
    return page->findChild<ui::VadavuvIconButton*>(QStringLiteral("saveAsRouteButton"));
  }

  std::optional<QString> matchedName;
  std::unique_ptr<TrainingSessionDetails> page;
};

TEST_F(DetailsRouteActionTest, SaveActionBecomesTheRouteBadge) {
  openPage(runWithTrack());
  ASSERT_NE(saveButton(), nullptr);
  EXPECT_EQ(badge(), nullptr);
  whenShown([](ui::VadavuvDialog* dialog, ui::VadavuvTextField* field) {
    field->setText(QStringLiteral("Harbour"));
    dialog->chooseAction(1);
  });
  saveButton()->click();
  QCoreApplication::sendPostedEvents();  // the page rebuilds after the press
  ASSERT_NE(badge(), nullptr);
  EXPECT_EQ(badge()->text(), "My Route: Harbour");
  EXPECT_EQ(saveButton(), nullptr);
}

TEST_F(DetailsRouteActionTest, NoSaveActionWithoutPositions) {
  TrainingSession indoor = runWithTrack();
  // The lap stays and only its positions go, so the missing track alone decides that no action is
  // offered.
  indoor.sessions[0].laps[0].positionSamples = PositionSeries();
  openPage(indoor);
  EXPECT_EQ(saveButton(), nullptr);
  EXPECT_EQ(badge(), nullptr);
}

}  // namespace
}  // namespace vadavuv::training
