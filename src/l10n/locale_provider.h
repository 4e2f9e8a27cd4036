#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace vadavuv::platform {
class PreferencesStore;
}

class QTranslator;

namespace vadavuv::l10n {

// The user's language choice ("locale_code"); absent means the system language.
class LocaleProvider : public QObject {
  Q_OBJECT

 public:
  static inline const QString kPreferenceKey = QStringLiteral("locale_code");

  explicit LocaleProvider(std::shared_ptr<platform::PreferencesStore> preferences, QObject* parent = nullptr);

  std::optional<QString> locale() const { return locale_; }
  // A non-empty code is stored and chosen; an absent or empty one removes the choice.
  void setLocaleCode(const std::optional<QString>& code);
  // The language in effect: the choice, else the system language when supported, else "en".
  QString effectiveLocaleCode(const QString& systemLocaleName) const;
  // Makes AppLocalizations::of() follow this provider; applied at once and on every change.
  void applyToApplication(const QString& systemLocaleName);

 Q_SIGNALS:
  void changed();

 private:
  // Qt's own texts (the file dialog's buttons and labels) follow the app's language.
  void installQtTranslations(const QString& code);

  std::shared_ptr<platform::PreferencesStore> preferences_;
  std::optional<QString> locale_;
  QTranslator* qtTranslator_ = nullptr;
  QString appliedSystemLocale_;
  bool applied_ = false;
};

}  // namespace vadavuv::l10n
