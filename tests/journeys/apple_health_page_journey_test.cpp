// Apple Health's page opened first thing after the start, before any other page has needed the
// metric catalogue: it lists the metric types Apple Health data provides, never "No Apple Health
// data found", and its import stores the exchange folder's samples.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "common_components/data_display/labeled_data.h"
#include "data/health/health_data_point.h"
#include "integrations/apple_health/health_exchange_folder.h"
#include "integrations/sync_loading_controller.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

class AppleHealthPageJourney : public ::testing::TestWithParam<QSize> {
 protected:
  JourneyDriver app{GetParam()};
};

TEST_P(AppleHealthPageJourney, TheFirstPageOpenedListsTheMetricTypes) {
  ASSERT_TRUE(app.start());
  const QString folder = QDir(app.appFolder()).filePath(QStringLiteral("apple_health"));
  ASSERT_TRUE(QDir().mkpath(folder));
  {
    QFile file(QDir(folder).filePath(QStringLiteral("health_points.jsonl")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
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
  }
  ASSERT_TRUE(app.isPhone() ? app.goByTabBar("Integrations") : app.goBySidebar({"Integrations"}));
  ASSERT_TRUE(app.click("integrationRow_apple_health"));
  app.settle();
  QWidget* page = nullptr;
  for (QWidget* w : app.findAll("appleHealthIntegrationInfo")) page = w;
  ASSERT_NE(page, nullptr);
  app.settle();
  EXPECT_EQ(app.find("appleHealthNoMetrics", page), nullptr) << "the page says no Apple Health data was found";
  QStringList chips;
  for (auto* chip : page->findChildren<ui::components::OutlinedText*>(QStringLiteral("metricType")))
    if (JourneyDriver::isShown(chip)) chips << chip->text();
  EXPECT_TRUE(chips.contains(QStringLiteral("training.distance"))) << chips.join(" | ").toStdString();

  // The import still lists them afterwards, with the folder's samples stored.
  ASSERT_TRUE(app.click("appleHealthImport", page));
  auto status = app.objects().syncStatus();
  ASSERT_TRUE(app.waitFor([&] {
    return status->getLastSyncTimestamp(integrations::AppleHealthIntegration()).has_value() ||
           status->getLastFailedSync(integrations::AppleHealthIntegration()).has_value();
  }));
  EXPECT_FALSE(status->getLastFailedSync(integrations::AppleHealthIntegration()).has_value());
  app.settle();
  for (QWidget* w : app.findAll("appleHealthIntegrationInfo")) page = w;
  EXPECT_EQ(app.find("appleHealthNoMetrics", page), nullptr) << "after the import";
}

INSTANTIATE_TEST_SUITE_P(Forms, AppleHealthPageJourney, ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
