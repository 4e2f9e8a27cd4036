/*
 * Runs each provider sync on a worker thread and brings its end back to the dispatcher's thread.
 * sync() marks the integration as running and starts the thread; the thread's finished signal
 * leads to finishRun(), which tells the user, runs the follow-up hook, records the result and
 * calls done. The maps have no lock, so they belong to the dispatcher's thread, and the worker
 * shares only the outcome, the failed-save counter, the stop flags and the cancel token. A series
 * of integrations is chained through done, one run starting when the one before has ended.
 */
#include "integrations/base_sync.h"

#include <QThread>

#include <algorithm>

#include "features/training/model/session_model.h"
#include "http/api_error.h"
#include "http/cancel_token.h"
#include "http/http_client_error.h"
#include "l10n/texts/integration_texts.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

// The result has one entry per session, in the same order, so callers can match them by index. If
// the save throws for three sessions, all three entries hold that one exception.
std::vector<std::exception_ptr> saveSessionsTogether(const SaveSessionsTogether& save,
                                                     const std::vector<training::TrainingSession>& sessions) {
  std::vector<std::exception_ptr> errors;
  if (sessions.empty()) return errors;
  try {
    if (!save) throw std::runtime_error("no training save");
    errors = save(sessions);
  } catch (...) {
    errors.assign(sessions.size(), std::current_exception());
  }
  // Forces the length to match; entries a save did not return become null, which reads as stored.
  errors.resize(sessions.size());
  return errors;
}

// An exception_ptr can only be inspected by throwing it again, hence the try block; null gives an
// empty text.
QString syncErrorText(std::exception_ptr error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

// Answers only for an ApiError that needs the user. The catch-all takes the rethrown error of
// another type, which would otherwise escape to the caller.
std::optional<QString> reconnectMessageFor(std::exception_ptr error, const QString& name) {
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const http::ApiError& e) {
    if (http::needsUserAction(e)) return http::getUserFriendlyMessage(e.errorCode(), name);
  } catch (...) {
  }
  return std::nullopt;
}

bool isBackendUnreachable(std::exception_ptr error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const http::HttpClientError& e) {
    return e.isUnreachable();
  } catch (...) {
  }
  return false;
}

SyncDispatcher::SyncDispatcher(std::shared_ptr<SyncLoadingController> controller, SyncDispatcherHooks hooks,
                               QObject* parent)
    : QObject(parent), controller_(std::move(controller)), hooks_(std::move(hooks)) {
  if (!hooks_.now) hooks_.now = [] { return QDateTime::currentDateTime(); };
  // A negative wait is raised to 0, since converting it to unsigned would turn it into an enormous
  // sleep.
  if (!hooks_.pause) hooks_.pause = [](int ms) { QThread::msleep(static_cast<unsigned long>(std::max(ms, 0))); };
}

// Waiting in the body keeps controller_, which the workers reach through a plain pointer, alive
// until they are done. Members are destroyed only afterwards.
SyncDispatcher::~SyncDispatcher() { stopAll(); }

QString SyncDispatcher::failedSavesTitle(const AvailableIntegration& integration) {
  return integration.displayName() + QStringLiteral(" sync finished with errors");
}

QString SyncDispatcher::failedSavesMessage(int count) {
  // The parentheses are needed: + binds tighter than ?:, so without them the closing sentence
  // would be joined to the plural form only.
  return (count == 1 ? QStringLiteral("1 record could not be stored")
                     : QStringLiteral("%1 records could not be stored").arg(count)) +
         QStringLiteral(". The rest was saved, and the next sync tries them again.");
}

QString SyncDispatcher::noticesTitle(const AvailableIntegration& integration) {
  return integration.displayName() + QStringLiteral(" sync left some data out");
}

QStringList SyncDispatcher::noticesOfLastRun(const AvailableIntegration& integration) const {
  const auto it = lastNotices_.find(integration);
  return it == lastNotices_.end() ? QStringList() : it->second;
}

int SyncDispatcher::failedSavesOfLastRun(const AvailableIntegration& integration) const {
  const auto it = lastFailedSaves_.find(integration);
  return it == lastFailedSaves_.end() ? 0 : it->second;
}

void SyncDispatcher::setProvider(IntegrationKind kind, ProviderSync provider) { providers_[kind] = std::move(provider); }

bool SyncDispatcher::isRunning(const AvailableIntegration& integration) const {
  // A finished integration stays in the map with false, so being present does not mean running.
  const auto it = running_.find(integration);
  return it != running_.end() && it->second;
}

