/*
 * Holds the typed values of the API form apart from the stored settings until save() writes them
 * through the notifier. Construction fills them in, and the first onReady() reads them again and
 * starts following the notifier. Setters accept unfinished text and emit changed; the problem
 * methods then judge that text, and save() stores nothing while one of them answers. The running
 * flag only goes from false to true, and it holds the switch on.
 */
#include "features/settings_pages/advanced_settings_controller.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include "app_settings/settings_provider/settings_notifier.h"
#include "l10n/texts/settings_texts.h"

namespace vadavuv::settings {
namespace {

// Splits at commas and white space, drops trailing slashes and keeps the first of entries that
// differ in case alone: "a/, A b" gives "a" and "b". The slash must go because isWebOrigin refuses
// any path, even a bare "/".
QStringList originList(const QString& text) {
  QStringList out;
  for (const QString& part : text.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
    QString origin = part.trimmed();
    while (origin.endsWith(QLatin1Char('/'))) origin.chop(1);
    if (!origin.isEmpty() && !out.contains(origin, Qt::CaseInsensitive)) out << origin;
  }
  return out;
}

// What a browser sends as a page's origin: the scheme, the host and a port, nothing more.
bool isWebOrigin(const QString& origin) {
  // Strict parsing refuses a malformed address instead of repairing it. Text without a scheme
  // fails too: "localhost:3000" is read as having the scheme "localhost".
  const QUrl url(origin, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty() && url.path().isEmpty() &&
         !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty();
}

}  // namespace

AdvancedSettingsController::AdvancedSettingsController(std::shared_ptr<SettingsNotifier> notifier,
                                                       std::function<bool()> isServerRunning,
                                                       std::function<bool()> passwordPersists, QObject* parent)
    : QObject(parent), notifier_(std::move(notifier)), passwordPersists_(std::move(passwordPersists)) {
  onInit();
  // Comes after onInit(), which sets the switch from the stored value and would undo what a
  // running server forces on.
  if (isServerRunning && isServerRunning()) setRunning(true);
}

AdvancedSettingsController::~AdvancedSettingsController() { onClose(); }

void AdvancedSettingsController::onInit() {
  if (!notifier_) return;
  const SettingsModel& s = notifier_->settings();
  customModelUrl_ = s.customLLMUrl.value_or(QString());
  enabled_ = s.httpServer.enabled;
  port_ = s.httpServer.port;
  portText_ = QString::number(port_);
  // The suggested name only when none is stored: a password that was not kept leaves its name.
  userName_ = QStringLiteral("vadavuv");
  password_.clear();
  allowedOrigins_ = s.httpServer.allowedOrigins.join(QStringLiteral(", "));
  takeCredentials(s);
}

void AdvancedSettingsController::takeCredentials(const SettingsModel& s) {
  // A missing stored value leaves the field as it is, so a settings change elsewhere does not wipe
  // a name or password being typed. hasCredentials_ and storedEnabled_ describe what is stored,
  // not what is typed.
  if (s.httpServer.username) userName_ = *s.httpServer.username;
  if (s.httpServer.password) password_ = *s.httpServer.password;
  hasCredentials_ = s.httpServer.username && s.httpServer.password;
  storedEnabled_ = s.httpServer.enabled;
}

QString AdvancedSettingsController::stateText() const {
  if (running_) return l10n::uiText(l10n::SettingsText::httpApiRunningOn).arg(port_);
  // Switched on, but the keyring kept no password over the restart: the API could not start.
  if (storedEnabled_ && !hasCredentials_) return l10n::uiText(l10n::SettingsText::httpApiOffWithoutPassword);
  return l10n::uiText(l10n::SettingsText::httpApiNotRunning);
}

void AdvancedSettingsController::onReady() {
  // The live connection doubles as the "already started" mark. The values are read once more
  // before connecting, since the settings may have changed after construction.
  if (!notifier_ || settingsListener_) return;
  syncFromSettings(notifier_->settings());
  settingsListener_ = connect(notifier_.get(), &SettingsNotifier::changed, this,
                              [this] { syncFromSettings(notifier_->settings()); });
}

void AdvancedSettingsController::onClose() {
  if (settingsListener_) disconnect(settingsListener_);
  // An empty connection lets a later onReady() connect again.
  settingsListener_ = {};
}

void AdvancedSettingsController::syncFromSettings(const SettingsModel& s) {
  enabled_ = s.httpServer.enabled || running_;
  port_ = s.httpServer.port;
  portText_ = QString::number(port_);
  allowedOrigins_ = s.httpServer.allowedOrigins.join(QStringLiteral(", "));
  takeCredentials(s);
  enableRefused_ = false;
  Q_EMIT changed();
}

void AdvancedSettingsController::setCustomModelUrlText(const QString& text) {
  customModelUrl_ = text;
  Q_EMIT changed();
}

void AdvancedSettingsController::setPortText(const QString& text) {
  portText_ = text;
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  // Port 80 or "abc" stays visible in the text while port_ keeps its last usable value.
  // portProblem() applies the same test, so once it is empty port_ equals the typed number.
  if (ok && value >= kMinPort && value <= kMaxPort) port_ = value;
  Q_EMIT changed();
}

void AdvancedSettingsController::setUserNameText(const QString& text) {
  userName_ = text;
  saveNotice_.clear();
  // Filling in the missing part lifts the refusal but does not switch the API on; that takes
  // another click. A name of spaces counts as missing, a password of spaces does not.
  if (!userName_.trimmed().isEmpty() && !password_.isEmpty()) enableRefused_ = false;
  Q_EMIT changed();
}

void AdvancedSettingsController::setPasswordText(const QString& text) {
  password_ = text;
  saveNotice_.clear();
  if (!userName_.trimmed().isEmpty() && !password_.isEmpty()) enableRefused_ = false;
  Q_EMIT changed();
}

void AdvancedSettingsController::setAllowedOriginsText(const QString& text) {
  allowedOrigins_ = text;
  Q_EMIT changed();
}

void AdvancedSettingsController::setEnabled(bool enabled) {
  if (enabled && (userName_.trimmed().isEmpty() || password_.isEmpty())) {
    enableRefused_ = true;
    // enabled_ has not changed, yet the signal is needed: it makes the form reset its switch and
    // show the reason.
    Q_EMIT changed();
    return;
  }
  enableRefused_ = false;
  // A running server stays on until the next start; the switch shows it.
  enabled_ = enabled || running_;
  Q_EMIT changed();
}

void AdvancedSettingsController::setRunning(bool running) {
  if (!running) return;
  running_ = true;
  enabled_ = true;
  Q_EMIT changed();
}

QString AdvancedSettingsController::enableProblem() const {
  const bool missing = userName_.trimmed().isEmpty() || password_.isEmpty();
  // Missing credentials are a problem while the switch is on or after a refused attempt. With the
  // switch off and untouched, empty fields can be saved.
  if (!missing || (!enabled_ && !enableRefused_)) return {};
  return QStringLiteral("Enter a user name and a password: the API does not start without them.");
}

QString AdvancedSettingsController::portProblem() const {
  bool ok = false;
  const int value = portText_.trimmed().toInt(&ok);
  if (ok && value >= kMinPort && value <= kMaxPort) return {};
  return QStringLiteral("The port must be a whole number from %1 to %2.").arg(kMinPort).arg(kMaxPort);
}

QString AdvancedSettingsController::originsProblem() const {
  for (const QString& origin : originList(allowedOrigins_))
    if (!isWebOrigin(origin)) return l10n::uiText(l10n::SettingsText::httpApiOriginProblem).arg(origin);
  return {};
}

bool AdvancedSettingsController::save() {
  if (!notifier_ || !portProblem().isEmpty() || !originsProblem().isEmpty()) return false;
  if (!enableProblem().isEmpty()) return false;
  // Starts from a copy of the current settings so that those this form does not edit are stored
  // unchanged.
  SettingsModel next = notifier_->settings();
  const QString url = customModelUrl_.trimmed();
  next.customLLMUrl = url.isEmpty() ? std::nullopt : std::optional<QString>(url);
  next.httpServer.enabled = enabled_;
  next.httpServer.port = port_;
  next.httpServer.allowedOrigins = originList(allowedOrigins_);
  const QString user = userName_.trimmed();
  // Name and password are stored together or not at all; a name alone clears both.
  const bool credentials = !user.isEmpty() && !password_.isEmpty();
  next.httpServer.username = credentials ? std::optional<QString>(user) : std::nullopt;
  next.httpServer.password = credentials ? std::optional<QString>(password_) : std::nullopt;
  const bool kept = !passwordPersists_ || passwordPersists_();
  saveNotice_ = credentials && !kept ? QString::fromUtf8(kPasswordNotKeptNotice) : QString();
  notifier_->saveSettings(next);
  Q_EMIT changed();
  return true;
}

void HttpLogsController::setSearchText(const QString& text) {
  if (text == searchQuery_) return;
  searchQuery_ = text;
  Q_EMIT searchQueryChanged(searchQuery_);
}

QStringList HttpLogsController::filter(const QStringList& lines) const {
  if (searchQuery_.isEmpty()) return lines;
  QStringList kept;
  for (const QString& line : lines) {
    if (line.contains(searchQuery_, Qt::CaseInsensitive)) kept << line;
  }
  return kept;
}

}  // namespace vadavuv::settings

#include "moc_advanced_settings_controller.cpp"
