#include <gtest/gtest.h>

#include "features/training/fit/fit_parser/fit_parser.h"
#include "features/training/fit/fit_parser/fit_sport.h"
#include "fit_fixture.h"

#include <optional>

namespace vadavuv::training {
namespace {

using namespace testing;

const std::int64_t kSportRideStart = utcMs("2024-06-02T07:00:00Z");
constexpr std::int64_t kLeg = 600'000;

// One session of `sport` with the profile name the user gave it (none: the field is absent), one
// lap that names the sport too and one without, as devices write them.
TrainingSession parsedWithProfile(std::int64_t sport, const char* profile, std::int64_t manufacturer = 1) {
  FitFixture f;
  f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(manufacturer)}, {fid::product, i(3113)},
            {fid::timeCreated, i(kSportRideStart + 2 * kLeg)}});
  FitFields session{{ses::startTime, i(kSportRideStart)}, {ses::totalElapsedTime, r(1200)}, {ses::sport, i(sport)}};
  if (profile) session.push_back({ses::sportProfileName, s(profile)});
  f.session(session);
  f.lap({{lapf::startTime, i(kSportRideStart)}, {lapf::totalElapsedTime, r(600)}, {lapf::sport, i(sport)}});
  f.lap({{lapf::startTime, i(kSportRideStart + kLeg)}, {lapf::totalElapsedTime, r(600)}});
  for (int k = 1; k <= 1200; k += 10) f.record({{rec::timestamp, i(kSportRideStart + k * 1000)}, {rec::power, i(180)}});
  auto parsed = fitparser::parseFit(f.bytes());
  EXPECT_TRUE(parsed.has_value());
  return parsed.value_or(TrainingSession{});
}

TEST(FitSport, TheSportFieldNamesTheSportWhateverTheProfileIsCalled) {
  struct Case {
    std::int64_t sport;
    const char* profile;
    const char* type;
    QString idText;  // the sub-session id's text, as stored ids have it
  };
  const Case cases[] = {
      {2, "Road", "cycling", "road"},
      {2, "Indoor", "cycling", "indoor"},
      {2, "Gravel", "cycling", "gravel"},
      {2, "MTB", "cycling", "mtb"},
      {2, "Coast", "cycling", "coast"},
      {2, "Töihin ja takaisin", "cycling", "töihin ja takaisin"},
      {2, nullptr, "cycling", "Cycling"},
      {1, "Indoor", "running", "indoor"},
      {1, "Trail Run", "running", "trail run"},
      {5, "Pool", "swimming", "pool"},
      {17, "Vaellus", "hiking", "vaellus"},
      {21, "Road", "e_biking", "road"},
      {10, "Strength", "training", "strength"},
  };
  for (const Case& c : cases) {
    const TrainingSession session = parsedWithProfile(c.sport, c.profile);
    const QString what = QStringLiteral("sport %1, profile %2").arg(c.sport).arg(c.profile ? c.profile : "none");
    EXPECT_EQ(session.type, c.type) << what.toStdString();
    ASSERT_EQ(session.sessions.size(), 1u);
    const TrainingSubSession& sub = session.sessions.front();
    EXPECT_EQ(sub.type, c.type) << what.toStdString();
    EXPECT_EQ(sub.id, c.idText + QStringLiteral("_%1").arg(kSportRideStart)) << what.toStdString();
    // The lap that names its sport and the one that does not: both the sport's name.
    ASSERT_EQ(sub.laps.size(), 2u);
    for (const Lap& lap : sub.laps) EXPECT_EQ(lap.type, c.type) << what.toStdString();
  }
  // A session without a sport stays unknown, as before.
  FitFixture f;
  f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::timeCreated, i(kSportRideStart)}})
      .session({{ses::startTime, i(kSportRideStart)}, {ses::totalElapsedTime, r(60)}, {ses::sportProfileName, s("Road")}});
  const auto unknown = fitparser::parseFit(f.bytes());
  ASSERT_TRUE(unknown.has_value());
  EXPECT_EQ(unknown->type, "unknown");
  EXPECT_EQ(unknown->sessions.front().id, QStringLiteral("Unknown_%1").arg(kSportRideStart));
  EXPECT_EQ(unknown->sessions.front().laps.front().type, "unknown");
}

