/*
 * Reads the training sessions that start in a date range and shapes them for a query engine under
 * "training.<variable>" keys. Both readers share one path: select() turns the wanted variables
 * into SQL columns and flags, rangeStatement() builds the statement, and rangeColumnReads()
 * settles how a column's values are read. The map reader returns one Json object per session and
 * can add zone times, splits and a position track, taking samples from DuckDB. The table reader
 * fills typed columns straight from the row cursor, shifts times to the session's local clock, and
 * returns nullopt for a query it cannot express.
 */
#include "features/training/data/queries/range_map_query.h"

#include "data/duckdb/duckdb_service.h"
#include "features/training/data/duckdb/training_sample_reader.h"
#include "data/table/database.h"
#include "data/table/sqlite_connection.h"
#include "features/devices/device_table.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/data/entity/training_session_tables.h"
#include "features/training/data/queries/range_sample_columns.h"
#include "features/training/data/queries/range_zone_durations.h"
#include "features/training/data/queries/session_split_source.h"
#include "features/training/data/session_column_mapping.h"
#include "features/training/model/session_entity_mapper.h"
#include "features/training/model/session_wall_clock.h"
#include "features/training/model/sport_key.h"
#include "vadavuv_logger/log_manager.h"

#include <QTimeZone>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <set>
#include <unordered_map>

