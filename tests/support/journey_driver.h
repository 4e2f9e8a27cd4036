#pragma once

// Journeys: the real application on a temporary home, driven the way a user drives it.
//
//   JourneyDriver app(JourneyDriver::desktop());          // or ::phone()
//   ASSERT_TRUE(app.start());
//   ASSERT_TRUE(app.goBySidebar({"Settings", "Custom Metrics"}));
//   ASSERT_TRUE(app.type(app.find("metricName"), "load"));
//   ASSERT_TRUE(app.click("Save"));
//   ASSERT_TRUE(app.waitFor([&] { return ...the store holds it...; }));
//
// Every action returns an AssertionResult that names what stood in the way (not found, hidden,
// disabled, covered by another widget or an open dialog), so ASSERT_TRUE on it explains itself.
// Presses are QTest::mouseClick at the widget's centre and typing is QTest::keyClicks: real
// events through the widgets' own handlers, never a slot called in their place.
//
// Dialogs and menus that run their own loop (QDialog::exec, QMenu::exec, the file picker) are
// driven with `withModal`: the press that opens one blocks until it closes, so what happens
// inside is given as a function that runs once the dialog is up.
//
// Nothing waits on the clock: `waitFor` processes events until its condition holds (with a
// bound of three minutes that only a hang reaches), and `settle` ends running animations and
// delivers what is posted.

#include <gtest/gtest.h>

#include <QList>
// Journeys pass `window()` wherever a widget is asked for, which needs the whole class.
#include <QMainWindow>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "vadavuv_app/app_objects.h"

class QAbstractItemView;
class QObject;

namespace vadavuv::app {
class VadavuvApp;
}
namespace vadavuv::ui::components {
class CommandDialog;
}
namespace vadavuv::db {
class VadavuvDatabase;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::test {

class FakeVadavuvBackend;

class JourneyDriver {
 public:
  // 1,600 × 1,000 (the desktop shell with its expanded sidebar) and 500 × 900 (the phone form).
  static QSize desktop() { return {1600, 1000}; }
  static QSize phone() { return {500, 900}; }
  // Test names for a suite over both sizes: "Desktop", "Phone".
  static std::string formName(const ::testing::TestParamInfo<QSize>& info) {
    return info.param.width() < 850 ? "Phone" : "Desktop";
  }

  // A fresh temporary home: documents folder, preferences, an in-memory keyring, the backend and
  // sign-in service on loopback fakes. Nothing starts until start().
  explicit JourneyDriver(QSize size = desktop());
  ~JourneyDriver();
  JourneyDriver(const JourneyDriver&) = delete;
  JourneyDriver& operator=(const JourneyDriver&) = delete;

  // Starts the application as main does (the update and backend services, then the root in a
  // main window with the full start-up sequence over real SQLite and DuckDB files in the home)
  // and waits until its first page is up. The window chrome is left out: its 860 × 800 minimum
  // would refuse the phone size. The window takes the driver's size, or on a restart the size
  // and place the last run left, as main restores them.
  ::testing::AssertionResult start();
  // Before start(): the home is a new user's, who meets the onboarding wizard. Otherwise start()
  // records onboarding as done, through the athlete settings as the wizard's Finish does.
  void setNewUser(bool newUser) { newUser_ = newUser; }
  // Closes the application as quitting does (main's teardown: window gone, the exports it left
  // finished, services dropped; then the stores closed), runs `whileStopped`, and starts it again
  // on the same home (preferences, keyring and files kept), as the user's next start would.
  ::testing::AssertionResult restart(const std::function<void()>& whileStopped = {});

  QSize size() const { return size_; }
  bool isPhone() const;
  QMainWindow* window() const { return window_.get(); }
  app::VadavuvApp* root() const { return root_; }
  // The temporary home (the documents folder start-up resolves its folders from).
  QString home() const;
  // The folder that holds the stores and settings.
  QString appFolder() const;
  FakeVadavuvBackend& backend() { return *backend_; }
  // The running application's long-lived objects (null while it has none); a journey reads the
  // stores through them and hands in its clocks and keyring there.
  const app::AppObjects& objects() const { return objects_; }
  // The stores the running application opened (null when it could not).
  std::shared_ptr<db::VadavuvDatabase> database() const;
  std::shared_ptr<duck::DuckDBService> analytical() const;
  // Every log line so far ("LEVEL: message"; Qt's own warnings as "QT: message").
  const QStringList& log() const { return *log_; }
  bool logged(const QString& text) const;

  // ---- the browser ----
  // Addresses the application handed to the browser (consent pages, the backend's web flow), in
  // order; no browser is started. With `setBrowserOpens(false)` every open fails, as on a desktop
  // without one.
  const QList<QUrl>& browserOpened() const;
  void setBrowserOpens(bool opens);
  // A "vadavuv://" link the browser hands back, delivered to the running application as the
  // desktop delivers it.
  void followLink(const QUrl& link);

