/*
 * Keeps the zones of one sheet as editable texts between loading them from the athlete settings
 * and turning them back into numbers. initialize() formats the settings once, the setters
 * overwrite single texts, and changes() parses everything at the end, so half-typed input is
 * allowed in between. The changed() signal marks the points where the editor has to be rebuilt:
 * loading, adding, removing and calculating. The single-text setters do not emit it, since a
 * rebuild would replace the field being typed in.
 */
#include "features/settings_pages/mobile/zone_editors/zone_notifiers.h"

#include <QStringList>

#include <stdexcept>

#include "features/athlete_settings/controllers/athlete_settings_controller.h"
#include "l10n/number_format.h"

namespace vadavuv::settings {
namespace {

// `what` opens the error message, as in "The FTP is not a whole number: 250.5". Empty text fails
// the same way.
std::int64_t wholeNumber(const QString& text, const char* what) {
  bool ok = false;
  const qint64 value = text.toLongLong(&ok);
  if (!ok) throw std::runtime_error(std::string(what) + " is not a whole number: " + text.toStdString());
  return value;
}

double decimalNumber(const QString& text) {
  bool ok = false;
  const double value = l10n::typedNumberText(text).trimmed().toDouble(&ok);
  if (!ok) throw std::runtime_error("Invalid double: " + text.toStdString());
  return value;
}

// Gives decimal minutes: "5:30" becomes 5 + 30 / 60 = 5.5. Exactly one colon is required, so "5"
// and "1:05:30" both throw.
double paceNumber(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() != 2) throw std::runtime_error("Invalid pace format: " + text.toStdString());
  bool okMinutes = false;
  bool okSeconds = false;
  const qint64 minutes = parts[0].toLongLong(&okMinutes);
  const qint64 seconds = parts[1].toLongLong(&okSeconds);
  // Bounds are picked, never typed: a text with blanks is not one the editor wrote.
  const bool blanks = parts[0] != parts[0].trimmed() || parts[1] != parts[1].trimmed();
  // toLongLong() ignores surrounding blanks, so "5: 30" would parse if blanks were not checked
  // separately.
  if (!okMinutes || !okSeconds || blanks) throw std::runtime_error("Invalid pace format: " + text.toStdString());
  return static_cast<double>(minutes) + static_cast<double>(seconds) / 60.0;
}

}  // namespace

ZoneEditorNotifier::ZoneEditorNotifier(ZoneKind kind, QObject* parent) : QObject(parent), kind_(kind) {}

void ZoneEditorNotifier::initialize(const athlete::AthleteSettings& s) {
  // A later call must not overwrite what the user has edited since the first.
  if (initialized_) return;
  initialized_ = true;
  zones_.clear();
  switch (kind_) {
    case ZoneKind::heartRate:
      threshold_ = QString::number(s.maxHeartRate);
      for (const auto& z : s.heartRateZones)
        zones_.push_back({z.name, QString::number(z.lowerBound), QString::number(z.upperBound)});
      break;
    case ZoneKind::power:
      threshold_ = QString::number(s.ftp);
      for (const auto& z : s.powerZones)
        zones_.push_back({z.name, athlete::decimalText(z.lowerBound), athlete::decimalText(z.upperBound)});
      break;
    // A pace sheet has no threshold; threshold_ stays empty, and the pace paths do not parse it.
    case ZoneKind::pace:
      for (const auto& z : s.paceZones)
        zones_.push_back({z.name, athlete::paceText(z.lowerBound), athlete::paceText(z.upperBound)});
      break;
  }
  Q_EMIT changed();
}

// An index outside the list is ignored, here and in the two setters below.
void ZoneEditorNotifier::setName(int index, const QString& text) {
  if (index >= 0 && index < static_cast<int>(zones_.size())) zones_[static_cast<std::size_t>(index)].name = text;
}

void ZoneEditorNotifier::setLower(int index, const QString& text) {
  if (index >= 0 && index < static_cast<int>(zones_.size())) zones_[static_cast<std::size_t>(index)].lower = text;
}

void ZoneEditorNotifier::setUpper(int index, const QString& text) {
  if (index >= 0 && index < static_cast<int>(zones_.size())) zones_[static_cast<std::size_t>(index)].upper = text;
}

