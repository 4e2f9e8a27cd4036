/*
 * Checks how the row types of the training tables travel to the database and back. A row or an
 * insert companion becomes a list of columns, is checked against its table description, is
 * inserted, and is mapped back from a result row. Foreign keys fix the order of the set-up: a
 * device comes before its session, and a session before the rows that hang on it. The tests also
 * pin down equality, hashes, JSON and text forms, and the last two work on values alone without a
 * database.
 */
#include "features/devices/device_table.h"
#include "features/metrics/custom_metrics/manually_inputable/manual_value_table.h"
#include "features/planning/session_links/session_link_table.h"
#include "features/tags/tag_tables.h"
#include "features/training/capacity/data/entity/capacity_estimate_table.h"
#include "features/training/data/entity/training_session_tables.h"
#include "features/training/power_curve/data/entity/power_best_effort_table.h"
#include "support/row_table_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vadavuv::db {
namespace {

using vadavuv::testing::RowTableDatabase;
using vadavuv::testing::sampleInstant;

// Each table stands after the ones its rows refer to, such as devices before sessions and sessions
// before laps.
const std::vector<const TableDescription*> kTrainingTables = {
    &devices::DeviceEntity::table(),          &training::TrainingSessionEntity::table(), &training::TrainingSessionSessionEntity::table(),
    &training::SessionLap::table(),            &training::TrainingSessionDeviceEntity::table(), &training::PowerBestEffort::table(),
    &training::CapacityEstimate::table(),      &tags::AbstractTag::table(),           &tags::Tag::table(),
    &tags::TemplateTag::table(),           &planning::SessionLinkEntity::table(),     &metrics::CustomMetricManualInputValue::table()};

// Read back in the machine zone, as stored date-times are.
QDateTime local(const QDateTime& utc) { return utc.toLocalTime(); }

// Fills a sample of fields of different kinds, including the last one, hrZone8. The caller
// supplies the device id, which must exist by the time the row is inserted.
training::TrainingSessionEntity fullSession(qint64 deviceId) {
  training::TrainingSessionEntity s;
  s.id = "s1";
  s.type = "running";
  s.integration = "garmin";
  s.day = "2024-05-01";
  s.startTime = local(sampleInstant());
  s.startTimeUtcOffset = 10800;
  // The argument is in milliseconds: 3600'000 is one hour, in line with durationSeconds below.
  s.endTime = local(sampleInstant(3600'000));
  s.notes = "easy";
  s.durationSeconds = 3600;
  s.totalDistance = 10234.5;
  s.speedAvg = 10.23;
  s.hrAverage = 142;
  s.deviceId = deviceId;
  // The same 7 is held as an integer here and as text in the next field, so a conversion between
  // the two kinds would show after a read.
  s.polarRpe = 7;
  s.userRpe = "7";
  s.hrZone1 = 60;
  s.hrZone8 = 5;
  return s;
}

class TrainingRowTablesTest : public ::testing::Test {
 protected:
  // Must stay declared before db: members are initialised in order of declaration, and the
  // reference is taken from this object.
  RowTableDatabase fixture{kTrainingTables};
  Database& db = fixture.db();

  // Returns the id that the database gave the new row. The companion leaves its own id absent, and
  // sessions need the returned value as their deviceId.
  qint64 addDevice(const QString& serial = "123") {
    return db.insert(devices::DevicesCompanion::insert(serial, "Garmin", "Forerunner 965", "watch"));
  }
};

// Writes one row to each of several tables, parents first, and compares what comes back with the
// objects that were written. Fields left unset must return as unset for the comparison to hold.
TEST_F(TrainingRowTablesTest, RowsRoundTripFieldForField) {
  const qint64 device = addDevice();
  const auto session = fullSession(device);
  db.insert(session);
  training::TrainingSessionSessionEntity sub{.id = "s1_0", .sessionId = "s1", .type = "running"};
  sub.startTime = local(sampleInstant());
  sub.vo2Max = 55.5;
  db.insert(sub);
  training::SessionLap lap{.id = "s1_0_0", .sessionId = "s1", .subSessionId = "s1_0"};
  lap.type = "active";
  lap.cadenceAverage = 88.0;
  lap.hrMax = 170;
  db.insert(lap);
  training::TrainingSessionDeviceEntity sd{.sessionId = "s1", .deviceId = device, .deviceRole = "recording"};
  sd.sourceDeviceName = "FR965";
  db.insert(sd);
  // The fraction in 312.5 shows that the average power is not cut to a whole number.
  training::PowerBestEffort effort{"e1", "s1", "running", 60, 312.5, local(sampleInstant(60'000)), local(sampleInstant()),
                         local(sampleInstant())};
  db.insert(effort);
  tags::AbstractTag type{.id = "t1", .tagTypeCode = "race", .integration = "vadavuv", .color = "#808080"};
  db.insert(type);
  tags::Tag tag{.id = "tag1", .abstractTagId = "t1", .startTime = local(sampleInstant()), .endTime = local(sampleInstant()),
          .startDay = local(sampleInstant()), .endDay = local(sampleInstant()), .integration = "vadavuv"};
  tag.sessionId = "s1";
  db.insert(tag);
  tags::TemplateTag tt{"tpl_t1", "tpl", "t1", local(sampleInstant())};
  db.insert(tt);

  // Each table holds exactly one row, so the whole result can be compared with a one-element
  // vector, which also catches extra rows.
  EXPECT_EQ(db.from<training::TrainingSessionEntity>().get(), std::vector{session});
  EXPECT_EQ(db.from<training::TrainingSessionSessionEntity>().get(), std::vector{sub});
  EXPECT_EQ(db.from<training::SessionLap>().get(), std::vector{lap});
  EXPECT_EQ(db.from<training::TrainingSessionDeviceEntity>().get(), std::vector{sd});
  EXPECT_EQ(db.from<training::PowerBestEffort>().get(), std::vector{effort});
  EXPECT_EQ(db.from<tags::AbstractTag>().get(), std::vector{type});
  EXPECT_EQ(db.from<tags::Tag>().get(), std::vector{tag});
  EXPECT_EQ(db.from<tags::TemplateTag>().get(), std::vector{tt});
  const auto devices = db.from<devices::DeviceEntity>().get();
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].id, device);
  // addDevice never sets this field, so it reads back as no value rather than as a zero.
  EXPECT_FALSE(devices[0].manufacturerId.has_value());

  // Read twice: equal and equally hashed; a difference in the last field breaks equality.
  const auto again = db.from<training::TrainingSessionEntity>().get().front();
  // The hash is computed from a separately read object, so it has to depend on the values and not
  // on the instance.
  EXPECT_EQ(again.hash(), session.hash());
  auto other = again;
  other.hrZone8 = 6;
  EXPECT_NE(other, again);
  // Text stays text, integers stay integers.
  EXPECT_EQ(again.userRpe, QString("7"));
  EXPECT_EQ(again.polarRpe, 7);
}

TEST_F(TrainingRowTablesTest, DateTimesAreWholeSecondsReadBackAsLocalTime) {
  auto session = fullSession(addDevice());
  // The 999 ms decide between cutting and rounding: rounding would give the next second, but the
  // test expects the second that has begun.
  session.startTime = sampleInstant(999);  // a UTC value with a fraction
  db.insert(session);
  const auto back = db.from<training::TrainingSessionEntity>().get().front();
  ASSERT_TRUE(back.startTime.has_value());
  EXPECT_EQ(back.startTime->toMSecsSinceEpoch(), sampleInstant().toMSecsSinceEpoch());
  EXPECT_EQ(back.startTime->timeSpec(), Qt::LocalTime);
  // The JSON number counts milliseconds. For 07:30:00 UTC on that day the count in seconds ends in
  // 600 and would fail this check, while whole seconds in milliseconds end in 000.
  EXPECT_EQ(back.toJson()["startTime"].get<qint64>() % 1000, 0);
  // Helsinki is UTC+3 in May: the wall clock of the text form shows it.
  EXPECT_TRUE(back.toString().contains("startTime: 2024-05-01 10:30:00.000,"));
  // This row never went through the database, and its local time gives the same text as the one
  // read back.
  EXPECT_TRUE(fullSession(1).toString().contains("startTime: 2024-05-01 10:30:00.000,"));
  training::TrainingSessionEntity utc = fullSession(1);
  // A UTC value keeps its own clock and gets a Z: 07:30 here against 10:30 for the same instant in
  // local time.
  utc.startTime = sampleInstant();
  EXPECT_TRUE(utc.toString().contains("startTime: 2024-05-01 07:30:00.000Z,"));
}

TEST_F(TrainingRowTablesTest, ColumnValuesAndTextFormsFollowFieldOrder) {
  // Only four fields are set, and unset optionals produce no column at all, which leaves them to
  // the database on insert.
  training::TrainingSessionEntity minimal{.id = "s", .type = "running", .integration = "polar", .deviceId = 4};
  const Record cols = minimal.toColumns();
  ASSERT_EQ(cols.size(), 4u);
  EXPECT_EQ(cols[0].column, "id");
  // Columns follow the order of the fields, so device_id comes last of the four although many
  // unset fields lie between.
  EXPECT_EQ(cols[3].column, "device_id");
  EXPECT_TRUE(validateIntegrity(training::TrainingSessionEntity::table(), cols, true).isEmpty());
  EXPECT_TRUE(minimal.toString().startsWith("TrainingSessionEntity(id: s, type: running, integration: polar, day: null"));
  EXPECT_TRUE(minimal.toString().endsWith("hrZone7: null, hrZone8: null)"));
  // Unlike the column list, the JSON form has a key for every field: 59 keys for the same row that
  // gives 4 columns.
  EXPECT_EQ(minimal.toJson().size(), 59u);

  // The companion's id is absent, so it is missing from the columns, while the text form still
  // prints it as Value.absent().
  const auto companion = devices::DevicesCompanion::insert("unknown", "Garmin", "Edge", "bike_computer");
  const Record deviceCols = companion.toColumns();
  ASSERT_EQ(deviceCols.size(), 4u);
  EXPECT_EQ(deviceCols[0].column, "serial_number");
  EXPECT_TRUE(companion.toString().startsWith("DevicesCompanion(id: Value.absent(), serialNumber: Value(unknown)"));

  training::SessionLap lap{.id = "l", .sessionId = "s", .subSessionId = ""};
  // The single argument replaces the sub-session id; the next check shows that the lap's own id is
  // kept.
  EXPECT_EQ(lap.copyWith("s").subSessionId, "s");
  EXPECT_EQ(lap.copyWith("s").id, "l");
}

TEST_F(TrainingRowTablesTest, IntegrityCheckReportsTheExactTexts) {
  const QString required = "This value was required, but isn't present";
  const QString notNull = "This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.";
  // A companion tells an absent value from a null one. Only the id is present here, so the four
  // required columns are absent.
  devices::DevicesCompanion onlyId;
  onlyId.id = qint64(5);
  // The last argument says whether the columns are meant for an insert. With true, absent required
  // columns are reported in table order; with false, as for an update, leaving them out is
  // allowed.
  EXPECT_EQ(validateIntegrity(devices::DeviceEntity::table(), onlyId.toColumns(), true),
            (QStringList{"serialNumber: " + required, "manufacturer: " + required, "product: " + required,
                         "deviceType: " + required}));
  EXPECT_TRUE(validateIntegrity(devices::DeviceEntity::table(), onlyId.toColumns(), false).isEmpty());

  Record lacking{{"id", QString("s")}, {"type", QString("run")}};
  // The messages name the field, not the column: the missing device_id is reported as deviceId.
  EXPECT_EQ(validateIntegrity(training::TrainingSessionEntity::table(), lacking, true),
            (QStringList{"integration: " + required, "deviceId: " + required}));

  devices::DevicesCompanion nulled;
  // Assigning nullopt makes the value present and null. That is refused even with the insert flag
  // false, because an update would write the null.
  nulled.manufacturer = std::nullopt;
  EXPECT_EQ(validateIntegrity(devices::DeviceEntity::table(), nulled.toColumns(), false), QStringList{"manufacturer: " + notNull});

  // A try block takes the place of EXPECT_THROW because the text of the message is checked too.
  try {
    db.insert(onlyId);
    FAIL() << "the insert should be refused";
  } catch (const InvalidDataException& e) {
    // The message holds a bullet character outside ASCII, so the bytes have to be read as UTF-8.
    const QString message = QString::fromUtf8(e.what());
    EXPECT_TRUE(message.startsWith("Sorry, DevicesCompanion(id: Value(5)"));
    EXPECT_TRUE(message.contains(" cannot be used for that because: \n\u2022 serialNumber: " + required + "\n"));
    EXPECT_TRUE(message.endsWith("\u2022 deviceType: " + required + "\n"));
  }
  // The refusal must leave no row behind.
  EXPECT_TRUE(db.from<devices::DeviceEntity>().get().empty());
}

// Covers the ways a foreign key reacts here: a missing or still referenced device is refused,
// deleting a session takes its device links and best efforts along, and a capacity estimate
// outlives its session.
TEST_F(TrainingRowTablesTest, ForeignKeysCascadeAndSetNull) {
  // A session needs its device.
  EXPECT_THROW(db.insert(fullSession(99)), DatabaseException);
  const qint64 device = addDevice();
  db.insert(fullSession(device));
  db.insert(training::TrainingSessionDeviceEntity{.sessionId = "s1", .deviceId = device, .deviceRole = "recording"});
  // A second row for the same session and device is skipped; the first role stays.
  db.insert(training::TrainingSessionDeviceEntity{.sessionId = "s1", .deviceId = device, .deviceRole = "power_meter"},
            InsertMode::orIgnore);
  db.insert(training::PowerBestEffortsCompanion::insert("e1", "s1", "running", 60, 300, sampleInstant(), sampleInstant()));
  // The last argument ties the estimate to the session, so there is a link that the delete below
  // has to clear.
  db.insert(training::CapacityEstimatesCompanion::insert("c1", "ftpa", 250, "estimated_20min", sampleInstant(), QString("s1")));
  ASSERT_EQ(db.from<training::TrainingSessionDeviceEntity>().get().front().deviceRole, "recording");

  // Deleting a referenced device is refused.
  EXPECT_THROW(db.remove(devices::DeviceEntity::table(), Where().eq("id", device)), DatabaseException);

  db.remove(training::TrainingSessionEntity::table(), Where().eq("id", QString("s1")));
  EXPECT_TRUE(db.from<training::TrainingSessionDeviceEntity>().get().empty());
  EXPECT_TRUE(db.from<training::PowerBestEffort>().get().empty());
  const auto estimates = db.from<training::CapacityEstimate>().get();
  // The estimate row is still there, and only its session id has become null.
  ASSERT_EQ(estimates.size(), 1u);
  EXPECT_FALSE(estimates[0].sessionId.has_value());
  // created_at came from the column default.
  EXPECT_LE(std::llabs(estimates[0].createdAt.toSecsSinceEpoch() - QDateTime::currentSecsSinceEpoch()), 5);
}

// The key is session, sport and duration together, whatever the id. A plain insert of a second
// effort for the same three fails, while orReplace removes the old row for the new one.
TEST_F(TrainingRowTablesTest, BestEffortsAreUniquePerSessionSportAndDuration) {
  db.insert(fullSession(addDevice()));
  db.insert(training::PowerBestEffortsCompanion::insert("e1", "s1", "cycling", 300, 280, sampleInstant(), sampleInstant()));
  // "e2" is a new id, so the refusal comes from the shared s1, cycling and 300.
  EXPECT_THROW(db.insert(training::PowerBestEffortsCompanion::insert("e2", "s1", "cycling", 300, 290, sampleInstant(), sampleInstant())),
               DatabaseException);
  db.insert(training::PowerBestEffortsCompanion::insert("e3", "s1", "cycling", 300, 295, sampleInstant(), sampleInstant()),
            InsertMode::orReplace);
  const auto efforts = db.from<training::PowerBestEffort>().get();
  ASSERT_EQ(efforts.size(), 1u);
  EXPECT_EQ(efforts[0].id, "e3");
  EXPECT_DOUBLE_EQ(efforts[0].avgPowerW, 295);
}

TEST_F(TrainingRowTablesTest, LinkTypeIsStoredByPositionAndOtherNumbersFail) {
  // The last argument is a present null, so it counts as a column and the list below has six
  // entries.
  const auto link = planning::SessionLinksCompanion::insert("l1", "p1", "s1", planning::SessionLinkType::manual, sampleInstant(),
                                                  Value<QString>(std::nullopt));
  EXPECT_EQ(link.toColumns().size(), 6u);
  db.insert(link);
  // Reads the raw column past the row type: manual is stored as its position in the enum, 1. The
  // JSON form keeps that number, while the text form prints the name.
  EXPECT_EQ(db.select("SELECT link_type FROM session_links").front().value(u"link_type"), SqlValue(qint64(1)));
  const auto back = db.from<planning::SessionLinkEntity>().get().front();
  EXPECT_EQ(back.linkType, planning::SessionLinkType::manual);
  EXPECT_EQ(back.toJson()["linkType"], 1);
  EXPECT_TRUE(back.toString().contains("linkType: SessionLinkType.manual"));
  // The converter column is never judged, even when absent.
  planning::SessionLinksCompanion noType = link;
  noType.linkType = Value<planning::SessionLinkType>();
  EXPECT_TRUE(validateIntegrity(planning::SessionLinkEntity::table(), noType.toColumns(), true).isEmpty());
  // A second plain insert with the same id fails.
  EXPECT_THROW(db.insert(link), DatabaseException);

  // Writes the number directly, since the enum has no entry at position 2 to insert. The read must
  // throw instead of returning a link with an impossible type.
  db.execute("UPDATE session_links SET link_type = 2");
  EXPECT_THROW(db.from<planning::SessionLinkEntity>().get(), DatabaseException);
}

TEST_F(TrainingRowTablesTest, ManualValueSessionSlotIsWrittenOnlyWhenPresent) {
  // A present null is written as a column of its own, giving six, while the slot left out below
  // gives five.
  const auto withNull = metrics::CustomMetricManualInputValuesCompanion::insert("v1", sampleInstant(), "mood", "number", "4",
                                                                        Value<QString>(std::nullopt));
  const auto withoutSlot = metrics::CustomMetricManualInputValuesCompanion::insert("v2", sampleInstant(), "mood", "number", "5");
  EXPECT_EQ(withNull.toColumns().size(), 6u);
  EXPECT_EQ(withoutSlot.toColumns().size(), 5u);
  db.insert(withNull);
  db.insert(withoutSlot);
  // Once read back the two rows look alike: the difference between null and absent exists only on
  // the way in.
  for (const auto& v : db.from<metrics::CustomMetricManualInputValue>().get()) EXPECT_FALSE(v.trainingSessionId.has_value());
}

TEST(TrainingRowReadTest, PrefixedReadsAndMissingRequiredColumns) {
  // Column names of this shape let one result row carry several tables. The prefix passed to map
  // picks out the columns of one of them.
  Row prefixed({"t.id", "t.type", "t.integration", "t.device_id", "t.hr_zone8"},
               {QString("a"), QString("run"), QString("oura"), qint64(2), qint64(9)});
  const auto row = training::TrainingSessionEntity::map(prefixed, "t");
  EXPECT_EQ(row.hrZone8, 9);
  EXPECT_FALSE(row.startTime.has_value());
  // Without the prefix the values are not seen and the required columns count as missing.
  EXPECT_THROW(training::TrainingSessionEntity::map(prefixed), DatabaseException);
  // The column is there but holds null, and for a required field that fails just like a missing
  // column.
  Row nullDevice({"id", "type", "integration", "device_id"}, {QString("a"), QString("run"), QString("x"), SqlValue{}});
  EXPECT_THROW(training::TrainingSessionEntity::map(nullDevice), DatabaseException);
  Row lapWithoutType({"id", "session_id", "sub_session_id"}, {QString("l"), QString("s"), QString("")});
  // A lap may lack its type, whereas a sub-session without one is refused below.
  EXPECT_FALSE(training::SessionLap::map(lapWithoutType).type.has_value());
  Row subWithoutType({"id", "session_id"}, {QString("x"), QString("s")});
  EXPECT_THROW(training::TrainingSessionSessionEntity::map(subWithoutType), DatabaseException);
}

TEST(TrainingRowValueTest, RealTextFormsAndNaNEquality) {
  // Whole numbers keep a ".0", even 1e20, which is written out in full; from 1e21 on the exponent
  // form is used. Small exponents are not padded, so the text is 1e-7 and not 1e-07.
  const std::vector<std::pair<double, QString>> cases = {
      {1.0, "1.0"}, {0.25, "0.25"}, {-3.5, "-3.5"}, {1e21, "1e+21"}, {1e-7, "1e-7"},
      {123456.789, "123456.789"}, {0.1, "0.1"}, {1e20, "100000000000000000000.0"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(doubleText(v), text) << v;
  EXPECT_EQ(doubleText(std::nan("")), "NaN");
  EXPECT_EQ(doubleText(-INFINITY), "-Infinity");

  training::TrainingSessionEntity a{.id = "s", .type = "t", .integration = "i", .deviceId = 1};
  // NaN is not equal to itself, so even an exact copy of the row compares as different.
  a.totalDistance = std::nan("");
  const training::TrainingSessionEntity b = a;
  EXPECT_FALSE(a == b);
  training::TrainingSessionEntity z1{.id = "s", .type = "t", .integration = "i", .deviceId = 1};
  z1.speedAvg = 0.0;
  training::TrainingSessionEntity z2 = z1;
  // 0.0 and -0.0 compare as equal although their bits differ, so the hash has to treat them alike
  // or equal rows would land in different buckets.
  z2.speedAvg = -0.0;
  EXPECT_EQ(z1, z2);
  EXPECT_EQ(z1.hash(), z2.hash());
}

}  // namespace
}  // namespace vadavuv::db