  // ---- going somewhere, as a user does ----
  // Desktop sidebar: a top row ("Home", "Planning") or a group and its row ({"Settings",
  // "Custom Metrics"}); the group is opened first when it is shut.
  ::testing::AssertionResult goBySidebar(const QStringList& path);
  // The phone's bottom tab bar, by the tab's label ("Home", "Integrations", "Settings").
  ::testing::AssertionResult goByTabBar(const QString& tab);
  // The phone's app bar compass sheet ("Sessions", "Sleep", "Metrics", "Planning").
  ::testing::AssertionResult goByPagesSheet(const QString& page);
  // The menu bar: {"File", "Import Training File…"}. An item that opens a dialog with its own
  // loop belongs inside withModal.
  ::testing::AssertionResult goByMenu(const QStringList& path);
  // Opens the palette (the top bar's command box on the desktop, View › Open Command Palette on
  // a phone), types `search`, lets its search run and presses the row whose name is `command`.
  // A command that opens a dialog with its own loop belongs inside withModal.
  ::testing::AssertionResult goByPalette(const QString& search, const QString& command);
  // The palette opened and `search` typed, its results shown; the palette stays open.
  ::testing::AssertionResult openPaletteAndSearch(const QString& search);
  // The palette shown now, however it was opened; null when none is.
  ui::components::CommandDialog* shownPalette() const;

  // ---- the account ----
  // Signs in as the user does: the sidebar's "Sign in" dialog on the desktop, the phone's sign-in
  // button and form on a phone; the form filled and sent, then waits for the signed-in profile.
  // The fake backend must hold the account (backend().addAccount).
  ::testing::AssertionResult signIn(const QString& email, const QString& password);

  // ---- finding ----
  // The first widget shown inside `within` (default: the open popup, else the open modal
  // dialog, else the main window) whose visible text (a label's, a button's, a field's
  // placeholder), accessible name, tool tip or object name is `key`. Null when none.
  QWidget* find(const QString& key, QWidget* within = nullptr) const;
  template <class T>
  T* find(const QString& key, QWidget* within = nullptr) const {
    for (QWidget* w : findAll(key, within)) {
      if (auto* t = qobject_cast<T*>(w)) return t;
    }
    return nullptr;
  }
  QList<QWidget*> findAll(const QString& key, QWidget* within = nullptr) const;
  // The first shown widget of type T inside `within` (same default scope).
  template <class T>
  T* first(QWidget* within = nullptr) const {
    for (T* w : scope(within)->template findChildren<T*>()) {
      if (isShown(w)) return w;
    }
    return nullptr;
  }
  // Waits until find(key, within) gives a widget; null when it never does.
  QWidget* waitForWidget(const QString& key, QWidget* within = nullptr);
  // Waits until first<T>(within) gives a widget (a sheet or form closing may still cover it);
  // null when it never does.
  template <class T>
  T* waitForFirst(QWidget* within = nullptr) {
    T* found = nullptr;
    waitFor([&] { return (found = first<T>(within)) != nullptr; });
    return found;
  }
  // Whether a widget would be seen: it and its ancestors shown, in a shown window.
  static bool isShown(const QWidget* widget);