// The starting texts must parse for their kind, so that a zone added and left alone can still be
// saved: whole numbers for heart rate, minutes and seconds for pace.
void ZoneEditorNotifier::addNewZone() {
  switch (kind_) {
    case ZoneKind::heartRate: zones_.push_back({QStringLiteral("New Zone"), QStringLiteral("0"), QStringLiteral("0")}); break;
    case ZoneKind::power: zones_.push_back({QStringLiteral("New Zone"), QStringLiteral("0"), QStringLiteral("100")}); break;
    case ZoneKind::pace: zones_.push_back({QStringLiteral("New Zone"), QStringLiteral("5:00"), QStringLiteral("6:00")}); break;
  }
  Q_EMIT changed();
}

void ZoneEditorNotifier::removeZone(int index) {
  if (index < 0 || index >= static_cast<int>(zones_.size())) return;
  zones_.erase(zones_.begin() + index);
  // Zones after the removed one move down by one index. Row callbacks hold the old indexes, so the
  // rows must be rebuilt, which this signal brings about.
  Q_EMIT changed();
}

// Throws for unreadable text. Callers leave out the pace kind, which has no threshold to read.
std::int64_t ZoneEditorNotifier::wholeThreshold() const {
  return wholeNumber(threshold_, kind_ == ZoneKind::power ? "The FTP" : "The maximum heart rate");
}

// Answers without throwing, so it can be asked while drawing: "185" gives true; "", "0" and "18x"
// give false.
bool ZoneEditorNotifier::canCalculateZones() const {
  if (kind_ == ZoneKind::pace) return false;
  bool ok = false;
  const qint64 value = threshold_.toLongLong(&ok);
  return ok && value > 0;
}

void ZoneEditorNotifier::calculateAutomaticZones() {
  if (kind_ == ZoneKind::pace) return;
  const std::int64_t threshold = wholeThreshold();
  // The new zones are gathered apart and swapped in at the end, so a throw on the way leaves the
  // current ones as they were.
  std::vector<ZoneTexts> next;
  if (kind_ == ZoneKind::heartRate) {
    for (const auto& z : athlete::heartRateZonesFromMax(threshold))
      next.push_back({z.name, QString::number(z.lowerBound), QString::number(z.upperBound)});
  } else {
    if (threshold < 1) throw std::runtime_error("FTP must be greater than 0");
    for (const auto& z : athlete::AthleteSettings::getDefaultPowerZones())
      next.push_back({z.name, athlete::decimalText(z.lowerBound), athlete::decimalText(z.upperBound)});
  }
  zones_ = std::move(next);
  Q_EMIT changed();
}

// Parses all texts or throws at the first unreadable one, so a caller does not get a partly filled
// result. Zones are replaced as a whole list, and the fields of other kinds stay unset.
athlete::AthleteSettingsChanges ZoneEditorNotifier::changes() const {
  athlete::AthleteSettingsChanges c;
  switch (kind_) {
    case ZoneKind::heartRate: {
      c.maxHeartRate = wholeThreshold();
      std::vector<athlete::HeartRateZone> zones;
      // ZoneTexts carries no colour, so each rebuilt zone takes the constant of its kind.
      for (const auto& z : zones_)
        zones.push_back({z.name, wholeNumber(z.lower, "A lower bound"), wholeNumber(z.upper, "An upper bound"),
                         athlete::kHeartRateZoneColor});
      c.heartRateZones = std::move(zones);
      break;
    }
    case ZoneKind::power: {
      c.ftp = wholeThreshold();
      std::vector<athlete::PowerZone> zones;
      for (const auto& z : zones_)
        zones.emplace_back(z.name, decimalNumber(z.lower), decimalNumber(z.upper), athlete::kPowerZoneColor);
      c.powerZones = std::move(zones);
      break;
    }
    case ZoneKind::pace: {
      std::vector<athlete::PaceZone> zones;
      for (const auto& z : zones_)
        zones.emplace_back(z.name, paceNumber(z.lower), paceNumber(z.upper), athlete::kPaceZoneColor);
      c.paceZones = std::move(zones);
      break;
    }
  }
  return c;
}

}  // namespace vadavuv::settings

#include "moc_zone_notifiers.cpp"
