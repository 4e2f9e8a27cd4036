/*
 * Holds the athlete form as texts and rows, fills them from the stored record and reads them back
 * into a record. loadSettings fetches the record and initializeControllers spreads it over the
 * texts. Edits change the texts alone until saveSettings hands buildSettings to the store as the
 * change to apply. setSpeedUnit is the exception: it converts the paces shown and writes the new
 * unit at once. settings_ is the record as last loaded or written, and buildSettings compares the
 * parsed values with it. Views follow updated, and store errors reach them through
 * snackbarRequested.
 */
#include "features/athlete_settings/controllers/athlete_settings_controller.h"

#include <algorithm>

#include <QLocale>
#include <QStringList>
#include <cmath>

#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/athlete_settings/model/pace_zone_units.h"
#include "l10n/number_format.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/notice_texts.h"
#include "l10n/texts/settings_texts.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::athlete {
namespace {

// Carries a refusal as UTF-8 in what(). saveSettings catches it as a std::exception and turns it
// back into a QString for the message.
class FormParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Surrounding blanks are allowed. Empty text, "12.5" and numbers beyond 64 bits all give none,
// while a negative number passes, so a caller that needs a positive value checks for that itself.
std::optional<std::int64_t> parseInteger(const QString& text) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

std::optional<double> parseDecimal(const QString& text) {
  bool ok = false;
  const double value = l10n::typedNumberText(text).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The refusal reads in the language of the form it is shown over.
[[noreturn]] void refuse(const QString& why) { throw FormParseError(why.toStdString()); }

// The refusal text has a placeholder that takes the text as typed. refuse never returns, so the
// value is read only when there is one.
std::int64_t requireInteger(const QString& text, l10n::SettingsText refusal) {
  auto v = parseInteger(text);
  if (!v) refuse(l10n::uiText(refusal).arg(text));
  return *v;
}

double requireDecimal(const QString& text, l10n::SettingsText refusal) {
  auto v = parseDecimal(text);
  if (!v) refuse(l10n::uiText(refusal).arg(text));
  return *v;
}

// Split at ":" into exactly two integers.
std::optional<std::pair<std::int64_t, std::int64_t>> twoIntegers(const QString& text) {
  // split keeps empty parts, so "5:" gives two parts and fails at the second integer, while "5"
  // and "1:02:03" fail on the count. The seconds are not limited to 59 here; setSpeedUnit checks
  // that itself.
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() != 2) return std::nullopt;
  const auto a = parseInteger(parts[0]);
  const auto b = parseInteger(parts[1]);
  if (!a || !b) return std::nullopt;
  return std::make_pair(*a, *b);
}

}  // namespace

// Values that are not finite, or are 1e12 and above, show as "0:00", since llround has no defined
// result for a number that does not fit.
QString paceText(double x) {
  // Whole seconds first, so 4.995 minutes reads 5:00 and never 4:60.
  const long long signedTotal = std::isfinite(x) && std::fabs(x) < 1e12 ? std::llround(x * 60.0) : 0;
  const long long total = signedTotal < 0 ? -signedTotal : signedTotal;
  // The sign is written apart from the digits because whole-number division would lose it: -0.5
  // minutes is -30 seconds, and -30 / 60 is 0, yet the text must read "-0:30".
  return QString(signedTotal < 0 ? QStringLiteral("-") : QString()) + QString::number(total / 60) + QLatin1Char(':') + QString::number(total % 60).rightJustified(2, QLatin1Char('0'));
}

// Gives decimal minutes, the form pace zones are stored in. Seconds above 59 carry over, so "4:75"
// reads as 4 + 75 / 60 = 5.25.
std::optional<double> parsePaceText(const QString& text) {
  const auto parts = twoIntegers(text);
  if (!parts) return std::nullopt;
  return static_cast<double>(parts->first) + static_cast<double>(parts->second) / 60.0;
}

// The seconds are padded to two digits: 305 gives 5 and 5, shown as "5:05".
QString thresholdPaceText(std::int64_t s) {
  return QString::number(s / 60) + QLatin1Char(':') + QString::number(s % 60).rightJustified(2, QLatin1Char('0'));
}

// The result is in seconds for the unit the field shows. Callers pass it through
// thresholdPacePerKm before it is stored, because the record holds the pace per kilometre.
std::optional<std::int64_t> parseFtpaText(const QString& text) {
  const auto parts = twoIntegers(text);
  if (!parts) return std::nullopt;
  return parts->first * 60 + parts->second;
}

