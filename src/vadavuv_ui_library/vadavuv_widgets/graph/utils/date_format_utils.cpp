/*
 * Turns chart x positions into axis and trackball texts and does the ISO week arithmetic behind
 * the week labels. formatGraphXAxisValue first makes a date with coerceToDateTime, then picks a
 * pattern or a week or month label by axis type. Patterns go through formatDatePattern, which
 * rewrites them for Qt and puts in month and weekday names from the text list. The functions share
 * no changing state, and labels are in local time.
 */
#include "vadavuv_ui_library/vadavuv_widgets/graph/utils/date_format_utils.h"

#include "l10n/calendar_names.h"
#include "utils/date_time.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace vadavuv::ui::graph {

namespace {

// The Thursday of the date's Monday-to-Sunday week; dayOfWeek runs from 1 for Monday to 7 for
// Sunday. An ISO week belongs to the year its Thursday falls in.
QDate thursdayOf(const QDate& date) { return date.addDays(4 - date.dayOfWeek()); }

}  // namespace

// Counts whole weeks between the first Thursday of the ISO year and this week's. Friday 2021-01-01
// has its Thursday on 2020-12-31, 364 days after 2020-01-02, which gives 364 / 7 + 1 = week 53 of
// 2020.
IsoWeek getIsoWeekAndYear(const QDate& date) {
  const QDate thursday = thursdayOf(date);
  const int year = thursday.year();
  const QDate firstThursday = thursdayOf(QDate(year, 1, 4));
  return IsoWeek{static_cast<int>(firstThursday.daysTo(thursday) / 7) + 1, year};
}

// The calendar day is the local one, so an instant near midnight UTC can count towards the
// neighbouring day.
IsoWeek getIsoWeekAndYear(const QDateTime& date) { return getIsoWeekAndYear(date.toLocalTime().date()); }

QDate mondayOfIsoWeek(int week, int year) {
  // January 4 lies in week 1 of its ISO year, so its Monday starts the count. For week 53 of 2020
  // that Monday is 2019-12-30, and 52 weeks later is 2020-12-28.
  const QDate jan4(year, 1, 4);
  return jan4.addDays(1 - jan4.dayOfWeek()).addDays(7LL * (week - 1));
}

QString getDateOnlyFormat(const QString& pattern) {
  static const QRegularExpression timePart(
      QStringLiteral(R"([ ,:.\-/]*[HhmsS]+[ ,:.\-/]*[HhmsS]*[ ,:.\-/]*[HhmsS]*[ ]*a?)"));
  static const QRegularExpression trailing(QStringLiteral(R"([ ,:.\-/]+$)"));
  QString out = pattern;
  // The match takes the separators before the time with it, so "dd.MM.yyyy HH:mm" loses " HH:mm"
  // as one piece. A pattern of time alone, such as "HH:mm", ends up empty and is returned
  // unchanged.
  out.remove(timePart);
  out = out.trimmed();
  out.remove(trailing);
  return out.isEmpty() ? pattern : out;
}

std::optional<QDateTime> coerceToDateTime(const Json& value) {
  qint64 ms = 0;
  if (value.is_number_integer()) {
    // Compared while still unsigned: a value beyond the qint64 range would change in the
    // conversion below and could then pass the range check.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(DateTime::maxMilliseconds))
      return std::nullopt;
    ms = value.get<qint64>();
  } else if (value.is_number_float()) {
    const double d = value.get<double>();
    // Tested before the cast, since converting NaN, an infinity or an oversized double to an
    // integer is undefined.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(DateTime::maxMilliseconds)) return std::nullopt;
    ms = static_cast<qint64>(std::trunc(d));
  } else {
    return std::nullopt;
  }
  // Beyond the representable range there is no date to show.
  if (ms > DateTime::maxMilliseconds || ms < -DateTime::maxMilliseconds) return std::nullopt;
  return QDateTime::fromMSecsSinceEpoch(ms);
}

