#include "features/training/tcx/tcx_parser/tcx_parser.h"

#include "features/training/model/sport_key.h"
#include "features/training/util/parsing_helpers/parsing_helpers.h"
#include "features/training/util/parsing_helpers/training_file_error.h"
#include "utils/number_statistics.h"

#include <QDateTime>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace vadavuv::training::tcxparser {

namespace {

constexpr double kKmhPerMs = 3.6;

[[noreturn]] void formatError(const QString& what, const QString& text) {
  throw TrainingFileError(QStringLiteral("%1: \"%2\"").arg(what, text).toStdString());
}

struct ParsedTime {
  DateTime utc;
  DateTime asWritten;  // in the base the text names: UTC with a zone designator, else local
};

ParsedTime parseTime(const QString& text) {
  const QString t = text.trimmed();
  QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
  if (!dt.isValid()) dt = QDateTime::fromString(t, Qt::ISODate);
  if (t.isEmpty() || !dt.isValid()) formatError(QStringLiteral("Invalid time"), text);
  const DateTime value = DateTime::fromQDateTime(dt);
  const bool zoned = dt.timeSpec() != Qt::LocalTime;
  const DateTime written = zoned ? value.toUtc() : value.toLocal();
  return {value.toUtc(), written};
}

double parseReal(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) formatError(QStringLiteral("Invalid number"), text);
  return v;
}

qint64 parseInteger(const QString& text) {
  bool ok = false;
  const qint64 v = text.trimmed().toLongLong(&ok);
  if (!ok) formatError(QStringLiteral("Invalid integer"), text);
  return v;
}

// A value whose element is missing or empty adds no entry.
const QString* present(const std::optional<QString>& text) { return text && !text->isEmpty() ? &*text : nullptr; }

// The inner texts of one trackpoint, as far as they are mapped.
struct PointTexts {
  std::optional<QString> time, lat, lng, hr, speed, cadence, runCadence, watts, altitude, distance;
};

// The texts of a lap (its first children) and its samples, converted as its trackpoints end.
struct LapState {
  std::optional<QString> start;  // attribute StartTime
  std::optional<QString> totalTime, distance, maxSpeed, calories, trigger, avgHr, maxHr;
  bool hasTrack = false;
  bool trackHasChild = false;
  std::optional<QString> lastChildTime;  // the "Time" of the track's last child so far
  std::optional<QString> childTime;      // the "Time" of the track child being read
  PointTexts point;
  Lap lap;
  std::optional<DateTime> endByTotal;  // set when the lap is finished
  // A trackpoint that did not convert; raised after the lap's own texts, in the old order.
  std::exception_ptr pointError;
};

void addPoint(Lap& lap, const PointTexts& p) {
  const DateTime t = parseTime(p.time.value_or(QString())).utc;
  const QString lat = p.lat.value_or(QString());
  const QString lng = p.lng.value_or(QString());
  if (!lat.isEmpty() || !lng.isEmpty()) lap.positionSamples.insert(t, Position{parseReal(lat), parseReal(lng)});
  if (const QString* v = present(p.hr)) lap.hrSamples.insert(t, parseInteger(*v));
  if (const QString* v = present(p.speed)) lap.speedSamples.insert(t, parseReal(*v) * kKmhPerMs);
  const QString* cadence = present(p.cadence);
  if (!cadence) cadence = present(p.runCadence);
  if (cadence) lap.cadenceSamples.insert(t, parseReal(*cadence));
  if (const QString* v = present(p.watts)) lap.powerSamples.insert(t, parseReal(*v));
  if (const QString* v = present(p.altitude)) lap.altitudeSamples.insert(t, parseReal(*v));
  if (const QString* v = present(p.distance)) lap.distanceSamples.insert(t, parseReal(*v));
}

