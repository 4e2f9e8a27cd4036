#include "integrations/apple_health/health_exchange_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string_view>

#include "utils/json_reader.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {

const QString kExchangePointsFile = QStringLiteral("health_points.jsonl");
constexpr qint64 kReadRunBytes = 4 * 1024 * 1024;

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

// The usual line read without a document: one flat object of ASCII texts without escapes,
// numbers and nulls, with a start and end in the exporter's own form. Any other line (escapes,
// other characters, nested values, a repeated key, a text where a number is or the other way
// round, broken text or a line that is no point) gives nothing and goes through the full reader,
// which decides what it is. A year of minute heart rates is some 530,000 lines, each read once
// for the index and once for the chunk.
class QuickPointLine {
 public:
  std::optional<health::HealthDataPoint> read(std::string_view line) {
    for (Field& f : fields_) f = Field{};
    if (!scan(line)) return std::nullopt;
    try {
      return point();
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

 private:
  enum Key { kUuid, kType, kUnit, kDateFrom, kDateTo, kSourceDeviceId, kSourceId, kSourceName, kRecordingMethod, kValue, kKeys };
  enum class Kind { missing, null, text, number };
  struct Field {
    Kind kind = Kind::missing;
    std::string_view text;
    double number = 0;
  };

  static int keyOf(std::string_view key) {
    static constexpr std::string_view names[kKeys] = {"uuid",     "type",           "unit",       "dateFrom",
                                                      "dateTo",   "sourceDeviceId", "sourceId",   "sourceName",
                                                      "recordingMethod", "value"};
    for (int k = 0; k < kKeys; ++k)
      if (names[k] == key) return k;
    return -1;
  }

  void ws() {
    while (p_ < e_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // A text of printable ASCII without escapes, the opening quote at p_.
  bool text(std::string_view& out) {
    const char* const start = ++p_;
    while (p_ < e_ && *p_ != '"') {
      const auto c = static_cast<unsigned char>(*p_);
      if (c < 0x20 || c >= 0x80 || c == '\\') return false;
      ++p_;
    }
    if (p_ >= e_) return false;
    out = std::string_view(start, static_cast<std::size_t>(p_ - start));
    ++p_;
    return true;
  }

  // A JSON number as the library reads it and a point asks for it (a double: an integer is read
  // as one and converted, so "-0" is a plain zero); one past the signed integers, or out of a
  // double's range, is left to the library.
  bool number(double& out) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const char* const start = p_;
    if (p_ < e_ && *p_ == '-') ++p_;
    if (p_ >= e_ || !digit(*p_)) return false;
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ < e_ && digit(*p_)) ++p_;
    }
    bool integer = true;
    if (p_ < e_ && *p_ == '.') {
      integer = false;
      ++p_;
      if (p_ >= e_ || !digit(*p_)) return false;
      while (p_ < e_ && digit(*p_)) ++p_;
    }
    if (p_ < e_ && (*p_ == 'e' || *p_ == 'E')) {
      integer = false;
      ++p_;
      if (p_ < e_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ >= e_ || !digit(*p_)) return false;
      while (p_ < e_ && digit(*p_)) ++p_;
    }
    if (integer) {
      qint64 v = 0;
      const auto parsed = std::from_chars(start, p_, v);
      if (parsed.ec != std::errc() || parsed.ptr != p_) return false;
      out = static_cast<double>(v);
      return true;
    }
    const auto parsed = std::from_chars(start, p_, out);
    return parsed.ec == std::errc() && parsed.ptr == p_;
  }

  bool scan(std::string_view line) {
    p_ = line.data();
    e_ = p_ + line.size();
    ws();
    if (p_ >= e_ || *p_ != '{') return false;
    ++p_;
    ws();
    if (p_ < e_ && *p_ == '}') {
      ++p_;
    } else {
      while (true) {
        std::string_view key;
        if (p_ >= e_ || *p_ != '"' || !text(key)) return false;
        ws();
        if (p_ >= e_ || *p_ != ':') return false;
        ++p_;
        ws();
        if (p_ >= e_) return false;
        Field field;
        if (*p_ == '"') {
          field.kind = Kind::text;
          if (!text(field.text)) return false;
        } else if (*p_ == 'n') {
          if (e_ - p_ < 4 || std::memcmp(p_, "null", 4) != 0) return false;
          p_ += 4;
          field.kind = Kind::null;
        } else if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) {
          field.kind = Kind::number;
          if (!number(field.number)) return false;
        } else {
          return false;
        }
        if (const int k = keyOf(key); k >= 0) {
          if (fields_[k].kind != Kind::missing) return false;
          fields_[k] = field;
        }
        ws();
        if (p_ < e_ && *p_ == ',') {
          ++p_;
          ws();
          continue;
        }
        if (p_ < e_ && *p_ == '}') {
          ++p_;
          break;
        }
        return false;
      }
    }
    ws();
    return p_ == e_;
  }

  // The field as healthDataPointFromJson reads a text; a number is for the full reader to refuse.
  QString textOf(Key key) const {
    const Field& f = fields_[key];
    if (f.kind == Kind::number) throw std::invalid_argument("not a text");
    if (f.kind != Kind::text) return {};
    return QString::fromLatin1(f.text.data(), static_cast<qsizetype>(f.text.size()));
  }

