#pragma once

#include <QDateTime>
#include <QString>

class QWidget;

namespace vadavuv::ui {

// Formats date-times with a Unicode (LDML) date pattern, in the zone each date-time carries.
class DateFormatter {
 public:
  explicit DateFormatter(QString pattern);
  const QString& pattern() const { return pattern_; }
  QString format(const QDateTime& dateTime) const;
  QString format(const QDate& date) const;

 private:
  QString pattern_;
  QString qtPattern_;
};

// The LDML pattern in Qt's date-format syntax (quoted literals kept).
QString ldmlToQtPattern(const QString& pattern);

// A formatter for the date part of a date-time pattern ("yyyy-MM-dd HH:mm" -> "yyyy-MM-dd").
DateFormatter getDateOnlyFormat(const QString& pattern);

// Date texts by the active user theme's pattern P ("yyyy-MM-dd" without a theme).
struct DateFormatHelper {
  static QString activePattern(const QWidget* context = nullptr);
  static QString formatDate(const QWidget* context, const QDateTime& dateTime);
  static QString formatDateTime(const QWidget* context, const QDateTime& dateTime);
  static QString formatDateTimeWithSecondsWithoutListening(const QWidget* context,
                                                           const QDateTime& dateTime);
  static QString formatTime(const QDateTime& dateTime);
  static DateFormatter getDateFormatterWithoutListening(const QWidget* context);
  // Without a context "yyyy-MM-dd"; with one, P.
  static DateFormatter getSimpleDateFormatWithoutListening(bool withContext,
                                                           const QWidget* context = nullptr);
  // "dd.MM.yyyy", whatever the theme.
  static DateFormatter getDefaultDateFormatter();
};

// The date-time formatted with `pattern` (the date utilities' formatDate).
QString formatDate(const QDateTime& dateTime, const QWidget* context, const QString& pattern);

}  // namespace vadavuv::ui
