// The integrations step's connections: what the flow marks while it works and when it reads the
// statuses, what the step says afterwards, and what its cards let the user do.
#include "features/onboarding/onboarding_flow.h"
#include "features/onboarding/screens/onboarding_controller.h"
#include "features/onboarding/screens/steps/onboarding_steps.h"
#include "features/onboarding/screens/widgets/onboarding_integration_flow_handler.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "support/toast_reading.h"

namespace vadavuv::onboarding {
namespace {

using Kind = IntegrationOutcome::Kind;

// The first value is the key used in calls, loading marks and card names; the second is the name
// shown to the user, as in the toasts.
std::vector<OnboardingIntegration> offered() {
  return {{"oura", "Oura", "Oura is a ring.", 0}, {"polar", "Polar Flow", "Polar.", 0},
          {"garmin", "Garmin Connect", "Garmin.", 0}, {"intervals", "Intervals.icu", "Intervals.", 0}};
}

// A signed-in account whose connections the test holds, and operations that wait for the test.
struct Account {
  // What the next status read will answer. A change here reaches the flow only when it reads
  // again.
  std::vector<QString> connected;
  int statusReads = 0;
  // Started operations in order, each with the callback that ends it. Nothing finishes until a
  // test calls that callback, which allows looking at the state in between.
  std::vector<std::pair<QString, IntegrationDone>> pending;
  // The callbacks hold a pointer to this account, so it must be declared before the flow that uses
  // them and outlive it.
  OnboardingFlowServices services() {
    OnboardingFlowServices s;
    s.integrations = offered();
    s.signedIn = [] { return true; };
    s.activeIntegrations = [this](std::function<void(std::vector<QString>)> done) {
      ++statusReads;
      // Answers within the call, so a read is complete as soon as it was asked for and the tests
      // need no event loop.
      done(connected);
    };
    s.connectOAuth = [this](const QString& name, IntegrationDone done) { pending.emplace_back("connect " + name, std::move(done)); };
    s.disconnectOAuth = [this](const QString& name, IntegrationDone done) { pending.emplace_back("disconnect " + name, std::move(done)); };
    s.disconnectIntervals = [this](IntegrationDone done) { pending.emplace_back("disconnect intervals", std::move(done)); };
    return s;
  }
};

// Each operation holds its loading mark while it works, and whether it succeeds or fails, clears
// it and reads the statuses before its caller hears how it went.
TEST(OnboardingIntegrationOperations, TheMarkLastsWhileTheWorkRunsAndTheStatusesAreReadBeforeTheAnswer) {
  struct Case {
    const char* name;
    std::function<void(OnboardingFlow&, IntegrationDone)> run;
    // The label the account records, kept apart from the mark because it also tells connecting
    // from disconnecting.
    QString pending;
    QString mark;
    IntegrationOutcome outcome;
    std::vector<QString> connectedAfter;
  };
  // An empty outcome is a success. The failed disconnect leaves garmin in the list, so the flow
  // must still show it connected afterwards, while the connection that timed out leaves polar
  // unconnected.
  const std::vector<Case> cases = {
      {"connect", [](OnboardingFlow& f, IntegrationDone d) { f.connectOAuthIntegration("oura", std::move(d)); }, "connect oura", "oura",
       {}, {"oura"}},
      {"connect that timed out", [](OnboardingFlow& f, IntegrationDone d) { f.connectOAuthIntegration("polar", std::move(d)); },
       "connect polar", "polar", {Kind::timedOut, {}}, {}},
      {"disconnect", [](OnboardingFlow& f, IntegrationDone d) { f.disconnectOAuthIntegration("garmin", std::move(d)); },
       "disconnect garmin", "garmin", {}, {}},
      {"failed disconnect", [](OnboardingFlow& f, IntegrationDone d) { f.disconnectOAuthIntegration("garmin", std::move(d)); },
       "disconnect garmin", "garmin", {Kind::failed, "The service answered 500"}, {"garmin"}},
      {"Intervals.icu", [](OnboardingFlow& f, IntegrationDone d) { f.disconnectIntervalsIntegration(std::move(d)); },
       "disconnect intervals", "intervals", {}, {}},
  };
  for (const auto& c : cases) {
    Account account;
    account.connected = {"garmin"};
    OnboardingFlow flow(account.services());
    // Taken after the flow exists, so a read made while it was being built does not count towards
    // the one expected below.
    const int readsBefore = account.statusReads;
    std::optional<IntegrationOutcome> heard;
    bool markedWhenHeard = true;
    int readsWhenHeard = 0;
    bool connectedWhenHeard = false;
    // The state is copied inside the callback because the order is what matters: looked at after
    // the callback returned, a mark cleared too late or a read made too late would pass unnoticed.
    c.run(flow, [&](const IntegrationOutcome& o) {
      heard = o;
      markedWhenHeard = flow.isIntegrationLoading(c.mark);
      readsWhenHeard = account.statusReads;
      connectedWhenHeard = flow.isIntegrationConnected(c.mark);
    });
    // Stops the test on failure, because the lines below index the first entry.
    ASSERT_EQ(account.pending.size(), 1u) << c.name;
    EXPECT_EQ(account.pending[0].first, c.pending) << c.name;
    EXPECT_TRUE(flow.isIntegrationLoading(c.mark)) << c.name;
    EXPECT_FALSE(heard) << c.name;
    // Changed before the operation ends, so that the read made on ending finds the new state.
    account.connected = c.connectedAfter;
    account.pending[0].second(c.outcome);
    ASSERT_TRUE(heard) << c.name;
    EXPECT_EQ(heard->kind, c.outcome.kind) << c.name;
    EXPECT_EQ(heard->message, c.outcome.message) << c.name;
    EXPECT_FALSE(markedWhenHeard) << c.name << ": the mark outlived the work";
    EXPECT_EQ(readsWhenHeard, readsBefore + 1) << c.name << ": the statuses were not read before the answer";
    if (c.mark != "intervals") {
      // The flag must match the list just set: connecting oura gives {"oura"} and expects true,
      // the finished garmin disconnect gives an empty list and expects false. For Intervals.icu
      // only the outcome, the mark and the number of reads are checked.
      EXPECT_EQ(connectedWhenHeard, !c.connectedAfter.empty() && c.connectedAfter[0] == c.mark) << c.name;
    }
  }
}

TEST(OnboardingIntegrationOperations, OperationsOnDifferentIntegrationsRunTogether) {
  Account account;
  OnboardingFlow flow(account.services());
  // No callback is given, so the flow also has to cope with a caller that does not want the
  // answer.
  flow.connectOAuthIntegration("oura", {});
  flow.connectOAuthIntegration("polar", {});
  EXPECT_TRUE(flow.isIntegrationLoading("oura"));
  EXPECT_TRUE(flow.isIntegrationLoading("polar"));
  // Entry 1 is polar, started second but ended first. Only its own mark may go; a single shared
  // flag would clear oura's too.
  account.pending[1].second({});
  EXPECT_TRUE(flow.isIntegrationLoading("oura"));
  EXPECT_FALSE(flow.isIntegrationLoading("polar"));
}

// What the step says after each way a connection or disconnection can end.
TEST(OnboardingIntegrationToasts, EachEndingHasItsWords) {
  using T = OnboardingToast::Kind;
  struct Case {
    IntegrationOutcome outcome;
    bool connectedNow;
    std::optional<OnboardingToast> toast;
  };
  // The same successful outcome gives two toasts: "Connected" if the service is already connected,
  // otherwise a hint to finish in the browser. Cancelling gives none. A refusal shows its message
  // as it stands, while a failure puts the name before it: "disk full" becomes "Could not connect
  // Oura: disk full".
  const std::vector<Case> connecting = {
      {{}, true, OnboardingToast{T::success, "Connected", "Oura connected successfully."}},
      {{}, false, OnboardingToast{T::info, "Continue in browser", "Finish the connection in your browser, then return to Vadavuv."}},
      {{Kind::cancelled, {}}, false, std::nullopt},
      {{Kind::timedOut, {}}, false,
       OnboardingToast{T::info, "Connection Timed Out", "Connection did not complete in time. You can try again from onboarding or Settings."}},
      {{Kind::refused, "No provider URL returned from backend"}, false,
       OnboardingToast{T::error, "Connection Failed", "No provider URL returned from backend"}},
      {{Kind::failed, "disk full"}, false, OnboardingToast{T::error, "Connection Failed", "Could not connect Oura: disk full"}},
  };
  for (const auto& c : connecting) {
    const auto toast = connectionToast(c.outcome, c.connectedNow, "Oura");
    // Compared first, so that a toast missing on one side is reported and the contents are read
    // only when both exist.
    EXPECT_EQ(toast.has_value(), c.toast.has_value()) << int(c.outcome.kind);
    if (toast && c.toast) {
      EXPECT_EQ(*toast, *c.toast) << toast->title.toStdString() << " / " << toast->message.toStdString();
    }
  }
  EXPECT_EQ(disconnectionToast({}, "Oura"), (OnboardingToast{T::success, "Disconnected", "Oura disconnected successfully."}));
  EXPECT_EQ(disconnectionToast({Kind::failed, "The service answered 500"}, "Oura"),
            (OnboardingToast{T::error, "Disconnect Failed", "Could not disconnect Oura: The service answered 500"}));
}

// The step over a controller of a signed-out user: Intervals.icu works, the others wait for a
// sign-in.
class IntegrationsStepTest : public ::testing::Test {
 protected:
  OnboardingServices services() {
    OnboardingServices s;
    s.integrations = offered();
    // Reads the member at each call, so a test can change the state between two status reads.
    s.intervalsConnected = [this] { return intervalsConnected; };
    s.connectIntervals = [this](QWidget*, const QString& title, const QString& description, std::function<void()> closed) {
      calls << "key form: " + title + " / " + description;
      // Closes at once, as if the user had finished with the form. It does not change
      // intervalsConnected; the test sets that itself.
      closed();
    };
    // Only records the call and never answers, since the signed-out user must not get this far.
    s.connectOAuth = [this](const QString& name, IntegrationDone) { calls << "connect " + name; };
    s.disconnectIntervals = [this](IntegrationDone done) {
      calls << "disconnect intervals";
      // Set before done runs, so that statuses read afterwards show the switch off.
      intervalsConnected = false;
      done({});
    };
    return s;
  }
  QWidget* card(QWidget* step, const QString& name) { return step->findChild<QWidget*>("onboardingIntegration_" + name); }
  // Looks the switch up afresh at each call, so no test keeps a pointer to a card that a redraw
  // has replaced. Gives null if the card is missing.
  QAbstractButton* switchOf(QWidget* step, const QString& name) {
    QWidget* c = card(step, name);
    return c ? c->findChild<QAbstractButton*>("onboardingIntegrationSwitch") : nullptr;
  }
  // Serves the queued flip and answers the dialog it opens with `choice` (none: no dialog expected).
  QString flip(QWidget* step, const QString& name, const QString& choice = {}) {
    QString seen;
    // The dialog opens from a queued call after the press: looked for on each turn of the loop.
    QTimer answer;
    // A zero interval fires on each turn of the event loop, including the loop of a modal dialog,
    // which would otherwise hold up the code that has to answer it.
    answer.setInterval(0);
    int turns = 0;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) {
        // Gives up after 10000 turns without a dialog, so the timer does not go on for ever.
        if (++turns > 10000) answer.stop();
        return;
      }
      answer.stop();
      for (auto* label : dialog->findChildren<QLabel*>()) seen += label->text() + "\n";
      for (auto* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->text() == choice || button->accessibleName() == choice) {
          QTest::mouseClick(button, Qt::LeftButton);
          return;
        }
      }
      // With no matching button the dialog is still closed, so it cannot block the test; the texts
      // read so far are returned.
      dialog->reject();
    });
    if (!choice.isEmpty()) answer.start();
    QAbstractButton* s = switchOf(step, name);
    if (!s) return "no switch";
    QTest::mouseClick(s, Qt::LeftButton);
    // The press only queues the flip, so the queue has to be served before the caller looks at the
    // result.
    QApplication::processEvents();
    QApplication::processEvents();
    answer.stop();
    return seen;
  }
  bool intervalsConnected = true;
  QStringList calls;
};

