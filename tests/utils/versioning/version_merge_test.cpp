/*
 * Checks how a local and a cloud copy of a record are compared, how two lists of such records are
 * merged by key, and how version fields are written to and read from JSON. A small Record type
 * carries settable timestamps and an origin label, and the tests read that label to see which copy
 * survived. The deciding order is updatedAt, then an optional secondary timestamp, then createdAt,
 * and last the presence of a version under the chosen resolution. Texts without a zone are read as
 * local time, so several expectations need the machine zone to be Helsinki.
 */
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "utils/versioning/version_merge.h"
#include "utils/versioning/versionable.h"

namespace vadavuv {
namespace {

// The smallest Versionable with every field settable. The three overrides are what the base class
// uses to write the version map; modified is not among them and reaches the comparison only
// through the function a test passes.
struct Record : Versionable {
  QString id;
  QString origin;  // "local" or "cloud", to tell which copy a merge kept
  std::optional<QString> version;
  std::optional<DateTime> updated;
  std::optional<DateTime> created;
  std::optional<DateTime> modified;  // the secondary timestamp of planned sessions

  std::optional<QString> fileVersion() const override { return version; }
  std::optional<DateTime> updatedAt() const override { return updated; }
  std::optional<DateTime> createdAt() const override { return created; }
};

// Null means the timestamp is missing. A text that does not parse also ends up empty, so a
// mistyped time in a table silently becomes a "missing" case instead of failing.
std::optional<DateTime> at(const char* text) {
  if (!text) return std::nullopt;
  return DateTime::tryParse(QString::fromLatin1(text));
}

// Null for a time or the version leaves that field unset. The modified time is not a parameter and
// has to be set afterwards.
Record make(const char* id, const char* origin, const char* updated, const char* created,
            const char* version = nullptr) {
  Record r;
  r.id = QString::fromLatin1(id);
  r.origin = QString::fromLatin1(origin);
  r.updated = at(updated);
  r.created = at(created);
  if (version) r.version = QString::fromLatin1(version);
  return r;
}

// One row of the comparison table; a null pointer in a time or version column means that the copy
// lacks the field.
struct SelectCase {
  const char* name;
  const char* localUpdated;
  const char* localCreated;
  const char* localVersion;
  const char* cloudUpdated;
  const char* cloudCreated;
  const char* cloudVersion;
  MissingVersionResolution resolution;
  const char* expected;
  // Expected answer of the strict test. It is false on a tie, even where the local copy is the one
  // kept.
  bool localNewer;
};

class SelectNewest : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectNewest, PicksCopyAndAnswersNewerTest) {
  const SelectCase& c = GetParam();
  const Record local = make("a", "local", c.localUpdated, c.localCreated, c.localVersion);
  const Record cloud = make("a", "cloud", c.cloudUpdated, c.cloudCreated, c.cloudVersion);
  // Both copies have the same id, so only the origin tells which one was returned.
  EXPECT_EQ(selectNewestVersionedItem(local, cloud, c.resolution).origin, QString::fromLatin1(c.expected));
  // This call takes no resolution, so its answer depends on the two copies alone.
  EXPECT_EQ(isLocalVersionNewerThanCloud(local, cloud), c.localNewer);
}

constexpr auto kLocal = MissingVersionResolution::preferLocal;
// Matters only when no timestamp decides. In the rows below it then picks the cloud copy if the
// cloud alone has a version; with no versions, or only a local one, the local copy stays.
constexpr auto kCloud = MissingVersionResolution::preferCloudWhenBothVersioned;

// A timestamp decides only when both copies have it. In OnlyLocalUpdatedThenCreatedDecides the
// local updatedAt of May is ignored because the cloud has none, and the cloud wins on createdAt, 2
// January against 1 January. Equal updatedAt ends the comparison at once with the local copy, so a
// later cloud createdAt changes nothing. In the UTC row, 10:00 Helsinki winter time equals 08:00Z,
// which makes it a tie.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectNewest,
    ::testing::Values(
        SelectCase{"EqualUpdatedKeepsLocalEvenWithLaterCloudCreated", "2025-03-01T08:00:00.000",
                   "2025-01-01T00:00:00.000", nullptr, "2025-03-01T08:00:00.000", "2025-02-01T00:00:00.000",
                   nullptr, kLocal, "local", false},
        SelectCase{"StrictlyLaterCloudUpdatedWins", "2025-03-01T08:00:00.000", nullptr, nullptr,
                   "2025-03-01T08:00:00.001", nullptr, nullptr, kLocal, "cloud", false},
        SelectCase{"LaterLocalUpdatedKeepsLocal", "2025-03-02T08:00:00.000", nullptr, nullptr,
                   "2025-03-01T08:00:00.000", nullptr, nullptr, kLocal, "local", true},
        SelectCase{"SameInstantInUtcAndLocalIsEqual", "2025-03-01T10:00:00.000", nullptr, nullptr,
                   "2025-03-01T08:00:00.000Z", nullptr, nullptr, kLocal, "local", false},
        SelectCase{"OnlyLocalUpdatedThenCreatedDecides", "2025-05-01T00:00:00.000", "2025-01-01T00:00:00.000",
                   nullptr, nullptr, "2025-01-02T00:00:00.000", nullptr, kLocal, "cloud", false},
        SelectCase{"CreatedDecidesForLocal", nullptr, "2025-01-03T00:00:00.000", nullptr, nullptr,
                   "2025-01-02T00:00:00.000", nullptr, kLocal, "local", true},
        SelectCase{"NoTimesOnlyCloudVersionedPreferCloud", nullptr, nullptr, nullptr, nullptr, nullptr, "1",
                   kCloud, "cloud", false},
        SelectCase{"NoTimesOnlyCloudVersionedPreferLocal", nullptr, nullptr, nullptr, nullptr, nullptr, "1",
                   kLocal, "local", false},
        SelectCase{"NoTimesNoVersionsPreferCloudKeepsLocal", nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, kCloud, "local", false},
        SelectCase{"NoTimesOnlyLocalVersionedPreferCloudKeepsLocal", nullptr, nullptr, "1", nullptr, nullptr,
                   nullptr, kCloud, "local", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectNewestSecondary, ModifiedDateDecidesBeforeCreated) {
  Record local = make("p", "local", "2025-03-01T08:00:00.000", "2025-01-05T00:00:00.000");
  // Without updatedAt on the cloud copy the first comparison is skipped and the later ones get
  // their turn.
  Record cloud = make("p", "cloud", nullptr, "2025-01-01T00:00:00.000");
  local.modified = at("2025-02-01T00:00:00.000");
  // One day later than the local modified time, while the local createdAt is four days later than
  // the cloud's, so the two criteria point to different copies.
  cloud.modified = at("2025-02-02T00:00:00.000");
  SecondaryTimestamp<Record> modified = [](const Record& r) { return r.modified; };
  EXPECT_EQ(selectNewestVersionedItem(local, cloud, kLocal, modified).origin, "cloud");
  // Without the secondary timestamp the later local createdAt decides.
  EXPECT_EQ(selectNewestVersionedItem(local, cloud, kLocal).origin, "local");
  // Equal updatedAt still keeps local before the secondary timestamp is looked at.
  cloud.updated = local.updated;
  EXPECT_EQ(selectNewestVersionedItem(local, cloud, kLocal, modified).origin, "local");
}

// The key is the id alone, so copies of different origin meet in the merge.
QString keyOf(const Record& r) { return r.id; }

// Shortens each record to "id/origin", so one comparison checks both the order and the copy
// chosen.
std::vector<QString> describe(const std::vector<Record>& records) {
  std::vector<QString> out;
  for (const auto& r : records) out.push_back(r.id + QLatin1Char('/') + r.origin);
  return out;
}

TEST(MergeByKey, LocalOrderThenCloudOnlyInCloudOrder) {
  const std::vector<Record> local{make("b", "local", "2025-01-01T00:00:00.000", nullptr),
                                  make("a", "local", "2025-01-05T00:00:00.000", nullptr),
                                  make("c", "local", "2025-01-01T00:00:00.000", nullptr)};
  const std::vector<Record> cloud{make("z", "cloud", nullptr, nullptr),
                                  make("a", "cloud", "2025-01-01T00:00:00.000", nullptr),
                                  make("b", "cloud", "2025-01-02T00:00:00.000", nullptr),
                                  make("y", "cloud", nullptr, nullptr),
                                  make("c", "cloud", "2025-01-01T00:00:00.000", nullptr)};
  const auto merged = mergeVersionedCollectionsByKey(local, cloud, keyOf);
  // A matched record stays at its local position whichever copy wins: b comes from the cloud (2
  // January beats 1 January) but remains first. The tie on c keeps local, and z and y, found only
  // in the cloud, follow in cloud order.
  EXPECT_EQ(describe(merged), (std::vector<QString>{"b/cloud", "a/local", "c/local", "z/cloud", "y/cloud"}));
  EXPECT_EQ(local.size(), 3u);  // inputs unchanged
  EXPECT_EQ(cloud.size(), 5u);
}

TEST(MergeByKey, EmptyListsAndDuplicates) {
  const std::vector<Record> none;
  const std::vector<Record> cloud{make("x", "cloud", nullptr, nullptr), make("w", "cloud", nullptr, nullptr)};
  EXPECT_EQ(describe(mergeVersionedCollectionsByKey(none, cloud, keyOf)),
            (std::vector<QString>{"x/cloud", "w/cloud"}));
  // The same records now play the local side. The origin is only a label set when the record was
  // made, so it still reads "cloud".
  EXPECT_EQ(describe(mergeVersionedCollectionsByKey(cloud, none, keyOf)),
            (std::vector<QString>{"x/cloud", "w/cloud"}));

  // A duplicated local key is compared twice with the first cloud record of that key;
  // a duplicated cloud-only key gives two entries.
  const std::vector<Record> local{make("d", "local", "2025-01-01T00:00:00.000", nullptr),
                                  make("d", "local", "2025-01-09T00:00:00.000", nullptr)};
  // The second cloud d, of 20 January, takes no part. The local d of 1 January loses to the
  // cloud's 5 January and the one of 9 January beats it; if 20 January counted, both entries would
  // be the cloud's.
  const std::vector<Record> cloud2{make("d", "cloud", "2025-01-05T00:00:00.000", nullptr),
                                   make("d", "cloud", "2025-01-20T00:00:00.000", nullptr),
                                   make("e", "cloud", nullptr, nullptr), make("e", "cloud", nullptr, nullptr)};
  EXPECT_EQ(describe(mergeVersionedCollectionsByKey(local, cloud2, keyOf)),
            (std::vector<QString>{"d/cloud", "d/local", "e/cloud", "e/cloud"}));
}

TEST(Versionable, WritesOnlySetKeysInOrder) {
  Record r = make("a", "local", nullptr, nullptr);
  EXPECT_EQ(r.versionToMap().dump(), "{}");
  // The fields are set in the reverse of the expected output order, which shows that the order is
  // fixed by the writer. This text has no zone, so it is written back without a Z.
  r.created = at("2025-03-01T08:15:00.000");
  // Microseconds since the epoch, held as UTC: the whole seconds are 08:15:00 and the remaining
  // 123 microseconds give six decimals. The createdAt value has none and is written with three.
  r.updated = DateTime::fromMicroseconds(1740816900000123LL, true);
  r.version = QStringLiteral("2");
  EXPECT_EQ(r.versionToMap().dump(),
            R"({"fileVersion":"2","updatedAt":"2025-03-01T08:15:00.000123Z","createdAt":"2025-03-01T08:15:00.000"})");
}

TEST(Versionable, ParseVersionReadsAndRejects) {
  const auto fields = Versionable::parseVersion(
      Json::parse(R"({"fileVersion":"3","updatedAt":"2025-03-01 08:15:00Z","createdAt":"2025-03-01"})"));
  // Stops the test when a field is missing, because the lines below dereference the optionals.
  ASSERT_TRUE(fields.fileVersion && fields.updatedAt && fields.createdAt);
  EXPECT_TRUE(fields.updatedAt->isUtc());
  EXPECT_EQ(fields.updatedAt->toIso8601String(), "2025-03-01T08:15:00.000Z");
  EXPECT_EQ(fields.createdAt->toIso8601String(), "2025-03-01T00:00:00.000");  // local midnight

  // An explicit null counts the same as an absent key.
  const auto empty = Versionable::parseVersion(Json::parse(R"({"updatedAt":null})"));
  EXPECT_FALSE(empty.fileVersion || empty.updatedAt || empty.createdAt);

  // A value that is present must be a string, and a time must also parse: numbers, an empty text
  // and a non-date all throw instead of being treated as missing.
  for (const char* bad : {R"({"updatedAt":12345})", R"({"updatedAt":"not a date"})", R"({"createdAt":""})",
                          R"({"fileVersion":2})"}) {
    EXPECT_THROW(Versionable::parseVersion(Json::parse(bad)), VersionParseError) << bad;
  }
}

TEST(DateTimeStamps, OffsetsConvertToUtcAndLocalTextsUseTheMachineZone) {
  const auto offset = DateTime::tryParse("2025-03-01T10:15:00+02:00");
  ASSERT_TRUE(offset);
  // The offset itself is not kept: 10:15 at +02:00 becomes 08:15 in UTC.
  EXPECT_EQ(offset->toIso8601String(), "2025-03-01T08:15:00.000Z");
  // Helsinki is UTC+2 in winter, UTC+3 in summer.
  const auto winter = DateTime::tryParse("2025-01-15T12:00:00");
  const auto summer = DateTime::tryParse("2025-07-15T12:00:00");
  ASSERT_TRUE(winter && summer);
  EXPECT_EQ(winter->toUtc().toIso8601String(), "2025-01-15T10:00:00.000Z");
  EXPECT_EQ(summer->toUtc().toIso8601String(), "2025-07-15T09:00:00.000Z");
  // Converting with toUtc leaves the original as local time, so its text still reads 12:00 and
  // carries no Z.
  EXPECT_EQ(summer->toIso8601String(), "2025-07-15T12:00:00.000");
  // A day the month does not have is refused, not carried over into March.
  EXPECT_FALSE(DateTime::tryParse("2025-02-30"));
  EXPECT_FALSE(DateTime::tryParse("yesterday"));
}

}  // namespace
}  // namespace vadavuv
