#include "vadavuv_ui_library/vadavuv_widgets/graph/utils/date_format_utils.h"

#include "utils/date_time.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace vadavuv::ui::graph {

namespace {

QDate thursdayOf(const QDate& date) { return date.addDays(4 - date.dayOfWeek()); }

}  // namespace

IsoWeek getIsoWeekAndYear(const QDate& date) {
  const QDate thursday = thursdayOf(date);
  const int year = thursday.year();
  const QDate firstThursday = thursdayOf(QDate(year, 1, 4));
  return IsoWeek{static_cast<int>(firstThursday.daysTo(thursday) / 7) + 1, year};
}

IsoWeek getIsoWeekAndYear(const QDateTime& date) { return getIsoWeekAndYear(date.toLocalTime().date()); }

QDate mondayOfIsoWeek(int week, int year) {
  const QDate jan4(year, 1, 4);
  return jan4.addDays(1 - jan4.dayOfWeek()).addDays(7LL * (week - 1));
}

QString getDateOnlyFormat(const QString& pattern) {
  static const QRegularExpression timePart(
      QStringLiteral(R"([ ,:.\-/]*[HhmsS]+[ ,:.\-/]*[HhmsS]*[ ,:.\-/]*[HhmsS]*[ ]*a?)"));
  static const QRegularExpression trailing(QStringLiteral(R"([ ,:.\-/]+$)"));
  QString out = pattern;
  out.remove(timePart);
  out = out.trimmed();
  out.remove(trailing);
  return out.isEmpty() ? pattern : out;
}

std::optional<QDateTime> coerceToDateTime(const Json& value) {
  qint64 ms = 0;
  if (value.is_number_integer()) {
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(DateTime::maxMilliseconds))
      return std::nullopt;
    ms = value.get<qint64>();
  } else if (value.is_number_float()) {
    const double d = value.get<double>();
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
  // Qt reads the same letters but writes the am/pm marker as "AP".
  QString qtPattern;
  bool quoted = false;
  for (QChar c : pattern) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (!quoted && c == QLatin1Char('a')) {
      qtPattern += QStringLiteral("AP");
    } else {
      qtPattern += c;
    }
  }
  return QLocale::c().toString(date.toLocalTime(), qtPattern);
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
      return themePattern ? formatDatePattern(*date, *themePattern) : defaultText;
  }
  return defaultText;
}

}  // namespace vadavuv::ui::graph
