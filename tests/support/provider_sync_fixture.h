#pragma once

#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "features/devices/device_service.h"
#include "http/backend_client.h"
#include "support/fake_http_server.h"
#include "utils/json.h"

namespace vadavuv::test {

// The road a provider's wellness sync takes: the app's relational database and analytical store
// in a temporary folder, and the backend client on a loopback fake of the maker's backend.
class ProviderSyncTest : public ::testing::Test {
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

  qint64 count(const QString& sql, const db::SqlArgs& args = {}) {
    const auto rows = db_->select(sql, args);
    return rows.empty() ? -1 : std::get<qint64>(rows.front().values().front());
  }
  // The first column of the first row as text ("" when there is none or it is null).
  QString text(const QString& sql, const db::SqlArgs& args = {}) {
    const auto rows = db_->select(sql, args);
    if (rows.empty()) return {};
    const db::SqlValue& v = rows.front().values().front();
    if (const auto* s = std::get_if<QString>(&v)) return *s;
    if (const auto* n = std::get_if<qint64>(&v)) return QString::number(*n);
    if (const auto* d = std::get_if<double>(&v)) return QString::number(*d);
    return {};
  }
  void serveJson(const QString& path, int status, const Json& body) {
    server_.route(path, FakeHttpResponse{status, QByteArray::fromStdString(body.dump())});
  }

  QTemporaryDir dir_;
  std::shared_ptr<db::VadavuvDatabase> db_;
  std::shared_ptr<duck::DuckDBService> duck_;
  FakeHttpServer server_;
  std::shared_ptr<http::BackendClient> backend_;
  std::unique_ptr<devices::DeviceService> devices_;
};

}  // namespace vadavuv::test
