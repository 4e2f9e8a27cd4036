#include "integrations/apple_health/health_exchange_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include "utils/json_reader.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {

const QString kExchangePointsFile = QStringLiteral("health_points.jsonl");

QString exchangeText(const Json& json, const char* key) {
  const auto it = json.find(key);
  if (it == json.end() || it->is_null()) return {};
  if (!it->is_string()) throw std::invalid_argument(std::string("\"") + key + "\" is not a text");
  return QString::fromStdString(it->get<std::string>());
}

QDateTime exchangeTimeOf(const QString& text, const char* key) {
  QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!t.isValid()) throw std::invalid_argument(std::string("\"") + key + "\" is not an ISO-8601 time");
  return t.toLocalTime();
}

std::optional<double> exchangeNumber(const Json& json, const char* key) {
  const auto it = json.find(key);
  if (it == json.end() || it->is_null()) return std::nullopt;
  if (!it->is_number()) throw std::invalid_argument(std::string("\"") + key + "\" is not a number");
  return it->get<double>();
}

// One line of the points file, never holding more than `limit` bytes of it: a longer line is read
// through to its end in pieces and only its length kept.
struct ExchangeLine {
  QByteArray bytes;
  qint64 length = 0;
  bool tooLong = false;
};

ExchangeLine readExchangeLine(QFile& file, qint64 limit) {
  ExchangeLine line;
  // In pieces of at most 64 KiB: readLine sets aside the whole bound it is given, which for a
  // bound of many MB costs far more than the line at every line of a year's file.
  const qint64 piece = std::min<qint64>(limit + 2, 64 * 1024);
  for (;;) {
    const QByteArray part = file.readLine(piece);
    if (part.isEmpty()) break;
    line.length += part.size();
    if (!line.tooLong) {
      line.bytes += part;
      if (line.bytes.size() - (line.bytes.endsWith('\n') ? 1 : 0) > limit) {
        line.tooLong = true;
        line.bytes = QByteArray();
      }
    }
    if (part.endsWith('\n')) break;
  }
  return line;
}

Json exchangeJson(const QByteArray& bytes, qint64 limit) {
  auto read = readJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                       JsonLimits{kDefaultJsonLimits.maxDepth, static_cast<std::size_t>(limit)});
  if (read.isFailure()) throw std::invalid_argument(read.error().message);
  return std::move(read.value());
}

}  // namespace

health::HealthDataPoint healthDataPointFromJson(const Json& json) {
  if (!json.is_object()) throw std::invalid_argument("a point is not a JSON object");
  health::HealthDataPoint p;
  p.uuid = exchangeText(json, "uuid");
  p.type = exchangeText(json, "type");
  if (p.uuid.isEmpty() || p.type.isEmpty()) throw std::invalid_argument("a point needs \"uuid\" and \"type\"");
  p.unit = exchangeText(json, "unit");
  // A point sample ends where it starts: its time is read once.
  const QString fromText = exchangeText(json, "dateFrom");
  p.dateFrom = exchangeTimeOf(fromText, "dateFrom");
  const QString toText = exchangeText(json, "dateTo");
  p.dateTo = toText == fromText ? p.dateFrom : exchangeTimeOf(toText, "dateTo");
  p.sourceDeviceId = exchangeText(json, "sourceDeviceId");
  p.sourceId = exchangeText(json, "sourceId");
  p.sourceName = exchangeText(json, "sourceName");
  const QString method = exchangeText(json, "recordingMethod");
  if (!method.isEmpty()) p.recordingMethod = method;
  if (const auto it = json.find("value"); it != json.end()) {
    if (it->is_number()) {
      p.value = it->get<double>();
    } else if (it->is_object() && it->contains("workoutActivityType")) {
      health::WorkoutHealthValue w;
      w.activityTypeName = exchangeText(*it, "workoutActivityType");
      const auto energy = exchangeNumber(*it, "totalEnergyBurned");
      const auto distance = exchangeNumber(*it, "totalDistance");
      if (energy || distance) w.summary = health::WorkoutSummary{energy, distance};
      p.value = std::move(w);
    }
  }
  return p;
}

Json healthDataPointToJson(const health::HealthDataPoint& p) {
  Json j = Json::object();
  j["uuid"] = p.uuid.toStdString();
  j["type"] = p.type.toStdString();
  j["unit"] = p.unit.toStdString();
  if (const double* number = std::get_if<double>(&p.value)) {
    j["value"] = *number;
  } else if (const auto* w = p.workout()) {
    Json v = Json::object();
    v["workoutActivityType"] = w->activityTypeName.toStdString();
    if (w->summary && w->summary->totalEnergyBurned) v["totalEnergyBurned"] = *w->summary->totalEnergyBurned;
    if (w->summary && w->summary->totalDistance) v["totalDistance"] = *w->summary->totalDistance;
    j["value"] = v;
  }
  j["dateFrom"] = p.dateFrom.toString(Qt::ISODateWithMs).toStdString();
  j["dateTo"] = p.dateTo.toString(Qt::ISODateWithMs).toStdString();
  j["sourceDeviceId"] = p.sourceDeviceId.toStdString();
  j["sourceId"] = p.sourceId.toStdString();
  j["sourceName"] = p.sourceName.toStdString();
  j["recordingMethod"] = p.recordingMethod.toStdString();
  return j;
}