  // Whether the local hour is far from a change of the zone's offset, so that each of its times
  // is one instant: fromString's choice in a repeated or skipped hour is left to it. Lines come
  // in time order, so the last hour answers nearly all.
  bool plainHour(const QDate& date, int hour) {
    if (date == hourDate_ && hour == hour_) return hourPlain_;
    hourDate_ = date;
    hour_ = hour;
    const QDateTime start(date, QTime(hour, 0));
    hourPlain_ = false;
    if (start.isValid()) {
      const qint64 ms = start.toMSecsSinceEpoch();
      const int offset = start.offsetFromUtc();
      hourPlain_ = QDateTime::fromMSecsSinceEpoch(ms - 5 * 3'600'000LL).offsetFromUtc() == offset &&
                   QDateTime::fromMSecsSinceEpoch(ms + 6 * 3'600'000LL).offsetFromUtc() == offset;
    }
    return hourPlain_;
  }

  // "2024-06-02T07:00:00.000" or without the milliseconds, in local time, as
  // QDateTime::fromString reads it; any other form is read by it.
  QDateTime timeOf(const QString& text) {
    const auto at = [&text](qsizetype i, qsizetype n, int& out) {
      out = 0;
      for (qsizetype k = i; k < i + n; ++k) {
        const char16_t c = text[k].unicode();
        if (c < u'0' || c > u'9') return false;
        out = out * 10 + (c - u'0');
      }
      return true;
    };
    const qsizetype n = text.size();
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    if ((n == 19 || (n == 23 && text[19] == u'.')) && text[4] == u'-' && text[7] == u'-' && text[10] == u'T' &&
        text[13] == u':' && text[16] == u':' && at(0, 4, y) && at(5, 2, mo) && at(8, 2, d) && at(11, 2, h) &&
        at(14, 2, mi) && at(17, 2, s) && (n == 19 || at(20, 3, ms))) {
      const QDate date(y, mo, d);
      const QTime time(h, mi, s, ms);
      if (date.isValid() && time.isValid() && plainHour(date, h))
        if (const QDateTime t(date, time); t.isValid()) return t.toLocalTime();
    }
    return exchangeTimeOf(text, "date");
  }

  health::HealthDataPoint point() {
    health::HealthDataPoint p;
    p.uuid = textOf(kUuid);
    p.type = textOf(kType);
    if (p.uuid.isEmpty() || p.type.isEmpty()) throw std::invalid_argument("no point");
    p.unit = textOf(kUnit);
    const QString fromText = textOf(kDateFrom);
    p.dateFrom = timeOf(fromText);
    const QString toText = textOf(kDateTo);
    p.dateTo = toText == fromText ? p.dateFrom : timeOf(toText);
    p.sourceDeviceId = textOf(kSourceDeviceId);
    p.sourceId = textOf(kSourceId);
    p.sourceName = textOf(kSourceName);
    const QString method = textOf(kRecordingMethod);
    if (!method.isEmpty()) p.recordingMethod = method;
    if (fields_[kValue].kind == Kind::number) p.value = fields_[kValue].number;
    return p;
  }

  const char* p_ = nullptr;
  const char* e_ = nullptr;
  Field fields_[kKeys];
  QDate hourDate_;
  int hour_ = -1;
  bool hourPlain_ = false;
};

// One line of the points file as a point: the quick reading, else the full one (which throws
// std::invalid_argument for a line that is no point).
health::HealthDataPoint exchangePoint(QuickPointLine& quick, const QByteArray& bytes, qint64 limit) {
  const std::string_view line(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  if (static_cast<qint64>(line.size()) <= limit)
    if (auto point = quick.read(line)) return std::move(*point);
  return healthDataPointFromJson(exchangeJson(bytes, limit));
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
  QuickPointLine quick;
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
      const health::HealthDataPoint p = exchangePoint(quick, line.bytes, maxDocumentBytes_ + 1);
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
  QuickPointLine quick;
  for (const QString& type : types) {
    const auto it = index_.constFind(type);
    if (it == index_.constEnd()) continue;
    auto first = std::lower_bound(it->begin(), it->end(), from, [](const Entry& e, qint64 v) { return e.fromMs < v; });
    const auto last = std::upper_bound(first, it->end(), to, [](qint64 v, const Entry& e) { return v < e.fromMs; });
    while (first != last) {
      // Lines that follow each other in the file are read together, up to a few MB: a seek and
      // a read for each of a chunk's 40,000 minute samples cost more than reading them.
      auto run = first + 1;
      qint64 runBytes = first->length;
      while (run != last && run->offset == (run - 1)->offset + (run - 1)->length && runBytes + run->length <= kReadRunBytes) {
        runBytes += run->length;
        ++run;
      }
      if (!file.seek(first->offset)) throw HealthDataReadError("Cannot read " + path.toStdString());
      const QByteArray bytes = file.read(runBytes);
      for (qint64 at = 0; first != run; at += first->length, ++first) {
        // The index was made from these bytes; a file changed under it fails the read.
        try {
          const qint64 length = std::clamp<qint64>(bytes.size() - at, 0, first->length);
          points.push_back(exchangePoint(quick, QByteArray::fromRawData(bytes.constData() + std::min<qint64>(at, bytes.size()), length),
                                         maxDocumentBytes_ + 1));
        } catch (const std::exception& e) {
          throw HealthDataReadError("The Apple Health data changed while it was read: " + std::string(e.what()));
        }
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
