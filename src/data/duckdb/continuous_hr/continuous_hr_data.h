#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <map>

namespace vadavuv::duck {

// One day's continuous heart-rate series of one integration.
struct ContinuousHrData {
  std::map<QDateTime, int> data;  // time to beats per minute
  QDate date;
  QString integration;
};

}  // namespace vadavuv::duck