void SyncDispatcher::sync(const AvailableIntegration& integration, const DateTimeRange& range, Done done) {
  if (isRunning(integration)) {
    getLogger().debug(QStringLiteral("Already syncing, skipping...."));
    if (done) done(nullptr);
    return;
  }
  // Set before anything else happens, so a second request for the same integration is turned away
  // from here on.
  running_[integration] = true;
  getLogger().debug(QStringLiteral("Starting sync for %1, start time: %2")
                        .arg(integration.name(), hooks_.now().toString(Qt::ISODateWithMs)));
  // Without a usable provider, or after stopAll(), no thread is started: finishRun() runs inside
  // this call and done is called before sync() returns.
  const auto provider = providers_.find(integration.kind());
  if (provider == providers_.end() || !provider->second || *stop_) {
    // The system's own source fetches nothing; the backup step still runs.
    finishRun(integration, nullptr, done);
    return;
  }
  // A copy, so a later setProvider() does not touch the run under way.
  ProviderSync run = provider->second;
  // Written by the worker and read only after the thread has finished; it stays null when the
  // provider returns normally.
  auto outcome = std::make_shared<std::exception_ptr>();
  ProviderRunContext context;
  context.reporter = SyncReporter(controller_.get());
  // A flag for this run alone, so stopRunning() can end it without affecting later runs, while
  // stop_ is shared by all. The lambda holds both flags by shared pointer and never touches the
  // dispatcher from the worker.
  auto ended = std::make_shared<std::atomic_bool>(false);
  runStops_[integration.name()] = ended;
  context.stopRequested = [stop = stop_, ended] { return stop->load() || ended->load(); };
  context.pause = hooks_.pause;
  // Quitting cancels the run's requests too, so a hung answer does not hold up the exit.
  auto cancel = std::make_shared<http::CancelToken>();
  if (*stop_) cancel->cancel();
  cancels_[integration.name()] = cancel;
  QThread* thread = QThread::create([run, range, context, outcome, cancel]() mutable {
    const http::ScopedThreadCancel scopedCancel(cancel);
    // An exception leaving the thread function would terminate the process, so it is kept in
    // outcome and handed to finishRun().
    try {
      run(range, context);
    } catch (...) {
      *outcome = std::current_exception();
    }
  });
  thread->setObjectName(QStringLiteral("sync-") + integration.name());
  // The dispatcher's child: going, it waits for the run (stopAll) and deletes the thread, whose
  // end queued to it below never comes then.
  thread->setParent(this);
  threads_[integration.name()] = thread;
  QPointer<SyncDispatcher> self(this);
  connect(thread, &QThread::finished, this, [self, thread, integration, done, outcome, failed = context.failedSaves] {
    if (!self) return;
    // These entries go before finishRun(), because its done may start the same integration again;
    // erasing afterwards would remove the new run's thread, flag and token.
    self->threads_.erase(integration.name());
    self->runStops_.erase(integration.name());
    self->cancels_.erase(integration.name());
    thread->deleteLater();
    self->finishRun(integration, *outcome, done, failed->count.load(), failed->shownByRun.load(),
                    failed->notices());
  });
  // Started only after the connection above exists, so even a run that ends at once is noticed.
  thread->start();
}

void SyncDispatcher::finishRun(const AvailableIntegration& integration, std::exception_ptr error, const Done& done,
                               int failedSaves, bool failedSavesShown, const QStringList& notices) {
  // Only errors with a reconnect text are shown here; others reach the user through whoever passed
  // done.
  if (error) {
    if (hooks_.reconnectMessage) {
      if (auto message = hooks_.reconnectMessage(error, integration.name()); message && hooks_.toast) {
        hooks_.toast(l10n::uiText(l10n::IntegrationText::syncErrorTitle).arg(integration.name()), *message, true);
      }
    }
    // An unreachable backend is told once by the client's reachability notice, not per run.
  } else {
    if (failedSaves > 0) {
      getLogger().warning(QStringLiteral("%1 sync finished with %2 failed saves").arg(integration.name()).arg(failedSaves));
    }
    for (const QString& line : notices) getLogger().warning(integration.name() + QStringLiteral(" sync: ") + line);
    // One toast: the saves to retry first, then what was left out for good.
    QStringList lines;
    // With 3 failed saves the run has not shown and one notice, the toast has two lines under the
    // failed-saves title. If the run has shown its count and there are no notices, no toast
    // appears.
    if (failedSaves > 0 && !failedSavesShown) lines << failedSavesMessage(failedSaves);
    lines << notices;
    if (!lines.isEmpty() && hooks_.toast) {
      hooks_.toast(failedSaves > 0 && !failedSavesShown ? failedSavesTitle(integration) : noticesTitle(integration),
                   lines.join(QLatin1Char('\n')), true);
    }
    // What was stored is kept, so the backup still runs.
    if (hooks_.afterSuccessfulSync) {
      // An exception passing through here would leave running_ true, and later syncs of this
      // integration would be skipped.
      try {
        hooks_.afterSuccessfulSync();
      } catch (const std::exception& e) {
        getLogger().error(QStringLiteral("Error triggering backup after sync"), QString::fromUtf8(e.what()));
      }
    }
  }
  // The state is settled before the signal and done, since both may start a new run and
  // startSync() reads the last results in its done.
  running_[integration] = false;
  lastFailedSaves_[integration] = error ? 0 : failedSaves;
  lastNotices_[integration] = error ? QStringList() : notices;
  // Stricter than done: two failed saves without an error emit false here, while done still gets
  // null.
  Q_EMIT runFinished(integration.name(), !error && failedSaves == 0);
  if (done) done(error);
}

