#include "support/journey_driver.h"
#include "vadavuv_app/worker_pool.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QThreadPool>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest/QTest>

#include <memory>
#include <mutex>
#include <optional>

#include "app_settings/repository/storage_directories.h"
#include "app_update/update_http_client.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/home/controllers/home_data_refresh.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/controllers/home_sign_in_reload.h"
#include "integrations/base_sync.h"
#include "integrations/oauth/deep_link_handler.h"
#include "integrations/oauth/oauth_coordinator.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/commands/command_dialog.h"
#include "navigation/commands/command_row.h"
#include "navigation/desktop_sidebar_navigation.h"
#include "navigation/ios/ios_tab_bar.h"
#include "navigation/main_navigation.h"
#include "navigation/main_navigation_controller.h"
#include "navigation/sidebar/sidebar_item.h"
#include "navigation/sign_in_state.h"
#include "navigation/top_bar/desktop_window_top_bar.h"
#include "platform/directories.h"
#include "platform/secure_credential_store.h"
#include "platform/settings_preferences_store.h"
#include "support/event_driving.h"
#include "support/fake_vadavuv_backend.h"
#include "utils/refused_documents.h"
#include "utils/work_pool.h"
#include "vadavuv_app/app_objects.h"
#include "vadavuv_app/app_teardown.h"
#include "vadavuv_app/app_content.h"
#include "vadavuv_app/main_window_geometry.h"
#include "vadavuv_app/vadavuv_app.h"
#include "vadavuv_config/vadavuv_config.h"
#include "vadavuv_logger/log_event.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::test {
namespace {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

// A journey's quit waits for its background work as long as a hang check does: a loaded
// machine may run a job past the product's bound, and the next start needs the services gone.
app::TeardownOptions journeyTeardown() {
  app::TeardownOptions options;
  options.workBound = std::chrono::minutes(3);
  return options;
}

QString describe(const QWidget* w) {
  if (!w) return QStringLiteral("(none)");
  QString text = QString::fromLatin1(w->metaObject()->className());
  if (!w->objectName().isEmpty()) text += QStringLiteral(" \"%1\"").arg(w->objectName());
  const QString shown = visibleTextOf(w);
  if (!shown.isEmpty()) text += QStringLiteral(" showing \"%1\"").arg(shown.left(60));
  return text;
}

AssertionResult failure(const QString& text) { return AssertionFailure() << text.toStdString(); }

// What takes the presses and keys before the windows under it: the open popup, else the modal
// dialog; null when neither is open.
QWidget* openPopupOrModal() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  return QApplication::activeModalWidget();
}

// A press activates the window it lands in, as a window system does; the offscreen platform may
// have left another (or none) active, and then the press would give no focus. An open popup
// keeps the activation.
void activateForPress(QWidget* window) {
  if (!QApplication::activePopupWidget() && QApplication::activeWindow() != window) QApplication::setActiveWindow(window);
}

// A menu of the menu bar (or one of its submenus): a step on the way to the item that opens a
// dialog, not the dialog itself.
bool isMenuBarMenu(const QWidget* widget) {
  const auto* menu = qobject_cast<const QMenu*>(widget);
  if (!menu) return false;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (const QMenuBar* bar : top->findChildren<QMenuBar*>()) {
      QList<QAction*> actions = bar->actions();
      while (!actions.isEmpty()) {
        QAction* a = actions.takeFirst();
        if (!a->menu()) continue;
        if (a->menu() == menu) return true;
        actions += a->menu()->actions();
      }
    }
  }
  return false;
}

class JourneyLogger : public Logger {
 public:
  explicit JourneyLogger(std::shared_ptr<QStringList> lines) : lines_(std::move(lines)) {}
  void log(LogLevel level, const QString& message, const QString& error, const QString&) override {
    std::lock_guard lock(mutex_);
    QString text = levelName(level).toUpper() + QStringLiteral(": ") + message;
    if (!error.isEmpty()) text += QStringLiteral("\nError: ") + error;
    *lines_ << text;
  }

 private:
  std::shared_ptr<QStringList> lines_;
  std::mutex mutex_;
};

bool matches(const QWidget* w, const QString& key) {
  if (w->objectName() == key || w->accessibleName() == key || w->toolTip() == key) return true;
  if (visibleTextOf(w) == key) return true;
  if (const auto* row = qobject_cast<const ui::components::CommandRow*>(w)) return row->name() == key;
  if (const auto* label = qobject_cast<const ui::components::AnimatedSidebarLabel*>(w)) return label->text() == key;
  return false;
}

// Keeps the drag data of a QDrag a source starts while it is installed: the offscreen platform's
// drag ends at once and the source's QDrag is deleted later, so its data is copied when the drag
// is seen after the move or when it is about to go, whichever comes first.
class DragCatcher : public QObject {
 public:
  DragCatcher() { qApp->installEventFilter(this); }
  ~DragCatcher() override { qApp->removeEventFilter(this); }
  void take() {
    for (const QPointer<QObject>& child : children_) {
      if (auto* drag = qobject_cast<QDrag*>(child.data())) keep(drag);
    }
  }
  QMimeData* data() const { return data_.get(); }
  Qt::DropActions actions() const { return actions_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded) {
      children_ << static_cast<QChildEvent*>(event)->child();
    } else if (event->type() == QEvent::DeferredDelete) {
      if (auto* drag = qobject_cast<QDrag*>(watched)) keep(drag);
    }
    return false;
  }

 private:
  void keep(QDrag* drag) {
    if (data_ || !drag->mimeData()) return;
    data_ = std::make_unique<QMimeData>();
    for (const QString& format : drag->mimeData()->formats()) data_->setData(format, drag->mimeData()->data(format));
    actions_ = drag->supportedActions();
  }

  QList<QPointer<QObject>> children_;
  std::unique_ptr<QMimeData> data_;
  Qt::DropActions actions_ = Qt::IgnoreAction;
};

