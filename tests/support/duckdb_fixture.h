#pragma once

#include "data/duckdb/duckdb_service.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace vadavuv::duck::testing {

inline constexpr const char* kTestDuckFileName = "beta-vadavuv-duckdb.duckdb";

// A fresh analytical database in its own temporary app directory; the code under test is
// given service_ (or service_.get()) directly.
class DuckDBFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    service_ = std::make_shared<DuckDBService>(dir_.path(), QString::fromLatin1(kTestDuckFileName));
    service_->initialize();
    ASSERT_TRUE(service_->isInitialized());
  }
  void TearDown() override {
    if (service_) service_->close();
  }

  qint64 count(const QString& sql) {
    auto r = service_->getConnection()->query(sql);
    return toInt(r.rows.at(0).at(0)).value_or(-1);
  }

  QTemporaryDir dir_;
  std::shared_ptr<DuckDBService> service_;
};

}  // namespace vadavuv::duck::testing
