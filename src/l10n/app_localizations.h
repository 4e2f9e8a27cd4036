#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

#include <QDateTime>

#include "l10n/text_key.h"
class QObject;

namespace vadavuv::l10n {

class UnsupportedLocaleError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The application's texts in one language. English and Finnish implement it.
class AppLocalizations {
 public:
  virtual ~AppLocalizations() = default;

  // "en" or "fi".
  virtual QString localeName() const = 0;

  // A text of the lists (l10n/texts/*_text_list.h) by its key.
  QString text(TextKey key) const;

  // The similar-sessions tagging flow.
  virtual QString similarSessionsAssignSummary(int tagCount, int sessionCount) const = 0;
  // "1 tag assigned to selected sessions.", "<n> tags assigned to selected sessions."
  virtual QString tagsAssignedToSelectedSessions(int count) const = 0;
  // "Failed to assign tags: " followed by the error.
  virtual QString failedToAssignTags(const QString& error) const = 0;

  // Relative-time pieces used by formatPastRelativeTime.
  virtual QString minutesAgo(qint64 minutes) const = 0;
  virtual QString hoursAgo(qint64 hours) const = 0;
  virtual QString daysAgo(qint64 days) const = 0;

  // A text by its key's name, for callers that hold keys as data; empty when unknown.
  QString text(const QString& key) const;

  // The localisation in effect for the application (the context is accepted for symmetry with
  // screens that pass themselves); nothing before the application has chosen its locale.
  static const AppLocalizations* of(const QObject* context = nullptr);
  // Makes the language of `code` current ("en" or "fi"); throws UnsupportedLocaleError.
  static void setCurrentLocale(const QString& code);
  static void clearCurrent();
};

// "en" gives English, "fi" Finnish (by language code); other codes throw UnsupportedLocaleError.
const AppLocalizations& lookupAppLocalizations(const QString& localeCode);
bool isSupportedLocale(const QString& localeCode);

// Chosen locale when given; else the system language when supported; else English.
QString resolveLocaleCode(const std::optional<QString>& chosen, const QString& systemLocaleName);

// "just now", "5 minutes ago", "2 hours ago", "3 days ago"; older than 6 days the callback's
// text, or "More than a week ago".
QString formatPastRelativeTime(const AppLocalizations& localizations, const QDateTime& time,
                               const std::function<QString(const QDateTime&)>& olderThanOrEqualWeek = {},
                               const std::optional<QDateTime>& now = std::nullopt);

}  // namespace vadavuv::l10n