// While it lives, a modal dialog that opens is rejected at once.
class ModalsRejected : public QObject {
 public:
  ModalsRejected() { qApp->installEventFilter(this); }
  ~ModalsRejected() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isModal())
        QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
    }
    return false;
  }
};

}  // namespace

QString visibleTextOf(const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    if (label->textFormat() == Qt::PlainText) return label->text();
    if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())) {
      QTextDocument doc;
      doc.setHtml(label->text());
      return doc.toPlainText();
    }
    return label->text();
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
  if (const auto* field = qobject_cast<const QLineEdit*>(widget))
    return field->text().isEmpty() ? field->placeholderText() : field->text();
  if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
    return edit->toPlainText().isEmpty() ? edit->placeholderText() : edit->toPlainText();
  if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
    return edit->toPlainText().isEmpty() ? edit->placeholderText() : edit->toPlainText();
  return {};
}

struct JourneyDriver::Browser {
  QList<QUrl> opened;
  bool opens = true;
};

namespace {
// Qt's own warnings (a font size, a layout) join the log, so a journey sees them too.
std::shared_ptr<QStringList> qtLog;
QtMessageHandler previousQtHandler = nullptr;

void captureQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (qtLog && type != QtDebugMsg) *qtLog << QStringLiteral("QT: ") + text;
  if (previousQtHandler) previousQtHandler(type, context, text);
}
}  // namespace

struct JourneyDriver::Home {
  QTemporaryDir dir;
  std::shared_ptr<platform::InMemoryPreferencesStore> preferences = std::make_shared<platform::InMemoryPreferencesStore>();
};

JourneyDriver::JourneyDriver(QSize size)
    : size_(size), home_(std::make_unique<Home>()), backend_(std::make_unique<FakeVadavuvBackend>()),
      browser_(std::make_shared<Browser>()), log_(std::make_shared<QStringList>()) {
  app::resetProcessForNextRun();
  platform::setDocumentsDirectoryOverride(home_->dir.path());
  platform::setPreferencesStore(home_->preferences);
  objects_.useKeyring(std::make_shared<platform::InMemoryCredentialStore>(false));
  LogManager::setConsoleSink([log = log_](const QString& text) { *log << text; });
  LogManager::resetForTesting();
  LogManager::installForTesting(std::make_unique<JourneyLogger>(log_));
  qtLog = log_;
  previousQtHandler = qInstallMessageHandler(captureQtMessage);
  // Refusals of earlier tests are theirs.
  takeWaitingRefusedDocuments();
}

void JourneyDriver::stopSyncsAndCloseDialogs() {
  // A sync still running would reach into the services about to go (the application's quit
  // stops them the same way).
  if (auto dispatcher = objects_.syncDispatcher()) dispatcher->stopAll();
  // Dialogs a failed step left open would outlive the window.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top != window_.get() && top->isVisible() && top->isModal()) top->close();
  }
}

JourneyDriver::~JourneyDriver() {
  // The loopback backend answers on this thread: a pooled request still waiting for it (the
  // last start's profile read) gets its answer before the teardown blocks on the pool.
  waitFor([] { return workPool()->activeThreadCount() == 0; });
  stopSyncsAndCloseDialogs();
  // Nothing posted is delivered after the teardown: the services it could reach are gone.
  app::tearDownApplication(window_, journeyTeardown());
  LogManager::resetForTesting();
  LogManager::setConsoleSink(nullptr);
  qInstallMessageHandler(previousQtHandler);
  qtLog.reset();
  app::resetProcessForNextRun();
  platform::setSecureCredentialStore(nullptr);
  platform::setPreferencesStore(nullptr);
  platform::setDocumentsDirectoryOverride({});
}

AssertionResult JourneyDriver::start() {
  if (!home_->dir.isValid()) return failure(QStringLiteral("no temporary home"));
  if (!backendStarted_ && !backend_->start()) return failure(QStringLiteral("the loopback backend did not start"));
  backendStarted_ = true;
  VadavuvConfig config = VadavuvConfig::defaults();
  config.apiBaseUrl = backend_->backendUrl().toString();
  config.webBaseUrl = backend_->backendUrl().toString();
  config.authServiceUrl = backend_->signInUrl().toString();
  config.intervalsBaseUrl = backend_->backendUrl().toString();
  config.demoMode = false;
  // The OAuth flows as the application runs them, with this driver's browser in the desktop's place.
  integrations::OAuthCoordinator::Options browser;
  browser.launcher = [b = browser_](const QUrl& url) {
    b->opened << url;
    return b->opens;
  };
  browser.webFlowStarter = [b = browser_, web = config.webBaseUrl](const QString& service) {
    b->opened << integrations::oauthWebFlowUrl(web, service);
  };
  app::registerMainWindowServices(config, std::make_shared<app_update::UpdateHttpClient>(backend_->backendUrl()),
                                  &browser);

  window_ = std::make_unique<QMainWindow>();
  window_->setWindowTitle(QStringLiteral("Vadavuv"));
  root_ = new app::VadavuvApp();
  window_->setCentralWidget(root_);
  // As main places it: where the last run on this home left it, else at the asked size.
  if (!app::restoreMainWindowGeometry(*window_)) window_->resize(size_);
  app::rememberMainWindowGeometry(*window_);
  window_->show();
  // Keys go to the active window, as they would on a desktop with this window in front.
  window_->activateWindow();
  QApplication::setActiveWindow(window_.get());
  root_->start();
  if (!waitFor([this] { return root_->isInitialized(); }))
    return failure(QStringLiteral("the application did not finish starting"));
  if (!root_->content()) return failure(QStringLiteral("the application started without content"));
  if (!newUser_) {
    if (auto athlete = objects_.athleteSettingsNotifier()) {
      if (!waitFor([&] { return athlete->isLoaded(); }))
        return failure(QStringLiteral("the athlete settings never loaded"));
      if (!athlete->settings().onboardingCompleted) {
        athlete::AthleteSettingsChanges done;
        done.onboardingCompleted = true;
        athlete->updateSettings(athlete->settings().copyWith(done));
      }
    }
  }
  // The chat's privacy policy opens in this driver's browser too.
  if (auto chats = objects_.chatSessions()) {
    chats->access().openPrivacyPolicy = [b = browser_](const QUrl& url) {
      b->opened << url;
      return b->opens;
    };
  }
  settle();
  // The shell follows the window's width after its debounce: end the pause now.
  if (auto nav = objects_.navigation()) {
    if (nav->hasPendingWidthUpdate()) nav->flushPendingWidthUpdate();
  }
  // A notice stays until the journey reads it or lets it go (fireTimers): a loaded machine
  // must not run out its five seconds between the action and the look.
  if (auto* toaster = ui::VadavuvToaster::of(window_.get())) toaster->setDurationMs(3'600'000);
  settle();
  return AssertionSuccess();
}