QString ftpaFieldLabel(SpeedUnit unit) {
  return unit == SpeedUnit::miles ? QStringLiteral("FTPa (mm:ss /mi)") : QStringLiteral("FTPa (mm:ss /km)");
}

QString decimalText(double value) {
  // The shortest text that reads back as the same double, so a bound does not change by being
  // shown and parsed again.
  QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
  // Only a plain whole number gets ".0". A text with "e" has an exponent, and "n" or "i" marks nan
  // or inf, where the suffix would make no sense. The text is localized last because these checks
  // look for a point.
  if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n')) &&
      !text.contains(QLatin1Char('i'))) {
    text += QStringLiteral(".0");
  }
  return l10n::localizeNumberText(text);
}

// Each zone starts one beat above the end of the one before, so no whole heart rate falls in two
// zones or between them. For m = 190 the ends are 114, 133, 152 and 171, which gives 0-114,
// 115-133, 134-152, 153-171 and 172-190.
std::vector<HeartRateZone> heartRateZonesFromMax(std::int64_t m) {
  const auto at = [m](double share) { return static_cast<std::int64_t>(std::llround(share * static_cast<double>(m))); };
  const std::int64_t u1 = at(0.6), u2 = at(0.7), u3 = at(0.8), u4 = at(0.9);
  return {{"Zone 1", 0, u1}, {"Zone 2", u1 + 1, u2}, {"Zone 3", u2 + 1, u3}, {"Zone 4", u3 + 1, u4}, {"Zone 5", u4 + 1, m}};
}

AthleteSettingsController::AthleteSettingsController(std::shared_ptr<AbstractAthleteSettingsRepository> store,
                                                     QObject* parent)
    : QObject(parent),
      store_(std::move(store)) {}

void AthleteSettingsController::onInit() { loadSettings(); }

// Signals twice, first with isLoading_ set and again once the outcome is known, so a view can show
// the wait and then the result. Filling the texts is inside the try too, so an exception there is
// reported like a failed read.
void AthleteSettingsController::loadSettings() {
  isLoading_ = true;
  Q_EMIT updated();
  try {
    settings_ = store_->loadAthleteSettings();
    initializeControllers();
  } catch (const std::exception& e) {
    const QString error = QString::fromUtf8(e.what());
    getLogger().error(QStringLiteral("Error loading settings: ") + error, error);
    showError(l10n::uiText(l10n::NoticeText::failureLoadSettings).arg(error));
    settings_ = AthleteSettings::defaultSettings();
  }
  isLoading_ = false;
  Q_EMIT updated();
}

// Works without a record as well: the number fields are then blank, the weight is 70.0 and the
// unit is meters. The rows are cleared first because they are appended below, and a second load
// would otherwise show them twice.
void AthleteSettingsController::initializeControllers() {
  const AthleteSettings* s = settings_ ? &*settings_ : nullptr;
  maxHeartRateText = s ? QString::number(s->maxHeartRate) : QString();
  ftpText = s ? QString::number(s->ftp) : QString();
  weightText = l10n::formatFixed(s ? s->weightKg : 70.0, 1);
  lthrText = s && s->lthr ? QString::number(*s->lthr) : QString();
  vo2maxText = s && s->vo2max ? l10n::formatFixed(*s->vo2max, 1) : QString();

  heartRateRows.clear();
  paceRows.clear();
  powerRows.clear();
  if (s) {
    for (const auto& z : s->heartRateZones)
      heartRateRows.push_back({z.name, QString::number(z.lowerBound), QString::number(z.upperBound)});
  }
  // The unit has to be set before the lines below, as both the threshold pace text and the default
  // pace zones depend on it.
  selectedSpeedUnit_ = s ? s->speedUnit : SpeedUnit::meters;
  // The threshold pace is read in the unit chosen, as the zones are.
  ftpaText = s && s->ftpa ? thresholdPaceText(thresholdPaceInUnit(*s->ftpa, selectedSpeedUnit_)) : QString();
  selectedAcuteLoadMetric = s ? s->acuteLoadMetric : std::nullopt;
  selectedChronicLoadMetric = s ? s->chronicLoadMetric : std::nullopt;

  // Empty pace or power lists are shown as the default zones, while an empty heart rate list stays
  // empty. The default rows are ordinary form rows, so a later save stores them.
  const auto pace = s && !s->paceZones.empty() ? s->paceZones : AthleteSettings::getDefaultPaceZones(selectedSpeedUnit_);
  for (const auto& z : pace) paceRows.push_back({z.name, paceText(z.lowerBound), paceText(z.upperBound)});
  const auto power = s && !s->powerZones.empty() ? s->powerZones : AthleteSettings::getDefaultPowerZones();
  for (const auto& z : power) powerRows.push_back({z.name, decimalText(z.lowerBound), decimalText(z.upperBound)});
}