void SyncDispatcher::syncConnectedIntegrations(std::function<void(std::optional<QString>)> done) {
  auto queue = std::make_shared<std::vector<AvailableIntegration>>();
  // Names the registry does not know are dropped. The range is fixed once below, so later
  // integrations in the queue get the same 28 days as the first.
  for (const QString& name : activeIntegrations()) {
    if (auto integration = integrationByName(name)) queue->push_back(*integration);
  }
  const QDateTime now = hooks_.now();
  syncNext(queue, DateTimeRange{now.addDays(-28), now}, std::move(done));
}

void SyncDispatcher::syncNext(std::shared_ptr<std::vector<AvailableIntegration>> queue, DateTimeRange range,
                              std::function<void(std::optional<QString>)> done) {
  if (queue->empty()) {
    if (done) done(std::nullopt);
    return;
  }
  // Copied out before the erase, which would leave a reference pointing at the next element.
  const AvailableIntegration next = queue->front();
  queue->erase(queue->begin());
  QPointer<SyncDispatcher> self(this);
  // Only an error ends the chain; failed saves and notices do not. An integration already syncing
  // counts as done at once, so the chain moves on without waiting for it.
  sync(next, range, [self, queue, range, done](std::exception_ptr error) {
    if (error) {
      if (done) done(syncErrorText(error));
      return;
    }
    if (self) self->syncNext(queue, range, done);
  });
}

void SyncDispatcher::stopAll() {
  // The flag is not cleared again, so a sync() after this ends without fetching. It is set before
  // the cancelling, so that a run whose request breaks off can already see the stop.
  stop_->store(true);
  for (const auto& [name, cancel] : cancels_) cancel->cancel();
  const auto threads = threads_;
  // wait() blocks without handling events, so the queued ends of these runs are not processed in
  // this loop.
  for (const auto& [name, thread] : threads) thread->wait();
}

void SyncDispatcher::stopRunning() {
  // The entries stay until the threads finish, and until then a new sync() of the same integration
  // is skipped.
  for (const auto& [name, ended] : runStops_) ended->store(true);
  // Their requests would go out without a session; end those under way too.
  for (const auto& [name, cancel] : cancels_) cancel->cancel();
}

bool SyncDispatcher::isIntegrationActive(const QString& name) {
  const auto integration = integrationByName(name);
  // The namespace is spelled out because the member of the same name hides the free function. A
  // null sign-in is handled there.
  return integration && integrations::isIntegrationActive(*integration, signIn_.get());
}

// No sign-in, signed out and a failed read all give an empty list; syncConnectedIntegrations()
// then has nothing to do and ends without an error.
QStringList SyncDispatcher::activeIntegrations() {
  QStringList names;
  if (!signIn_) return names;
  try {
    if (const auto active = signIn_->activeIntegrations()) {
      for (const auto& entry : *active) names << entry.name;
    }
  } catch (const std::exception& error) {
    getLogger().warning(QStringLiteral("Failed to read the connected integrations"), QString::fromUtf8(error.what()));
  }
  return names;
}

void SyncDispatcher::startSync(const QString& name, const QDateTime& start, const QDateTime& end) {
  const auto integration = integrationByName(name);
  if (!integration) return;
  // sync() would report a run already under way as ended without error, and the toast below would
  // announce a finished sync too early.
  if (isRunning(*integration)) return;
  QPointer<SyncDispatcher> self(this);
  const QString display = integration->displayName();
  sync(*integration, DateTimeRange{start, end}, [self, display, integration = *integration](std::exception_ptr error) {
    if (!self || !self->hooks_.toast) return;
    // A run with failed saves or notices has had its warning already.
    if (!error && (self->failedSavesOfLastRun(integration) > 0 || !self->noticesOfLastRun(integration).isEmpty())) return;
    if (error) {
      self->hooks_.toast(display + QStringLiteral(" sync failed"), syncErrorText(error), true);
    } else {
      self->hooks_.toast(display + QStringLiteral(" synced"), QStringLiteral("The sync finished."), false);
    }
  });
}

}  // namespace vadavuv::integrations

#include "moc_base_sync.cpp"