AssertionResult JourneyDriver::restart(const std::function<void()>& whileStopped) {
  stopSyncsAndCloseDialogs();
  // As main ends after its loop; what is still posted then is never delivered in a real quit.
  app::tearDownApplication(window_, journeyTeardown());
  root_ = nullptr;
  if (auto db = database()) db->close();
  if (auto duck = analytical()) duck->close();
  // What outlives a run is on disk, in the preferences and in the keyring; the rest goes, the
  // process's theme flag back at its launch value as in a new process.
  app::resetProcessForNextRun();
  objects_.useKeyring(platform::secureCredentialStore());
  if (whileStopped) whileStopped();
  return start();
}

bool JourneyDriver::isPhone() const {
  auto* shell = window_ ? window_->findChild<navigation::BaseNavigation*>() : nullptr;
  return shell ? shell->isPhoneLayout() : size_.width() < 850;
}

QString JourneyDriver::home() const { return home_->dir.path(); }
QString JourneyDriver::appFolder() const { return settings::getVadavuvAppDirectory(); }
std::shared_ptr<db::VadavuvDatabase> JourneyDriver::database() const { return objects_.database(); }
std::shared_ptr<duck::DuckDBService> JourneyDriver::analytical() const { return objects_.analyticalStore(); }

const QList<QUrl>& JourneyDriver::browserOpened() const { return browser_->opened; }
void JourneyDriver::setBrowserOpens(bool opens) { browser_->opens = opens; }
void JourneyDriver::followLink(const QUrl& link) { objects_.followLink(link); }

bool JourneyDriver::logged(const QString& text) const {
  for (const QString& line : *log_) {
    if (line.contains(text)) return true;
  }
  return false;
}

// ---- finding ----

bool JourneyDriver::isShown(const QWidget* widget) {
  return widget && widget->isVisible() && widget->window()->isVisible() && widget->width() > 0 && widget->height() > 0;
}

QWidget* JourneyDriver::scope(QWidget* within) const {
  if (within) return within;
  if (QWidget* open = openPopupOrModal()) return open;
  // A window-modal dialog opened with open() over the main window.
  if (window_) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top != window_.get() && top->isVisible() && top->windowModality() != Qt::NonModal) return top;
    }
  }
  return window_.get();
}

QList<QWidget*> JourneyDriver::findAll(const QString& key, QWidget* within) const {
  QList<QWidget*> found;
  QWidget* root = scope(within);
  if (!root) return found;
  if (isShown(root) && matches(root, key)) found << root;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (isShown(w) && matches(w, key)) found << w;
  }
  return found;
}

QWidget* JourneyDriver::find(const QString& key, QWidget* within) const {
  const QList<QWidget*> all = findAll(key, within);
  return all.isEmpty() ? nullptr : all.front();
}

QWidget* JourneyDriver::waitForWidget(const QString& key, QWidget* within) {
  QPointer<QWidget> scopeGuard = within;
  QWidget* found = nullptr;
  waitFor([&] {
    if (within && !scopeGuard) return true;
    found = find(key, within);
    return found != nullptr;
  });
  return found;
}

// ---- acting ----

AssertionResult JourneyDriver::reachable(QWidget* widget, QPoint pos) const {
  if (!widget) return failure(QStringLiteral("no widget to press"));
  if (!isShown(widget)) return failure(QStringLiteral("%1 is not shown").arg(describe(widget)));
  if (!widget->isEnabled()) return failure(QStringLiteral("%1 is disabled").arg(describe(widget)));
  if (!widget->rect().contains(pos))
    return failure(QStringLiteral("the press at (%1, %2) lies outside %3").arg(pos.x()).arg(pos.y()).arg(describe(widget)));
  QWidget* window = widget->window();
  QWidget* popup = QApplication::activePopupWidget();
  if (popup && window != popup)
    return failure(QStringLiteral("%1 lies under the open popup %2").arg(describe(widget), describe(popup)));
  QWidget* modal = QApplication::activeModalWidget();
  if (!popup && modal && window != modal)
    return failure(QStringLiteral("%1 lies under the open dialog %2").arg(describe(widget), describe(modal)));
  const QPoint inWindow = widget->mapTo(window, pos);
  if (!window->rect().contains(inWindow))
    return failure(QStringLiteral("%1 lies outside its window at (%2, %3)").arg(describe(widget)).arg(inWindow.x()).arg(inWindow.y()));
  QWidget* at = window->childAt(inWindow);
  if (!at) at = window;
  if (at != widget && !widget->isAncestorOf(at))
    return failure(QStringLiteral("%1 is covered by %2").arg(describe(widget), describe(at)));
  // Another window over this one at that point (a frameless layer, a tool window).
  if (QWidget* top = QApplication::widgetAt(widget->mapToGlobal(pos))) {
    if (top->window() != window && top->window()->isVisible() && !popup && !(modal && top->window() != modal))
      return failure(QStringLiteral("%1 is covered by %2").arg(describe(widget), describe(top)));
  }
  return AssertionSuccess();
}

