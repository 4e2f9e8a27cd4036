#include "features/training/tcx/tcx_parser/tcx_parser.h"

#include "features/training/util/parsing_helpers/parsing_helpers.h"
#include "features/training/util/parsing_helpers/training_file_error.h"
#include "vadavuv_ui_library/utils/number_statistics.h"

#include <QDateTime>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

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

// The text of a path of first children, nullopt when a step is missing.
std::optional<QString> textAt(const XmlElement* e, std::initializer_list<const char*> path) {
  for (const char* name : path) {
    if (!e) return std::nullopt;
    e = e->firstChild(QString::fromLatin1(name));
  }
  if (!e) return std::nullopt;
  return e->text;
}

QString textOr(const XmlElement* e, std::initializer_list<const char*> path, const QString& fallback) {
  return textAt(e, path).value_or(fallback);
}

// A value whose element is missing or empty adds no entry.
std::optional<QString> present(const std::optional<QString>& text) {
  if (!text || text->isEmpty()) return std::nullopt;
  return text;
}

Lap readLap(const XmlElement& lapElement, const XmlElement& track) {
  Lap lap;
  const ParsedTime start = parseTime(lapElement.attribute(QStringLiteral("StartTime")).value_or(QString()));
  lap.startTime = start.utc;
  if (track.children.empty()) throw TrainingFileError("a lap's track has no points");
  lap.endTime = parseTime(textOr(track.children.back().get(), {"Time"}, QString())).utc;
  lap.duration = vadavuv::seconds(static_cast<qint64>(std::trunc(parseReal(textOr(&lapElement, {"TotalTimeSeconds"}, "0")))));
  lap.totalDistance = parseReal(textOr(&lapElement, {"DistanceMeters"}, "0"));
  lap.speedMax = parseReal(textOr(&lapElement, {"MaximumSpeed"}, "0"));
  lap.caloriesTotal = parseInteger(textOr(&lapElement, {"Calories"}, "0"));
  lap.triggerMethod = textOr(&lapElement, {"TriggerMethod"}, QString());
  lap.hrAverage = parseInteger(textOr(&lapElement, {"AverageHeartRateBpm", "Value"}, "0"));
  lap.hrMax = parseInteger(textOr(&lapElement, {"MaximumHeartRateBpm", "Value"}, "0"));
  const qint64 startMs = lap.startTime.microseconds() >= 0 ? lap.startTime.milliseconds()
                                                           : (lap.startTime.microseconds() - 999) / 1000;
  lap.id = QString::number(startMs);
  lap.sessionId = lap.id;

  for (const auto& child : track.children) {
    if (child->qualifiedName != QLatin1String("Trackpoint")) continue;
    const XmlElement* p = child.get();
    const QString timeText = textOr(p, {"Time"}, QString());
    const QString lat = textOr(p, {"Position", "LatitudeDegrees"}, QString());
    const QString lng = textOr(p, {"Position", "LongitudeDegrees"}, QString());
    const DateTime t = parseTime(timeText).utc;
    if (!lat.isEmpty() || !lng.isEmpty()) lap.positionSamples.insert(t, Position{parseReal(lat), parseReal(lng)});
    if (const auto v = present(textAt(p, {"HeartRateBpm", "Value"}))) lap.hrSamples.insert(t, parseInteger(*v));
    if (const auto v = present(textAt(p, {"Extensions", "ns3:TPX", "ns3:Speed"})))
      lap.speedSamples.insert(t, parseReal(*v) * kKmhPerMs);
    auto cadence = present(textAt(p, {"Cadence"}));
    if (!cadence) cadence = present(textAt(p, {"Extensions", "ns3:TPX", "ns3:RunCadence"}));
    if (cadence) lap.cadenceSamples.insert(t, parseReal(*cadence));
    if (const auto v = present(textAt(p, {"Extensions", "ns3:TPX", "ns3:Watts"})))
      lap.powerSamples.insert(t, parseReal(*v));
    if (const auto v = present(textAt(p, {"AltitudeMeters"}))) lap.altitudeSamples.insert(t, parseReal(*v));
    if (const auto v = present(textAt(p, {"DistanceMeters"}))) lap.distanceSamples.insert(t, parseReal(*v));
  }

  // Figures derived from the samples the same way as for FIT laps.
  const std::vector<double> altitudes = lap.altitudeSamples.values();
  lap.altitudeAverage = ui::getAverageForNumberList(altitudes);
  lap.altitudeMax = ui::getMaxForNumberList(altitudes);
  lap.altitudeMin = ui::getMinForNumberList(altitudes);
  lap.paceMax = lap.speedMax > 0 ? 60.0 / (lap.speedMax * kKmhPerMs) : 0.0;
  RealSeries paces;
  for (const auto& e : lap.speedSamples)
    if (e.value > 0) paces.insert(lap.speedSamples.timeOf(e), 60.0 / e.value);
  lap.paceSamples = paces;
  lap.paceMin = ui::getMinForNumberList(paces.values());
  return lap;
}

}  // namespace