// The lap's own figures, then the error of a trackpoint if one failed.
Lap finishLap(LapState& s) {
  Lap lap = std::move(s.lap);
  const ParsedTime start = parseTime(s.start.value_or(QString()));
  lap.startTime = start.utc;
  if (!s.trackHasChild) throw TrainingFileError("a lap's track has no points");
  lap.endTime = parseTime(s.lastChildTime.value_or(QString())).utc;
  const double totalSeconds = parseReal(s.totalTime.value_or("0"));
  lap.duration = vadavuv::seconds(static_cast<qint64>(std::trunc(totalSeconds)));
  s.endByTotal = totalSeconds > 0 && totalSeconds < 1e9
                     ? std::optional(lap.startTime.plus(Duration(std::llround(totalSeconds * 1e6))))
                     : std::nullopt;
  lap.totalDistance = parseReal(s.distance.value_or("0"));
  lap.speedMax = parseReal(s.maxSpeed.value_or("0"));
  lap.caloriesTotal = parseInteger(s.calories.value_or("0"));
  lap.triggerMethod = s.trigger.value_or(QString());
  lap.hrAverage = parseInteger(s.avgHr.value_or("0"));
  lap.hrMax = parseInteger(s.maxHr.value_or("0"));
  // Many exporters leave out the lap's heart-rate figures; a lap with heart-rate samples then
  // takes them from the samples rather than storing 0 beats per minute.
  if (!lap.hrSamples.isEmpty() && (!s.avgHr || !s.maxHr)) {
    double sum = 0;
    double max = 0;
    for (const auto& e : lap.hrSamples) {
      sum += static_cast<double>(e.value);
      max = std::max(max, static_cast<double>(e.value));
    }
    if (!s.avgHr) lap.hrAverage = static_cast<qint64>(std::trunc(sum / static_cast<double>(lap.hrSamples.size())));
    if (!s.maxHr) lap.hrMax = static_cast<qint64>(max);
  }
  if (s.pointError) std::rethrow_exception(s.pointError);
  const qint64 startMs = lap.startTime.microseconds() >= 0 ? lap.startTime.milliseconds()
                                                           : (lap.startTime.microseconds() - 999) / 1000;
  lap.id = QString::number(startMs);
  lap.sessionId = lap.id;

  // Figures derived from the samples the same way as for FIT laps.
  const std::vector<double> altitudes = lap.altitudeSamples.values();
  lap.altitudeAverage = ui::getAverageForNumberList(altitudes);
  lap.altitudeMax = ui::getMaxForNumberList(altitudes);
  lap.altitudeMin = ui::getMinForNumberList(altitudes);
  // A lap without its own maximum speed takes the fastest of its samples (km/h, the lap's m/s).
  if (!present(s.maxSpeed) && !lap.speedSamples.isEmpty())
    lap.speedMax = ui::getMaxForNumberList(lap.speedSamples.values()) / kKmhPerMs;
  lap.paceMax = lap.speedMax > 0 ? 60.0 / (lap.speedMax * kKmhPerMs) : 0.0;
  RealSeries paces;
  for (const auto& e : lap.speedSamples)
    if (e.value > 0) paces.insert(lap.speedSamples.timeOf(e), 60.0 / e.value);
  lap.paceSamples = paces;
  lap.paceMin = ui::getMinForNumberList(paces.values());
  return lap;
}

// What one pass over the document gathers.
struct TcxContent {
  bool isTrainingDatabase = false;
  bool hasActivities = false;
  bool hasActivity = false;
  QString sport;
  TcxDeviceTexts device;
  std::vector<Lap> laps;
  std::vector<DateTime> writtenStarts;  // per lap, its start in the base the file wrote it
  std::vector<std::optional<DateTime>> endsByTotal;  // per lap, its start plus its total time
  // The first mapping failure; raised once the whole document has been read, so that malformed
  // XML anywhere is reported as such.
  std::exception_ptr error;
};

// One streaming pass: a small frame per open element says what the element is to the mapping and
// which of its first children have been seen; character data is kept only inside the elements
// whose text is mapped. Memory stays proportional to the samples, whatever the nesting.
class TcxReader {
 public:
  explicit TcxReader(const QString& text) : reader_(text) { reader_.setNamespaceProcessing(false); }