void JourneyDriver::scrollIntoView(QWidget* widget) {
  // What the events of scrolling bring (an answer drawn, a section grown) can move the widget
  // again: it is scrolled to until it stays where it is, as a user's eye follows it.
  QPointer<QWidget> alive = widget;
  std::optional<QPoint> last;
  for (int round = 0; round < 5 && alive; ++round) {
    for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget()) {
      if (auto* area = qobject_cast<QScrollArea*>(p)) {
        if (area->widget() && area->widget()->isAncestorOf(widget)) area->ensureWidgetVisible(widget, 8, 8);
      }
    }
    processPendingEvents();
    if (!alive) return;
    const QPoint at = widget->mapTo(widget->window(), QPoint());
    if (last == at) return;
    last = at;
  }
}

AssertionResult JourneyDriver::moveMouseTo(QWidget* widget, QPoint pos) {
  if (!widget) return failure(QStringLiteral("no widget to move the pointer onto"));
  QPointer<QWidget> alive = widget;
  scrollIntoView(widget);
  if (!alive) return failure(QStringLiteral("the widget to point at went away"));
  if (AssertionResult ok = reachable(widget, pos); !ok) return ok;
  QTest::mouseMove(widget, pos);
  processPendingEvents();
  return AssertionSuccess();
}

AssertionResult JourneyDriver::wheel(QWidget* widget, QPoint pos, int notches) {
  if (!widget) return failure(QStringLiteral("no widget to turn the wheel over"));
  if (AssertionResult ok = reachable(widget, pos); !ok) return ok;
  QTest::mouseMove(widget, pos);
  const QPointF global = widget->mapToGlobal(QPointF(pos));
  QWheelEvent event(QPointF(pos), global, QPoint(), QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // Only a spontaneous wheel travels up to the parents and gives focus by the focus policy.
  QSpontaneKeyEvent::setSpontaneous(&event);
  QApplication::instance()->notify(widget, &event);
  processPendingEvents();
  return AssertionSuccess();
}

AssertionResult JourneyDriver::clickAt(QWidget* widget, QPoint pos) {
  QPointer<QWidget> alive = widget;
  if (widget) scrollIntoView(widget);
  if (widget && !alive) return failure(QStringLiteral("the widget to press went away before the press"));
  if (AssertionResult ok = reachable(widget, pos); !ok) return ok;
  activateForPress(widget->window());
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, pos);
  processPendingEvents();
  restoreActivation();
  return AssertionSuccess();
}

AssertionResult JourneyDriver::click(QWidget* widget) {
  if (!widget) return failure(QStringLiteral("no widget to press"));
  QPointer<QWidget> guard = widget;
  scrollIntoView(widget);
  if (!guard) return failure(QStringLiteral("the widget to press went away before the press"));
  return clickAt(widget, widget->rect().center());
}

AssertionResult JourneyDriver::click(const QString& key, QWidget* within) {
  // A page may rebuild what it shows while the events of scrolling run (a dashboard that has
  // loaded, a chat card drawn anew): the caption is then looked for again, as a user's eye would
  // find the new button, in the new scope of the same name when the scope itself went.
  QPointer<QWidget> scopeGuard = within;
  const QString scopeName = within ? within->objectName() : QString();
  QPointer<QWidget> scopeWindow = within ? within->window() : nullptr;
  for (int attempt = 0;; ++attempt) {
    bool wentAway = false;
    AssertionResult result = clickOnce(key, within, wentAway);
    if (!wentAway || attempt == 4) return result;
    if (within && !scopeGuard) {
      within = scopeName.isEmpty() || !scopeWindow ? nullptr : scopeWindow->findChild<QWidget*>(scopeName);
      if (!within) return failure(QStringLiteral("\"%1\" went away with its %2 before the press").arg(key, scopeName));
      scopeGuard = within;
    }
  }
}

AssertionResult JourneyDriver::clickOnce(const QString& key, QWidget* within, bool& wentAway) {
  QPointer<QWidget> scopeGuard = within;
  QList<QPointer<QWidget>> all;
  for (QWidget* w : findAll(key, within)) all << w;
  // A menu's items are actions it paints, not widgets.
  if (auto* menu = qobject_cast<QMenu*>(scope(within)); menu && all.isEmpty()) {
    for (QAction* action : menu->actions()) {
      if (action->isVisible() && action->text().remove(QLatin1Char('&')) == key) {
        if (!action->isEnabled()) return failure(QStringLiteral("the menu item \"%1\" is disabled").arg(key));
        return clickAt(menu, menu->actionGeometry(action).center());
      }
    }
  }
  if (all.isEmpty()) return failure(QStringLiteral("nothing shown is \"%1\" in %2").arg(key, describe(scope(within))));
  // Of several, the one a user can reach: a caption's label inside a button presses the button.
  QStringList refused;
  for (const QPointer<QWidget>& w : all) {
    if (!w || (within && !scopeGuard)) {
      wentAway = true;
      return failure(QStringLiteral("\"%1\" went away before the press").arg(key));
    }
    QWidget* target = w;
    for (QWidget* p = w; p; p = p->parentWidget()) {
      if (qobject_cast<QAbstractButton*>(p)) {
        target = p;
        break;
      }
      if (p == scope(within)) break;
    }
    QPointer<QWidget> targetGuard = target;
    scrollIntoView(target);
    if (!targetGuard || (within && !scopeGuard)) {
      wentAway = true;
      return failure(QStringLiteral("\"%1\" went away before the press").arg(key));
    }
    AssertionResult ok = reachable(target, target->rect().center());
    if (ok) {
      AssertionResult pressed = clickAt(target, target->rect().center());
      // Rebuilt while scrolled to: looked for again, as above.
      if (!pressed && !targetGuard) wentAway = true;
      return pressed;
    }
    refused << QString::fromStdString(ok.message());
  }
  return failure(refused.join(QStringLiteral("; ")));
}

