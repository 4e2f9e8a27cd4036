/*
 * Exercises DeviceService on a database set up with the device table: look-ups that must reuse a
 * row, the type derived from a Garmin name, and callers racing to create the same device. Tests
 * call the service, then read the table back through rows() to see what was stored. Each test gets
 * a fresh fixture, so row counts start from zero.
 */
#include <gtest/gtest.h>

#include <QThread>

#include "features/devices/device_service.h"
#include "support/row_table_fixture.h"

namespace vadavuv::devices {
namespace {

class DeviceServiceTest : public ::testing::Test {
 protected:
  // Queries afresh on each call. Ordering by id puts the newest row last, which is why tests read
  // rows().back() after a creation.
  std::vector<DeviceEntity> rows() { return store.db().from<DeviceEntity>().orderBy("id").get(); }

  // Must stay declared before service: members are initialised in order, and service is built from
  // store.db().
  testing::RowTableDatabase store{{&DeviceEntity::table()}};
  DeviceService service{store.db()};
};

TEST_F(DeviceServiceTest, ProviderShortcutsFindTheirOneRow) {
  const qint64 oura = service.getOrCreateOuraDevice();
  EXPECT_EQ(service.getOrCreateOuraDevice(), oura);
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(rows()[0].deviceType, "ring");
  EXPECT_EQ(rows()[0].manufacturer, "Oura");
  EXPECT_EQ(rows()[0].product, "Oura Ring");
  EXPECT_EQ(rows()[0].serialNumber, "");

  // Polar: by serial first, then by maker, product and type.
  const qint64 a1 = service.getOrCreatePolarDevice("A1");
  // No row has serial B2, so the look-up falls back to maker, product and type and finds A1's row,
  // whose serial stays as it was.
  EXPECT_EQ(service.getOrCreatePolarDevice("B2"), a1);
  EXPECT_EQ(service.getOrCreatePolarDevice("A1"), a1);
  EXPECT_EQ(rows().back().serialNumber, "A1");
  EXPECT_EQ(rows().size(), 2u);

  // Apple Health: told apart by name, not by the source's device id.
  const qint64 watch = service.getOrCreateAppleHealthDevice("dev-1", "Apple Watch");
  EXPECT_EQ(service.getOrCreateAppleHealthDevice("dev-2", "Apple Watch"), watch);
  EXPECT_EQ(rows().back().deviceType, "watch");
  EXPECT_EQ(rows().back().serialNumber, "dev-1");
  service.getOrCreateAppleHealthDevice("dev-3", "Maija's iPhone");
  EXPECT_EQ(rows().back().deviceType, "phone");

  // An empty serial number skips the serial look-up (an empty serial of the Oura row must not match).
  const qint64 other = service.findOrCreateDevice("watch", "Suunto", "Race", QString());
  EXPECT_NE(other, oura);
  EXPECT_EQ(rows().back().product, "Race");
  EXPECT_EQ(rows().back().id, other);
}

TEST_F(DeviceServiceTest, GarminNamesGiveTheirDeviceType) {
  // "My Edge" yields unknown although it contains "Edge", so a model word anywhere in the name is
  // not enough.
  const std::vector<std::pair<QString, QString>> cases = {
      {"Edge 1040", "bike_computer"}, {"Forerunner 965", "watch"}, {"fenix 7", "watch"},
      {"Instinct 2", "watch"},        {"vivoactive 5", "watch"},   {"vivosmart", "watch"},
      {"MARQ Athlete", "watch"},      {"Descent Mk3", "unknown"},  {"My Edge", "unknown"},
  };
  for (const auto& [name, type] : cases) {
    EXPECT_EQ(inferGarminDeviceType(name), type) << name.toStdString();
    service.getOrCreateGarminDeviceFromName(name);
    EXPECT_EQ(rows().back().deviceType, type);
    EXPECT_EQ(rows().back().manufacturer, "Garmin");
    EXPECT_EQ(rows().back().product, name);
  }
}

TEST_F(DeviceServiceTest, ConcurrentCallersCreateOneRow) {
  // Sized up front, so each thread writes an element of its own and the vector never reallocates
  // under them.
  std::vector<qint64> ids(4, 0);
  std::vector<std::unique_ptr<QThread>> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back(QThread::create([&, i] {
      // Each thread has its own service on the shared database, so uniqueness cannot depend on
      // state held in one service object.
      DeviceService own(store.db());
      for (int n = 0; n < 25; ++n) ids[i] = own.getOrCreateGarminDeviceFromName("Forerunner 265");
    }));
  }
  for (auto& t : threads) t->start();
  // All threads must end before ids is read and before the locals they captured by reference go
  // away.
  for (auto& t : threads) t->wait();
  EXPECT_EQ(rows().size(), 1u);
  for (qint64 id : ids) EXPECT_EQ(id, rows()[0].id);
}

}  // namespace
}  // namespace vadavuv::devices
