/*
 * Turns the JSON of an activity's streams into typed sample series placed in time. The parser
 * first finds the list of streams, then walks it once, choosing the target series from each
 * stream's type and stamping each sample from its index. Coordinates are only noted during that
 * walk and paired up afterwards, because latitude and longitude come as two arrays of one stream.
 * All results gather in one struct that lives outside the try block, so an exception costs only
 * what had not been read yet.
 */
#include "integrations/intervals/intervals_streams_parser.h"

#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

namespace {

enum class IntervalsStreamKind { none, hr, power, cadence, altitude, speed, distance };

// Expects a type already in lower case, as intervalsStreamType returns it. A type not listed here,
// "latlng" included, gives none and so fills no scalar series.
IntervalsStreamKind intervalsStreamKind(const QString& type) {
  if (type == u"heartrate" || type == u"heart_rate" || type == u"hr") return IntervalsStreamKind::hr;
  if (type == u"power") return IntervalsStreamKind::power;
  if (type == u"cadence") return IntervalsStreamKind::cadence;
  if (type == u"altitude" || type == u"elevation") return IntervalsStreamKind::altitude;
  if (type == u"velocity_smooth" || type == u"speed") return IntervalsStreamKind::speed;
  if (type == u"distance") return IntervalsStreamKind::distance;
  return IntervalsStreamKind::none;
}

// A missing or non-text type becomes an empty string, which matches no kind, so such a stream is
// skipped without an exception.
QString intervalsStreamType(const Json& stream) {
  auto it = stream.find("type");
  if (it == stream.end() || !it->is_string()) return {};
  return QString::fromStdString(it->get<std::string>()).toLower();
}

// Returns a pointer into the given JSON, valid only while that JSON lives, or null when the key is
// missing or holds something other than an array.
const Json* intervalsStreamArray(const Json& stream, const char* key) {
  auto it = stream.find(key);
  return it != stream.end() && it->is_array() ? &*it : nullptr;
}

QString intervalsJsonTypeName(const Json& value) { return QString::fromLatin1(value.type_name()); }

}  // namespace

IntervalsStreamSeries parseIntervalsStreams(const Json& response, const DateTime& reference) {
  IntervalsStreamSeries out;
  try {
    // Gives list a valid target when the response has no usable array, so the loop below simply
    // runs zero times. An object without a "stream" array ends up here without a warning.
    static const Json empty = Json::array();
    const Json* list = &empty;
    if (response.is_array()) {
      list = &response;
    } else if (response.is_object()) {
      if (const Json* inner = intervalsStreamArray(response, "stream")) list = inner;
    } else {
      getLogger().warning(QStringLiteral("Unexpected streams response format: ") + intervalsJsonTypeName(response));
    }
    const Json* latlng = nullptr;
    for (const Json& stream : *list) {
      if (!stream.is_object()) continue;
      const QString type = intervalsStreamType(stream);
      // The first latlng stream is kept, even if its arrays later prove unusable; further ones are
      // ignored.
      if (type == u"latlng" && !latlng) latlng = &stream;
      const IntervalsStreamKind kind = intervalsStreamKind(type);
      const Json* data = intervalsStreamArray(stream, "data");
      if (kind == IntervalsStreamKind::none || !data || data->empty()) continue;
      const std::size_t n = data->size();
      switch (kind) {
        case IntervalsStreamKind::hr: out.hrSamples.reserve(n); break;
        case IntervalsStreamKind::power: out.powerSamples.reserve(n); break;
        case IntervalsStreamKind::cadence: out.cadenceSamples.reserve(n); break;
        case IntervalsStreamKind::altitude: out.altitudeSamples.reserve(n); break;
        case IntervalsStreamKind::speed: out.speedSamples.reserve(n); break;
        case IntervalsStreamKind::distance: out.distanceSamples.reserve(n); break;
        case IntervalsStreamKind::none: break;
      }
      for (std::size_t i = 0; i < n; ++i) {
        const Json& value = (*data)[i];
        // A null or text entry leaves a gap but still uses up its second: in [120, null, 124] the
        // samples fall at 0 s and 2 s.
        if (!value.is_number()) continue;
        const DateTime at = reference.plusSeconds(static_cast<qint64>(i));
        const double number = value.get<double>();
        switch (kind) {
          case IntervalsStreamKind::hr:
            // A fractional heart rate is cut, not rounded: 142.7 is stored as 142.
            out.hrSamples.insert(at, value.is_number_integer() ? value.get<qint64>() : static_cast<qint64>(number));
            break;
          case IntervalsStreamKind::power: out.powerSamples.insert(at, number); break;
          case IntervalsStreamKind::cadence: out.cadenceSamples.insert(at, number); break;
          case IntervalsStreamKind::altitude: out.altitudeSamples.insert(at, number); break;
          // Metres per second become km/h: 2.5 is stored as 9.0.
          case IntervalsStreamKind::speed: out.speedSamples.insert(at, number * 3.6); break;
          case IntervalsStreamKind::distance: out.distanceSamples.insert(at, number); break;
          case IntervalsStreamKind::none: break;
        }
      }
    }
    if (latlng) {
      const Json* lat = intervalsStreamArray(*latlng, "data");
      const Json* lng = intervalsStreamArray(*latlng, "data2");
      if (lat && lng && !lat->empty() && !lng->empty()) {
        // Arrays of unequal length are paired only as far as the shorter one reaches: 100
        // latitudes and 98 longitudes give at most 98 positions.
        const std::size_t n = std::min(lat->size(), lng->size());
        out.positionSamples.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
          const Json& a = (*lat)[i];
          const Json& b = (*lng)[i];
          // Half a coordinate is no position, so both values must be numbers; the index still
          // advances and later positions keep their times.
          if (!a.is_number() || !b.is_number()) continue;
          out.positionSamples.insert(reference.plusSeconds(static_cast<qint64>(i)),
                                     training::Position{a.get<double>(), b.get<double>()});
        }
      }
    }
    getLogger().debug(QStringLiteral("Parsed Intervals streams: HR=%1, Power=%2, Cadence=%3, Altitude=%4, Speed=%5, "
                                     "Distance=%6, Position=%7")
                          .arg(out.hrSamples.size())
                          .arg(out.powerSamples.size())
                          .arg(out.cadenceSamples.size())
                          .arg(out.altitudeSamples.size())
                          .arg(out.speedSamples.size())
                          .arg(out.distanceSamples.size())
                          .arg(out.positionSamples.size()));
  } catch (const std::exception& error) {
    getLogger().error(QStringLiteral("Error parsing Intervals streams"), QString::fromUtf8(error.what()));
  }
  return out;
}

}  // namespace vadavuv::integrations