namespace vadavuv::training {

namespace {

// What one query has to fetch. The columns set here are read whatever variables are asked for,
// because the row builders need them: the id finds samples and splits, the times bound the zone
// durations, and the device id leads to the device's texts.
struct Selection {
  QStringList columns{QStringLiteral("id"),          QStringLiteral("start_time"), QStringLiteral("end_time"),
                      QStringLiteral("integration"), QStringLiteral("device_id"),  QStringLiteral("type")};
  QHash<QString, QString> types;
  // These mark data that is not a plain column of the session row: sample series, values worked
  // out from them, and split results. paceMax is set together with speed, since it is computed
  // from the speed samples.
  bool hr = false, speed = false, paceMax = false, position = false, splits = false;
};

Selection select(db::Database& database, const std::optional<QStringList>& variables) {
  Selection s;
  for (const auto& [column, type] : trainingSessionsColumnTypes().items()) {
    s.types.insert(QString::fromStdString(column), QString::fromStdString(type.get<std::string>()));
  }
  // Without a list of variables the query stays at the base columns, with no samples and no
  // splits.
  if (!variables) return s;
  const db::TableDescription& table = training::TrainingSessionEntity::table();
  const Json& map = variableToColumnMap();
  for (const QString& variable : *variables) {
    const QStringList parts = variable.split(QLatin1Char('.'));
    // The first part of a dotted name is dropped: "training.hr_average" is looked up as
    // "hr_average", and a name without a dot is looked up whole.
    const QString lookup = parts.size() > 1 ? parts.mid(1).join(QLatin1Char('.')) : variable;
    const QString last = parts.back();
    if (variable.contains(QLatin1String("split_type")) || variable.contains(QLatin1String("split_difference")))
      s.splits = true;
    auto it = map.find(lookup.toStdString());
    if (it != map.end()) {
      const QString column = QString::fromStdString((*it)["column"].get<std::string>());
      const bool sampleSeries = column.endsWith(QLatin1String("_samples"));
      if (it->value("calculated", false)) {
        // A calculated variable has no column to select; this one needs the speed samples instead.
        if (column == QLatin1String("pace_max")) s.paceMax = s.speed = true;
      } else if (!sampleSeries && table.column(column) && !s.columns.contains(column)) {
        // Only a column the table declares reaches the SQL text.
        s.columns << column;
        // The mapping's type goes first; the table description fills in for a column the mapping
        // does not list.
        if (!s.types.contains(column)) s.types.insert(column, getColumnType(database, column));
      }
    }
    if (lookup == QLatin1String("hr_samples")) s.hr = true;
    if (lookup == QLatin1String("speed_samples")) s.speed = true;
    if (lookup == QLatin1String("position_samples")) s.position = true;
    // Zone times are computed from samples, so asking for a zone asks for its series:
    // "training.pace_zone_2" loads the speed samples.
    if (last.startsWith(QLatin1String("pace_zone"))) s.speed = true;
    if (last.startsWith(QLatin1String("hr_zone"))) s.hr = true;
  }
  return s;
}

// A column's declared type, as readValue reads it.
enum class RangeValueKind { integer, real, dateTime, boolean, other };

RangeValueKind rangeValueKind(const QString& type) {
  if (type == QLatin1String(kTypeInt)) return RangeValueKind::integer;
  if (type == QLatin1String(kTypeDouble)) return RangeValueKind::real;
  if (type == QLatin1String(kTypeDateTime)) return RangeValueKind::dateTime;
  if (type == QLatin1String(kTypeBool)) return RangeValueKind::boolean;
  // A type name not listed above is read as text.
  return RangeValueKind::other;
}

// A stored value in the form its declared type gives; null stays null.
Json readValue(const db::SqlValue& v, RangeValueKind kind) {
  if (db::isNull(v)) return nullptr;
  // At most one of these pointers is set, namely the one for the type actually stored, which may
  // differ from the type the column declares.
  const auto* i = std::get_if<qint64>(&v);
  const auto* d = std::get_if<double>(&v);
  const auto* t = std::get_if<QString>(&v);
  if (kind == RangeValueKind::integer) {
    if (i) return *i;
    // The fraction is cut off: 12.9 becomes 12.
    if (d) return qint64(*d);
    bool ok = false;
    // With no text to parse, ok stays false and the result is null, just as for text that is not a
    // number.
    const qint64 n = t ? t->toLongLong(&ok) : 0;
    return ok ? Json(n) : Json(nullptr);
  }
  if (kind == RangeValueKind::real) {
    if (d) return *d;
    if (i) return double(*i);
    bool ok = false;
    const double n = t ? t->toDouble(&ok) : 0.0;
    return ok ? Json(n) : Json(nullptr);
  }
  if (kind == RangeValueKind::dateTime) {
    if (i) return *i * 1000;  // stored as whole seconds
    // Result in milliseconds: a stored 1.5 seconds gives 1500. Text is parsed as an ISO date-time,
    // and gives null if that fails.
    if (d) return qint64(*d * 1000.0);
    const QDateTime parsed = t ? QDateTime::fromString(*t, Qt::ISODate) : QDateTime();
    return parsed.isValid() ? Json(parsed.toMSecsSinceEpoch()) : Json(nullptr);
  }
  if (kind == RangeValueKind::boolean) {
    if (i) return *i != 0;
    if (d) return *d != 0.0;
    // Text in a boolean column is not interpreted; it reads as null.
    return nullptr;
  }
  if (t) return t->toStdString();
  // A number in a text column is given as its text, so this kind yields a string for every value
  // but null.
  return db::sqlValueToString(v).toStdString();
}

// How one selected column becomes a row entry, worked out once per query rather than per row.
struct RangeColumnRead {
  QString column;
  RangeValueKind kind = RangeValueKind::other;
  std::string key;  // "training.<variable>"
  bool sportType = false;
  bool unique = true;  // no other column of the query has its key
};

// Keeps the order of the columns, so that entry i describes column i of the SELECT. The table
// reader relies on this when it reads cells by position.
std::vector<RangeColumnRead> rangeColumnReads(const QStringList& columns, const QHash<QString, QString>& types) {
  std::vector<RangeColumnRead> out;
  out.reserve(static_cast<std::size_t>(columns.size()));
  for (const QString& column : columns) {
    RangeColumnRead read;
    read.column = column;
    // A column without a known type is read as text.
    const QString type = types.value(column, QString::fromLatin1(kTypeString));
    read.kind = rangeValueKind(type);
    const QString variable = variableForColumn(column);
    read.key = "training." + variable.toStdString();
    read.sportType = column == QLatin1String("type");
    out.push_back(std::move(read));
  }
  // Compares each pair once and marks both sides. With keys a, b, a, the pair of positions 2 and 0
  // clears unique on both, and b keeps it. The map reader may append only unique keys without
  // looking for an earlier one.
  for (std::size_t i = 0; i < out.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (out[i].key == out[j].key) out[i].unique = out[j].unique = false;
  return out;
}

// Shortens a long list for the log: 18 names give the first 15, then " ... +3".
QString variablesText(const QStringList& variables) {
  if (variables.size() <= 15) return variables.join(QStringLiteral(", "));
  return variables.mid(0, 15).join(QStringLiteral(", ")) + QStringLiteral(" ... +") +
         QString::number(variables.size() - 15);
}

// Settings handed in with the query win over the stored ones; the defaults are the last resort and
// leave a warning in the log, as the zone bounds then do not come from the athlete.
athlete::AthleteSettings settingsFor(const TrainingServices& services, const RangeMapOptions& options) {
  if (options.athleteSettings) return *options.athleteSettings;
  if (services.athleteSettings) return services.athleteSettings->loadAthleteSettings();
  getLogger().warning(QStringLiteral("[getTrainingSessionsForRangeMap] No athlete settings given; using default "
                                     "athlete settings"));
  return athlete::AthleteSettings::defaultSettings();
}

// The devices of these ids (every device of an id from 1 up without them).
QHash<QString, Device> readDevices(db::Database& database, const std::set<qint64>* ids) {
  QHash<QString, Device> out;
  // A null pointer means no restriction, but an empty set means no devices, so it returns without
  // a query.
  if (ids && ids->empty()) return out;
  QString sql = QStringLiteral("SELECT * FROM devices WHERE id >= 1");
  db::SqlArgs args;
  if (ids) {
    QStringList marks;
    // One mark and one bound value per id, added together so their numbers agree.
    for (qint64 id : *ids) {
      marks << QStringLiteral("?");
      args.emplace_back(id);
    }
    sql = QStringLiteral("SELECT * FROM devices WHERE id IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
  }
  for (const auto& row : database.select(sql, args)) {
    const auto d = devices::DeviceEntity::map(row);
    out.insert(QString::number(d.id),
               Device{d.id, d.serialNumber, d.manufacturerId, d.manufacturer, d.product, d.deviceType});
  }
  return out;
}

QHash<QString, Device> readDevices(db::Database& database, const std::vector<db::Row>& rows) {
  std::set<qint64> ids;
  for (const auto& row : rows) {
    const db::SqlValue v = row.value(u"device_id");
    // Takes integer ids from 1 up, and the set drops repeats: 50 sessions recorded on 2 devices
    // ask for 2 ids.
    if (const auto* id = std::get_if<qint64>(&v); id && *id >= 1) ids.insert(*id);
  }
  return readDevices(database, &ids);
}

// A device's texts as row values, converted once for all its sessions' rows.
struct DeviceTexts {
  Json name, type, manufacturer;
};
// Remembers the converted texts by device id, so the conversion is done once however many sessions
// share the device.
struct DeviceTextsById {
  QHash<QString, Device> devices;
  std::unordered_map<qint64, std::optional<DeviceTexts>> texts;
  const DeviceTexts* of(qint64 id) {
    // A new id starts with an empty optional, which stays if the device is unknown. The miss is
    // thus remembered too, and later calls return null without another lookup.
    auto [it, inserted] = texts.try_emplace(id);
    if (inserted) {
      const auto device = devices.constFind(QString::number(id));
      if (device != devices.cend())
        it->second = DeviceTexts{device->product.toStdString(), device->deviceType.toStdString(),
                                 device->manufacturer.toStdString()};
    }
    // The pointer stays good while further ids are added, because an unordered_map does not move
    // its elements when it grows.
    return it->second ? &*it->second : nullptr;
  }
};

// The start of a day in the time base of another date-time, where Qt says the day starts (a day
// can begin in a daylight-saving gap).
QDateTime rangeDayStartLike(const QDate& day, const QDateTime& like) {
  // A named zone, a fixed offset, and local time or UTC need different calls. Keeping the spec of
  // the other date-time lets the caller test whether that one is itself the start of its day.
  if (like.timeSpec() == Qt::TimeZone) return day.startOfDay(like.timeZone());
  if (like.timeSpec() == Qt::OffsetFromUTC) return day.startOfDay(Qt::OffsetFromUTC, like.offsetFromUtc());
  return day.startOfDay(like.timeSpec());
}

}  // namespace

// Extends a range given in days so that its last day is covered: an end of 00:00 on the 10th
// becomes the start of the 11th, while 23:59:59.999 on the 10th is returned unchanged, as is an
// invalid date-time.
QDateTime trainingRangeQueryEnd(const QDateTime& end) {
  // A range given by its days ends at the start of its last day; a range that ends at an
  // instant (calendar presets end at 23:59:59.999) ends there.
  if (!end.isValid() || end != rangeDayStartLike(end.date(), end)) return end;
  // Adds a calendar day rather than 24 hours, since a day with a clock change is shorter or longer
  // than that.
  return rangeDayStartLike(end.date().addDays(1), end);
}

// The answer comes from the table description alone; the database argument is not used.
QString getColumnType(db::Database&, const QString& column) {
  return getColumnType(training::TrainingSessionEntity::table(), column);
}

namespace {
// Keys a row gets beside its columns: the device's three, the track, id, integration, offset
// and domain, and the room for the day the engine adds to a rolled-up row; then the split's two
// and the zones' (five of heart rate; five of pace and the best pace) where they are asked for.
constexpr std::size_t kRowKeysBesideDevice = 9;
constexpr std::size_t kHrZoneKeys = 5;
constexpr std::size_t kPaceZoneKeys = 6;

// The sessions starting in the range, newest first: the selection's columns, then the offset
// when asked for.
std::pair<QString, db::SqlArgs> rangeStatement(const Selection& sel, const QDateTime& start, const QDateTime& end,
                                               const RangeMapOptions& options) {
  QStringList selected = sel.columns;
  // The offset goes last, after the selection's columns, so its position equals their number; the
  // table reader finds it that way.
  if (options.withUtcOffset) selected << QStringLiteral("start_time_utc_offset");
  QString sql = QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) +
                QStringLiteral(" FROM training_sessions WHERE start_time BETWEEN ? AND ?");
  // The bound values follow the order of the marks in the text: start, end, then the integrations.
  // With exactEnd the end is taken as given, without the extension to the whole last day.
  db::SqlArgs args{db::DateTime::toSql(start), db::DateTime::toSql(options.exactEnd ? end : trainingRangeQueryEnd(end))};
  // No list and an empty list both mean no filter by integration.
  const QStringList integrations = options.integrations.value_or(QStringList{});
  if (!integrations.isEmpty()) {
    QStringList marks;
    for (const QString& name : integrations) {
      marks << QStringLiteral("?");
      args.emplace_back(name);
    }
    sql += QStringLiteral(" AND integration IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
  }
  sql += QStringLiteral(" ORDER BY start_time DESC");
  return {sql, args};
}

}  // namespace

// The returned function holds the database by reference, so the database must outlive it; the
// services are copied into it.
TrainingRangeMapReader getTrainingSessionsForRangeMap(db::Database& database, const TrainingServices& services) {
  return [&database, services](const QDateTime& start, const QDateTime& end, const RangeMapOptions& options) {
    const Selection sel = select(database, options.variables);
    const auto [sql, args] = rangeStatement(sel, start, end, options);
    const std::vector<db::Row> rows = database.select(sql, args);
    // An empty range ends here, before samples, devices or settings are read.
    if (rows.empty()) return std::vector<Json>{};

    QStringList ids;
    for (const auto& row : rows) {
      const db::SqlValue v = row.value(u"id");
      if (const auto* id = std::get_if<QString>(&v)) ids << *id;
    }

    SamplesBySession samples;
    const auto sampleColumns = trainingSampleColumnsForRangeQuery(options.variables, sel.hr, sel.position, sel.speed);
    // DuckDB is asked only when the variables need sample columns; otherwise the map stays empty
    // and the rows below get no zones and no track.
    if (sampleColumns && !sampleColumns->empty()) {
      getLogger().debug(QStringLiteral("[getTrainingSessionsForRangeMap] DuckDB training_samples: %1 sessions, "
                                       "sampleColumns=%2, variables=[%3]")
                            .arg(ids.size())
                            .arg(training::toString(*sampleColumns), variablesText(options.variables.value_or(QStringList{}))));
      samples = training::getTrainingSamples(services.analytical.get(), ids, *sampleColumns);
    }

    QHash<QString, SessionSplit> splits;
    if (sel.splits && !ids.isEmpty()) {
      // A missing analytical service is an error.
      if (!services.analytical) throw std::logic_error("The split analysis needs the analytical service");
      // Without a split source the map stays empty and rows carry no split keys.
      if (services.splitSource) splits = services.splitSource->getSplitsForSessions(ids);
    }

    DeviceTextsById deviceTexts{readDevices(database, rows), {}};
    const athlete::AthleteSettings settings = settingsFor(services, options);
    // The bounds are the same for all sessions, so they are worked out once, before the loop.
    const auto hrZones = zoneBounds(settings.heartRateZones);
    const auto paceZones = zoneBounds(settings.paceZones);
    const bool imperial = settings.speedUnit == athlete::SpeedUnit::miles;

    const std::vector<RangeColumnRead> reads = rangeColumnReads(sel.columns, sel.types);
    // A store holds few sport names: each is looked up once.
    std::unordered_map<std::string, std::string> sportKeys;
    const auto sportKeyOf = [&sportKeys](const std::string& name) -> const std::string& {
      // Inserting first saves a second search. The reference returned stays valid as more names
      // are added.
      auto [it, inserted] = sportKeys.try_emplace(name);
      if (inserted) it->second = sportKey(QString::fromStdString(name)).toStdString();
      return it->second;
    };
    // Room for the keys a row gets beside its columns, at once: each growth of a map copies all
    // its keys and values, and room for keys it never gets makes every row larger.
    const std::size_t besideColumns = kRowKeysBesideDevice + (sel.splits ? 2 : 0) + (sel.hr ? kHrZoneKeys : 0) +
                                      (sel.speed ? kPaceZoneKeys : 0);
    std::vector<Json> out;
    out.reserve(rows.size());
    try {
      for (const auto& row : rows) {
        Json m = Json::object();
        // Room for every key below at once: a map's entries hold constant keys, so each growth
        // copies all its keys and values.
        auto& entries = m.get_ref<Json::object_t&>();
        // With the six base columns and heart rate zones asked for, this makes room for 6 + 9 + 5
        // = 20 keys.
        entries.reserve(reads.size() + besideColumns);
        for (const RangeColumnRead& read : reads) {
          Json value = readValue(row.value(read.column), read.kind);
          // Stored units (metres, km/h, min/km): miles are for display only.
          if (value.is_null()) continue;
          // Rows stored under an older name of their sport read as its one key.
          if (read.sportType && value.is_string()) value = sportKeyOf(value.get_ref<const std::string&>());
          // Each column's key is its own, so it is added without a search of the keys before it.
          if (read.unique) entries.emplace_back(read.key, std::move(value));
          else m[read.key] = std::move(value);
        }
        // Read back from the entry just written. A row that wrote no such entry gets an empty id,
        // which then serves for the split and sample lookups.
        const QString id = QString::fromStdString(m.value("training.id", std::string()));
        const db::SqlValue deviceId = row.value(u"device_id");
        if (const auto* d = std::get_if<qint64>(&deviceId)) {
          // A device that was not found leaves its three keys out of the row rather than setting
          // them to null.
          if (const DeviceTexts* texts = deviceTexts.of(*d)) {
            m["training.device_name"] = texts->name;
            m["training.device_type"] = texts->type;
            m["training.device_manufacturer"] = texts->manufacturer;
          }
        }
        if (sel.splits) {
          const auto it = splits.constFind(id);
          // A session the split source gave no result for gets neither split key.
          if (it != splits.cend()) {
            m["training.split_type"] = it->splitType.toStdString();
            m["training.split_difference_percent"] = it->differencePercent;
          }
        }
        const auto sit = samples.constFind(id);
        if (sit != samples.cend()) {
          const TrainingSamplesData& data = *sit;
          // The session's own span, so that its zone times add up to its duration.
          const Json startMs = readValue(row.value(u"start_time"), RangeValueKind::dateTime);
          const Json endMs = readValue(row.value(u"end_time"), RangeValueKind::dateTime);
          // The window is in microseconds, hence the factor 1000 on the milliseconds from
          // readValue. It keeps its default state unless both start and end are known.
          ZoneWindow window;
          if (startMs.is_number_integer() && endMs.is_number_integer())
            window = ZoneWindow{startMs.get<qint64>() * 1000, endMs.get<qint64>() * 1000};
          if (sel.hr && !data.hrSamples.isEmpty()) {
            const auto seconds = calculateHrZoneDurations(data.hrSamples, hrZones, window);
            // Zones are numbered from 1, so index 0 becomes "training.hr_zone_1".
            for (std::size_t i = 0; i < seconds.size(); ++i)
              m["training.hr_zone_" + std::to_string(i + 1)] = seconds[i];
          }
          if (sel.speed && !data.speedSamples.isEmpty()) {
            if (sel.paceMax) {
              double best = 0.0;
              for (const auto& e : data.speedSamples)
                if (e.value > 0.0) best = std::max(best, 60.0 / e.value);
              m["training.pace_max"] = best;
            }
            const auto seconds = calculatePaceZoneDurations(data.speedSamples, paceZones, imperial, window);
            for (std::size_t i = 0; i < seconds.size(); ++i)
              m["training.pace_zone_" + std::to_string(i + 1)] = seconds[i];
          }
          if (sel.position && !data.positionSamples.isEmpty()) {
            // The track holds one point per position sample, with sample times cut from
            // microseconds to milliseconds: 1500999 gives 1500.
            Json trail = Json::array();
            for (const auto& e : data.positionSamples) {
              trail.push_back(Json{{"latitude", e.value.lat},
                                   {"longitude", e.value.lng},
                                   {"timestamp", e.us / 1000}});
            }
            m["crumbTrailLocations"] = std::move(trail);
          }
        }
        // A row without positions gets an empty array, so the key is there for every row.
        if (!m.contains("crumbTrailLocations")) m["crumbTrailLocations"] = Json::array();
        m["id"] = id.toStdString();
        // These keys without the prefix stand beside the selected columns. A null integration is
        // written here as null, whereas the column loop leaves out a null value's key.
        m["integration"] = readValue(row.value(u"integration"), RangeValueKind::other);
        if (options.withUtcOffset) {
          const Json offset = readValue(row.value(u"start_time_utc_offset"), RangeValueKind::integer);
          // A missing offset counts as 0.
          m["startTimeUtcOffset"] = offset.is_number_integer() ? offset.get<qint64>() : 0;
        }
        m["domainType"] = "training";
        out.push_back(std::move(m));
      }
    } catch (const std::exception& e) {
      // One row that cannot be mapped fails the whole read: the error is logged and passed on, and
      // the rows built so far are dropped.
      getLogger().error(QStringLiteral("[getTrainingSessionsForRangeMap] Error mapping rows: ") +
                            QString::fromUtf8(e.what()),
                        QString::fromUtf8(e.what()), QString());
      throw;
    }
    return out;
  };
}

namespace {

// A text as the range reader gives it: UTF-8 read into a QString and back, so only text that
// is not plain ASCII takes that way.
void addRangeText(core::QueryTable& table, std::size_t column, std::string_view utf8) {
  // The round trip through QString can change bytes that are not valid UTF-8 but not ASCII ones,
  // so plain text skips it. The cast matters where char is signed: bytes from 0x80 up would be
  // negative and pass the test.
  const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
  if (ascii) table.addText(column, utf8);
  else table.addText(column, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdString());
}

// A cell of the range query's read: the value readValue gives, texts read in place.
Json rangeCell(const db::RowCursor& row, int column, RangeValueKind kind) {
  if (row.isNull(column)) return nullptr;
  return readValue(row.value(column), kind);
}

}  // namespace

// Answers the same query as a table of typed columns, read in one pass over the cursor. The SQL
// range picks sessions by their stored start; wallFromUs and wallToUs then narrow them by the
// start on the session's own clock. An empty result is still a table; nullopt means the query
// cannot be given in this form.
std::optional<core::QueryTable> getTrainingSessionTableForRange(db::Database& database, const QDateTime& start,
                                                                const QDateTime& end, const RangeMapOptions& options,
                                                                qint64 wallFromUs, qint64 wallToUs) {
  // The offset's column follows the selection's.
  if (!options.withUtcOffset) return std::nullopt;
  const Selection sel = select(database, options.variables);
  // These need samples or split results, which this reader does not load.
  if (sel.hr || sel.speed || sel.paceMax || sel.position || sel.splits) return std::nullopt;
  const std::vector<RangeColumnRead> reads = rangeColumnReads(sel.columns, sel.types);
  static const std::array<std::string, 3> kDeviceKeys{"training.device_name", "training.device_type",
                                                      "training.device_manufacturer"};
  for (const RangeColumnRead& read : reads) {
    // A table column stands for one key, so two columns sharing a key, or one that takes a device
    // key, cannot be laid out here.
    if (!read.unique || std::find(kDeviceKeys.begin(), kDeviceKeys.end(), read.key) != kDeviceKeys.end()) return std::nullopt;
    // The domain reader turns the integers under a date-time variable's key into wall clocks.
    const auto entry = columnForVariable(variableForColumn(read.column));
    // Goes on only if the variable and the column agree on being a date-time or not; a variable
    // without an entry counts as not being one.
    if ((entry && entry->type == QLatin1String(kTypeDateTime)) != (read.kind == RangeValueKind::dateTime)) return std::nullopt;
  }
  const auto at = [&](const QString& column) {
    // A name not found would give reads.size(), which is the offset's position. That does not
    // arise, as the names asked for below are among the selection's base columns.
    return static_cast<int>(std::find_if(reads.begin(), reads.end(), [&](const auto& r) { return r.column == column; }) - reads.begin());
  };
  const int idColumn = at(QStringLiteral("id")), startColumn = at(QStringLiteral("start_time")),
            endColumn = at(QStringLiteral("end_time")), integrationColumn = at(QStringLiteral("integration")),
            deviceColumn = at(QStringLiteral("device_id")), offsetColumn = static_cast<int>(reads.size());

  core::QueryTable table;
  using Kind = core::QueryTable::Kind;
  for (const RangeColumnRead& read : reads) {
    const Kind kind = read.kind == RangeValueKind::integer    ? Kind::integer
                      : read.kind == RangeValueKind::real     ? Kind::real
                      : read.kind == RangeValueKind::dateTime ? Kind::localDateTime
                      : read.kind == RangeValueKind::boolean  ? Kind::boolean
                                                              : Kind::text;
    table.addColumn(read.key, kind);
  }
  // The first device column comes right after the columns read from SQL: with six of those, the
  // device texts go to 6, 7 and 8.
  const std::size_t deviceKeys = table.columnCount();
  for (const std::string& key : kDeviceKeys) table.addColumn(key, Kind::text);
  table.addConstant("crumbTrailLocations", Json::array());
  const std::size_t idKey = table.addColumn("id", Kind::text);
  const std::size_t integrationKey = table.addColumn("integration", Kind::text);
  table.addConstant("domainType", "training");

  // The cast chooses the overload that takes a set of ids, and null there loads every device from
  // id 1 up. The rows are streamed, so the ids they use are not known yet.
  DeviceTextsById deviceTexts{readDevices(database, static_cast<const std::set<qint64>*>(nullptr)), {}};
  // A store holds few sport names: each is looked up once.
  std::vector<std::pair<std::string, std::string>> sportKeys;
  const auto sportKeyOf = [&sportKeys](std::string_view name) -> const std::string& {
    for (const auto& [stored, key] : sportKeys)
      if (stored == name) return key;
    const std::string text(name);
    // The reference points into a vector and holds only until the next new name is added, so
    // callers copy the text into the table at once.
    return sportKeys.emplace_back(text, sportKey(QString::fromStdString(text)).toStdString()).second;
  };
  // The view refers to the string inside the Json value, which must live until the text has been
  // added; a temporary lasts to the end of its statement.
  const auto asText = [](const Json& v) -> std::string_view { return v.get_ref<const std::string&>(); };

  const auto [sql, args] = rangeStatement(sel, start, end, options);
  bool usable = true;
  database.forEachRow(sql, args, [&](const db::RowCursor& row) {
    // Once a value has failed, the remaining rows are passed over, since the table will be given
    // up anyway.
    if (!usable) return;
    const Json startMs = rangeCell(row, startColumn, RangeValueKind::dateTime);
    if (!startMs.is_number_integer()) return;
    const Json endMs = rangeCell(row, endColumn, RangeValueKind::dateTime);
    const Json offset = rangeCell(row, offsetColumn, RangeValueKind::integer);
    // Times go in as microseconds. A missing offset counts as 0, and a missing end is replaced by
    // the start.
    const SessionClockShift shift(offset.is_number_integer() ? offset.get<qint64>() : 0, startMs.get<qint64>() * 1000,
                                  (endMs.is_number_integer() ? endMs : startMs).get<qint64>() * 1000);
    const qint64 wallUs = shift.at(startMs.get<qint64>() * 1000).microseconds();
    // Both limits belong to the range. The check comes before the first cell is added, so a
    // skipped session leaves no half-filled row.
    if (wallUs < wallFromUs || wallUs > wallToUs) return;
    const auto addDateTime = [&](std::size_t i, qint64 ms) {
      // The milliseconds become a local date-time, and the session's shift then moves it to the
      // session's own clock.
      if (const auto local = core::localFromMilliseconds(ms))
        table.addLocalDateTime(i, shift.at(local->microseconds()).microseconds());
      else
        usable = false;  // an instant out of range keeps its number: the rows' way
    };
    using Storage = db::RowCursor::Storage;
    for (std::size_t i = 0; i < reads.size(); ++i) {
      const int column = static_cast<int>(i);
      const RangeColumnRead& read = reads[i];
      // The stored form is asked once: numbers stored as their column declares them are taken
      // as they are, the rest as readValue reads them.
      const Storage stored = row.storage(column);
      if (stored == Storage::null) {
        // A null still takes its place in the column, so the columns stay in step with the rows.
        table.addAbsent(i);
      } else if (stored == Storage::integer && read.kind == RangeValueKind::integer) {
        table.addInteger(i, row.integer(column));
      } else if (stored == Storage::real && read.kind == RangeValueKind::real) {
        table.addReal(i, row.real(column));
      } else if (stored == Storage::integer && read.kind == RangeValueKind::dateTime) {
        addDateTime(i, row.integer(column) * 1000);  // stored as whole seconds
      } else if (read.kind == RangeValueKind::other && stored == Storage::text) {
        if (read.sportType) table.addText(i, sportKeyOf(row.text(column)));
        else addRangeText(table, i, row.text(column));
      } else {
        // The slower way for a value stored in another form than its column declares, such as the
        // text "142" in an integer column, which becomes 142. What cannot be converted is entered
        // as absent.
        const Json value = readValue(row.value(column), read.kind);
        if (value.is_null()) table.addAbsent(i);
        else if (read.kind == RangeValueKind::integer) table.addInteger(i, value.get<qint64>());
        else if (read.kind == RangeValueKind::real) table.addReal(i, value.get<double>());
        else if (read.kind == RangeValueKind::boolean) table.addBoolean(i, value.get<bool>());
        else if (read.kind == RangeValueKind::other)
          table.addText(i, read.sportType ? sportKeyOf(asText(value)) : asText(value));
        else addDateTime(i, value.get<qint64>());
      }
    }
    const db::SqlValue deviceId = row.value(deviceColumn);
    const auto* d = std::get_if<qint64>(&deviceId);
    // Ids below 1 are not looked up, as the device query starts at 1.
    const DeviceTexts* texts = d && *d >= 1 ? deviceTexts.of(*d) : nullptr;
    for (std::size_t k = 0; k < kDeviceKeys.size(); ++k) {
      if (!texts) table.addAbsent(deviceKeys + k);
      else table.addText(deviceKeys + k, asText(k == 0 ? texts->name : k == 1 ? texts->type : texts->manufacturer));
    }
    // Mirrors the map reader: a null id becomes an empty text, while a null integration below is
    // entered as an explicit null and not as absent.
    if (row.isNull(idColumn)) table.addText(idKey, std::string_view());
    else if (row.isText(idColumn)) addRangeText(table, idKey, row.text(idColumn));
    else table.addText(idKey, asText(readValue(row.value(idColumn), RangeValueKind::other)));
    if (row.isNull(integrationColumn)) table.addNull(integrationKey);
    else if (row.isText(integrationColumn)) addRangeText(table, integrationKey, row.text(integrationColumn));
    else table.addText(integrationKey, asText(readValue(row.value(integrationColumn), RangeValueKind::other)));
    // Closes the row after every column added by addColumn has received its value, null or absent
    // mark.
    table.endRow();
  });
  // One date-time out of range discards the whole table, including rows already filled.
  if (!usable) return std::nullopt;
  return table;
}

}  // namespace vadavuv::training