const XmlElement* XmlElement::firstChild(const QString& name) const {
  for (const auto& c : children)
    if (c->qualifiedName == name) return c.get();
  return nullptr;
}

std::optional<QString> XmlElement::attribute(const QString& name) const {
  for (const auto& [k, v] : attributes)
    if (k == name) return v;
  return std::nullopt;
}

std::unique_ptr<XmlElement> parseXmlDocument(const QString& text) {
  QXmlStreamReader reader(text);
  reader.setNamespaceProcessing(false);
  std::unique_ptr<XmlElement> root;
  std::vector<XmlElement*> open;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::DTD:
        throw TrainingFileError("XML with a document type definition is not read");
      case QXmlStreamReader::EntityReference:
        throw TrainingFileError("XML with entity references is not read");
      case QXmlStreamReader::StartElement: {
        auto element = std::make_unique<XmlElement>();
        element->qualifiedName = reader.qualifiedName().toString();
        const QString q = element->qualifiedName;
        const qsizetype colon = q.indexOf(QLatin1Char(':'));
        element->localName = colon < 0 ? q : q.mid(colon + 1);
        for (const auto& a : reader.attributes())
          element->attributes.emplace_back(a.qualifiedName().toString(), a.value().toString());
        XmlElement* raw = element.get();
        if (open.empty()) {
          if (root) throw TrainingFileError("XML with more than one root element");
          root = std::move(element);
        } else {
          open.back()->children.push_back(std::move(element));
        }
        open.push_back(raw);
        break;
      }
      case QXmlStreamReader::EndElement: {
        XmlElement* done = open.back();
        open.pop_back();
        if (!open.empty()) open.back()->text += done->text;
        break;
      }
      case QXmlStreamReader::Characters:
        if (!open.empty()) open.back()->text += reader.text();
        break;
      default:
        break;
    }
  }
  if (reader.hasError())
    throw TrainingFileError(QStringLiteral("Malformed XML at line %1: %2")
                                .arg(reader.lineNumber())
                                .arg(reader.errorString())
                                .toStdString());
  if (!root) throw TrainingFileError("XML without a root element");
  return root;
}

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

Device parseDevice(const XmlElement& root) {
  const XmlElement* creator = nullptr;
  if (root.qualifiedName == QLatin1String("TrainingCenterDatabase"))
    if (const auto* activities = root.firstChild(QStringLiteral("Activities")))
      if (const auto* activity = activities->firstChild(QStringLiteral("Activity")))
        creator = activity->firstChild(QStringLiteral("Creator"));
  Device d;
  d.product = creator ? textOr(creator, {"Name"}, QString()) : QString();
  // Standard files name the device's serial number UnitId.
  d.serialNumber = creator ? textOr(creator, {"UnitId"}, QString()).trimmed() : QString();
  const QString author = textOr(&root, {"Author", "Name"}, QString());
  d.manufacturer = parseManufacturer(author, d.product);
  d.deviceType = QStringLiteral("unknown");
  return d;
}

std::optional<TrainingSession> parseTcx(const QString& text) {
  const auto root = parseXmlDocument(text);
  if (root->qualifiedName != QLatin1String("TrainingCenterDatabase")) return std::nullopt;
  const XmlElement* activities = root->firstChild(QStringLiteral("Activities"));
  if (!activities) return std::nullopt;
  const XmlElement* activity = activities->firstChild(QStringLiteral("Activity"));
  if (!activity) throw TrainingFileError("no activity in file");
  const QString sport = activity->attribute(QStringLiteral("Sport")).value_or(QString());

  std::vector<Lap> laps;
  std::optional<DateTime> firstWritten;
  std::vector<std::pair<qint64, DateTime>> writtenStarts;
  for (const auto& child : activity->children) {
    if (child->localName != QLatin1String("Lap")) continue;
    const XmlElement* track = child->firstChild(QStringLiteral("Track"));
    if (!track) continue;
    Lap lap = readLap(*child, *track);
    writtenStarts.emplace_back(lap.startTime.microseconds(),
                               parseTime(child->attribute(QStringLiteral("StartTime")).value_or(QString())).asWritten);
    laps.push_back(std::move(lap));
  }
  const Device device = parseDevice(*root);
  if (laps.empty()) throw TrainingFileError("no lap with a track in file");

  std::stable_sort(laps.begin(), laps.end(), [](const Lap& a, const Lap& b) { return a.startTime.isBefore(b.startTime); });
  const Lap& first = laps.front();
  for (const auto& [us, written] : writtenStarts)
    if (us == first.startTime.microseconds()) {
      firstWritten = written;
      break;
    }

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
  sub.laps = laps;

  TrainingSession session;
  session.id = first.id;
  session.type = sport;
  session.integration = device.manufacturer;
  session.date = firstWritten.value_or(first.startTime).dateOnly();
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
  session.sessions = {sub};
  return session;
}

}  // namespace vadavuv::training::tcxparser
