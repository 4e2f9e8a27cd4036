#pragma once

#include <QString>

#include <optional>

namespace vadavuv::training {

// The one key of a sport among the names its sources give it (a file's "Running" or "Biking", a
// profile's "Road", a service's "Ride" or "walk"): "running", "cycling", "walking", "swimming",
// "strength", "rowing", … Compared trimmed and lower-cased; nothing for a name of no known sport.
std::optional<QString> knownSportKey(const QString& name);

// The stored form of a session, sub-session or lap type: its sport key when the name is known,
// else the name trimmed and lower-cased, blanks as "_" ("Indoor Cycling" -> "indoor_cycling").
// Written at import and applied again on read, so rows stored under an older name read the same.
QString sportKey(const QString& name);

}  // namespace vadavuv::training