AssertionResult JourneyDriver::clickItem(QAbstractItemView* view, const QString& text) {
  if (!view || !view->model()) return failure(QStringLiteral("no item view"));
  const QModelIndexList hits =
      view->model()->match(view->model()->index(0, 0, view->rootIndex()), Qt::DisplayRole, text, 1, Qt::MatchExactly);
  if (hits.isEmpty()) {
    QStringList rows;
    for (int r = 0; r < std::min(view->model()->rowCount(view->rootIndex()), 12); ++r)
      rows << view->model()->index(r, 0, view->rootIndex()).data().toString();
    return failure(QStringLiteral("no row \"%1\" in %2 (it shows: %3)").arg(text, describe(view), rows.join(QStringLiteral(", "))));
  }
  view->scrollTo(hits.front());
  processPendingEvents();
  return clickAt(view->viewport(), view->visualRect(hits.front()).center());
}

AssertionResult JourneyDriver::drag(QWidget* from, QWidget* to) {
  if (!from || !to) return failure(QStringLiteral("no widget to drag from or onto"));
  return drag(from, from->rect().center(), to, to->rect().center());
}

AssertionResult JourneyDriver::drag(QWidget* from, QPoint fromPos, QWidget* to, QPoint toPos) {
  return dragWith(from, fromPos, to, toPos, nullptr);
}

AssertionResult JourneyDriver::slowDrag(QWidget* from, QPoint fromPos, QWidget* to, QPoint toPos,
                                        const std::function<void()>& whileHeld) {
  return dragWith(from, fromPos, to, toPos, &whileHeld);
}

