/*
 * Keeps the connection state of the Intervals.icu page in step with the stored credentials.
 * Storage and network work runs in background jobs that capture the store by shared pointer and
 * the controller by QPointer, so a job can end after the page is gone. Reads and disconnects each
 * take a number from keyringGeneration_, and an answer changes the connection state only while its
 * number is still the newest. Opening the page, a finished sync run and a successful save all lead
 * to checkConnectionStatus, which publishes what the keyring holds.
 */
#include "integrations/screens/intervals_integration_info_controller.h"

#include <QPointer>

#include "common_components/snackbar/app_snackbar.h"
#include "http/background_call.h"
#include "integrations/base_sync.h"
#include "integrations/intervals/intervals_api_client.h"
#include "integrations/intervals/intervals_athlete_id.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/integration_texts.h"
#include "navigation/dialog_host.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

// The base gets a copy of `services`, not a move: the initialisers after it still read from the
// pointer, which must not be null.
IntervalsIntegrationInfoController::IntervalsIntegrationInfoController(
    std::shared_ptr<IntegrationScreenServices> services)
    : IntegrationInfoController(IntervalsIntegration(), services),
      credentials_(services->intervalsCredentials),
      clientOptions_(services->intervalsClientOptions) {
  // Without a dispatcher the state is read only by onInit, after a save, or when the page asks.
  if (services->dispatcher) {
    // A run may find the key refused: the page follows.
    connect(services->dispatcher.get(), &SyncDispatcher::runFinished, this, [this](const QString& name, bool) {
      // Compared by name, so that a run of another integration does not cost a keyring read.
      if (name == integration().name()) checkConnectionStatus();
    });
  }
}

IntervalsIntegrationInfoController::~IntervalsIntegrationInfoController() = default;

void IntervalsIntegrationInfoController::onInit() { checkConnectionStatus(); }

// A missing store gives false too, the same answer as a store that forgets at exit.
bool IntervalsIntegrationInfoController::keyPersists() const { return credentials_ && credentials_->persistsBetweenRuns(); }

// `kind` is a SnackbarType passed as int: callers cast it and it is cast back below, so the header
// does not need the snackbar's enum.
void IntervalsIntegrationInfoController::toast(const QString& title, const QString& message, int kind) const {
  QWidget* context = toastContext_           ? toastContext_()
                     : services().dialogs ? services().dialogs->dialogParent()
                                          : nullptr;
  // With no widget to show it on, the message is dropped. A test context that returns null is not
  // replaced by the dialog host.
  if (!context) return;
  ui::components::showVadavuvSnackbar(context, title, message, static_cast<ui::components::SnackbarType>(kind));
}

namespace {

// What the keyring holds for the page (each read is another process, up to its time-out).
struct IntervalsStoredState {
  bool connected = false;
  // Empty unless `connected` is true.
  QString athleteId;
  bool keyRejected = false;
  // Set only when the read threw; the other fields then hold their defaults.
  std::optional<QString> error;
};

// Runs on the worker, so it touches only the store it is given. A std::exception becomes `error`
// in the result, and so reaches the page through the ordinary answer.
IntervalsStoredState readStoredState(const std::shared_ptr<IntervalsCredentialsStorage>& credentials) {
  IntervalsStoredState state;
  try {
    // Thrown inside the try so that a missing store is reported the same way as an unreadable
    // keyring, not as "no credentials stored".
    if (!credentials) throw IntervalsCredentialsError("No secure credential store");
    const auto stored = credentials->getCredentials();
    state.connected = stored.has_value();
    if (stored) state.athleteId = stored->athleteId;
    // Asked only when a key is stored: the && spares a second slow read for an answer that would
    // mean nothing.
    state.keyRejected = stored && credentials->isKeyRejected();
  } catch (const std::exception& error) {
    getLogger().error(QStringLiteral("Error checking Intervals connection status"), QString::fromUtf8(error.what()));
    // Drops what was filled in before the throw. If getCredentials() succeeds and isKeyRejected()
    // throws, `connected` would otherwise stay true beside an error.
    state = IntervalsStoredState{};
    state.error = QString::fromUtf8(error.what());
  }
  return state;
}

}  // namespace

