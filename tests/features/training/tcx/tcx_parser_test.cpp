/*
 * Feeds hand-built TCX text to parseTcx and checks its three kinds of outcome: a session, an empty
 * result, or a TrainingFileError whose text names the cause. The input comes from the fixture's
 * builders, or is written out where a test needs a shape they cannot give, such as a lap with two
 * tracks. Most session figures are derived from the laps, so the expected numbers combine lap
 * totals with trackpoint times. The tests share constant text and builders but no state, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include "features/training/tcx/tcx_parser/tcx_parser.h"
#include "features/training/util/parsing_helpers/training_file_error.h"
#include "tcx_fixture.h"

#include <QDateTime>

namespace vadavuv::training {
namespace {

using namespace testing;
using tcxparser::parseTcx;

// Lets tests write trackpoints as plain literals. The text is read as Latin-1, so a character
// outside that set needs tcxTrackpoint directly.
QString point(const char* time, const char* body) {
  return tcxTrackpoint(QString::fromLatin1(time), QString::fromLatin1(body));
}

const QString kFullPoint = QStringLiteral(
    "<Position><LatitudeDegrees>60.1</LatitudeDegrees><LongitudeDegrees>24.9</LongitudeDegrees></Position>"
    "<AltitudeMeters>12.5</AltitudeMeters><DistanceMeters>10</DistanceMeters>"
    "<HeartRateBpm><Value>140</Value></HeartRateBpm>"
    "<Extensions><ns3:TPX><ns3:Speed>2.5</ns3:Speed><ns3:RunCadence>88</ns3:RunCadence>"
    "<ns3:Watts>250</ns3:Watts></ns3:TPX></Extensions>");

// Two adjoining laps whose totals differ in every figure, so a sum, a maximum and a mean cannot be
// mistaken for one another in the session. The first lap pairs a full trackpoint with one that has
// just a time.
QString twoLaps() {
  const QString lap1 = tcxLap(
      "2024-03-10T10:00:00Z",
      "<TotalTimeSeconds>59.9</TotalTimeSeconds><DistanceMeters>150</DistanceMeters><MaximumSpeed>3.0</MaximumSpeed>"
      "<Calories>10</Calories><AverageHeartRateBpm><Value>150</Value></AverageHeartRateBpm>"
      "<MaximumHeartRateBpm><Value>160</Value></MaximumHeartRateBpm><TriggerMethod>Manual</TriggerMethod>",
      tcxTrackpoint("2024-03-10T10:00:01Z", kFullPoint) + point("2024-03-10T10:01:00Z", ""));
  // The second lap holds the awkward samples: a Cadence of 0 beside a RunCadence of 90, and a
  // Speed of 9 in a TPX element without the ns3 prefix.
  const QString lap2 = tcxLap(
      "2024-03-10T10:01:00Z",
      "<TotalTimeSeconds>60</TotalTimeSeconds><DistanceMeters>160</DistanceMeters><MaximumSpeed>3.5</MaximumSpeed>"
      "<Calories>12</Calories><AverageHeartRateBpm><Value>155</Value></AverageHeartRateBpm>"
      "<MaximumHeartRateBpm><Value>170</Value></MaximumHeartRateBpm>",
      point("2024-03-10T10:01:30Z", "<Cadence>0</Cadence><Extensions><ns3:TPX><ns3:RunCadence>90</ns3:RunCadence>"
                                    "</ns3:TPX></Extensions>") +
          point("2024-03-10T10:02:00Z", "<Extensions><TPX><Speed>9</Speed></TPX></Extensions>"));
  return lap1 + lap2;
}

// Turns a failure into text that can be searched. "no error" also stands for an empty result, and
// an exception of another type passes through and fails the test.
std::string errorOf(const QString& text) {
  try {
    parseTcx(text);
  } catch (const TrainingFileError& e) {
    return e.what();
  }
  return "no error";
}

TEST(TcxParser, SessionLapsAndSamples) {
  const auto session = parseTcx(tcxDocument(twoLaps()));
  ASSERT_TRUE(session.has_value());
  // The start in milliseconds since the epoch serves twice: as the expected session id and as the
  // base for looking up samples.
  const qint64 start = DateTime::fromQDateTime(QDateTime::fromString("2024-03-10T10:00:00Z", Qt::ISODate)).milliseconds();
  EXPECT_EQ(session->id, QString::number(start));
  EXPECT_EQ(session->type, "running");
  // The span from the first lap's start, 10:00:00, to the last lap's end, 10:02:00. Adding the lap
  // durations would give 59 + 60 = 119 seconds instead.
  EXPECT_EQ(session->duration, vadavuv::seconds(120));
  EXPECT_EQ(session->date, DateTime::localMidnight(2024, 3, 10));
  EXPECT_EQ(session->totalDistance, 310);
  EXPECT_EQ(session->caloriesTotal, 22);
  // The laps' averages are 150 and 155; their mean of 152.5 is cut to a whole number, not rounded
  // up.
  EXPECT_EQ(session->hrAverage, 152);
  EXPECT_EQ(session->hrMax, 170);
  EXPECT_NEAR(session->speedMax, 3.5 * 3.6, 1e-9);  // km/h like every session
  EXPECT_EQ(session->device->product, "Forerunner 945");
  EXPECT_EQ(session->device->serialNumber, "3991234567");
  ASSERT_EQ(session->sessions.size(), 1u);
  const auto& laps = session->sessions[0].laps;
  ASSERT_EQ(laps.size(), 2u);
  // The written total is 59.9 seconds; the fraction is dropped.
  EXPECT_EQ(laps[0].duration, vadavuv::seconds(59));
  EXPECT_EQ(laps[0].subSessionId, session->sessions[0].id);
  EXPECT_EQ(laps[0].triggerMethod, "Manual");
  EXPECT_NEAR(laps[0].speedMax, 3.0, 1e-9);  // laps keep m/s
  // One second after the start is the time of the full trackpoint, so each series below must have
  // an entry at exactly this instant.
  const DateTime t = DateTime::utcFromMilliseconds(start + 1000);
  EXPECT_EQ(*laps[0].hrSamples.valueAt(t), 140);
  // 2.5 m/s times 3.6 is 9 km/h. The lap's samples are converted although its maximum speed above
  // is not.
  EXPECT_NEAR(*laps[0].speedSamples.valueAt(t), 9.0, 1e-9);
  // Pace is derived from the converted speed as minutes per kilometre: 60 / 9 is about 6.67.
  EXPECT_NEAR(*laps[0].paceSamples.valueAt(t), 60.0 / 9.0, 1e-9);
  EXPECT_EQ(*laps[0].cadenceSamples.valueAt(t), 88);
  EXPECT_EQ(*laps[0].powerSamples.valueAt(t), 250);
  EXPECT_EQ(laps[0].positionSamples.valueAt(t)->lat, 60.1);
  EXPECT_EQ(laps[0].hrSamples.size(), 1u);  // a time-only trackpoint adds nothing
  // Cadence 0 is an entry and RunCadence is then not read; a speed without the ns3 prefix is not found.
  EXPECT_EQ(laps[1].cadenceSamples.values(), std::vector<double>{0.0});
  EXPECT_TRUE(laps[1].speedSamples.isEmpty());
}

TEST(TcxParser, ALapWithoutHeartRateFiguresTakesThemFromItsSamples) {
  // The temporary byte array behind constData lives until the return expression ends, and point
  // has copied the text into a QString by then.
  const auto hr = [](const char* time, int bpm) {
    return point(time, QStringLiteral("<HeartRateBpm><Value>%1</Value></HeartRateBpm>").arg(bpm).toLatin1().constData());
  };
  const QString bare = tcxLap("2024-03-10T10:00:00Z", "<TotalTimeSeconds>60</TotalTimeSeconds>",
                              hr("2024-03-10T10:00:01Z", 120) + hr("2024-03-10T10:00:02Z", 131) +
                                  hr("2024-03-10T10:00:03Z", 140));
  // This lap writes a maximum but no average, which shows that each figure is filled in
  // separately. Its average is (100 + 101) / 2 = 100.5, cut to 100, while the samples' maximum of
  // 101 must not replace the written 150.
  const QString ownMax = tcxLap("2024-03-10T10:01:00Z", "<MaximumHeartRateBpm><Value>150</Value></MaximumHeartRateBpm>",
                                hr("2024-03-10T10:01:01Z", 100) + hr("2024-03-10T10:01:02Z", 101));
  const auto session = parseTcx(tcxDocument(bare + ownMax));
  ASSERT_TRUE(session);
  const auto& laps = session->sessions[0].laps;
  EXPECT_EQ(laps[0].hrAverage, 130);  // 130.33 truncated
  EXPECT_EQ(laps[0].hrMax, 140);
  EXPECT_EQ(laps[1].hrAverage, 100);
  EXPECT_EQ(laps[1].hrMax, 150);  // the lap's own figure stands
  // Neither lap writes an average, so a value above zero shows that the session's figure is worked
  // out after the laps have taken theirs from the samples.
  EXPECT_GT(session->hrAverage, 0);
}

TEST(TcxParser, LapsAreSortedByStartTime) {
  // The later lap comes first in the document, so document order and time order disagree.
  const QString a = tcxLap("2024-03-10T10:05:00Z", "", point("2024-03-10T10:06:00Z", ""));
  const QString b = tcxLap("2024-03-10T10:00:00Z", "", point("2024-03-10T10:01:00Z", ""));
  const auto session = parseTcx(tcxDocument(a + b));
  ASSERT_TRUE(session);
  // Neither lap writes a total time, so each ends at its last trackpoint: from 10:00:00 to
  // 10:06:00 is 360 seconds. Unsorted laps would start the session at 10:05:00.
  EXPECT_EQ(session->duration, vadavuv::seconds(360));
  EXPECT_TRUE(session->sessions[0].laps[0].startTime.isBefore(session->sessions[0].laps[1].startTime));
  // The session and its earliest lap share an id, so the id too depends on sorting first.
  EXPECT_EQ(session->id, session->sessions[0].laps[0].id);
}

// Trackpoints every ten seconds from the lap's start, the last one ten seconds (or, with
// `lastAtEnd`, one second) before the lap's written total ends.
QString sampledLap(const QDateTime& start, int totalSeconds, bool lastAtEnd) {
  QString points;
  // For 1200 seconds this gives 120 points, from 0 to 1190, which is 19:50 into the lap.
  for (int t = 0; t < totalSeconds; t += 10) points += point(start.addSecs(t).toString(Qt::ISODate).toLatin1().constData(), "");
  // Adds a point at 1199 seconds, which is 19:59 into the lap and still short of its end.
  if (lastAtEnd) points += point(start.addSecs(totalSeconds - 1).toString(Qt::ISODate).toLatin1().constData(), "");
  return tcxLap(start.toString(Qt::ISODate),
                QStringLiteral("<TotalTimeSeconds>%1</TotalTimeSeconds>").arg(totalSeconds), points);
}

// A lap lasts its written total: the last trackpoint is a sample before the lap's end, so two
// 20-minute laps last 40:00 whatever second their last samples fall on.
TEST(TcxParser, ASessionLastsWhatItsLapsTotal) {
  const QDateTime start = QDateTime::fromString(QStringLiteral("2024-03-10T10:00:00Z"), Qt::ISODate);
  struct Case {
    const char* name;
    bool lastAtEnd;
  } cases[] = {{"sampled to 19:59", true}, {"sampled to 19:50", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto session = parseTcx(
        tcxDocument(sampledLap(start, 1200, c.lastAtEnd) + sampledLap(start.addSecs(1200), 1200, c.lastAtEnd)));
    ASSERT_TRUE(session);
    EXPECT_EQ(session->duration, vadavuv::seconds(2 * 1200));
    // The duration and the span between start and end are separate fields and must agree; the
    // sub-session below has to show the same length.
    EXPECT_EQ(session->endTime.difference(session->startTime), vadavuv::seconds(2400));
    EXPECT_EQ(session->sessions[0].duration, vadavuv::seconds(2400));
    const auto& laps = session->sessions[0].laps;
    ASSERT_EQ(laps.size(), 2u);
    EXPECT_EQ(laps[0].endTime, laps[1].startTime);  // never past the next lap's start
  }
  // A lap paused on the way has samples past its total time: its end stays its last sample.
  const auto paused = parseTcx(tcxDocument(tcxLap(start.toString(Qt::ISODate), "<TotalTimeSeconds>600</TotalTimeSeconds>",
                                                  point("2024-03-10T10:00:00Z", "") + point("2024-03-10T10:15:00Z", ""))));
  ASSERT_TRUE(paused);
  // The written total would end the lap at 10:10:00, but the last trackpoint is at 10:15:00. The
  // later of the two wins: 15 minutes, or 900 seconds.
  EXPECT_EQ(paused->duration, vadavuv::seconds(900));
}

TEST(TcxParser, LapsWithoutTrackAreSkipped) {
  // It starts an hour before the real lap, so if it were kept it would sort to the front and give
  // the session its start and id.
  const QString noTrack = QStringLiteral("<Lap StartTime=\"2024-03-10T09:00:00Z\"></Lap>");
  const QString second = tcxLap("2024-03-10T10:00:00Z", "", point("2024-03-10T10:01:00Z", ""));
  const auto session = parseTcx(tcxDocument(noTrack + second + noTrack));
  ASSERT_TRUE(session);
  ASSERT_EQ(session->sessions[0].laps.size(), 1u);
  EXPECT_EQ(session->id, session->sessions[0].laps[0].id);
}

// A document of another kind, or one with courses instead of activities, gives an empty result
// without an exception. An Activities element with nothing in it is an error, as the next test
// shows.
TEST(TcxParser, NotATrainingDocumentGivesNothing) {
  EXPECT_FALSE(parseTcx("<gpx><trk/></gpx>"));
  EXPECT_FALSE(parseTcx("<TrainingCenterDatabase><Courses/></TrainingCenterDatabase>"));
}

TEST(TcxParser, FailuresAreClearErrors) {
  // Each case pairs a text with a fragment its message must contain. Where a value is at fault the
  // fragment is that value, so the user can find it in the file. The position without a longitude
  // is refused rather than read as zero.
  const struct {
    QString text;
    std::string contains;
  } cases[] = {
      {"<TrainingCenterDatabase><Activities></Activities></TrainingCenterDatabase>", "no activity"},
      {tcxDocument(""), "no lap"},
      {tcxDocument("<Lap StartTime=\"2024-03-10T10:00:00Z\"><Track></Track></Lap>"), "no points"},
      {tcxDocument(tcxLap("yesterday", "", point("2024-03-10T10:01:00Z", ""))), "yesterday"},
      {tcxDocument(tcxLap("2024-03-10T10:00:00Z", "<Calories>1.5</Calories>", point("2024-03-10T10:01:00Z", ""))),
       "1.5"},
      {tcxDocument(tcxLap("2024-03-10T10:00:00Z", "",
                          point("2024-03-10T10:01:00Z", "<Position><LatitudeDegrees>60</LatitudeDegrees></Position>"))),
       "Invalid number"},
      {"<TrainingCenterDatabase><Activities>", "Malformed XML"},
      {"<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY big \"aaaa\">]><TrainingCenterDatabase>&big;"
       "</TrainingCenterDatabase>",
       "document type"},
      {"<TrainingCenterDatabase>&unknown;</TrainingCenterDatabase>", "XML"},
  };
  // A text that is accepted gives "no error", which contains none of the fragments, so that case
  // fails as well.
  for (const auto& c : cases) EXPECT_NE(errorOf(c.text).find(c.contains), std::string::npos) << errorOf(c.text);
}

// Hostile nesting: 300 000 open elements once crashed the process (a recursive destructor ran out
// of stack) and each element's text was copied into all its parents. Now the depth is refused.
TEST(TcxParserHostile, DeepNestingIsAClearError) {
  // The elements are all closed again below, so the document is well formed and its depth is the
  // one reason to refuse it.
  const int depth = 300'000;
  QString deep = QStringLiteral("<TrainingCenterDatabase><Activities><Activity Sport=\"Running\">");
  deep.reserve(depth * 7 + 200);
  for (int n = 0; n < depth; ++n) deep += QStringLiteral("<a>x");
  for (int n = 0; n < depth; ++n) deep += QStringLiteral("</a>");
  deep += QStringLiteral("</Activity></Activities></TrainingCenterDatabase>");
  const std::string error = errorOf(deep);
  EXPECT_NE(error.find("nested deeper than 128"), std::string::npos) << error;
}

TEST(TcxParserHostile, NestingWithinTheLimitStillReads) {
  // Unmapped nesting inside a trackpoint, and a text element whose text lies in nested elements.
  QString nested;
  // With the seven elements around it, from TrainingCenterDatabase down to Extensions, the
  // innermost x lies at depth 107, below the limit of 128.
  for (int n = 0; n < 100; ++n) nested += QStringLiteral("<x>");
  for (int n = 0; n < 100; ++n) nested += QStringLiteral("</x>");
  const QString lap = tcxLap(
      "2024-03-10T10:00:00Z", "<Calories>1<b>2</b></Calories>",
      tcxTrackpoint("2024-03-10T10:00:01Z", "<Extensions>" + nested + "</Extensions><HeartRateBpm><Value>1"
                                            "<i>3</i>0</Value></HeartRateBpm>"));
  const auto session = parseTcx(tcxDocument(lap));
  ASSERT_TRUE(session);
  const Lap& l = session->sessions[0].laps[0];
  // Text is gathered across nested elements in document order: "1" and "2" make 12, and below "1",
  // "3" and "0" make 130.
  EXPECT_EQ(l.caloriesTotal, 12);
  EXPECT_EQ(l.hrSamples.values(), std::vector<qint64>{130});
}

TEST(TcxParser, OnlyFirstChildrenAndTheFirstTrackAreRead) {
  // Each doubled element has a second value that would show if it were read: calories 9, heart
  // rate 99, or a position without a longitude, which would be an error. The second track would
  // add a heart rate of 150 and move the end to 10:05:00.
  const QString lap = QStringLiteral(
      "<Lap StartTime=\"2024-03-10T10:00:00Z\"><Calories>7</Calories><Calories>9</Calories>"
      "<Track>%1%2</Track><Track>%3</Track></Lap>")
                          .arg(point("2024-03-10T10:00:01Z",
                                     "<HeartRateBpm><Value>120</Value><Value>99</Value></HeartRateBpm>"
                                     "<Position><LatitudeDegrees>60</LatitudeDegrees><LongitudeDegrees>24"
                                     "</LongitudeDegrees></Position><Position><LatitudeDegrees>1"
                                     "</LatitudeDegrees></Position>"),
                               QStringLiteral("<Marker><Time>2024-03-10T10:02:00Z</Time></Marker>"),
                               point("2024-03-10T10:05:00Z", "<HeartRateBpm><Value>150</Value></HeartRateBpm>"));
  const auto session = parseTcx(tcxDocument(lap));
  ASSERT_TRUE(session);
  const Lap& l = session->sessions[0].laps[0];
  EXPECT_EQ(l.caloriesTotal, 7);
  EXPECT_EQ(l.hrSamples.values(), std::vector<qint64>{120});
  EXPECT_EQ(l.positionSamples.values().front().lat, 60);
  // The end comes from the first track's last child, whatever its name.
  EXPECT_EQ(session->duration, vadavuv::seconds(120));
}

TEST(TcxParser, MalformedXmlWinsOverAnEarlierBadValue) {
  const QString bad = tcxLap("2024-03-10T10:00:00Z", "<Calories>1.5</Calories>", point("2024-03-10T10:01:00Z", ""));
  // Cutting ten characters leaves the closing root tag unfinished. The bad calories come long
  // before that, yet the broken XML is what gets reported.
  EXPECT_NE(errorOf(tcxDocument(bad).chopped(10)).find("Malformed XML"), std::string::npos);
  // Within a lap, its own texts are converted before its trackpoints.
  const QString both = tcxLap("2024-03-10T10:00:00Z", "<Calories>1.5</Calories>",
                              point("2024-03-10T10:01:00Z", "<AltitudeMeters>high</AltitudeMeters>"));
  EXPECT_NE(errorOf(tcxDocument(both)).find("1.5"), std::string::npos);
  // With valid lap texts the altitude is refused too, so the case above is decided by order and
  // not by the altitude being accepted.
  const QString pointOnly =
      tcxLap("2024-03-10T10:00:00Z", "", point("2024-03-10T10:01:00Z", "<AltitudeMeters>high</AltitudeMeters>"));
  EXPECT_NE(errorOf(tcxDocument(pointOnly)).find("high"), std::string::npos);
}

// The author comes first: "Connect Api" gives garmin although the creator is a Polar device. The
// creator decides when the author is empty, and letter case does not matter. Names that match
// nothing give "unknown", not an empty text.
TEST(TcxParser, ManufacturerFromAuthorAndCreator) {
  EXPECT_EQ(tcxparser::parseManufacturer("", "POLAR Vantage"), "polar");
  EXPECT_EQ(tcxparser::parseManufacturer("Connect Api", "Polar H10"), "garmin");
  EXPECT_EQ(tcxparser::parseManufacturer("Polar Flow Mobile Viewer", "x"), "polar");
  EXPECT_EQ(tcxparser::parseManufacturer("Someone", "Edge"), "unknown");
  const QString lap = tcxLap("2024-03-10T10:00:00Z", "", point("2024-03-10T10:01:00Z", ""));
  const auto session = parseTcx(tcxDocument(lap, "Biking", "<Creator><Name>Edge</Name></Creator>",
                                            "<Author><Name>Connect Api</Name></Author>"));
  EXPECT_EQ(session->integration, "garmin");
  // This creator has no UnitId; the serial number is then empty while the device itself is still
  // present.
  EXPECT_EQ(session->device->serialNumber, "");
}

TEST(TcxParser, TheSportAttributeIsNamedAsEverySourceNamesIt) {
  // The schema's three sports; what the analyses key on is the sport's own name.
  const std::pair<const char*, const char*> sports[] = {
      {"Biking", "cycling"}, {"Running", "running"}, {"Other", "other"}, {"", ""}};
  const QString lap = tcxLap("2024-03-10T10:00:00Z", "", point("2024-03-10T10:01:00Z", ""));
  // The name must reach both the session and its sub-session. An empty attribute stays empty and
  // does not become "other".
  for (const auto& [written, type] : sports) {
    const auto session = parseTcx(tcxDocument(lap, written));
    ASSERT_TRUE(session.has_value()) << written;
    EXPECT_EQ(session->type, type) << written;
    EXPECT_EQ(session->sessions.front().type, type) << written;
  }
}

}  // namespace
}  // namespace vadavuv::training
