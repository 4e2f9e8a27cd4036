#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "integrations/screens/integration_info_controller.h"

namespace vadavuv::integrations {

class IntervalsCredentialsStorage;
struct IntervalsClientOptions;

// The Intervals.icu page's state: whether credentials are stored, whether Intervals.icu refused
// the stored key, whether the keyring could be read at all. The key itself is never held here.
class IntervalsIntegrationInfoController : public IntegrationInfoController {
  Q_OBJECT

 public:
  explicit IntervalsIntegrationInfoController(std::shared_ptr<IntegrationScreenServices> services);
  ~IntervalsIntegrationInfoController() override;

  ui::components::Observable<bool> isConnected{false};
  ui::components::Observable<bool> isValidating{false};
  ui::components::Observable<QString> athleteId;
  ui::components::Observable<QString> errorMessage;
  // Intervals.icu answered 401 to the stored key: the page asks for a new one.
  ui::components::Observable<bool> keyRejected{false};
  // The keyring could not be read: its error, shown in place of "Not Connected".
  ui::components::Observable<std::optional<QString>> storeError;

  void onInit();
  // Reads the keyring on a pool thread; the state follows when it answers (isLoading meanwhile).
  void checkConnectionStatus();
  // Validates against Intervals.icu on a pool thread and stores both values on success; `done`
  // (on this object's thread) gets whether the account is connected.
  void validateAndSaveCredentials(const QString& apiKey, const QString& athleteId, std::function<void(bool)> done);
  // Clears the keyring's entries on a pool thread; `done` gets the error text of a failure.
  void disconnect(std::function<void(std::optional<QString> error)> done = {});
  // False with the in-memory store: the key lasts until the application closes.
  bool keyPersists() const;

  // "Connected"-style toasts go here (the services' dialog host by default).
  void setToastContextForTesting(std::function<QWidget*()> context) { toastContext_ = std::move(context); }

 private:
  void toast(const QString& title, const QString& message, int kind) const;

  std::shared_ptr<IntervalsCredentialsStorage> credentials_;
  std::shared_ptr<IntervalsClientOptions> clientOptions_;
  std::function<QWidget*()> toastContext_;
  // Counts keyring reads and writes: only the newest one's answer is shown.
  int keyringGeneration_ = 0;
};

}  // namespace vadavuv::integrations