void AthleteSettingsController::setMaxHeartRateText(const QString& text) {
  maxHeartRateText = text;
  Q_EMIT updated();
}
void AthleteSettingsController::setFtpText(const QString& text) {
  ftpText = text;
  Q_EMIT updated();
}
void AthleteSettingsController::setWeightText(const QString& text) {
  weightText = text;
  Q_EMIT updated();
}

// The starting texts of a new row, here and in the two methods below, are ones buildSettings can
// read. A row that is added and left alone therefore does not block saving.
void AthleteSettingsController::addNewZone() {
  heartRateRows.push_back({QStringLiteral("New Zone"), QStringLiteral("0"), QStringLiteral("0")});
  Q_EMIT updated();
}
void AthleteSettingsController::addNewPaceZone() {
  paceRows.push_back({QStringLiteral("New Zone"), QStringLiteral("5:00"), QStringLiteral("6:00")});
  Q_EMIT updated();
}
void AthleteSettingsController::addNewPowerZone() {
  powerRows.push_back({QStringLiteral("New Zone"), QStringLiteral("0"), QStringLiteral("100")});
  Q_EMIT updated();
}

namespace {
// An index outside the rows is ignored, so a late request for a row already gone does no harm. The
// callers signal updated either way.
void removeRow(std::vector<ZoneRowTexts>& rows, int index) {
  if (index >= 0 && index < static_cast<int>(rows.size())) rows.erase(rows.begin() + index);
}
}  // namespace

void AthleteSettingsController::removeZone(int index) {
  removeRow(heartRateRows, index);
  Q_EMIT updated();
}
void AthleteSettingsController::removePaceZone(int index) {
  removeRow(paceRows, index);
  Q_EMIT updated();
}
void AthleteSettingsController::removePowerZone(int index) {
  removeRow(powerRows, index);
  Q_EMIT updated();
}

// The same test calculateAutomaticZones makes, so a button enabled by it does not lead to the
// error message. The same holds for the power pair, where "> 0" and "< 1" split whole numbers at
// the same place.
bool AthleteSettingsController::canCalculateZones() const {
  const auto v = parseInteger(maxHeartRateText);
  return v && *v > 0;
}

bool AthleteSettingsController::canCalculatePowerZones() const {
  const auto v = parseInteger(ftpText);
  return v && *v > 0;
}

// Replaces all heart rate rows, including ones typed by hand, but only in the form; the store sees
// them at the next save. With an invalid maximum the rows stay as they are.
void AthleteSettingsController::calculateAutomaticZones() {
  const auto m = parseInteger(maxHeartRateText);
  if (!m || *m <= 0) {
    showError(l10n::uiText(l10n::NoticeText::failureInvalidMaxHeartRate));
    return;
  }
  heartRateRows.clear();
  for (const auto& z : heartRateZonesFromMax(*m))
    heartRateRows.push_back({z.name, QString::number(z.lowerBound), QString::number(z.upperBound)});
  Q_EMIT updated();
}

// The ftp must be valid but does not enter the bounds: the rows come from the fixed table of
// getDefaultPowerZones and are the same for 200 and 300.
void AthleteSettingsController::calculateAutomaticPowerZones() {
  const auto ftp = parseInteger(ftpText);
  if (!ftp || *ftp < 1) {
    showError(l10n::uiText(l10n::NoticeText::failureInvalidFtp));
    return;
  }
  powerRows.clear();
  for (const auto& z : AthleteSettings::getDefaultPowerZones())
    powerRows.push_back({z.name, decimalText(z.lowerBound), decimalText(z.upperBound)});
  Q_EMIT updated();
}

