/*
 * Maps the text keys of sample variables, such as "hr", to a display name, a unit and a threshold
 * range, and checks threshold text typed for them. The lookups are independent of each other: a
 * key that one of them does not know gets that lookup's fallback, not an error. Validation joins
 * the range table with the number formatter, so the bounds in its message go through the same
 * number localization as other formatted values.
 */
#include "features/training/screens/components/graph/graph_utils.h"

#include <cmath>
#include "l10n/number_format.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/metrics_texts.h"

namespace vadavuv::training {

const std::array<QString, kSampleVariableCount>& sampleVariableKeys() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::array<QString, kSampleVariableCount> keys = {
      QStringLiteral("hr"),      QStringLiteral("speed"),    QStringLiteral("pace"),    QStringLiteral("power"),
      QStringLiteral("cadence"), QStringLiteral("distance"), QStringLiteral("altitude")};
  return keys;
}

std::optional<std::size_t> sampleVariableIndex(const QString& key) {
  const auto& keys = sampleVariableKeys();
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == key) return i;
  return std::nullopt;
}

QString GraphUtils::formatVariableName(const QString& key) {
  if (key == QLatin1String("hr")) return l10n::uiText(l10n::GraphText::graphVariableHeartRate);
  if (key == QLatin1String("power")) return l10n::uiText(l10n::HomeText::homePmcPower);
  if (key == QLatin1String("pace")) return l10n::uiText(l10n::GraphText::graphVariablePace);
  if (key == QLatin1String("speed")) return l10n::uiText(l10n::GraphText::graphVariableSpeed);
  if (key == QLatin1String("cadence")) return l10n::uiText(l10n::GraphText::graphVariableCadence);
  if (key == QLatin1String("altitude")) return l10n::uiText(l10n::GraphText::graphVariableAltitude);
  if (key == QLatin1String("distance")) return l10n::uiText(l10n::MetricsText::metricFieldDistance);
  if (key.isEmpty()) return key;
  return key.left(1).toUpper() + key.mid(1);
}

// "distance" has no entry, so like a script's key it yields none, and validation then only refuses
// negative values.
std::optional<std::pair<double, double>> GraphUtils::getValueRange(const QString& key) {
  if (key == QLatin1String("hr")) return std::make_pair(0.0, 300.0);
  if (key == QLatin1String("power")) return std::make_pair(0.0, 5000.0);
  if (key == QLatin1String("cadence")) return std::make_pair(0.0, 250.0);
  if (key == QLatin1String("speed")) return std::make_pair(0.0, 100.0);
  if (key == QLatin1String("pace")) return std::make_pair(0.0, 20.0);
  if (key == QLatin1String("altitude")) return std::make_pair(-500.0, 10000.0);
  return std::nullopt;
}

std::optional<QString> GraphUtils::validateThresholdValue(const QString& text, const QString& key) {
  if (text.isEmpty()) return l10n::uiText(l10n::GraphText::graphEnterAValue);
  bool ok = false;
  const double value = l10n::typedNumberText(text).toDouble(&ok);
  if (!ok || !std::isfinite(value)) return l10n::uiText(l10n::GraphText::graphEnterAValidNumber);
  if (const auto range = getValueRange(key)) {
    // Both ends are accepted: for "hr" 300 passes, while 300.5 gives the message with 0.0 and
    // 300.0.
    if (value < range->first || value > range->second)
      return l10n::uiText(l10n::GraphText::graphValueBetween)
          .arg(formatRealWithDecimal(range->first), formatRealWithDecimal(range->second));
    return std::nullopt;
  }
  if (value < 0) return l10n::uiText(l10n::GraphText::graphValueNotNegative);
  return std::nullopt;
}

QString GraphUtils::unitForVariable(const QString& key) {
  if (key == QLatin1String("hr")) return QStringLiteral("bpm");
  if (key == QLatin1String("speed")) return QStringLiteral("km/h");
  if (key == QLatin1String("pace")) return QStringLiteral("min/km");
  if (key == QLatin1String("power")) return QStringLiteral("W");
  if (key == QLatin1String("cadence")) return QStringLiteral("rpm");
  if (key == QLatin1String("distance") || key == QLatin1String("altitude")) return QStringLiteral("m");
  return {};
}

QString formatRealWithDecimal(double value) {
  QString text = QString::number(value, 'g', 15);
  // A text with an exponent, such as "1e+20", and the texts of infinity and NaN stay as they are,
  // since ".0" would spoil them.
  if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
    text += QStringLiteral(".0");
  return l10n::localizeNumberText(text);
}

}  // namespace vadavuv::training
