/*
 * Gives each backup test a relational and an analytical database that hold the same one-value
 * `probe` table, plus a backup service wired to them. A test calls `write`, backs up through
 * `service_`, then calls `closeStores` before a restore and reads the result from the files with
 * `relationalValue` or `analyticalValue`. `stores_` is the link between the two sides: opening and
 * closing update that one holder, which the options also hand to the service.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "backup/icloud_backup_service.h"
#include "data/database/opened_stores.h"
#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/table/sqlite_connection.h"
#include "data/vadavuv_database.h"
#include "platform/cloud_drive_locator.h"
#include "platform/settings_preferences_store.h"
#include "data/duckdb/duckdb_value.h"

namespace vadavuv::backup::testing {

// Live stores in an application folder and a cloud-drive folder, all temporary; the clock is
// the test's.
class BackupFixture : public ::testing::Test {
 protected:
  // A failed assertion here returns early with the stores still unopened; `TearDown` runs all the
  // same and `closeStores` copes with the null pointers.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QDir().mkpath(appDir());
    QDir().mkpath(cloudDir());
    locator_ = std::make_shared<platform::FixedCloudDriveLocator>(cloudDir());
    preferences_ = std::make_shared<platform::InMemoryPreferencesStore>();
    openStores();
    service_ = std::make_unique<ICloudBackupService>(options());
  }
  void TearDown() override { closeStores(); }

  // Each call gives fresh options over the same folders and stores, so a test can build a second
  // service that stands for the next start of the application.
  BackupServiceOptions options() {
    BackupServiceOptions o;
    o.cloudDrive = locator_;
    o.preferences = preferences_;
    o.stores = stores_;
    o.appDirectory = [this] { return appDir(); };
    o.relationalFileName = QStringLiteral("vadavuv.sqlite");
    o.analyticalFileName = QStringLiteral("vadavuv.duckdb");
    o.temporaryFolder = dir_.filePath(QStringLiteral("tmp"));
    // Read at each call, so moving `clock_` forward also moves the time for services already
    // built.
    o.now = [this] { return clock_; };
    o.deviceId = QStringLiteral("device-1");
    o.deviceName = QStringLiteral("desk");
    return o;
  }

  void openStores() {
    database_ = std::make_shared<db::VadavuvDatabase>(relationalPath());
    database_->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS probe(v TEXT)"));
    analytical_ = std::make_shared<duck::DuckDBService>(appDir(), QStringLiteral("vadavuv.duckdb"));
    analytical_->initialize();
    analytical_->getConnection()->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS probe(v VARCHAR)"));
    stores_->setOpened(database_, analytical_);
  }
  // May be called twice, as when a test closes the stores itself before `TearDown` does: the reset
  // pointers are skipped the second time.
  void closeStores() {
    if (database_) database_->close();
    if (analytical_) analytical_->close();
    database_.reset();
    analytical_.reset();
    stores_->setOpened(nullptr, nullptr);
  }
  // The value the stores hold now (both get the same).
  void write(const QString& value) {
    database_->execute(QStringLiteral("DELETE FROM probe"));
    database_->execute(QStringLiteral("INSERT INTO probe(v) VALUES (?)"), {value});
    analytical_->getConnection()->execute(QStringLiteral("DELETE FROM probe"));
    analytical_->getConnection()->execute(QStringLiteral("INSERT INTO probe VALUES ('") + value + "')");
  }
  // Opens the file on its own, so it also works after `closeStores`. An empty table gives an empty
  // string.
  QString relationalValue() {
    db::SqliteConnection c(relationalPath(), db::SqliteConnection::Mode::readOnly);
    auto rows = c.query(QStringLiteral("SELECT v FROM probe"));
    return rows.empty() ? QString() : db::sqlValueToString(rows.front().values().front());
  }
  QString analyticalValue() {
    duck::DuckDBService s(appDir(), QStringLiteral("vadavuv.duckdb"));
    s.initialize();
    auto r = s.getConnection()->query(QStringLiteral("SELECT v FROM probe"));
    QString v = r.rows.empty() ? QString() : duck::toText(r.rows.at(0).at(0)).value_or(QString());
    s.close();
    return v;
  }

  QString appDir() const { return dir_.filePath(QStringLiteral("app")); }
  QString cloudDir() const { return dir_.filePath(QStringLiteral("cloud")); }
  QString backupsDir() const { return QDir(cloudDir()).filePath(QStringLiteral("Backups")); }
  QString relationalPath() const { return QDir(appDir()).filePath(QStringLiteral("vadavuv.sqlite")); }
  QString analyticalPath() const { return QDir(appDir()).filePath(QStringLiteral("vadavuv.duckdb")); }
  // Sorted by name; empty while the `Backups` folder, which `SetUp` doesn't make, is missing.
  QStringList backupFiles() const { return QDir(backupsDir()).entryList(QDir::Files, QDir::Name); }
  // A file that can't be opened reads like an empty one.
  static QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // `ReadWrite` keeps the content, where `WriteOnly` alone would truncate it. A failed assertion
  // leaves only this helper, not the calling test.
  static void setModified(const QString& path, const QDateTime& when) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  }

  QTemporaryDir dir_;
  std::shared_ptr<platform::FixedCloudDriveLocator> locator_;
  std::shared_ptr<platform::InMemoryPreferencesStore> preferences_;
  std::shared_ptr<db::VadavuvDatabase> database_;
  std::shared_ptr<duck::DuckDBService> analytical_;
  std::shared_ptr<db::OpenedStores> stores_ = std::make_shared<db::OpenedStores>();
  std::unique_ptr<ICloudBackupService> service_;
  DateTime clock_ = DateTime::fromQDateTime(QDateTime(QDate(2025, 3, 7), QTime(14, 25, 9)));
};

}  // namespace vadavuv::backup::testing