void AthleteSettingsController::setSpeedUnit(SpeedUnit unit) {
  // Choosing the current unit again neither writes to the store nor signals.
  if (unit == selectedSpeedUnit_) return;
  // Kept because the conversions below need both units, and selectedSpeedUnit_ already holds the
  // new one.
  const SpeedUnit previous = selectedSpeedUnit_;
  selectedSpeedUnit_ = unit;
  if (paceRows.empty()) {
    for (const auto& z : AthleteSettings::getDefaultPaceZones(unit))
      paceRows.push_back({z.name, paceText(z.lowerBound), paceText(z.upperBound)});
  } else {
    // The rows shown keep their paces in the new unit; a text that is no m:ss pace stays as typed.
    // A bound still as stored converts from its stored value, not from its rounded text, so the
    // form reads what the store and every other view read (8:05 /mi, not 8:04).
    const std::vector<PaceZone> stored = settings_ ? settings_->paceZones : std::vector<PaceZone>{};
    for (std::size_t i = 0; i < paceRows.size(); ++i) {
      auto& row = paceRows[i];
      // Rows and stored zones are matched by position. Rows added beyond the stored list have no
      // zone and are converted from their text.
      const PaceZone* zone = i < stored.size() ? &stored[i] : nullptr;
      for (const bool lower : {true, false}) {
        QString* text = lower ? &row.lower : &row.upper;
        const std::optional<double> exact = zone ? std::optional<double>(lower ? zone->lowerBound : zone->upperBound) : std::nullopt;
        // Equal text means the bound was not retyped, so the unrounded stored value can stand in
        // for it.
        if (exact && *text == paceText(*exact)) {
          *text = paceText(paceInUnit(*exact, previous, unit));
          continue;
        }
        // Stricter than parsePaceText, which would read "8:75" as 9.25 minutes. Such a text, or
        // one with a minus sign, is left alone so that a half-typed entry is not rewritten.
        const auto parts = twoIntegers(*text);
        if (parts && parts->first >= 0 && parts->second >= 0 && parts->second < 60)
          *text = paceText(paceInUnit(*parsePaceText(*text), previous, unit));
      }
    }
  }
  // Goes through the pace per kilometre, since the two helpers convert only to and from that. An
  // empty or unreadable field does not parse and stays as it is.
  if (const auto typed = parseFtpaText(ftpaText.trimmed()))
    ftpaText = thresholdPaceText(thresholdPaceInUnit(thresholdPacePerKm(*typed, previous), unit));
  if (settings_) {
    try {
      // The change starts from the stored record and not from the form's texts, so other edits
      // stay unsaved until saveSettings. A store error is shown, but the form keeps the new unit.
      settings_ = store_->updateAthleteSettings([unit](const AthleteSettings& stored) { return withSpeedUnit(stored, unit); },
                                                true);
    } catch (const std::exception& e) {
      showError(l10n::uiText(l10n::NoticeText::failureSaveSettings).arg(QString::fromUtf8(e.what())));
    }
  }
  Q_EMIT updated();
}

namespace {

// What a zone row of the form shows: its name and bounds (not its colour).
template <class Zone>
bool sameZoneRows(const std::vector<Zone>& a, const std::vector<Zone>& b) {
  // With both end iterators given, std::equal returns false for lists of different length instead
  // of reading past the shorter one.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Zone& x, const Zone& y) {
    return x.name == y.name && x.lowerBound == y.lowerBound && x.upperBound == y.upperBound;
  });
}

}  // namespace

