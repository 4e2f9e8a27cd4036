/*
 * Turns training sessions and the JSON rows of a search into the short texts a session picker
 * shows. fromMap reads a row leniently, so a missing or mistyped field keeps its default. The two
 * display functions then share one formatter, which makes a stored session and a hit read alike. A
 * hit's start time is optional and decides whether its title shows a time and whether it has a
 * subtitle at all.
 */
#include "features/training/screens/components/training_session_search_texts.h"

#include "features/training/model/session_model.h"
#include "l10n/number_format.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/session_texts.h"

#include <QDateTime>

#include <cmath>

namespace vadavuv::training {

namespace {

QString jsonText(const Json& row, const char* key) {
  auto it = row.find(key);
  return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The first 16 characters of the start's standard text ("2024-05-01 07:30"), on the local clock
// for a UTC instant and as held for a session's own wall clock.
QString startText(const DateTime& time) {
  const DateTime shown = time.isUtc() ? time.toLocal() : time;
  return shown.toString().left(16);
}

// The distance comes in metres and is shown in kilometres with one decimal: 10240 gives 10.2.
QString displayText(const QString& type, const QString& start, double distance) {
  return type.toUpper() + QStringLiteral(" - ") + start + QStringLiteral(" (") + l10n::formatFixed(distance / 1000.0, 1) +
         QStringLiteral("km)");
}

}  // namespace

TrainingSessionSearchResult TrainingSessionSearchResult::fromMap(const Json& row) {
  TrainingSessionSearchResult r;
  if (!row.is_object()) return r;
  r.id = jsonText(row, "id");
  r.type = jsonText(row, "type");
  r.integration = jsonText(row, "integration");
  if (auto it = row.find("distance"); it != row.end() && it->is_number()) r.distance = it->get<double>();
  // Any JSON number is accepted and a fraction is cut off, so 2519.9 becomes 2519 seconds.
  if (auto it = row.find("duration"); it != row.end() && it->is_number()) {
    r.duration = static_cast<qint64>(it->get<double>());
  }
  if (auto it = row.find("avgHeartRate"); it != row.end() && it->is_number()) {
    r.avgHeartRate = static_cast<qint64>(it->get<double>());
  }
  const QString start = jsonText(row, "startTime");
  if (!start.isEmpty()) {
    // A start that does not parse is left unset, which later reads as an unknown time.
    QDateTime parsed = QDateTime::fromString(start, Qt::ISODateWithMs);
    if (parsed.isValid()) r.startTime = DateTime::fromQDateTime(parsed);
  }
  if (auto it = row.find("tags"); it != row.end() && it->is_array()) r.tags = *it;
  return r;
}

QString sessionDisplayText(const TrainingSession& session) {
  return displayText(session.type, startText(session.startTime), session.totalDistance);
}

QString searchResultDisplayText(const TrainingSessionSearchResult& result) {
  return displayText(result.type, result.startTime ? startText(*result.startTime) : l10n::uiText(l10n::CommonText::searchResultUnknownTime),
                     result.distance);
}

QString searchResultSubtitle(const TrainingSessionSearchResult& result) {
  if (!result.startTime) return {};
  // Rounded to the nearest minute: 2519 / 60 = 41.98 shows as 42.
  return l10n::uiText(l10n::SessionText::sessionSearchDuration)
      .arg(QString::number(std::llround(double(result.duration) / 60.0)), result.integration);
}

}  // namespace vadavuv::training