  TcxContent read() {
    bool sawRoot = false;
    while (!reader_.atEnd()) {
      switch (reader_.readNext()) {
        case QXmlStreamReader::DTD:
          throw TrainingFileError("XML with a document type definition is not read");
        case QXmlStreamReader::EntityReference:
          throw TrainingFileError("XML with entity references is not read");
        case QXmlStreamReader::StartElement:
          if (frames_.empty()) {
            if (sawRoot) throw TrainingFileError("XML with more than one root element");
            sawRoot = true;
          }
          if (static_cast<int>(frames_.size()) >= kMaxXmlDepth)
            throw TrainingFileError(
                QStringLiteral("XML nested deeper than %1 elements is not read").arg(kMaxXmlDepth).toStdString());
          start();
          break;
        case QXmlStreamReader::EndElement:
          end();
          break;
        case QXmlStreamReader::Characters:
          if (capture_) capture_->append(reader_.text());
          break;
        default:
          break;
      }
    }
    if (reader_.hasError())
      throw TrainingFileError(QStringLiteral("Malformed XML at line %1: %2")
                                  .arg(reader_.lineNumber())
                                  .arg(reader_.errorString())
                                  .toStdString());
    if (!sawRoot) throw TrainingFileError("XML without a root element");
    return std::move(content_);
  }

 private:
  enum class Kind : std::uint8_t {
    ignored, root, activities, activity, creator, author, lap, track, trackChild, trackpoint,
    position, pointHr, extensions, tpx, lapAvgHr, lapMaxHr, text
  };
  struct Frame {
    Kind kind;
    std::uint32_t seen = 0;  // first children already met, one bit per name
  };

  // A first child of the given name (bit) of the current element: true the first time only.
  bool first(std::uint32_t bit) {
    Frame& parent = frames_.back();
    if (parent.seen & bit) return false;
    parent.seen |= bit;
    return true;
  }

  // Starts capturing the inner text of the element that opens now into `target`.
  Kind textInto(std::optional<QString>& target) {
    target = QString();
    capture_ = &*target;
    captureDepth_ = frames_.size();
    return Kind::text;
  }

  Kind kindOf(QStringView name) {
    if (frames_.empty()) {
      content_.isTrainingDatabase = name == QLatin1String("TrainingCenterDatabase");
      return content_.isTrainingDatabase ? Kind::root : Kind::ignored;
    }
    const Kind parent = frames_.back().kind;
    if (content_.error) return Kind::ignored;  // nothing more is mapped after a failure
    switch (parent) {
      case Kind::root:
        if (name == QLatin1String("Activities") && first(1)) {
          content_.hasActivities = true;
          return Kind::activities;
        }
        if (name == QLatin1String("Author") && first(2)) return Kind::author;
        return Kind::ignored;
      case Kind::activities:
        if (name == QLatin1String("Activity") && first(1)) {
          content_.hasActivity = true;
          content_.sport = reader_.attributes().value(QLatin1String("Sport")).toString();
          return Kind::activity;
        }
        return Kind::ignored;
      case Kind::activity: {
        const qsizetype colon = name.indexOf(QLatin1Char(':'));
        if (name.mid(colon + 1) == QLatin1String("Lap")) {
          lap_ = LapState{};
          const auto attributes = reader_.attributes();
          if (attributes.hasAttribute(QLatin1String("StartTime")))
            lap_.start = attributes.value(QLatin1String("StartTime")).toString();
          return Kind::lap;
        }
        if (name == QLatin1String("Creator") && first(1)) return Kind::creator;
        return Kind::ignored;
      }
      case Kind::creator:
        if (name == QLatin1String("Name") && first(1)) return textInto(content_.device.creatorName);
        if (name == QLatin1String("UnitId") && first(2)) return textInto(content_.device.creatorUnitId);
        return Kind::ignored;
      case Kind::author:
        if (name == QLatin1String("Name") && first(1)) return textInto(content_.device.authorName);
        return Kind::ignored;
      case Kind::lap:
        if (name == QLatin1String("Track") && first(1)) {
          lap_.hasTrack = true;
          return Kind::track;
        }
        if (name == QLatin1String("TotalTimeSeconds") && first(2)) return textInto(lap_.totalTime);
        if (name == QLatin1String("DistanceMeters") && first(4)) return textInto(lap_.distance);
        if (name == QLatin1String("MaximumSpeed") && first(8)) return textInto(lap_.maxSpeed);
        if (name == QLatin1String("Calories") && first(16)) return textInto(lap_.calories);
        if (name == QLatin1String("TriggerMethod") && first(32)) return textInto(lap_.trigger);
        if (name == QLatin1String("AverageHeartRateBpm") && first(64)) return Kind::lapAvgHr;
        if (name == QLatin1String("MaximumHeartRateBpm") && first(128)) return Kind::lapMaxHr;
        return Kind::ignored;
      case Kind::lapAvgHr:
        return name == QLatin1String("Value") && first(1) ? textInto(lap_.avgHr) : Kind::ignored;
      case Kind::lapMaxHr:
        return name == QLatin1String("Value") && first(1) ? textInto(lap_.maxHr) : Kind::ignored;
      case Kind::track:
        // Every child counts for the lap's end; only trackpoints add samples.
        lap_.trackHasChild = true;
        lap_.childTime.reset();
        if (name == QLatin1String("Trackpoint")) {
          lap_.point = PointTexts{};
          return Kind::trackpoint;
        }
        return Kind::trackChild;
      case Kind::trackChild:
        return name == QLatin1String("Time") && first(1) ? textInto(lap_.childTime) : Kind::ignored;
      case Kind::trackpoint:
        if (name == QLatin1String("Time") && first(1)) return textInto(lap_.point.time);
        if (name == QLatin1String("Position") && first(2)) return Kind::position;
        if (name == QLatin1String("HeartRateBpm") && first(4)) return Kind::pointHr;
        if (name == QLatin1String("Extensions") && first(8)) return Kind::extensions;
        if (name == QLatin1String("Cadence") && first(16)) return textInto(lap_.point.cadence);
        if (name == QLatin1String("AltitudeMeters") && first(32)) return textInto(lap_.point.altitude);
        if (name == QLatin1String("DistanceMeters") && first(64)) return textInto(lap_.point.distance);
        return Kind::ignored;
      case Kind::position:
        if (name == QLatin1String("LatitudeDegrees") && first(1)) return textInto(lap_.point.lat);
        if (name == QLatin1String("LongitudeDegrees") && first(2)) return textInto(lap_.point.lng);
        return Kind::ignored;
      case Kind::pointHr:
        return name == QLatin1String("Value") && first(1) ? textInto(lap_.point.hr) : Kind::ignored;
      case Kind::extensions:
        return name == QLatin1String("ns3:TPX") && first(1) ? Kind::tpx : Kind::ignored;
      case Kind::tpx:
        if (name == QLatin1String("ns3:Speed") && first(1)) return textInto(lap_.point.speed);
        if (name == QLatin1String("ns3:RunCadence") && first(2)) return textInto(lap_.point.runCadence);
        if (name == QLatin1String("ns3:Watts") && first(4)) return textInto(lap_.point.watts);
        return Kind::ignored;
      case Kind::ignored:
      case Kind::text:
        return Kind::ignored;
    }
    return Kind::ignored;
  }