TEST_F(IntegrationsStepTest, SignedOutTheServicesWaitForASignInAndIntervalsWorks) {
  OnboardingController controller(services());
  // Declared after the controller and so destroyed before it, taking along the step, which is its
  // child and was given that controller.
  QWidget window;
  ui::VadavuvToaster::install(&window);
  auto* step = new IntegrationsStep(controller, &window);
  window.resize(700, 700);
  window.show();
  for (const char* name : {"oura", "polar", "garmin"}) {
    QWidget* c = card(step, name);
    ASSERT_TRUE(c) << name;
    EXPECT_EQ(c->findChild<QLabel*>("onboardingIntegrationSubtitle")->text(), "Sign in required to connect this integration") << name;
    EXPECT_FALSE(switchOf(step, name)->isEnabled()) << name;
    // Presses the card itself, beside its disabled switch; this must not start a connection
    // either. The events are served below before the calls are checked, so a queued call would be
    // seen.
    QTest::mouseClick(c, Qt::LeftButton);
  }
  QApplication::processEvents();
  EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();
  EXPECT_TRUE(step->findChild<QWidget*>("onboardingIntegrationsLoading")->isHidden());

  // A status read that finds the same states leaves the cards where they are.
  QPointer<QWidget> before = card(step, "intervals");
  controller.loadIntegrationStatuses();
  QApplication::processEvents();
  EXPECT_TRUE(before && before->isVisible()) << "the cards were drawn again for nothing";

  // Intervals.icu shows connected; switched off it asks first, and Cancel keeps it.
  ASSERT_TRUE(switchOf(step, "intervals")->isChecked());
  // Cancel must leave both the list of calls and the switch untouched, which is why the next flip
  // starts again from a switched-on state.
  const QString asked = flip(step, "intervals", "Cancel");
  EXPECT_TRUE(asked.contains("Are you sure you want to disconnect this integration? You can reconnect later.")) << asked.toStdString();
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_TRUE(switchOf(step, "intervals")->isChecked());
  flip(step, "intervals", "Disconnect");
  EXPECT_EQ(calls, QStringList({"disconnect intervals"}));
  EXPECT_FALSE(switchOf(step, "intervals")->isChecked());
  const auto toast = test::shownToast(&window);
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->title, "Disconnected");
  EXPECT_EQ(toast->message, "Intervals.icu disconnected successfully.");

  // Switched on: the key form under the step's own words, and the statuses read once it closed.
  calls.clear();
  // Set before the press, because the read made once the form has closed must find the account
  // connected for the switch to show on.
  intervalsConnected = true;
  // No choice is passed, since switching on opens the key form through the service and no dialog
  // has to be answered.
  flip(step, "intervals");
  EXPECT_EQ(calls, QStringList({"key form: Connect Intervals.icu / Enter your Intervals.icu Athlete ID and personal API key to connect your account."}));
  EXPECT_TRUE(switchOf(step, "intervals")->isChecked()) << "the statuses were not read after the form closed";
}

}  // namespace
}  // namespace vadavuv::onboarding
