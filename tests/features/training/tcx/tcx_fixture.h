/*
 * Builds TCX text from the inside out: trackpoints are joined and put into a lap, laps into a
 * document. Nothing is escaped or checked, so a test can pass in fragments that are broken.
 */
#pragma once

#include <QString>

namespace vadavuv::training::testing {

// A hand-written TCX document: `laps` is the text placed inside the Activity, `author` the Author
// element (may be empty).
inline QString tcxDocument(const QString& laps, const QString& sport = QStringLiteral("Running"),
                           const QString& creator = QStringLiteral("<Creator><Name>Forerunner 945</Name>"
                                                                   "<UnitId>3991234567</UnitId></Creator>"),
                           const QString& author = QString()) {
  // One arg call fills all four places in a single pass, so a "%1" inside the laps or the author
  // stays text; chained calls would fill it.
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<TrainingCenterDatabase xmlns=\"http://www.garmin.com/xmlschemas/TrainingCenterDatabase/v2\" "
             "xmlns:ns3=\"http://www.garmin.com/xmlschemas/ActivityExtension/v2\">"
             "<Activities><Activity Sport=\"%1\"><Id>2024-03-10T10:00:00Z</Id>%2%3</Activity></Activities>%4"
             "</TrainingCenterDatabase>")
      .arg(sport, laps, creator, author);
}

inline QString tcxTrackpoint(const QString& time, const QString& body) {
  return QStringLiteral("<Trackpoint><Time>%1</Time>%2</Trackpoint>").arg(time, body);
}

inline QString tcxLap(const QString& start, const QString& totals, const QString& points) {
  // A lap gets exactly one Track, even when there are no points.
  return QStringLiteral("<Lap StartTime=\"%1\">%2<Track>%3</Track></Lap>").arg(start, totals, points);
}

}  // namespace vadavuv::training::testing