  void start() {
    const Kind kind = capture_ ? Kind::ignored : kindOf(reader_.qualifiedName());
    frames_.push_back(Frame{kind});
  }

  void end() {
    const Kind kind = frames_.back().kind;
    frames_.pop_back();
    if (capture_ && frames_.size() == captureDepth_) capture_ = nullptr;
    switch (kind) {
      case Kind::trackpoint:
        lap_.lastChildTime = lap_.point.time;
        if (!lap_.pointError) {
          try {
            addPoint(lap_.lap, lap_.point);
          } catch (...) {
            lap_.pointError = std::current_exception();
          }
        }
        break;
      case Kind::trackChild:
        lap_.lastChildTime = lap_.childTime;
        break;
      case Kind::lap:
        if (!lap_.hasTrack || content_.error) break;
        try {
          const DateTime written = parseTime(lap_.start.value_or(QString())).asWritten;
          content_.laps.push_back(finishLap(lap_));
          content_.writtenStarts.push_back(written);
          content_.endsByTotal.push_back(lap_.endByTotal);
        } catch (...) {
          content_.error = std::current_exception();
        }
        lap_ = LapState{};
        break;
      default:
        break;
    }
  }

  QXmlStreamReader reader_;
  std::vector<Frame> frames_;
  QString* capture_ = nullptr;
  std::size_t captureDepth_ = 0;
  LapState lap_;
  TcxContent content_;
};

}  // namespace

QString parseManufacturer(const QString& authorName, const QString& productName) {
  QString result = QStringLiteral("unknown");
  if (authorName == QLatin1String("Polar Flow Mobile Viewer"))
    result = QStringLiteral("polar");
  else if (authorName == QLatin1String("Connect Api"))
    result = QStringLiteral("garmin");
  if (result == QLatin1String("unknown") && productName.toLower().contains(QLatin1String("polar")))
    return QStringLiteral("polar");
  return result;
}