TEST(FitSport, IdsStayTheProfileNamesSoStoredFilesAreRecognised) {
  // Garmin: time_created; Polar: the profile name and the start, in lower case; others: the
  // creation time and the file type.
  EXPECT_EQ(parsedWithProfile(2, "Road").id, QString::number(kSportRideStart + 2 * kLeg));
  EXPECT_EQ(parsedWithProfile(2, "Road", 123).id, QStringLiteral("road_%1").arg(kSportRideStart));
  EXPECT_EQ(parsedWithProfile(2, nullptr, 123).id, QStringLiteral("cycling_%1").arg(kSportRideStart));
  EXPECT_EQ(parsedWithProfile(2, "Indoor", 123).type, "cycling");
}

TEST(FitSport, MultisportLegsTakeTheirOwnSportsAndTransitionsReadAsSuch) {
  // Swim, T1, bike, T2, run: FIT sport 3 is a transition; each leg's profile is the user's name.
  struct Leg {
    std::int64_t sport;
    const char* profile;
    const char* type;
  };
  const Leg legs[] = {{5, "Swim", "swimming"}, {3, "T1", "transition"}, {2, "Bike", "cycling"},
                      {3, "T2", "transition"}, {1, "Run", "running"}};
  FitFixture f;
  f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::timeCreated, i(kSportRideStart)}});
  for (std::size_t k = 0; k < std::size(legs); ++k) {
    const std::int64_t start = kSportRideStart + static_cast<std::int64_t>(k) * kLeg;
    f.session({{ses::startTime, i(start)}, {ses::totalElapsedTime, r(600)}, {ses::sport, i(legs[k].sport)},
               {ses::sportProfileName, s(legs[k].profile)}});
    // The transitions' laps name no sport: they take their leg's.
    FitFields lap{{lapf::startTime, i(start)}, {lapf::totalElapsedTime, r(600)}};
    if (legs[k].sport != 3) lap.push_back({lapf::sport, i(legs[k].sport)});
    f.lap(lap);
  }
  const auto session = fitparser::parseFit(f.bytes());
  ASSERT_TRUE(session.has_value());
  EXPECT_EQ(session->type, "multisport");
  ASSERT_EQ(session->sessions.size(), std::size(legs));
  for (std::size_t k = 0; k < std::size(legs); ++k) {
    const TrainingSubSession& sub = session->sessions[k];
    EXPECT_EQ(sub.type, legs[k].type) << k;
    ASSERT_EQ(sub.laps.size(), 1u) << k;
    EXPECT_EQ(sub.laps.front().type, legs[k].type) << k;
  }
}

TEST(FitSport, NamesAndStoredNumbers) {
  EXPECT_EQ(fitparser::fitSportName(0), "generic");
  EXPECT_EQ(fitparser::fitSportName(2), "cycling");
  EXPECT_EQ(fitparser::fitSportName(3), "transition");
  EXPECT_EQ(fitparser::fitSportName(84), "jump_rope");
  EXPECT_EQ(fitparser::fitSportName(50), "unknown");  // reserved
  EXPECT_EQ(fitparser::fitSportName(254), "unknown");
  EXPECT_EQ(fitparser::storedFitSportNumber(QStringLiteral("2")), std::optional<std::int64_t>(2));
  EXPECT_EQ(fitparser::storedFitSportNumber(QStringLiteral("17")), std::optional<std::int64_t>(17));
  for (const char* other : {"", "cycling", "2a", "-2", "+2", "1234", " 2"})
    EXPECT_FALSE(fitparser::storedFitSportNumber(QString::fromLatin1(other)).has_value()) << other;
}

}  // namespace
}  // namespace vadavuv::training
