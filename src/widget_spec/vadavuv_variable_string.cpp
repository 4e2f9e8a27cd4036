/*
 * Parses and prints the compact text form of a metric, "domain.metric" with optional rollup and
 * lookback suffixes. Parsing cuts each suffix out of the text first and then requires exactly two
 * dot-separated parts to remain; a failure throws FormatError. Printing puts the suffixes in a
 * fixed order, so a parsed text can come back in a normalised form.
 */
#include "widget_spec/vadavuv_variable_string.h"

#include "utils/util.h"
#include "widget_spec/json_fields.h"

#include <QRegularExpression>
#include <QStringList>

namespace vadavuv::ui {
namespace {

// The closed set of accepted domains, matched exactly. The error text for an unknown domain is
// built from this list, so an addition shows up there as well.
const QStringList& domains() {
  static const QStringList list = {QStringLiteral("training"), QStringLiteral("sleep"),  QStringLiteral("activity"),
                                   QStringLiteral("stress"),   QStringLiteral("sensing"), QStringLiteral("custom")};
  return list;
}

[[noreturn]] void fail(const QString& message) { throw FormatError(message.toStdString()); }

}  // namespace

const EnumTexts<RollupType>& enumTexts(RollupType) {
  using R = RollupType;
  static const EnumTexts<R> texts{
      "RollupType", {{R::avg, "avg"}, {R::min, "min"}, {R::max, "max"}, {R::count, "count"}, {R::sum, "sum"}}};
  return texts;
}

const EnumTexts<RollupTimeframe>& enumTexts(RollupTimeframe) {
  using T = RollupTimeframe;
  static const EnumTexts<T> texts{"RollupTimeframe",
                                  {{T::record, "record"},
                                   {T::second, "second"},
                                   {T::fiveSecond, "fiveSecond"},
                                   {T::min, "min"},
                                   {T::fiveMin, "fiveMin"},
                                   {T::hour, "hour"},
                                   {T::day, "day"},
                                   {T::week, "week"},
                                   {T::month, "month"},
                                   {T::year, "year"}}};
  return texts;
}

QString rollupTypeText(RollupType type) { return enumTexts(type).name(type); }

// Two texts start with a digit, which a C++ enumerator cannot, so they differ from the table:
// fiveMin is written "5min".
QString rollupTimeframeText(RollupTimeframe timeframe) {
  switch (timeframe) {
    case RollupTimeframe::fiveSecond:
      return QStringLiteral("5second");
    case RollupTimeframe::fiveMin:
      return QStringLiteral("5min");
    default:
      return enumTexts(timeframe).name(timeframe);
  }
}

// Compares with the printed text of each value, so parsing and printing cannot drift apart. The
// match is exact, including case.
std::optional<RollupType> parseRollupType(const QString& text) {
  for (RollupType t : enumTexts(RollupType{}).values())
    if (rollupTypeText(t) == text) return t;
  return std::nullopt;
}

std::optional<RollupTimeframe> parseRollupTimeframe(const QString& text) {
  // Goes through rollupTimeframeText and not the enum table, so "5min" is recognised and "fiveMin"
  // is not.
  for (RollupTimeframe t : enumTexts(RollupTimeframe{}).values())
    if (rollupTimeframeText(t) == text) return t;
  return std::nullopt;
}

VadavuvVariableString VadavuvVariableString::fromString(const QString& input) {
  // \w includes digits, which lets "5min" through. Spaces are allowed only after the comma.
  static const QRegularExpression rollup(QStringLiteral("\\.rollup\\((\\w+),\\s*(\\w+)\\)"),
                                         QRegularExpression::NoPatternOption);
  static const QRegularExpression lookback(QStringLiteral("\\.lookback\\((\\d+)\\)"));
  // \w and \d are ASCII-only here, as the format defines them.
  VadavuvVariableString out;
  QString rest = input;

  // Traced for "sleep.score.rollup(avg, 5min).lookback(7)": this step leaves
  // "sleep.score.lookback(7)", the next one "sleep.score", which then splits into domain and
  // metric.
  const auto r = rollup.match(rest);
  if (r.hasMatch()) {
    const QString typeWord = r.captured(1);
    const QString frameWord = r.captured(2);
    out.rollupType = parseRollupType(typeWord);
    if (!out.rollupType) fail(QStringLiteral("Invalid rollup type: ") + typeWord);
    out.rollupTimeframe = parseRollupTimeframe(frameWord);
    if (!out.rollupTimeframe) fail(QStringLiteral("Invalid rollup timeframe: ") + frameWord);
    // Only the first match is removed. A second rollup stays in the text, adds a third part and
    // fails the count below.
    rest.remove(r.capturedStart(0), r.capturedLength(0));
  }

  const auto l = lookback.match(rest);
  if (l.hasMatch()) {
    bool ok = false;
    const qint64 days = l.captured(1).toLongLong(&ok);
    // The pattern admits digits only, so this fails when the number does not fit into 64 bits.
    if (!ok) fail(QStringLiteral("Invalid lookback days: ") + l.captured(1));
    out.lookbackDays = days;
    rest.remove(l.capturedStart(0), l.capturedLength(0));
  }

  const QStringList parts = rest.split(QLatin1Char('.'));
  // Has to precede the reads of parts[0] and parts[1]. An unrecognised suffix is also caught here,
  // since its leading dot adds a part.
  if (parts.size() != 2)
    fail(QStringLiteral("Invalid variable string format. Expected \"type.metric\" (2-part format only)"));
  if (!domains().contains(parts[0]))
    fail(QStringLiteral("Invalid variable string format. Expected valid domain \"type.metric\" where type is one of: ") +
         domains().join(QStringLiteral(", ")));
  out.domain = parts[0];
  out.metric = parts[1];
  return out;
}

QString VadavuvVariableString::toString() const {
  QString text = domain + QLatin1Char('.') + metric;
  // Written only when both halves are set; fromString sets both or neither.
  if (rollupType && rollupTimeframe)
    text += QStringLiteral(".rollup(") + rollupTypeText(*rollupType) + QStringLiteral(", ") +
            rollupTimeframeText(*rollupTimeframe) + QLatin1Char(')');
  // Always last, even if the parsed text had the lookback before the rollup.
  if (lookbackDays) text += QStringLiteral(".lookback(") + QString::number(*lookbackDays) + QLatin1Char(')');
  return text;
}

std::size_t VadavuvVariableString::hash() const {
  std::size_t h = hashOf(domain);
  hashMix(h, hashOf(metric));
  // The + 1 separates an absent value from the first enumerator, whose value is 0 unless the enum
  // sets another.
  hashMix(h, rollupType ? static_cast<std::size_t>(*rollupType) + 1 : 0);
  hashMix(h, rollupTimeframe ? static_cast<std::size_t>(*rollupTimeframe) + 1 : 0);
  hashMix(h, lookbackDays ? std::hash<qint64>{}(*lookbackDays) : 0);
  return h;
}

}  // namespace vadavuv::ui
