#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtGlobal>

#include <ctime>

namespace vadavuv {

// A local wall-clock time, so test tables read as dates.
inline QDateTime localTime(int y, int m, int d, int h = 0, int min = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min));
}

// The machine's zone for one test (Qt reads the local time through the C library), put back
// when the test ends. Santiago starts 8 September 2024 at 01:00: its midnight falls in the
// daylight-saving gap.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) : before_(qgetenv("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~ScopedTimeZone() {
    qputenv("TZ", before_);
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  QByteArray before_;
};

}  // namespace vadavuv