  // ---- acting ----
  // Presses `widget` at its centre with the left button, after scrolling it into view inside its
  // scroll areas. Refused when it is missing, hidden, disabled, covered at that point by another
  // widget, or outside the open popup or modal dialog.
  ::testing::AssertionResult click(QWidget* widget);
  // By `key` as find() finds it; inside a menu also its item of that text.
  ::testing::AssertionResult click(const QString& key, QWidget* within = nullptr);
  // A press at `pos` inside `widget` (a row of a painted list, a tab of a bar).
  ::testing::AssertionResult clickAt(QWidget* widget, QPoint pos);
  // Presses the row of an item view whose text is `text`.
  ::testing::AssertionResult clickItem(QAbstractItemView* view, const QString& text);
  // Drags from `fromPos` of `from` to `toPos` of `to` with the left button, as a user drags: a
  // press, moves past the drag distance (the source starts its own QDrag there), the drag's
  // enter, move and drop over the widget under `to`'s point, then the release. The offscreen
  // platform's drag returns at once, so the driver carries the source's drag data to the window
  // under the target as a platform's drag loop does. Refused when either end cannot be reached,
  // when the source starts no drag or when nothing under the target accepts it.
  ::testing::AssertionResult drag(QWidget* from, QPoint fromPos, QWidget* to, QPoint toPos);
  ::testing::AssertionResult drag(QWidget* from, QWidget* to);
  // The same drag by a slow hand, through the window as a window system delivers it: the
  // pointer onto the source, the press, then moves of a pixel each with `whileHeld` run before
  // each (a rest: fire the timers that run meanwhile), until the source starts its drag past the
  // drag distance. What stands over the source by then (a card opened meanwhile) gets them.
  ::testing::AssertionResult slowDrag(QWidget* from, QPoint fromPos, QWidget* to, QPoint toPos,
                                      const std::function<void()>& whileHeld);
  // Moves the pointer onto `pos` of the widget (scrolled into view first), as a user resting the
  // mouse there: the widgets under it get their enter and leave events.
  ::testing::AssertionResult moveMouseTo(QWidget* widget, QPoint pos);
  // Turns the mouse wheel by `notches` (positive: away from the user, up the page) with the
  // pointer at `pos` of `widget`, as a window system delivers it: the widget first, and its
  // parents while no one takes it. The widget is not scrolled into view first.
  ::testing::AssertionResult wheel(QWidget* widget, QPoint pos, int notches);
  // Clicks into the field, selects what it holds and types `text` with key events.
  ::testing::AssertionResult type(QWidget* field, const QString& text);
  ::testing::AssertionResult type(const QString& key, const QString& text, QWidget* within = nullptr);
  // Types `text` where the keyboard's keys go now (the focused field, or the popup that took
  // them), without clicking or clearing anything first.
  ::testing::AssertionResult typeHere(const QString& text);
  // A key press where the keyboard's would go: the open popup, else the widget with the focus,
  // else the active window (Enter, Escape, Tab, a shortcut such as Ctrl+Shift+P...).
  ::testing::AssertionResult press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  // Runs `open` (the presses that open a dialog, menu or file picker which runs its own loop),
  // then, inside that loop once the dialog is up, `inside` with it. `inside` must close it (by
  // presses); a dialog it leaves open is rejected so the test cannot hang, and that fails.
  // The palette and the menu bar's menus on the way there (goByPalette, goByMenu inside `open`) are
  // passed over.
  ::testing::AssertionResult withModal(const std::function<void()>& open,
                                       const std::function<void(QWidget* dialog)>& inside);
  // The same for dialogs that open one after another from one press (a choice, then the form it
  // leads to): each step runs with its dialog in turn and must close it. Dialogs named in
  // `passing` close by themselves (a progress alert, which a quick answer may close before it is
  // seen) and are no steps.
  ::testing::AssertionResult withModals(const std::function<void()>& open,
                                        const std::vector<std::function<void(QWidget* dialog)>>& steps,
                                        const QStringList& passing = {});
  // Inside an open file picker (withModal's `dialog`): types `path` into its file name field and
  // presses Enter, as a user who knows the path does.
  ::testing::AssertionResult chooseFile(QWidget* picker, const QString& path);

  // ---- time ----
  // Processes events until `done` holds; false when three minutes pass first (only a hang).
  bool waitFor(const std::function<bool()>& done);
  // Ends the window's running animations, delivers what is posted and lays out again.
  void settle();
  // Waits until the app's background work is done (the worker pools, the saves' analyses) and
  // what it set off has run (Home's reload after a change to its data): a journey that keeps
  // widgets of a page then knows no late reload replaces them.
  void quiet();
  // Fires the active timers under `root` (default: every top-level widget), e.g. a debounce.
  void fireTimers(QObject* root = nullptr);

  // The widget actions look in by default: the open popup, else the modal dialog, else a
  // window-modal dialog opened over the main window, else the main window.
  QWidget* scope(QWidget* within = nullptr) const;

 private:
  ::testing::AssertionResult clickOnce(const QString& key, QWidget* within, bool& wentAway);
  ::testing::AssertionResult dragWith(QWidget* from, QPoint fromPos, QWidget* to, QPoint toPos,
                                      const std::function<void()>* whileHeld);
  ::testing::AssertionResult reachable(QWidget* widget, QPoint pos) const;
  void scrollIntoView(QWidget* widget);
  static QWidget* keyTarget();
  void restoreActivation();
  // Stops the syncs and closes the dialogs a failed step left open, before the window goes.
  void stopSyncsAndCloseDialogs();

  QSize size_;
  struct Home;
  std::unique_ptr<Home> home_;
  std::unique_ptr<FakeVadavuvBackend> backend_;
  struct Browser;
  std::shared_ptr<Browser> browser_;
  std::shared_ptr<QStringList> log_;
  std::unique_ptr<QMainWindow> window_;
  app::VadavuvApp* root_ = nullptr;
  app::AppObjects objects_;
  bool newUser_ = false;
  bool backendStarted_ = false;
};

// A widget's visible text as a user reads it: a label's plain text, a button's caption, a
// field's text or placeholder; empty for other widgets.
QString visibleTextOf(const QWidget* widget);

}  // namespace vadavuv::test