// Runs inside the store's update, between reading and writing. An exception from a refused text
// therefore ends the update before anything is written, and the form keeps its texts for
// correction.
AthleteSettings AthleteSettingsController::buildSettings(const AthleteSettings& stored) const {
  const std::int64_t maxHr = requireInteger(maxHeartRateText, l10n::SettingsText::athleteInvalidMaxHeartRate);
  const std::int64_t ftp = requireInteger(ftpText, l10n::SettingsText::athleteInvalidFtp);
  const double weight = requireDecimal(weightText, l10n::SettingsText::athleteInvalidWeight);
  std::vector<HeartRateZone> hr;
  for (const auto& row : heartRateRows) {
    hr.push_back({row.name, requireInteger(row.lower, l10n::SettingsText::athleteInvalidHeartRateBound),
                  requireInteger(row.upper, l10n::SettingsText::athleteInvalidHeartRateBound)});
  }
  std::vector<PaceZone> pace;
  for (const auto& row : paceRows) {
    const auto lower = parsePaceText(row.lower);
    const auto upper = parsePaceText(row.upper);
    // One unreadable bound refuses the whole record, so a save never stores part of the rows.
    if (!lower || !upper) refuse(l10n::uiText(l10n::SettingsText::athleteInvalidPaceFormat));
    pace.emplace_back(row.name, *lower, *upper);
  }
  std::vector<PowerZone> power;
  for (const auto& row : powerRows) {
    power.emplace_back(row.name, requireDecimal(row.lower, l10n::SettingsText::athleteInvalidPowerBound),
                       requireDecimal(row.upper, l10n::SettingsText::athleteInvalidPowerBound));
  }
  const QString ftpa = ftpaText.trimmed();
  const QString lthr = lthrText.trimmed();
  const QString vo2 = vo2maxText.trimmed();

  const AthleteSettings& base = stored;
  AthleteSettings s(std::move(hr), std::move(pace), std::move(power), maxHr, ftp);
  s.weightKg = weight;
  // The unit and the two load metrics are taken from the form as they are, without the comparison
  // with the opened record that follows for other fields.
  s.speedUnit = selectedSpeedUnit_;
  s.acuteLoadMetric = selectedAcuteLoadMetric;
  s.chronicLoadMetric = selectedChronicLoadMetric;
  s.ftpa = ftpa.isEmpty() ? std::nullopt : parseFtpaText(ftpa);
  // Converted before the comparison below, because the opened record holds the pace per kilometre.
  if (s.ftpa) s.ftpa = thresholdPacePerKm(*s.ftpa, selectedSpeedUnit_);
  s.lthr = lthr.isEmpty() ? std::nullopt : parseInteger(lthr);
  s.vo2max = vo2.isEmpty() ? std::nullopt : parseDecimal(vo2);
  // A field the form still shows as it was opened takes what is stored now, so a change written
  // meanwhile (zones from an import) is not undone by a save that did not touch it.
  if (settings_) {
    const AthleteSettings& opened = *settings_;
    if (s.maxHeartRate == opened.maxHeartRate) s.maxHeartRate = base.maxHeartRate;
    // Example: the form was opened with ftp 250 and an import has since stored 260. If the field
    // still says 250, the save keeps 260; if it says 255, then 255 is written.
    if (s.ftp == opened.ftp) s.ftp = base.ftp;
    if (s.weightKg == opened.weightKg) s.weightKg = base.weightKg;
    if (sameZoneRows(s.heartRateZones, opened.heartRateZones)) s.heartRateZones = base.heartRateZones;
    if (sameZoneRows(s.paceZones, opened.paceZones)) s.paceZones = base.paceZones;
    if (sameZoneRows(s.powerZones, opened.powerZones)) s.powerZones = base.powerZones;
    if (s.ftpa == opened.ftpa) s.ftpa = base.ftpa;
    if (s.lthr == opened.lthr) s.lthr = base.lthr;
    if (s.vo2max == opened.vo2max) s.vo2max = base.vo2max;
  }
  // s was built fresh and knows nothing of these fields, so one left out here would lose its
  // stored value on save. A new field that the form does not show needs a line here too.
  s.sessionSpecificHeartRateZones = base.sessionSpecificHeartRateZones;
  s.sessionSpecificPaceZones = base.sessionSpecificPaceZones;
  s.sessionSpecificPowerZones = base.sessionSpecificPowerZones;
  s.onboardingCompleted = base.onboardingCompleted;
  s.fileVersionValue = base.fileVersionValue;
  s.updatedAtValue = base.updatedAtValue;
  s.createdAtValue = base.createdAtValue;
  return s;
}

void AthleteSettingsController::saveSettings() {
  try {
    // The record as written, with its new version times, becomes the one later saves compare with.
    // If the update throws, the assignment does not happen and settings_ keeps its earlier value.
    settings_ = store_->updateAthleteSettings([this](const AthleteSettings& stored) { return buildSettings(stored); }, true);
    Q_EMIT updated();
    Q_EMIT snackbarRequested(l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::SettingsText::settingsSavedMessage), false);
  } catch (const std::exception& e) {
    showError(l10n::uiText(l10n::NoticeText::failureSaveSettings).arg(QString::fromUtf8(e.what())));
  }
}

void AthleteSettingsController::showError(const QString& message) {
  Q_EMIT snackbarRequested(l10n::uiText(l10n::CommonText::errorTitle), message, true);
}

}  // namespace vadavuv::athlete

#include "moc_athlete_settings_controller.cpp"
