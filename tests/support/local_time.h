#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace vadavuv {

// A local wall-clock time, so test tables read as dates.
inline QDateTime localTime(int y, int m, int d, int h = 0, int min = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, min));
}

}  // namespace vadavuv
