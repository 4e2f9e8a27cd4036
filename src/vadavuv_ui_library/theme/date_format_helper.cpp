/*
 * Turns LDML-style date patterns into Qt's and formats dates with them in Qt's C locale. A
 * DateFormatter translates its pattern once, when built; format() then hands it to QLocale, after
 * writing the month and weekday names into it as quoted text if Finnish is in effect and the
 * pattern asks for names. The helpers at the end choose the pattern, from the widget's theme or a
 * default, and build a formatter for each call.
 */
#include "vadavuv_ui_library/theme/date_format_helper.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

#include "l10n/app_localizations.h"
#include "l10n/calendar_names.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_provider.h"

namespace vadavuv::ui {
namespace {

QString runOf(QChar c, qsizetype n) { return QString(n, c); }

// A null instance counts as not Finnish, which leaves the names in English.
bool finnishInEffect() {
  const l10n::AppLocalizations* l = l10n::AppLocalizations::of();
  return l && l->localeName() == QLatin1String("fi");
}

// The index of the quote that closes the literal opened at `open` ('' inside is a quote), or the
// pattern's size when none does.
qsizetype closingQuote(const QString& pattern, qsizetype open) {
  const qsizetype n = pattern.size();
  qsizetype j = open + 1;
  while (j < n) {
    if (pattern[j] == '\'') {
      // A doubled quote is stepped over as a pair: for 'o''clock' opened at 0, the quotes at 2 and
      // 3 are skipped and 9 is returned.
      if (j + 1 < n && pattern[j + 1] == '\'') {
        j += 2;
        continue;
      }
      break;
    }
    ++j;
  }
  return j;
}

// Quoting keeps Qt from reading the letters of a name as fields, such as the d or m in a weekday.
QString quoted(QString text) { return '\'' + text.replace(QStringLiteral("'"), QStringLiteral("''")) + '\''; }

// The Qt pattern with its month and weekday names written out for `date` in Finnish: Qt's C
// locale, which keeps the digits as the patterns mean them, knows only the English names.
QString withFinnishNames(const QString& qtPattern, const QDate& date) {
  QString out;
  qsizetype i = 0;
  const qsizetype n = qtPattern.size();
  while (i < n) {
    const QChar c = qtPattern[i];
    if (c == '\'') {
      const qsizetype j = closingQuote(qtPattern, i);
      // Literals are copied whole with their quotes, so an MMM inside one is not taken for a
      // month. An unclosed one has j == n, and the min() then ends the copy at the last character.
      out += qtPattern.mid(i, std::min(j, n - 1) - i + 1);
      i = j + 1;
      continue;
    }
    qsizetype run = 1;
    while (i + run < n && qtPattern[i + run] == c) ++run;
    if (c == 'M' && run >= 3) {
      out += quoted(run >= 4 ? l10n::monthName(date.month()).toLower() : l10n::monthShortName(date.month()));
    } else if (c == 'd' && run >= 3) {
      // Qt counts weekdays from 1 for Monday, the name lists from 0.
      const int weekday = date.dayOfWeek() - 1;
      out += quoted(run >= 4 ? l10n::weekdayName(weekday).toLower() : l10n::weekdayShortName(weekday));
    } else {
      out += runOf(c, run);
    }
    i += run;
  }
  return out;
}

// MMMM and dddd contain these too. A match inside a quoted literal does no harm, since
// withFinnishNames() copies literals unchanged.
bool namesFields(const QString& qtPattern) {
  return qtPattern.contains(QStringLiteral("MMM")) || qtPattern.contains(QStringLiteral("ddd"));
}

}  // namespace

QString ldmlToQtPattern(const QString& pattern) {
  QString out;
  qsizetype i = 0;
  const qsizetype n = pattern.size();
  while (i < n) {
    const QChar c = pattern[i];
    if (c == '\'') {
      // Quoted literal, '' is a quote; Qt reads the same syntax.
      const qsizetype j = closingQuote(pattern, i);
      out += pattern.mid(i, std::min(j, n - 1) - i + 1);
      // An unclosed literal gets its closing quote here: 'abc becomes 'abc'.
      if (j >= n) out += '\'';
      i = j + 1;
      continue;
    }
    qsizetype run = 1;
    while (i + run < n && pattern[i + run] == c) ++run;
    const char16_t u = c.unicode();
    // The run length picks the form, and the caps matter because Qt gives longer runs another
    // meaning: ddd would be a weekday name, so day numbers stop at dd and weekdays come from E.
    // For example, "EEE d.M.y" becomes "ddd d.M.yyyy".
    switch (u) {
      case 'y':
        out += run == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        break;
      case 'M':
      case 'L':
        out += runOf('M', std::min<qsizetype>(run, 4));
        break;
      case 'd':
        out += runOf('d', std::min<qsizetype>(run, 2));
        break;
      case 'E':
        out += run >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
        break;
      case 'H':
      case 'h':
      case 'm':
      case 's':
        out += runOf(c, std::min<qsizetype>(run, 2));
        break;
      case 'S':
        out += run >= 3 ? QStringLiteral("zzz") : QStringLiteral("z");
        break;
      case 'a':
        out += QStringLiteral("AP");
        break;
      // The time zone is t in Qt, where z stands for milliseconds.
      case 'z':
        out += QStringLiteral("t");
        break;
      default:
        if (c.isLetter()) {
          out += '\'' + runOf(c, run) + '\'';  // unknown fields stay literal
        } else {
          out += runOf(c, run);
        }
    }
    i += run;
  }
  return out;
}

// qtPattern_ is made from pattern_, as the argument has been moved from by then. Members are
// initialised in the order they are declared, so pattern_ has to come first in the class.
DateFormatter::DateFormatter(QString pattern)
    : pattern_(std::move(pattern)), qtPattern_(ldmlToQtPattern(pattern_)) {}

QString DateFormatter::format(const QDateTime& dateTime) const {
  // An invalid date has month 0 and weekday 0, which would ask for names outside the lists, so it
  // skips the Finnish path.
  if (namesFields(qtPattern_) && dateTime.isValid() && finnishInEffect()) {
    return QLocale::c().toString(dateTime, withFinnishNames(qtPattern_, dateTime.date()));
  }
  return QLocale::c().toString(dateTime, qtPattern_);
}

QString DateFormatter::format(const QDate& date) const {
  if (namesFields(qtPattern_) && date.isValid() && finnishInEffect()) {
    return QLocale::c().toString(date, withFinnishNames(qtPattern_, date));
  }
  return QLocale::c().toString(date, qtPattern_);
}

// Cuts the time fields out one after another: "dd.MM.yyyy HH:mm" loses " HH:", then "mm", and
// leaves "dd.MM.yyyy". The minutes expression must stay case-sensitive, or it would remove the
// months as well.
DateFormatter getDateOnlyFormat(const QString& pattern) {
  static const QRegularExpression hours(QStringLiteral("\\s*[Hh]+:?\\s*"));
  static const QRegularExpression minutes(QStringLiteral(":?[m]+\\s*"));
  static const QRegularExpression seconds(QStringLiteral(":?[s]+\\s*"));
  static const QRegularExpression period(QStringLiteral("\\s*[aA]+\\s*"));
  static const QRegularExpression colons(QStringLiteral(":+"));
  static const QRegularExpression spaces(QStringLiteral("\\s+"));
  QString p = pattern;
  p.remove(hours);
  p.remove(minutes);
  p.remove(seconds);
  p.remove(period);
  p.remove(colons);
  p.replace(spaces, QStringLiteral(" "));
  p = p.trimmed();
  // A pattern that held just a time, such as "HH:mm", is empty by now and falls back to the
  // default date.
  if (p.isEmpty() || !(p.contains('y') || p.contains('M') || p.contains('d'))) {
    p = QString::fromLatin1(kDefaultDatePattern);
  }
  return DateFormatter(p);
}

// Without a theme for the widget the default pattern applies, so callers get a usable one either
// way.
QString DateFormatHelper::activePattern(const QWidget* context) {
  const auto theme = VadavuvThemeProvider::of(context);
  return theme ? theme->dateFormat : QString::fromLatin1(kDefaultDatePattern);
}

QString DateFormatHelper::formatDate(const QWidget* context, const QDateTime& dateTime) {
  return DateFormatter(activePattern(context)).format(dateTime);
}

// Just the date part follows the theme's pattern; the time is a fixed 24-hour HH:mm.
QString DateFormatHelper::formatDateTime(const QWidget* context, const QDateTime& dateTime) {
  return formatDate(context, dateTime) + ' ' + formatTime(dateTime);
}

QString DateFormatHelper::formatDateTimeWithSecondsWithoutListening(const QWidget* context,
                                                                    const QDateTime& dateTime) {
  return formatDate(context, dateTime) + ' ' + DateFormatter(QStringLiteral("HH:mm:ss")).format(dateTime);
}

QString DateFormatHelper::formatTime(const QDateTime& dateTime) {
  return DateFormatter(QStringLiteral("HH:mm")).format(dateTime);
}

DateFormatter DateFormatHelper::getDateFormatterWithoutListening(const QWidget* context) {
  return DateFormatter(activePattern(context));
}

// With withContext false the widget is not looked at, and the default pattern is used whatever its
// theme says.
DateFormatter DateFormatHelper::getSimpleDateFormatWithoutListening(bool withContext,
                                                                   const QWidget* context) {
  return withContext ? DateFormatter(activePattern(context))
                     : DateFormatter(QString::fromLatin1(kDefaultDatePattern));
}

// The pattern is written out here, so a change to kDefaultDatePattern does not reach this
// formatter.
DateFormatter DateFormatHelper::getDefaultDateFormatter() {
  return DateFormatter(QStringLiteral("dd.MM.yyyy"));
}

// The given pattern alone decides; the widget's theme is not asked.
QString formatDate(const QDateTime& dateTime, const QWidget*, const QString& pattern) {
  return DateFormatter(pattern).format(dateTime);
}

}  // namespace vadavuv::ui
