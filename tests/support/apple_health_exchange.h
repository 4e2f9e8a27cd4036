#pragma once
// The Apple Health exchange folder as the phone's exporter leaves it in an app folder. Its users
// link the integrations library themselves.
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include "data/health/health_data_point.h"
#include "integrations/apple_health/health_exchange_folder.h"

namespace vadavuv::test {

// Three heart-rate points of two days ago in <appFolder>/apple_health.
inline ::testing::AssertionResult writeAppleHealthExchangeFolder(const QString& appFolder) {
  const QString folder = QDir(appFolder).filePath(QStringLiteral("apple_health"));
  if (!QDir().mkpath(folder)) return ::testing::AssertionFailure() << "cannot make " << folder.toStdString();
  QFile file(QDir(folder).filePath(QStringLiteral("health_points.jsonl")));
  if (!file.open(QIODevice::WriteOnly)) return ::testing::AssertionFailure() << "cannot write the points";
  for (int i = 0; i < 3; ++i) {
    health::HealthDataPoint p;
    p.uuid = QStringLiteral("hr%1").arg(i);
    p.type = QStringLiteral("HEART_RATE");
    p.value = 60.0 + i;
    p.dateFrom = p.dateTo = QDateTime::currentDateTime().addDays(-2).addSecs(i * 60);
    p.sourceId = QStringLiteral("com.apple.health");
    p.sourceName = QStringLiteral("Apple Watch");
    file.write(QByteArray::fromStdString(integrations::healthDataPointToJson(p).dump()) + '\n');
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vadavuv::test