void IntervalsIntegrationInfoController::checkConnectionStatus() {
  isLoading.set(true);
  // Makes the answers of earlier reads stale. Two quick calls take, say, 4 and 5: the answer to 4
  // finds 5 in the counter and is dropped whichever comes first, and only the answer to 5 lowers
  // isLoading.
  const int generation = ++keyringGeneration_;
  // A copy for the worker to capture, so that the job does not reach through the controller.
  auto credentials = credentials_;
  QPointer<IntervalsIntegrationInfoController> self(this);
  // The keyring is read off the window's thread; the page shows the state when it answers.
  http::callInBackground<IntervalsStoredState>(
      this, [credentials] { return readStoredState(credentials); },
      [self, generation](IntervalsStoredState state) {
        // A later read or a disconnect has the newer word.
        if (!self || generation != self->keyringGeneration_) return;
        self->isConnected.set(state.connected);
        // With nothing stored, or after a failed read, the id shown before is kept; disconnect()
        // clears it itself.
        if (state.connected) self->athleteId.set(state.athleteId);
        self->keyRejected.set(state.keyRejected);
        // Also clears an earlier error, since a good read carries none.
        self->storeError.set(state.error);
        self->isLoading.set(false);
      },
      [self, generation](std::exception_ptr) {
        // Reached only for failures that readStoredState did not turn into a state. The other
        // values stay as last known.
        if (self && generation == self->keyringGeneration_) self->isLoading.set(false);
      });
}

// `done` may be empty. It gets true only after the credentials are stored and false for bad input,
// a refusal or an error; it is not called if the controller is destroyed before the job ends.
void IntervalsIntegrationInfoController::validateAndSaveCredentials(const QString& apiKey, const QString& athlete,
                                                                    std::function<void(bool)> done) {
  // Checked before the form of the id, so that an empty id gets the "enter both" text.
  if (apiKey.isEmpty() || athlete.isEmpty()) {
    const QString text = l10n::uiText(l10n::IntegrationText::intervalsEnterBoth);
    errorMessage.set(text);
    toast(l10n::uiText(l10n::IntegrationText::intervalsValidationError), text, static_cast<int>(ui::components::SnackbarType::error));
    if (done) done(false);
    return;
  }
  if (!isIntervalsAthleteId(athlete)) {
    // Nothing is sent: the id goes into every request path along with the key.
    errorMessage.set(intervalsAthleteIdFormText());
    toast(l10n::uiText(l10n::IntegrationText::intervalsValidationError), intervalsAthleteIdFormText(),
          static_cast<int>(ui::components::SnackbarType::error));
    if (done) done(false);
    return;
  }
  isValidating.set(true);
  errorMessage.set(QString());
  auto credentials = credentials_;
  // Copied by value: the worker uses its own options even if the shared ones change meanwhile.
  const IntervalsClientOptions options = clientOptions_ ? *clientOptions_ : IntervalsClientOptions{};
  QPointer<IntervalsIntegrationInfoController> self(this);
  // Validation and the keyring writes run off the UI thread; the answer comes back here.
  http::callInBackground<int>(
      this,
      [apiKey, athlete, options, credentials]() -> int {
        auto client = IntervalsApiClient::withCredentials(apiKey, athlete, options);
        const IntervalsResult valid = client->validateCredentials();
        // The result is already held in `valid`, so the client can be closed before the outcome is
        // looked at, for an accepted and a refused key alike.
        client->dispose();
        if (valid.isFailure()) {
          // No answer, or the service failing, says nothing of the key: that is an error, not a rejection.
          const IntervalsError& failure = valid.error();
          // A 401 returns 0 and ends as "could not connect"; a 503, or status 0, throws and ends
          // in the error callback with the failure's message.
          if (failure.status == 0 || failure.status >= 500) throw std::runtime_error(failure.message.toStdString());
          return 0;
        }
        getLogger().debug(QStringLiteral("Saving Intervals credentials for athlete: ") + athlete);
        if (!credentials) throw IntervalsCredentialsError("No secure credential store");
        // Reached only once the service has accepted the pair, so a refused key does not overwrite
        // a stored one.
        credentials->saveCredentials(apiKey, athlete);
        getLogger().debug(QStringLiteral("Credentials saved successfully"));
        return 1;
      },
      [self, athlete, done](int connected) {
        // The credentials are already stored by now; a page that is gone only misses the display.
        if (!self) return;
        if (connected) {
          self->athleteId.set(athlete);
          self->errorMessage.set(QString());
          self->isConnected.set(true);
          self->toast(l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::IntegrationText::intervalsConnectedToast),
                      static_cast<int>(ui::components::SnackbarType::success));
          // The values set above show at once; this read then brings keyRejected and storeError up
          // to date, which this branch leaves alone. Its new number also stops a read begun before
          // the save from setting isConnected back to false.
          self->checkConnectionStatus();
        } else {
          const QString text = l10n::uiText(l10n::IntegrationText::intervalsCouldNotConnect);
          self->errorMessage.set(text);
          self->toast(l10n::uiText(l10n::IntegrationText::integrationsConnectionFailed), text, static_cast<int>(ui::components::SnackbarType::error));
        }
        self->isValidating.set(false);
        // Called last, when the observables already hold the outcome.
        if (done) done(connected != 0);
      },
      [self, done](std::exception_ptr error) {
        if (!self) return;
        const QString text = syncErrorText(error);
        getLogger().error(QStringLiteral("Error validating Intervals credentials"), text);
        self->errorMessage.set(l10n::uiText(l10n::IntegrationText::intervalsErrorPrefix).arg(text));
        self->toast(l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::IntegrationText::intervalsCouldNotValidate).arg(text),
                    static_cast<int>(ui::components::SnackbarType::error));
        self->isValidating.set(false);
        if (done) done(false);
      });
}