AssertionResult JourneyDriver::dragWith(QWidget* from, QPoint fromPos, QWidget* to, QPoint toPos,
                                        const std::function<void()>* whileHeld) {
  QPointer<QWidget> source = from;
  QPointer<QWidget> target = to;
  if (from) scrollIntoView(from);
  if (from && !source) return failure(QStringLiteral("the widget to drag went away before the press"));
  // A slow hand's press and moves reach whatever stands over the source when they come.
  if (!from) return failure(QStringLiteral("no widget to drag from"));
  if (whileHeld && !isShown(from)) return failure(QStringLiteral("%1 is not shown").arg(describe(from)));
  if (AssertionResult ok = whileHeld ? AssertionSuccess() : reachable(from, fromPos); !ok) return ok;
  activateForPress(from->window());
  QWindow* sourceWindow = from->window()->windowHandle();
  if (whileHeld && !sourceWindow) return failure(QStringLiteral("%1 has no window to press in").arg(describe(from)));
  const QPoint start = from->mapTo(from->window(), fromPos);
  DragCatcher catcher;
  if (whileHeld) {
    QTest::mouseMove(sourceWindow, start);
    processPendingEvents();
    QTest::mousePress(sourceWindow, Qt::LeftButton, Qt::NoModifier, start);
    processPendingEvents();
    // A pixel at a time up to the drag distance, the hand resting between moves; then past it.
    const int distance = QApplication::startDragDistance();
    for (int by = 1; by <= distance + 2 && !catcher.data(); ++by) {
      (*whileHeld)();
      QTest::mouseMove(sourceWindow, start + QPoint(0, by));
      processPendingEvents();
      catcher.take();
    }
  } else {
    QTest::mousePress(from, Qt::LeftButton, Qt::NoModifier, fromPos);
    // A small step, then one past the drag distance, as a hand moves.
    const int step = QApplication::startDragDistance() + 2;
    for (const QPoint by : {QPoint(1, 1), QPoint(step, step)}) {
      if (source) QTest::mouseMove(from, fromPos + by);
    }
  }
  catcher.take();
  // Without its source the release goes to the main window, so no button stays held.
  auto release = [&](QWidget* receiver, QPoint pos) {
    if (whileHeld) {
      QTest::mouseRelease(sourceWindow, Qt::LeftButton, Qt::NoModifier,
                          receiver ? receiver->mapTo(receiver->window(), pos) : start);
    } else {
      QTest::mouseRelease(receiver ? receiver : window_.get(), Qt::LeftButton, Qt::NoModifier, pos);
    }
    processPendingEvents();
    restoreActivation();
  };
  if (!catcher.data()) {
    release(source, fromPos);
    return failure(QStringLiteral("%1 started no drag").arg(describe(source)));
  }
  // A drag that cannot be dropped: the platform's drag would end it and no widget would see the
  // release. The one sent so that no button stays held may reach a widget that opens a modal
  // dialog on it (an hour of the week asks what to schedule); that dialog is closed at once, so
  // the step fails instead of waiting on it.
  auto abandon = [&] {
    ModalsRejected closed;
    release(source, fromPos);
  };
  if (target) scrollIntoView(to);
  if (!target) {
    abandon();
    return failure(QStringLiteral("the widget to drop onto went away during the drag"));
  }
  QWindow* window = to->window()->windowHandle();
  if (AssertionResult ok = reachable(to, toPos); !ok || !window) {
    abandon();
    return !ok ? ok : failure(QStringLiteral("%1 has no window to drop into").arg(describe(to)));
  }
  // What the platform's drag delivers to the window under the pointer: enter and move there, then
  // the drop once the button is let go; the widgets find the one that accepts drops themselves.
  const QPointF at = to->mapTo(to->window(), toPos);
  QDragEnterEvent enter(at.toPoint(), catcher.actions(), catcher.data(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &enter);
  QDragMoveEvent move(at.toPoint(), catcher.actions(), catcher.data(), Qt::LeftButton, Qt::NoModifier);
  // A widget that took the enter has taken the move too, unless it says otherwise.
  if (enter.isAccepted() && enter.dropAction() != Qt::IgnoreAction && (catcher.actions() & enter.dropAction())) {
    move.setDropAction(enter.dropAction());
    move.accept();
  }
  QCoreApplication::sendEvent(window, &move);
  if (!move.isAccepted()) {
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(window, &leave);
    abandon();
    return failure(QStringLiteral("nothing at (%1, %2) of %3 accepts the drag")
                       .arg(toPos.x()).arg(toPos.y()).arg(describe(target)));
  }
  QDropEvent drop(at, catcher.actions(), catcher.data(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &drop);
  const bool dropped = drop.isAccepted();
  // The release comes after the drag's loop has ended, to the widget the press went to.
  if (source && target) release(source, source->mapFromGlobal(target->mapToGlobal(toPos)));
  else release(source, fromPos);
  if (!dropped) return failure(QStringLiteral("%1 refused the drop").arg(describe(target)));
  return AssertionSuccess();
}

AssertionResult JourneyDriver::type(QWidget* field, const QString& text) {
  if (!field) return failure(QStringLiteral("no field to type into"));
  QPointer<QWidget> alive = field;
  if (AssertionResult ok = click(field); !ok) return ok;
  if (!alive) return failure(QStringLiteral("the field went away with the press"));
  if (!field->hasFocus() && !field->isAncestorOf(QApplication::focusWidget()))
    return failure(QStringLiteral("%1 took no focus from the press").arg(describe(field)));
  QTest::keyClick(keyTarget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(keyTarget(), Qt::Key_Delete);
  return typeHere(text);
}

AssertionResult JourneyDriver::typeHere(const QString& text) {
  // One key at a time: a suggestion box that opens while typing takes the next keys, as it
  // would from the keyboard (and hands them on to the field).
  for (const QChar c : text) {
    restoreActivation();
    QWidget* target = keyTarget();
    if (!target) return failure(QStringLiteral("the focus was lost while typing \"%1\"").arg(text));
    QTest::keyClicks(target, QString(c));
    processPendingEvents();
  }
  return AssertionSuccess();
}

void JourneyDriver::restoreActivation() {
  // A closed popup hands the activation back to the window under it, as a window system does;
  // the offscreen platform leaves no window active.
  if (QApplication::activePopupWidget() || QApplication::activeWindow()) return;
  QWidget* next = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : window_.get();
  if (next && next->isVisible()) QApplication::setActiveWindow(next);
}

QWidget* JourneyDriver::keyTarget() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
  return QApplication::focusWidget();
}

AssertionResult JourneyDriver::type(const QString& key, const QString& text, QWidget* within) {
  QWidget* field = find(key, within);
  if (!field) return failure(QStringLiteral("no field \"%1\" is shown").arg(key));
  return type(field, text);
}

AssertionResult JourneyDriver::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  restoreActivation();
  QWidget* target = keyTarget();
  // With no field focused the keys go to the active window (its shortcuts).
  if (!target) target = QApplication::activeWindow();
  if (!target) return failure(QStringLiteral("no widget has the focus"));
  QTest::keyClick(target, key, modifiers);
  processPendingEvents();
  return AssertionSuccess();
}

AssertionResult JourneyDriver::signIn(const QString& email, const QString& password) {
  auto fill = [&](QWidget* within) -> AssertionResult {
    if (auto ok = type("email_field", email, within); !ok) return ok;
    if (auto ok = type("password_field", password, within); !ok) return ok;
    if (auto ok = click("sign_in_submit_button", within); !ok) return ok;
    QPointer<QWidget> scope = within;
    if (!waitFor([&] { return (within && !scope) || !find("email_field", scope ? scope.data() : nullptr); }))
      return failure(QStringLiteral("the sign-in form stayed open"));
    return AssertionSuccess();
  };
  // Signed in once the account's profile is there, as the account areas show it.
  auto signedIn = [&]() -> AssertionResult {
    if (!waitFor([&] {
          auto state = objects_.signInState();
          return state && state->signedInUser().has_value();
        }))
      return failure(QStringLiteral("the sign-in never completed"));
    return AssertionSuccess();
  };
  if (isPhone()) {
    if (auto ok = click("phoneSignInButton"); !ok) return ok;
    settle();
    if (auto ok = fill(nullptr); !ok) return ok;
    return signedIn();
  }
  // A narrow window's sidebar starts collapsed: its account icon opens it.
  if (!isShown(find(QStringLiteral("desktop_nav_sign_in_button")))) {
    if (auto ok = click("sidebarCompactAccount"); !ok) return ok;
    settle();
  }
  // Below the phone layouts' width the sign-in is a pushed page, beside the sidebar too.
  if (window_->width() < 850) {
    if (auto ok = click("desktop_nav_sign_in_button"); !ok) return ok;
    settle();
    if (auto ok = fill(nullptr); !ok) return ok;
    return signedIn();
  }
  AssertionResult pressed = AssertionSuccess();
  AssertionResult filled = failure(QStringLiteral("no sign-in dialog opened"));
  if (auto ok = withModal([&] { pressed = click("desktop_nav_sign_in_button"); }, [&](QWidget* dialog) { filled = fill(dialog); }); !ok)
    return ok;
  if (!pressed) return pressed;
  if (!filled) return filled;
  return signedIn();
}

AssertionResult JourneyDriver::withModal(const std::function<void()>& open,
                                         const std::function<void(QWidget* dialog)>& inside) {
  return withModals(open, {inside});
}

AssertionResult JourneyDriver::withModals(const std::function<void()>& open,
                                          const std::vector<std::function<void(QWidget* dialog)>>& steps,
                                          const QStringList& passing) {
  QList<QPointer<QWidget>> handled;
  if (QWidget* before = openPopupOrModal()) handled << before;
  std::size_t next = 0;
  int running = 0;
  QString leftOpen;
  // One watch a step: a timer is not fired again from inside its own slot, and the next dialog
  // may open while the step before is still inside its press (its dialog already closed).
  std::vector<std::unique_ptr<QTimer>> watches;
  std::function<void(QPointer<QWidget>)> arm = [&](QPointer<QWidget> previous) {
    watches.push_back(std::make_unique<QTimer>());
    QTimer* watch = watches.back().get();
    watch->setInterval(0);
    QObject::connect(watch, &QTimer::timeout, [&, watch, previous] {
      QWidget* now = openPopupOrModal();
      // The palette and the menu bar's menus are steps on the way (goByPalette, goByMenu), not the
      // dialog the steps are for; while the step before still shows its dialog, a new one is
      // that step's own (a nested withModal).
      if (next >= steps.size() || !now || handled.contains(now) || !now->isVisible() ||
          qobject_cast<ui::components::CommandDialog*>(now) || isMenuBarMenu(now) ||
          (previous && previous->isVisible()))
        return;
      handled << now;
      if (passing.contains(now->objectName())) return;
      watch->stop();
      processPendingEvents();
      // A window system hands the activation to a dialog that opens over its window; the
      // offscreen platform may leave it with the window under it, whose focus rules would then
      // keep the dialog's fields from taking the keyboard.
      activateForPress(now->window());
      QPointer<QWidget> dialog = now;
      const std::size_t step = next++;
      if (next < steps.size()) arm(dialog);
      ++running;
      steps[step](now);
      --running;
      if (dialog && dialog->isVisible() &&
          (QApplication::activeModalWidget() == dialog || QApplication::activePopupWidget() == dialog)) {
        if (leftOpen.isEmpty()) leftOpen = describe(dialog);
        dialog->close();
      }
    });
    watch->start();
  };
  arm(nullptr);
  open();
  // A dialog may open on a later turn of the loop (a queued call after the press).
  const bool finished = waitFor([&] { return next >= steps.size() && running == 0; });
  for (auto& watch : watches) watch->stop();
  if (next == 0) return failure(QStringLiteral("no dialog or menu opened"));
  if (!finished) {
    return failure(QStringLiteral("%1 of %2 dialogs opened").arg(next).arg(steps.size()));
  }
  if (!leftOpen.isEmpty()) return failure(QStringLiteral("the steps inside left %1 open").arg(leftOpen));
  processPendingEvents();
  return AssertionSuccess();
}

AssertionResult JourneyDriver::chooseFile(QWidget* picker, const QString& path) {
  auto* dialog = qobject_cast<QFileDialog*>(picker);
  if (!dialog) return failure(QStringLiteral("%1 is no file picker").arg(describe(picker)));
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!isShown(name)) return failure(QStringLiteral("the file picker shows no file name field"));
  if (AssertionResult ok = type(name, path); !ok) return ok;
  // The path's completion list opens over the field once the folder has been read, which may be
  // just as Enter is pressed; it then takes the key. As a user would, close it and press again.
  QPointer<QFileDialog> guard(dialog);
  for (int attempt = 0; attempt < 10 && guard && guard->isVisible(); ++attempt) {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      QTest::keyClick(popup, Qt::Key_Escape);
      processPendingEvents();
      continue;
    }
    if (name->text() != path) {
      if (AssertionResult ok = type(name, path); !ok) return ok;
      continue;
    }
    // The picker's Open button follows the typed name once its folder has been read.
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
      QPushButton* open = buttons->button(QDialogButtonBox::Open);
      if (open && !waitFor([&] { return !guard || open->isEnabled() || QApplication::activePopupWidget(); }))
        return failure(QStringLiteral("the file picker never offered to open \"%1\"").arg(path));
      if (QApplication::activePopupWidget()) continue;
    }
    QTest::keyClick(name, Qt::Key_Return);
    processPendingEvents();
  }
  if (guard && guard->isVisible()) return failure(QStringLiteral("the file picker stayed open on \"%1\"").arg(path));
  return AssertionSuccess();
}