Device parseDevice(const TcxDeviceTexts& texts) {
  Device d;
  d.product = texts.creatorName.value_or(QString());
  // Standard files name the device's serial number UnitId.
  d.serialNumber = texts.creatorUnitId.value_or(QString()).trimmed();
  d.manufacturer = parseManufacturer(texts.authorName.value_or(QString()), d.product);
  d.deviceType = QStringLiteral("unknown");
  return d;
}

std::optional<TrainingSession> parseTcx(const QString& text) {
  TcxContent content = TcxReader(text).read();
  if (!content.isTrainingDatabase || !content.hasActivities) return std::nullopt;
  if (!content.hasActivity) throw TrainingFileError("no activity in file");
  if (content.error) std::rethrow_exception(content.error);
  // "Biking" is cycling, as FIT files and the other sources name it; the analyses key on that.
  const QString sport = sportKey(content.sport);
  const Device device = parseDevice(content.device);
  std::vector<Lap>& laps = content.laps;
  if (laps.empty()) throw TrainingFileError("no lap with a track in file");

  // The first lap in time order; its start as written gives the session's day.
  std::vector<std::size_t> order(laps.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return laps[a].startTime.isBefore(laps[b].startTime); });
  const DateTime firstWritten = content.writtenStarts[order.front()];
  std::vector<Lap> sorted;
  sorted.reserve(laps.size());
  for (std::size_t i : order) sorted.push_back(std::move(laps[i]));
  laps = std::move(sorted);
  // The last trackpoint is the lap's last sample, a second or so before it ends: a lap lasts at
  // least its own total time (a 40:00 lap sampled to 39:59 ends at 40:00), up to the next start.
  for (std::size_t k = 0; k < laps.size(); ++k) {
    const auto& byTotal = content.endsByTotal[order[k]];
    if (!byTotal || !laps[k].endTime.isBefore(*byTotal)) continue;
    DateTime end = *byTotal;
    if (k + 1 < laps.size() && laps[k + 1].startTime.isBefore(end)) end = laps[k + 1].startTime;
    if (laps[k].endTime.isBefore(end)) laps[k].endTime = end;
  }
  const Lap& first = laps.front();

  TrainingSubSession sub;
  sub.id = first.id;
  sub.sessionId = first.id;
  sub.type = sport;
  sub.startTime = first.startTime;
  sub.endTime = laps.back().endTime;
  sub.duration = sub.endTime.difference(sub.startTime);
  for (Lap& l : laps) l.subSessionId = sub.id;
  if (laps.size() == 1) {
    sub.totalDistance = first.totalDistance;
    sub.caloriesTotal = first.caloriesTotal;
    sub.speedMax = first.speedMax * kKmhPerMs;
    sub.hrAverage = first.hrAverage;
    sub.hrMax = first.hrMax;
  } else {
    sub.totalDistance = sumFromLaps(laps, [](const Lap& l) { return l.totalDistance; });
    sub.caloriesTotal = sumFromLaps(laps, [](const Lap& l) { return l.caloriesTotal; });
    sub.speedMax = findHighestFromLaps(laps, [](const Lap& l) { return l.speedMax; }) * kKmhPerMs;
    sub.hrAverage = static_cast<qint64>(std::trunc(calcAverageFromLaps(laps, [](const Lap& l) { return l.hrAverage; })));
    sub.hrMax = static_cast<qint64>(findHighestFromLaps(laps, [](const Lap& l) { return l.hrMax; }));
  }
  sub.paceMax = sub.speedMax > 0 ? 60.0 / sub.speedMax : 0.0;
  sub.laps = std::move(laps);

  TrainingSession session;
  session.id = sub.id;
  session.type = sport;
  session.integration = device.manufacturer;
  session.date = firstWritten.dateOnly();
  session.startTime = sub.startTime;
  session.endTime = sub.endTime;
  session.duration = sub.duration;
  session.startTimeUtcOffset = 0;
  session.device = device;
  session.totalDistance = sub.totalDistance;
  session.caloriesTotal = sub.caloriesTotal;
  session.speedMax = sub.speedMax;
  session.paceMax = sub.paceMax;
  session.hrAverage = sub.hrAverage;
  session.hrMax = sub.hrMax;
  session.sessions = {std::move(sub)};
  return session;
}

}  // namespace vadavuv::training::tcxparser