std::optional<QString> getGraphAxisDateFormat(XAxisType type, const std::optional<QString>& themePattern) {
  switch (type) {
    case XAxisType::intraDay:
      return themePattern.value_or(QStringLiteral("HH:mm:ss"));
    case XAxisType::minute:
    case XAxisType::hour:
      return themePattern.value_or(QStringLiteral("HH:mm"));
    case XAxisType::date:
      // Axis ticks leave the year out by default, while formatGraphXAxisValue includes it.
      return themePattern ? getDateOnlyFormat(*themePattern) : QStringLiteral("MMM dd");
    case XAxisType::month:
    case XAxisType::week:
    case XAxisType::category:
      return std::nullopt;
  }
  return std::nullopt;
}

QString formatWeekLabel(const QDateTime& date) {
  return QStringLiteral("W%1").arg(getIsoWeekAndYear(date).week);
}

QString formatMonthLabel(const QDateTime& date) { return QStringLiteral("M%1").arg(date.toLocalTime().date().month()); }

QString formatDatePattern(const QDateTime& date, const QString& pattern) {
  // Qt reads the same letters but writes the am/pm marker as "AP", and its C locale names
  // months and weekdays in English: the names come from the text list, quoted.
  const QDateTime local = date.toLocalTime();
  const QDate day = local.date();
  // Wraps a name in quotes and doubles the quotes inside it, so Qt doesn't read letters such as
  // the "h" in "March" as pattern fields.
  const auto literal = [](QString text) { return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); };
  QString qtPattern;
  bool quoted = false;
  // Goes run by run of equal letters, because the length of a run picks the form: "MMM" is the
  // short month name, "MMMM" the full one, and "MM" passes through for Qt to write as digits.
  for (qsizetype i = 0; i < pattern.size();) {
    const QChar c = pattern[i];
    qsizetype run = 1;
    while (i + run < pattern.size() && pattern[i + run] == c) ++run;
    if (c == QLatin1Char('\'')) {
      // An odd run of quotes opens or closes quoted text; a doubled quote stands for a literal one
      // and leaves the state as it was.
      if (run % 2) quoted = !quoted;
      qtPattern += pattern.mid(i, run);
    } else if (!quoted && run >= 3 && c == QLatin1Char('M')) {
      qtPattern += literal(run == 3 ? l10n::monthShortName(day.month()) : l10n::monthName(day.month()));
    } else if (!quoted && run >= 3 && c == QLatin1Char('d')) {
      // Qt counts weekdays from 1, the name list from 0; months are passed on counted from 1.
      qtPattern += literal(run == 3 ? l10n::weekdayShortName(day.dayOfWeek() - 1) : l10n::weekdayName(day.dayOfWeek() - 1));
    } else if (!quoted && c == QLatin1Char('a')) {
      qtPattern += QStringLiteral("AP").repeated(run);
    } else {
      qtPattern += pattern.mid(i, run);
    }
    i += run;
  }
  return QLocale::c().toString(local, qtPattern);
}

QString formatGraphXAxisValue(const Json& value, XAxisType type, const QString& defaultText,
                              const std::optional<QString>& themePattern) {
  const auto date = coerceToDateTime(value);
  if (!date) return defaultText;
  switch (type) {
    case XAxisType::intraDay:
      return formatDatePattern(*date, themePattern.value_or(QStringLiteral("HH:mm:ss")));
    case XAxisType::minute:
    case XAxisType::hour:
      return formatDatePattern(*date, themePattern.value_or(QStringLiteral("HH:mm")));
    case XAxisType::date:
      return formatDatePattern(*date,
                               themePattern ? getDateOnlyFormat(*themePattern) : QStringLiteral("MMM dd, yyyy"));
    case XAxisType::month:
      return formatMonthLabel(*date);
    case XAxisType::week:
      return formatWeekLabel(*date);
    case XAxisType::category:
      // A category that happens to be a number is formatted as a date just when the user has set a
      // pattern.
      return themePattern ? formatDatePattern(*date, *themePattern) : defaultText;
  }
  return defaultText;
}

}  // namespace vadavuv::ui::graph