// ---- going somewhere ----

AssertionResult JourneyDriver::goBySidebar(const QStringList& path) {
  if (path.isEmpty()) return failure(QStringLiteral("an empty sidebar path"));
  auto* sidebar = window_->findChild<navigation::DesktopSidebarNavigation*>();
  if (!isShown(sidebar)) return failure(QStringLiteral("the sidebar is not shown"));
  auto rowOf = [&](const QString& label, bool child) -> ui::components::FSidebarItem* {
    for (auto* item : sidebar->findChildren<ui::components::FSidebarItem*>()) {
      if ((item->objectName() == QLatin1String("sidebarSubItem")) != child) continue;
      auto* text = qobject_cast<ui::components::AnimatedSidebarLabel*>(item->label());
      if (text && text->text() == label && isShown(item->row())) return item;
      if (!child && item->toolTip() == label && isShown(item->row())) return item;
    }
    return nullptr;
  };
  auto* top = rowOf(path.front(), false);
  if (!top) return failure(QStringLiteral("the sidebar shows no \"%1\"").arg(path.front()));
  if (path.size() == 1) {
    if (AssertionResult ok = click(top->row()); !ok) return ok;
    settle();
    return AssertionSuccess();
  }
  ui::components::FSidebarItem* sub = rowOf(path.at(1), true);
  if (!sub) {
    if (AssertionResult ok = click(top->row()); !ok) return ok;
    settle();
    sub = rowOf(path.at(1), true);
  }
  if (!sub) return failure(QStringLiteral("\"%1\" shows no \"%2\"").arg(path.front(), path.at(1)));
  if (AssertionResult ok = click(sub->row()); !ok) return ok;
  settle();
  return AssertionSuccess();
}

AssertionResult JourneyDriver::goByTabBar(const QString& tab) {
  auto* bar = window_->findChild<navigation::IOSTabBar*>();
  if (!isShown(bar)) return failure(QStringLiteral("the tab bar is not shown"));
  for (int i = 0; i < bar->count(); ++i) {
    if (bar->destinations()[static_cast<std::size_t>(i)].label != tab) continue;
    if (AssertionResult ok = clickAt(bar, bar->tabRect(i).center()); !ok) return ok;
    settle();
    return AssertionSuccess();
  }
  return failure(QStringLiteral("the tab bar has no \"%1\"").arg(tab));
}

