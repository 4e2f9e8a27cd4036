#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vadavuv::settings {

class SettingsNotifier;
struct SettingsModel;

// The editable state of the local HTTP API card and the assistant's custom model address. Fills
// itself from the settings, follows their later changes and the server's running state; saves
// only through the settings notifier (the store keeps the password in the keyring).
class AdvancedSettingsController : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMinPort = 1024;
  static constexpr int kMaxPort = 65535;

  static constexpr const char* kPasswordNotKeptNotice =
      "The password cannot be kept on this machine: after the next start the API stays off until you enter the "
      "password here again and save.";

  // `isServerRunning` answers whether the API listens now; none: it does not. `passwordPersists`
  // answers whether a saved password is still there at the next start (a keyring); none: it is.
  AdvancedSettingsController(std::shared_ptr<SettingsNotifier> notifier, std::function<bool()> isServerRunning = {},
                             std::function<bool()> passwordPersists = {}, QObject* parent = nullptr);
  ~AdvancedSettingsController() override;

  // Lifecycle: at construction, at the first show of a form, at destruction.
  void onReady();
  void onClose();

  QString customModelUrlText() const { return customModelUrl_; }
  QString portText() const { return portText_; }
  QString userNameText() const { return userName_; }
  QString passwordText() const { return password_; }
  // The web pages allowed to call the API besides its own, comma-separated
  // ("https://example.com, http://localhost:3000").
  QString allowedOriginsText() const { return allowedOrigins_; }
  bool enabled() const { return enabled_; }
  bool running() const { return running_; }
  int port() const { return port_; }
  // The API's state as the card tells it: running and where, off and why.
  QString stateText() const;

  void setCustomModelUrlText(const QString& text);
  // Keeps the text; the port follows only a whole number from 1024 to 65535.
  void setPortText(const QString& text);
  void setUserNameText(const QString& text);
  void setPasswordText(const QString& text);
  void setAllowedOriginsText(const QString& text);
  // Turning on needs a user name and a password (the server would refuse to start without).
  void setEnabled(bool enabled);
  // The server's running state: running forces the switch on; nothing turns it back off.
  void setRunning(bool running);

  // Why the switch cannot be on, empty when it can.
  QString enableProblem() const;
  // The typed port is not one the API can use.
  QString portProblem() const;
  // An allowed origin that is not one ("scheme://host[:port]", http or https).
  QString originsProblem() const;
  // Stores the card's values; false (and nothing stored) while a problem shows.
  bool save();
  // What the last save has to tell beside storing (the password not kept); empty otherwise.
  QString saveNotice() const { return saveNotice_; }

 Q_SIGNALS:
  void changed();

 private:
  void onInit();
  void syncFromSettings(const SettingsModel& settings);
  void takeCredentials(const SettingsModel& settings);

  std::shared_ptr<SettingsNotifier> notifier_;
  std::function<bool()> passwordPersists_;
  QString saveNotice_;
  QString customModelUrl_;
  QString portText_;
  QString userName_;
  QString password_;
  QString allowedOrigins_;
  bool enabled_ = false;
  bool running_ = false;
  int port_ = 19001;
  bool hasCredentials_ = true;
  bool storedEnabled_ = false;
  bool enableRefused_ = false;
  QMetaObject::Connection settingsListener_;
};

// The search of the local HTTP API's request log.
class HttpLogsController : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  QString searchQuery() const { return searchQuery_; }
  void setSearchText(const QString& text);
  // The lines that contain the search, case aside; all of them for an empty search.
  QStringList filter(const QStringList& lines) const;

 Q_SIGNALS:
  void searchQueryChanged(const QString& query);

 private:
  QString searchQuery_;
};

}  // namespace vadavuv::settings
