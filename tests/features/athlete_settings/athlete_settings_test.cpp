/*
 * Exercises athlete settings at three levels: the JSON form of the model, the repository that
 * keeps the record as a file, and the notifier and use case that share that repository. Model
 * tests work on values in memory, while store tests run against a temporary folder and often plant
 * raw bytes there, so that a load meets content the repository did not write. The notifier serves
 * defaults until its load has run, which takes either a direct initialize() or a pass of the event
 * loop. Imports go through the use case, which changes the stored record and reaches the notifier
 * by way of the repository.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/athlete_settings/model/athlete_settings.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "features/athlete_settings/use_cases/update_athlete_settings_use_case.h"
#include "l10n/app_localizations.h"
#include "utils/refused_documents.h"
#include "support/full_disk.h"

namespace vadavuv::athlete {
namespace {

// A failure may come from the parser or from fromMap; callers that expect a throw do not tell the
// two apart.
AthleteSettings fromText(const char* text) { return AthleteSettings::fromMap(Json::parse(text)); }

TEST(AthleteSettingsModel, DefaultsMatchTheTables) {
  const AthleteSettings s = AthleteSettings::defaultSettings();
  // The size is asserted rather than expected, because the next lines index up to [4] and would
  // read past the end of a shorter list.
  ASSERT_EQ(s.heartRateZones.size(), 5u);
  EXPECT_EQ(s.heartRateZones[0].upperBound, 117);
  EXPECT_EQ(s.heartRateZones[4].lowerBound, 172);
  // The top heart-rate zone ends at the default maxHeartRate, 180; change one default and the
  // other has to follow.
  EXPECT_EQ(s.heartRateZones[4].upperBound, 180);
  EXPECT_EQ(s.heartRateZones[0].color, 4294198070u);
  // Kilometre pace defaults keep the slower number first; mile defaults the other way round.
  EXPECT_DOUBLE_EQ(s.paceZones[0].lowerBound, 7.47);
  EXPECT_DOUBLE_EQ(s.paceZones[0].upperBound, 6.07);
  const auto miles = AthleteSettings::getDefaultPaceZones(SpeedUnit::miles);
  EXPECT_LT(miles[0].lowerBound, miles[0].upperBound);
  ASSERT_EQ(s.powerZones.size(), 8u);
  EXPECT_EQ(s.powerZones.back().name, "SS Sweet Spot");
  EXPECT_EQ(s.powerZones.back().color, kPowerZoneColor);
  EXPECT_EQ(s.maxHeartRate, 180);
  EXPECT_EQ(s.ftp, 250);
}

TEST(AthleteSettingsModel, WritesExactKeysAndNumberForms) {
  // No zone is given a colour here, so the text below also fixes the colour each kind falls back
  // to. The bounds differ by kind too: heart-rate bounds stay integers (120), while a power bound
  // given as 55 is written as 55.0.
  AthleteSettings s(std::vector<HeartRateZone>{{"Z", 0, 120}}, std::vector<PaceZone>{{"P", 5.5, 4.0}},
                    std::vector<PowerZone>{{"W", 0, 55}}, 185, 260);
  // Held as a list of sport and zones pairs, written as an object keyed by sport; the two session
  // lists left empty come out as {} rather than null.
  s.sessionSpecificPowerZones = {{"running", {{"R", 1, 2}}}};
  // createdAt is set and updatedAt is not. The expected text has no updatedAt key at all, whereas
  // an unset lthr, ftpa or vo2max is written as null.
  s.createdAtValue = DateTime::tryParse("2025-03-01T08:15:00.000");
  const std::string json = s.toMap().dump();
  // Comparing the dumped text instead of parsed values makes key order and number forms part of
  // the check, so reordering the keys in toMap fails here.
  EXPECT_EQ(json,
            R"({"heartRateZones":[{"name":"Z","lowerBound":0,"upperBound":120,"color":4294198070}],)"
            R"("paceZones":[{"name":"P","lowerBound":5.5,"upperBound":4.0,"color":4280391411}],)"
            R"("powerZones":[{"name":"W","lowerBound":0.0,"upperBound":55.0,"color":4294940672}],)"
            R"("maxHeartRate":185,"ftp":260,"weightKg":70.0,"speedUnit":"meters",)"
            R"("sessionSpecificHeartRateZones":{},"sessionSpecificPaceZones":{},)"
            R"("sessionSpecificPowerZones":{"running":[{"name":"R","lowerBound":1.0,"upperBound":2.0,"color":4294940672}]},)"
            R"("onboardingCompleted":false,"acuteLoadMetric":null,"chronicLoadMetric":null,"ftpa":null,"lthr":null,)"
            R"("vo2max":null,"createdAt":"2025-03-01T08:15:00.000"})");
  const AthleteSettings back = AthleteSettings::fromMap(Json::parse(json));
  EXPECT_EQ(back, s);
  // Equality of the records alone would miss a field that operator== skips; dumping again shows
  // that the text survives the round trip as well.
  EXPECT_EQ(back.toMap().dump(), json);
}

// A missing scalar falls back to its default, but a missing zone list stays empty: "{}" gives 180
// and 250 with no zones, where defaultSettings() gives five heart-rate and eight power zones.
TEST(AthleteSettingsModel, EmptyObjectReadsWithoutZones) {
  const AthleteSettings s = fromText("{}");
  EXPECT_EQ(s.maxHeartRate, 180);
  EXPECT_EQ(s.ftp, 250);
  EXPECT_DOUBLE_EQ(s.weightKg, 70.0);
  EXPECT_EQ(s.speedUnit, SpeedUnit::meters);
  EXPECT_FALSE(s.onboardingCompleted);
  EXPECT_TRUE(s.heartRateZones.empty() && s.paceZones.empty() && s.powerZones.empty());
  EXPECT_EQ(fromText(R"({"speedUnit":"miles"})").speedUnit, SpeedUnit::miles);
  // A pace zone may lack its lower bound, which then reads as 0.0. A heart-rate zone lacking the
  // same key is rejected in the next test.
  const auto pace = fromText(R"({"paceZones":[{"name":"a","upperBound":3}]})").paceZones;
  ASSERT_EQ(pace.size(), 1u);
  EXPECT_DOUBLE_EQ(pace[0].lowerBound, 0.0);
  EXPECT_EQ(pace[0].color, kPaceZoneColor);
}

// Each text breaks one rule: unit names match by case ("Miles" fails, "miles" reads), heart rates
// must be whole numbers (180.5 and 1.5 fail), numbers in quotes are not converted, and a date has
// to be text that parses as one.
TEST(AthleteSettingsModel, RejectsWrongTypes) {
  for (const char* bad : {R"({"speedUnit":"Miles"})", R"({"heartRateZones":[{"name":"a","upperBound":3}]})",
                          R"({"heartRateZones":[{"name":"a","lowerBound":1.5,"upperBound":3}]})",
                          R"({"heartRateZones":[{"lowerBound":1,"upperBound":3}]})",
                          R"({"powerZones":[{"name":7,"lowerBound":1}]})", R"({"powerZones":[5]})",
                          R"({"maxHeartRate":"180"})", R"({"maxHeartRate":180.5})", R"({"ftpa":"4:30"})",
                          R"({"updatedAt":12})", R"({"updatedAt":"later"})", R"({"onboardingCompleted":1})",
                          R"({"sessionSpecificPowerZones":[]})"}) {
    EXPECT_ANY_THROW(fromText(bad)) << bad;
  }
}

// A change record has to express three things for an optional field: keep it, set it, or clear it.
// An untouched field keeps 165, and a field assigned an empty optional clears it.
TEST(AthleteSettingsModel, CopyWithTellsNotGivenFromNone) {
  AthleteSettings s = AthleteSettings::defaultSettings();
  s.lthr = 165;
  s.ftpa = 270;
  EXPECT_EQ(s.copyWith({}).lthr, 165);
  AthleteSettingsChanges clear;
  // The empty optional is itself the given value, so copyWith sees a change to "none"; the
  // untouched ftpa in the same record keeps its 270.
  clear.lthr = std::optional<std::int64_t>();
  const AthleteSettings cleared = s.copyWith(clear);
  EXPECT_FALSE(cleared.lthr.has_value());
  EXPECT_EQ(cleared.ftpa, 270);
  EXPECT_EQ(s.copyWith({}), s);
  EXPECT_NE(cleared, s);
}

// GoogleTest builds a new fixture for each test, so every store test starts with an empty folder
// and a repository of its own.
class AthleteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a null
    // repo.
    ASSERT_TRUE(dir.isValid());
    repo = std::make_shared<FileAthleteSettingsRepository>(dir.path());
  }
  // Goes round the repository to plant bytes exactly as given, damaged ones included. The folder
  // is made first because a test may call this before any load or save has created it.
  void writeFile(const QByteArray& text) {
    QDir().mkpath(repo->folderPath());
    QFile f(repo->filePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  // A file that cannot be opened gives an empty array, the same result as an empty file, so use it
  // for comparing contents and not for proving that the file exists.
  QByteArray readFile() {
    QFile f(repo->filePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Declared before repo and therefore destroyed after it: the folder outlives the fixture's own
  // hold on the repository.
  QTemporaryDir dir;
  std::shared_ptr<FileAthleteSettingsRepository> repo;
};

// Neither a missing file nor one of zero bytes is an error; both load as the defaults. Content
// that is present but unreadable throws instead, as the damaged-file test shows.
TEST_F(AthleteStoreTest, LoadWithoutFolderCreatesItButNoFile) {
  EXPECT_EQ(repo->loadAthleteSettings(), AthleteSettings::defaultSettings());
  EXPECT_TRUE(QFileInfo(dir.filePath("settings")).isDir());
  EXPECT_FALSE(QFileInfo::exists(repo->filePath()));
  writeFile("");
  EXPECT_EQ(repo->loadAthleteSettings(), AthleteSettings::defaultSettings());
}

TEST_F(AthleteStoreTest, SaveStampsDatesAndKeepsCreatedAt) {
  const AthleteSettings first = repo->saveAthleteSettings(AthleteSettings::defaultSettings());
  ASSERT_TRUE(first.createdAt() && first.updatedAt());
  // Both dates of a first save must come from one reading of the clock; two separate readings
  // could differ and fail this.
  EXPECT_EQ(*first.createdAt(), *first.updatedAt());
  const AthleteSettings loaded = repo->loadAthleteSettings();
  EXPECT_EQ(loaded.createdAt(), first.createdAt());

  AthleteSettings again = AthleteSettings::defaultSettings();  // no createdAt given
  again.ftp = 300;
  const AthleteSettings second = repo->saveAthleteSettings(again);
  // The record passed in carries no createdAt, so the date can only have come from the file that
  // the save replaced.
  EXPECT_EQ(second.createdAt(), first.createdAt());
  // Not earlier, rather than strictly later, since two quick saves may get the same time.
  EXPECT_FALSE(second.updatedAt()->isBefore(*first.updatedAt()));
  EXPECT_EQ(repo->loadAthleteSettings().ftp, 300);
  // Replacing a file that reads well leaves no copy behind; the .damaged name is kept for content
  // that could not be read.
  EXPECT_FALSE(QFileInfo::exists(repo->filePath() + ".damaged"));
}

TEST_F(AthleteStoreTest, DamagedFileFailsLoadsAndIsKeptAsideOnSave) {
  // Broken twice over: the object is not closed, and the heart rate is text.
  writeFile("{\"maxHeartRate\": \"oops\"");
  EXPECT_ANY_THROW(repo->loadAthleteSettings());
  // The notifier keeps its defaults and the file stays as it is.
  AthleteSettingsNotifier notifier(AthleteSettings::defaultSettings(), repo);
  // Loads directly, without a pass of the event loop, so the state can be checked on the very next
  // line.
  notifier.initialize();
  EXPECT_TRUE(notifier.isLoaded());
  EXPECT_EQ(notifier.settings().maxHeartRate, 180);
  EXPECT_EQ(readFile(), "{\"maxHeartRate\": \"oops\"");
  // A Garmin import does not overwrite it either.
  UpdateAthleteSettingsUseCase useCase(repo, repo);
  // The import builds on the stored record, and as that cannot be read it reports failure instead
  // of writing defaults plus the new zones over the user's file.
  EXPECT_TRUE(useCase.updateHeartRateZones({{{"Z1", 0, 100}}, 190}).isFailure());
  EXPECT_EQ(readFile(), "{\"maxHeartRate\": \"oops\"");

  // The user's own save replaces it and keeps the old bytes next to it.
  AthleteSettings mine = AthleteSettings::defaultSettings();
  mine.maxHeartRate = 191;
  // Unlike the import, this save brings a whole record, so it can go ahead without the old content
  // being readable.
  repo->saveAthleteSettings(mine);
  EXPECT_EQ(repo->loadAthleteSettings().maxHeartRate, 191);
  QFile aside(repo->filePath() + ".damaged");
  ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
  EXPECT_EQ(aside.readAll(), "{\"maxHeartRate\": \"oops\"");
}

// A file nested 20,000 deep is refused by the reader: the notifier keeps its defaults, the
// user is told which file, and the bytes stay.
TEST_F(AthleteStoreTest, DeeplyNestedFileIsRefusedNamedAndKept) {
  // Empties the list of refusals first. It is shared beyond this test, and an entry left by an
  // earlier one would break the exact comparison below.
  takeWaitingRefusedDocuments();
  // The brackets balance, so the text is well-formed JSON and depth alone is the reason for
  // refusing it.
  const QByteArray deep = "{\"zones\": " + QByteArray(20000, '[') + QByteArray(20000, ']') + "}";
  writeFile(deep);
  AthleteSettingsNotifier notifier(AthleteSettings::defaultSettings(), repo);
  notifier.initialize();
  EXPECT_TRUE(notifier.isLoaded());
  EXPECT_EQ(notifier.settings().maxHeartRate, 180);
  EXPECT_EQ(takeWaitingRefusedDocuments(),
            std::vector<RefusedDocument>({{"athlete_settings.json", "nested deeper than 64 levels"}}));
  EXPECT_EQ(readFile(), deep);
}

// An export brings a ladder of zones; the athlete's own bands across it (Sweet Spot) stay after
// it, unless the export names them; a list without such bands takes the export's as it is.
TEST(AthleteSettingsModel, AnExportsLadderKeepsTheAthletesOwnBands) {
  // This test relies on the own band being the last default: it compares back() with it and cuts
  // the ladder with end() - 1, leaving seven of the eight zones.
  const std::vector<PowerZone> defaults = AthleteSettings::defaultSettings().powerZones;
  const PowerZone sweetSpot{"SS Sweet Spot", 84, 97};
  ASSERT_EQ(defaults.back(), sweetSpot);
  const std::vector<PowerZone> ladder(defaults.begin(), defaults.end() - 1);
  // A ladder is the run of zones that follow one another; the band lying across them is dropped.
  // Applied to a list that is already a ladder, the function changes nothing.
  EXPECT_EQ(powerZoneLadder(defaults), ladder);
  EXPECT_EQ(powerZoneLadder(ladder), ladder);

  const std::vector<PowerZone> exported{{"Z1", 0, 55.2}, {"Z2", 55.2, 75.2}, {"Z3", 75.2, 90.4}, {"Z4", 90.4, 105.2}};
  std::vector<PowerZone> kept = exported;
  kept.push_back(sweetSpot);
  struct Case {
    const char* name;
    std::vector<PowerZone> exported, stored, expected;
  };
  // In the tempo case the stored A ends at 50 and B starts there, so Tempo at 40–60 overlaps both
  // and counts as the athlete's own, while A and B give way to the export. In the case naming the
  // band, Sweet Spot is on both sides and must come out once.
  const Case cases[] = {
      {"the defaults", exported, defaults, kept},
      {"a ladder alone", exported, ladder, exported},
      {"an export naming the band", kept, defaults, kept},
      {"a tempo band across two zones", exported, {{"A", 0, 50}, {"B", 50, 100}, {"Tempo", 40, 60}},
       {exported[0], exported[1], exported[2], exported[3], {"Tempo", 40, 60}}},
      {"nothing stored", exported, {}, exported},
  };
  for (const Case& c : cases) EXPECT_EQ(withOwnPowerBands(c.exported, c.stored), c.expected) << c.name;
}

TEST_F(AthleteStoreTest, GarminPowerZonesPickCyclingElseFirst) {
  UpdateAthleteSettingsUseCase useCase(repo, repo);
  const std::vector<PowerZone> running{{"R1", 100, 200}};
  const std::vector<PowerZone> cycling{{"C1", 0, 90}, {"C2", 90, 120}};
  // Running is listed first, yet cycling becomes the main list: the sport decides before the order
  // does.
  ASSERT_TRUE(useCase.updatePowerZones({{{"running", running}, {"cycling", cycling}}, 280}).isSuccess());
  AthleteSettings s = repo->loadAthleteSettings();
  const PowerZone sweetSpot{"SS Sweet Spot", 84, 97};
  ASSERT_EQ(s.powerZones.size(), 3u) << "the default Sweet Spot band stays after the export's zones";
  EXPECT_EQ(std::vector<PowerZone>(s.powerZones.begin(), s.powerZones.end() - 1), cycling);
  EXPECT_EQ(s.powerZones.back(), sweetSpot);
  EXPECT_EQ(s.ftp, 280);
  ASSERT_EQ(s.sessionSpecificPowerZones.size(), 2u);
  EXPECT_EQ(s.sessionSpecificPowerZones[0].first, "running");

  // With no cycling list the first one given is used. The stored list is now C1 0–90, C2 90–120
  // and Sweet Spot 84–97, which still lies across the border at 90 and so is carried over again.
  ASSERT_TRUE(useCase.updatePowerZones({{{"running", running}}, 281}).isSuccess());
  std::vector<PowerZone> runningKept = running;
  runningKept.push_back(sweetSpot);
  EXPECT_EQ(repo->loadAthleteSettings().powerZones, runningKept);
  // With no sport at all there is nothing to pick from, and the import fails although it brings an
  // FTP.
  EXPECT_TRUE(useCase.updatePowerZones({{}, 281}).isFailure());

  ASSERT_TRUE(useCase.updateHeartRateZones({{{"H1", 0, 120}}, 188}).isSuccess());
  s = repo->loadAthleteSettings();
  EXPECT_EQ(s.maxHeartRate, 188);
  EXPECT_EQ(s.powerZones, runningKept);  // earlier import kept
}

// What an export's zones would change is named with both values; the same zones under other
// names, or an FTP alone, change only what differs.
TEST(AthleteSettingsProposals, NameEachSettingTheyWouldChangeWithBothValues) {
  AthleteSettings own = AthleteSettings::defaultSettings();
  own.maxHeartRate = 188;
  own.ftp = 270;
  own.heartRateZones = {{"Zone 1", 100, 119}, {"Zone 2", 120, 188}};
  own.powerZones = {{"Z1", 0, 55.5}, {"Z2", 55.5, 75}};
  // Differs from the athlete's zones in the names and in the last bound, 192 against 188; the
  // bound is what the first case should report.
  const std::vector<HeartRateZone> sameHr{{"Other 1", 100, 119}, {"Other 2", 120, 192}};
  struct Case {
    const char* name;
    AthleteSettingsProposal proposal;
    std::vector<QString> lines;
  };
  // Lines are compared in order, so the heart-rate maximum has to come before its zones. The FTP
  // case brings a differing running list as well, but cycling is the one compared, and it equals
  // the stored zones. In the last case the FTP matches at 270, which leaves the zones line alone.
  const std::vector<Case> cases = {
      {"nothing", {}, {}},
      {"max heart rate and its top zone",
       {UpdateHeartRateZonesParams{sameHr, 192}, std::nullopt},
       {"Max Heart Rate 188 bpm → 192 bpm", "Heart Rate Zones 100–119, 120–188 bpm → 100–119, 120–192 bpm"}},
      {"the same heart rate under other names",
       {UpdateHeartRateZonesParams{{{"A", 100, 119}, {"B", 120, 188}}, 188}, std::nullopt},
       {}},
      {"an FTP, the cycling zones the same",
       {std::nullopt, UpdatePowerZonesParams{{{"running", {{"R", 0, 80}}}, {"cycling", own.powerZones}}, 251}},
       {"FTP 270 W → 251 W"}},
      {"the first list without cycling",
       {std::nullopt, UpdatePowerZonesParams{{{"running", {{"R", 0, 80}}}}, 270}},
       {"Power Zones 0–55.5, 55.5–75 % FTP → 0–80 % FTP"}},
  };
  for (const auto& c : cases) {
    std::vector<QString> lines;
    for (const auto& change : athleteSettingChanges(own, c.proposal)) lines.push_back(athleteSettingChangeText(change));
    EXPECT_EQ(lines, c.lines) << c.name;
  }
}

// An athlete without zones of their own reads that in the language in effect, beside the export's,
// whose bounds take the language's decimal sign.
TEST(AthleteSettingsProposals, NoZonesOfTheirOwnReadInTheLanguageInEffect) {
  AthleteSettings own = AthleteSettings::defaultSettings();
  own.powerZones.clear();
  // Passing the athlete's own FTP back keeps an FTP line out of the result.
  const AthleteSettingsProposal proposal{std::nullopt, UpdatePowerZonesParams{{{"cycling", {{"Z1", 0, 54.98}}}}, own.ftp}};
  // The bounds' decimals are written as the language writes them.
  for (const auto& [locale, line] : {std::pair{"en", "Power Zones none → 0–54.98 % FTP"},
                                     std::pair{"fi", "Tehoalueet ei alueita → 0–54,98 % FTP"}}) {
    l10n::AppLocalizations::setCurrentLocale(QString::fromLatin1(locale));
    std::vector<QString> lines;
    for (const auto& change : athleteSettingChanges(own, proposal)) lines.push_back(athleteSettingChangeText(change));
    EXPECT_EQ(lines, std::vector<QString>{QString::fromUtf8(line)}) << locale;
  }
  // The locale set in the loop is global to the process; left at Finnish, it would change the
  // texts later tests compare.
  l10n::AppLocalizations::clearCurrent();
}

TEST_F(AthleteStoreTest, NotifierLoadsOnceLazilyAndFollowsStoreWrites) {
  AthleteSettings stored = AthleteSettings::defaultSettings();
  stored.maxHeartRate = 175;
  repo->saveAthleteSettings(stored);

  AthleteSettingsNotifier notifier(AthleteSettings::defaultSettings(), repo);
  int notifications = 0;
  QObject::connect(&notifier, &AthleteSettingsNotifier::changed, [&] { ++notifications; });
  // Reading the settings returns at once with the default 180 and puts the load on the event loop;
  // the stored 175 shows up after processEvents().
  EXPECT_EQ(notifier.settings().maxHeartRate, 180);  // queues the load
  EXPECT_TRUE(notifier.isLoadScheduled());
  // A second read while the load is waiting must not queue another; the count of two notifications
  // below would reveal it.
  notifier.settings();
  QCoreApplication::processEvents();
  EXPECT_TRUE(notifier.isLoaded());
  EXPECT_EQ(notifier.settings().maxHeartRate, 175);
  EXPECT_EQ(notifications, 2);  // start and end of the one load

  // An equal record neither notifies nor writes.
  const QByteArray before = QFile(repo->filePath()).open(QIODevice::ReadOnly) ? QByteArray("x") : QByteArray();
  (void)before;
  // The stamp shows whether a write happened: a save sets updatedAt, so an unchanged value after
  // updateSettings means the equal record was dropped.
  const auto stampBefore = repo->loadAthleteSettings().updatedAt();
  notifier.updateSettings(notifier.settings());
  EXPECT_EQ(notifications, 2);
  EXPECT_EQ(repo->loadAthleteSettings().updatedAt(), stampBefore);

  // A change notifies once and is written.
  AthleteSettingsChanges c;
  c.ftp = 333;
  notifier.updateSettings(notifier.settings().copyWith(c));
  EXPECT_EQ(notifications, 3);
  EXPECT_EQ(repo->loadAthleteSettings().ftp, 333);

  // Another writer's save reaches the shared copy.
  UpdateAthleteSettingsUseCase useCase(repo, repo);
  // The use case writes through the repository and does not know the notifier, so the new value
  // and the single extra notification come by way of the store. FTP stays at 333 because the
  // import starts from the stored record.
  ASSERT_TRUE(useCase.updateHeartRateZones({{{"H1", 0, 150}}, 199}).isSuccess());
  EXPECT_EQ(notifier.settings().maxHeartRate, 199);
  EXPECT_EQ(notifier.settings().ftp, 333);
  EXPECT_EQ(notifications, 4);
}

TEST_F(AthleteStoreTest, FailedLoadCountsAsLoaded) {
  // Valid JSON, but an array where an object is needed, so the load fails; a file of zero bytes
  // would have loaded as defaults.
  writeFile("[]");
  AthleteSettingsNotifier notifier(AthleteSettings::defaultSettings(), repo);
  notifier.settings();
  QCoreApplication::processEvents();
  EXPECT_TRUE(notifier.isLoaded());
  notifier.settings();
  // If a failed load did not count as loaded, each read of the settings would queue another
  // attempt on the same bad file.
  EXPECT_FALSE(notifier.isLoadScheduled());
}

// A full disk: the save says so in the disk's words, the file keeps every byte and the settings
// read back are the ones saved before. The file's name planted as a link to a device or a pipe
// is set aside as a damaged file (never written through) and the settings stored as a file.
TEST_F(AthleteStoreTest, ASaveThatCannotBeWrittenSaysWhyAndKeepsTheStoredSettings) {
  AthleteSettings saved = AthleteSettings::defaultSettings();
  saved.ftp = 280;
  repo->saveAthleteSettings(saved);
  const QByteArray before = readFile();
  AthleteSettings next = saved;
  next.ftp = 310;
  {
    // Its scope is limited to this one save, so the checks and saves further down run after it has
    // gone.
    test::FullDisk full;
    try {
      repo->saveAthleteSettings(next);
      // Reached when the save returns normally. An exception of another type is not caught here
      // and fails the test through GoogleTest.
      ADD_FAILURE() << "a save onto a full disk was taken as saved";
    } catch (const AthleteSettingsStoreError& e) {
      EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(readFile(), before);
  EXPECT_EQ(repo->loadAthleteSettings().ftp, 280);

  // Both targets punish code that opens the name without checking: /dev/zero can be read without
  // end, and opening a pipe waits for a process at the other end.
  const QString fifo = dir.filePath("pipe");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString& end : {QStringLiteral("/dev/zero"), fifo}) {
    SCOPED_TRACE(end.toStdString());
    // The name has to be free before a link can be made there. The second remove clears what the
    // previous round set aside, and its result is ignored because the first round has nothing to
    // clear.
    ASSERT_TRUE(QFile::remove(repo->filePath()));
    QFile::remove(repo->filePath() + ".damaged");
    ASSERT_TRUE(QFile::link(end, repo->filePath()));
    EXPECT_EQ(repo->saveAthleteSettings(next).ftp, 310);
    // The link itself was moved aside, still pointing at its target, rather than a copy of what
    // the target gives.
    EXPECT_EQ(QFileInfo(repo->filePath() + ".damaged").symLinkTarget(), end);
    // isFile() follows links, so isSymLink() is checked too, to show that the name now holds a
    // real file.
    EXPECT_TRUE(QFileInfo(repo->filePath()).isFile() && !QFileInfo(repo->filePath()).isSymLink());
    EXPECT_EQ(repo->loadAthleteSettings().ftp, 310);
  }
  // Last, the targets themselves: the device is still a character device and the pipe still a
  // pipe, so the saves replaced neither with a regular file.
  struct stat zero {};
  ASSERT_EQ(::stat("/dev/zero", &zero), 0);
  EXPECT_TRUE(S_ISCHR(zero.st_mode));
  EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
}

}  // namespace
}  // namespace vadavuv::athlete