AssertionResult JourneyDriver::goByPagesSheet(const QString& page) {
  QWidget* compass = find(QStringLiteral("phonePagesButton"));
  if (!compass) return failure(QStringLiteral("the app bar shows no pages button"));
  return withModal([&] { (void)click(compass); },
                   [&](QWidget* sheet) {
                     settle();
                     EXPECT_TRUE(click(page, sheet));
                   });
}

AssertionResult JourneyDriver::goByMenu(const QStringList& path) {
  if (path.size() < 2) return failure(QStringLiteral("a menu path needs a menu and an item"));
  // The shown bar that has the menu: a page's own bar (a session graph's) may be shown too.
  QMenuBar* bar = nullptr;
  QAction* menuAction = nullptr;
  for (auto* candidate : window_->findChildren<QMenuBar*>()) {
    if (!isShown(candidate)) continue;
    if (!bar) bar = candidate;
    for (QAction* a : candidate->actions()) {
      if (a->text().remove(QLatin1Char('&')) == path.front()) {
        bar = candidate;
        menuAction = a;
      }
    }
    if (menuAction) break;
  }
  if (!bar) return failure(QStringLiteral("no menu bar is shown"));
  if (!menuAction || !menuAction->menu()) return failure(QStringLiteral("the menu bar has no \"%1\"").arg(path.front()));
  if (AssertionResult ok = clickAt(bar, bar->actionGeometry(menuAction).center()); !ok) return ok;
  QMenu* menu = menuAction->menu();
  for (int level = 1; level < path.size(); ++level) {
    if (!waitFor([&] { return menu->isVisible(); })) return failure(QStringLiteral("\"%1\" did not open").arg(path.at(level - 1)));
    settle();
    QAction* item = nullptr;
    for (QAction* a : menu->actions()) {
      if (a->text().remove(QLatin1Char('&')) == path.at(level)) item = a;
    }
    if (!item) return failure(QStringLiteral("\"%1\" has no \"%2\"").arg(path.at(level - 1), path.at(level)));
    if (!item->isEnabled()) return failure(QStringLiteral("\"%1\" is disabled").arg(path.at(level)));
    QMenu* next = item->menu();
    if (AssertionResult ok = clickAt(menu, menu->actionGeometry(item).center()); !ok) return ok;
    if (!next) break;
    menu = next;
  }
  settle();
  return AssertionSuccess();
}

AssertionResult JourneyDriver::openPaletteAndSearch(const QString& search) {
  auto* shell = window_->findChild<navigation::BaseNavigation*>();
  auto* box = shell && shell->topBar() ? shell->topBar()->commandBox() : nullptr;
  if (isShown(box)) {
    if (AssertionResult ok = click(box); !ok) return ok;
  } else if (AssertionResult ok = goByMenu({l10n::uiText(l10n::ShellText::menuView), l10n::uiText(l10n::ShellText::menuOpenCommandPalette)}); !ok) {
    return ok;
  }
  ui::components::CommandDialog* palette = nullptr;
  if (!waitFor([&] { return (palette = shownPalette()) != nullptr; }))
    return failure(QStringLiteral("the palette did not open"));
  settle();
  if (!search.isEmpty()) {
    if (AssertionResult ok = type(palette->searchField(), search); !ok) return ok;
    // The search runs after its pause; the test ends the pause instead of waiting it out.
    palette->flushSearchDebounce();
    settle();
  }
  return AssertionSuccess();
}

ui::components::CommandDialog* JourneyDriver::shownPalette() const {
  for (auto* d : QApplication::topLevelWidgets()) {
    if (auto* p = qobject_cast<ui::components::CommandDialog*>(d); p && p->isVisible()) return p;
  }
  return nullptr;
}

AssertionResult JourneyDriver::goByPalette(const QString& search, const QString& command) {
  if (AssertionResult ok = openPaletteAndSearch(search); !ok) return ok;
  ui::components::CommandDialog* palette = shownPalette();
  if (!palette) return failure(QStringLiteral("the palette closed"));
  ui::components::CommandRow* row = nullptr;
  waitFor([&] {
    for (auto* r : palette->rows()) {
      if (r->name() == command && isShown(r)) row = r;
    }
    return row != nullptr;
  });
  if (!row) {
    QStringList names;
    for (auto* r : palette->rows()) names << r->name();
    return failure(QStringLiteral("the palette lists no \"%1\" (it lists: %2)").arg(command, names.join(QStringLiteral(", "))));
  }
  if (AssertionResult ok = click(row); !ok) return ok;
  settle();
  return AssertionSuccess();
}

// ---- time ----

bool JourneyDriver::waitFor(const std::function<bool()>& done) { return pumpUntil(done); }

void JourneyDriver::settle() {
  for (int i = 0; i < 3; ++i) {
    processPendingEvents();
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible()) finishAnimations(top);
    }
  }
  processPendingEvents();
}

void JourneyDriver::quiet() {
  for (int round = 0; round < 3; ++round) {
    if (auto workers = objects_.workerPool()) workers->waitForDone();
    waitForWorkPool();
    settle();
    fireTimers();
    // Home's reloads wait on timers of its controller, which no window holds: the tiles' fetch
    // after stored data changed and the dashboards' read after a sign-in.
    if (auto home = objects_.homeController()) {
      for (QTimer* pending : {home->dataRefresh().timer(), home->signInReload().timer()}) {
        if (pending && pending->isActive()) test::fireTimers(pending);
      }
    }
    settle();
  }
}

void JourneyDriver::fireTimers(QObject* root) {
  if (root) {
    test::fireTimers(root);
  } else {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible()) test::fireTimers(top);
    }
  }
  processPendingEvents();
}

}  // namespace vadavuv::test
