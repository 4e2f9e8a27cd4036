#pragma once

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "data/duckdb/duckdb_service.h"
#include "data/duckdb/sleep/sleep_samples.h"
#include "data/vadavuv_database.h"
#include "features/devices/device_service.h"
#include "features/sleep/sync/sleep_sync_services.h"
#include "http/backend_client.h"
#include "support/fake_http_server.h"
#include "utils/json.h"

namespace vadavuv::sleep::testing {

// The road a provider sync takes: the app's relational database and analytical store in a
// temporary folder, and the backend client on a loopback fake of the maker's backend.
class SleepSyncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    db_ = std::make_shared<db::VadavuvDatabase>(dir_.filePath(QStringLiteral("vadavuv.sqlite")));
    duck_ = std::make_shared<duck::DuckDBService>(dir_.path(), QStringLiteral("beta-vadavuv-duckdb.duckdb"));
    duck_->initialize();
    ASSERT_TRUE(duck_->isInitialized());
    ASSERT_TRUE(server_.start());
    http::BackendClientOptions options;
    options.baseUrl = server_.baseUrl();
    backend_ = std::make_shared<http::BackendClient>(options, nullptr, nullptr);
    devices_ = std::make_unique<devices::DeviceService>(*db_);
  }
  void TearDown() override {
    duck_->close();
    db_->close();
  }

  SleepStores stores() { return SleepStores{*db_, duck_.get()}; }
  qint64 count(const QString& sql, const db::SqlArgs& args = {}) {
    const auto rows = db_->select(sql, args);
    return rows.empty() ? -1 : std::get<qint64>(rows.front().values().front());
  }
  duck::SleepSamplesData samplesOf(const QString& key) {
    return duck::getMultipleSleepSamplesFromDuckDB(*duck_, {key})[key];
  }
  void serveJson(const QString& path, int status, const Json& body) {
    server_.route(path, test::FakeHttpResponse{status, QByteArray::fromStdString(body.dump())});
  }
  // Makes SQLite refuse every delete of the table, as a locked or broken file would.
  void refuseDeletes(const char* table) {
    db_->execute(QStringLiteral("CREATE TRIGGER refuse_%1_delete BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'delete refused'); END")
                     .arg(QLatin1String(table)));
  }

  QTemporaryDir dir_;
  std::shared_ptr<db::VadavuvDatabase> db_;
  std::shared_ptr<duck::DuckDBService> duck_;
  test::FakeHttpServer server_;
  std::shared_ptr<http::BackendClient> backend_;
  std::unique_ptr<devices::DeviceService> devices_;
};

}  // namespace vadavuv::sleep::testing