HealthExchangeFolder::HealthExchangeFolder(QString folder, qint64 maxDocumentBytes)
    : folder_(std::move(folder)), maxDocumentBytes_(maxDocumentBytes) {}

bool HealthExchangeFolder::isAvailable() const {
  return !folder_.isEmpty() && QFileInfo(QDir(folder_).filePath(kExchangePointsFile)).isFile();
}

void HealthExchangeFolder::indexLocked(const QString& path) {
  const QFileInfo info(path);
  if (indexedModified_ && *indexedModified_ == info.lastModified() && indexedSize_ == info.size()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw HealthDataReadError("Cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
  }
  index_.clear();
  qint64 lineNumber = 0;
  int skipped = 0;
  while (!file.atEnd()) {
    const qint64 offset = file.pos();
    const ExchangeLine line = readExchangeLine(file, maxDocumentBytes_);
    ++lineNumber;
    try {
      if (line.tooLong) {
        throw std::invalid_argument(QStringLiteral("longer than %1 bytes (%2 bytes)")
                                        .arg(maxDocumentBytes_)
                                        .arg(line.length)
                                        .toStdString());
      }
      if (line.bytes.trimmed().isEmpty()) continue;
      const health::HealthDataPoint p = healthDataPointFromJson(exchangeJson(line.bytes, maxDocumentBytes_ + 1));
      index_[p.type].push_back({p.dateFrom.toMSecsSinceEpoch(), offset, line.length});
    } catch (const std::exception& e) {
      if (++skipped <= 20) {
        getLogger().warning(QStringLiteral("Apple Health exchange: line %1 of %2 is no health data point, skipped: %3")
                                .arg(lineNumber)
                                .arg(kExchangePointsFile, QString::fromUtf8(e.what())));
      }
    }
  }
  if (skipped > 20) getLogger().warning(QStringLiteral("Apple Health exchange: %1 lines skipped in all").arg(skipped));
  for (auto& entries : index_) {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.fromMs < b.fromMs; });
  }
  indexedModified_ = info.lastModified();
  indexedSize_ = info.size();
}

std::vector<health::HealthDataPoint> HealthExchangeFolder::read(const QStringList& types, const QDateTime& start,
                                                                const QDateTime& end) {
  const QString path = QDir(folder_).filePath(kExchangePointsFile);
  std::lock_guard lock(mutex_);
  if (!QFileInfo(path).isFile()) throw HealthDataReadError("No Apple Health data at " + folder_.toStdString());
  indexLocked(path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw HealthDataReadError("Cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
  }
  const qint64 from = start.toMSecsSinceEpoch();
  const qint64 to = end.toMSecsSinceEpoch();
  std::vector<health::HealthDataPoint> points;
  for (const QString& type : types) {
    const auto it = index_.constFind(type);
    if (it == index_.constEnd()) continue;
    auto first = std::lower_bound(it->begin(), it->end(), from, [](const Entry& e, qint64 v) { return e.fromMs < v; });
    for (; first != it->end() && first->fromMs <= to; ++first) {
      if (!file.seek(first->offset)) throw HealthDataReadError("Cannot read " + path.toStdString());
      const QByteArray line = file.read(first->length);
      // The index was made from these bytes; a file changed under it fails the read.
      try {
        points.push_back(healthDataPointFromJson(exchangeJson(line, maxDocumentBytes_ + 1)));
      } catch (const std::exception& e) {
        throw HealthDataReadError("The Apple Health data changed while it was read: " + std::string(e.what()));
      }
    }
  }
  return points;
}

Json HealthExchangeFolder::call(const QString& method, const QString& workoutUuid) {
  static const QRegularExpression safeId(QStringLiteral("^[A-Za-z0-9_-]+$"));
  if (workoutUuid.size() > 256 || !safeId.match(workoutUuid).hasMatch()) {
    throw HealthKitReplyRefused("Not a workout id: " + workoutUuid.left(256).toStdString());
  }
  const QString name = QStringLiteral("healthkit/") + workoutUuid + QStringLiteral(".json");
  QFile file(QDir(folder_).filePath(name));
  if (!file.exists()) return nullptr;
  // Bounded before it is read: the exporter, not this system, decides the file's size.
  if (file.size() > maxDocumentBytes_) {
    throw HealthKitReplyRefused(QStringLiteral("%1 is larger than %2 bytes").arg(name).arg(maxDocumentBytes_).toStdString());
  }
  if (!file.open(QIODevice::ReadOnly)) throw HealthKitBridgeError(file.errorString().toStdString());
  const QByteArray bytes = file.read(maxDocumentBytes_ + 1);
  Json replies;
  try {
    replies = exchangeJson(bytes, maxDocumentBytes_);
  } catch (const std::invalid_argument& e) {
    throw HealthKitReplyRefused(name.toStdString() + " could not be read: " + e.what());
  }
  if (!replies.is_object()) throw HealthKitReplyRefused(name.toStdString() + " is no JSON object");
  const std::string key = method.toStdString();
  if (const auto errors = replies.find("errors"); errors != replies.end() && errors->is_object() && errors->contains(key)) {
    throw HealthKitBridgeError((*errors)[key].is_string() ? (*errors)[key].get<std::string>() : std::string("error"));
  }
  const auto it = replies.find(key);
  return it == replies.end() ? Json(nullptr) : *it;
}

}  // namespace vadavuv::integrations