void IntervalsIntegrationInfoController::disconnect(std::function<void(std::optional<QString>)> done) {
  isLoading.set(true);
  // Shares the counter with the reads, so a read begun before the disconnect cannot show the
  // account as connected again.
  const int generation = ++keyringGeneration_;
  auto credentials = credentials_;
  QPointer<IntervalsIntegrationInfoController> self(this);
  http::callInBackground<int>(
      this,
      [credentials]() -> int {
        if (!credentials) throw IntervalsCredentialsError("No secure credential store");
        credentials->clearCredentials();
        return 1;
      },
      [self, generation, done](int) {
        if (!self) return;
        // If a sync run ends meanwhile and starts a read, disconnect may hold 7 while the counter
        // is 8: the state, isLoading included, is then left to that read. The toast and `done`
        // still follow, as the entries were cleared either way.
        if (generation == self->keyringGeneration_) {
          self->athleteId.set(QString());
          self->errorMessage.set(QString());
          self->isConnected.set(false);
          self->keyRejected.set(false);
          self->isLoading.set(false);
        }
        self->toast(l10n::uiText(l10n::IntegrationText::intervalsDisconnectedTitle), l10n::uiText(l10n::IntegrationText::intervalsDisconnectedToast),
                    static_cast<int>(ui::components::SnackbarType::info));
        if (done) done(std::nullopt);
      },
      [self, generation, done](std::exception_ptr error) {
        if (!self) return;
        const QString text = syncErrorText(error);
        getLogger().error(QStringLiteral("Error disconnecting from Intervals"), text);
        // isConnected and athleteId keep their values: a failed clear is no proof that the entries
        // are gone.
        if (generation == self->keyringGeneration_) self->isLoading.set(false);
        self->toast(l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::IntegrationText::intervalsCouldNotDisconnect).arg(text),
                    static_cast<int>(ui::components::SnackbarType::error));
        if (done) done(text);
      });
}

}  // namespace vadavuv::integrations

#include "moc_intervals_integration_info_controller.cpp"
