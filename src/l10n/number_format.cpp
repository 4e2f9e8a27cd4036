#include "l10n/number_format.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "l10n/app_localizations.h"

namespace vadavuv::l10n {
namespace {

constexpr QChar kNoBreakSpace(0x00A0);
constexpr QChar kNarrowNoBreakSpace(0x202F);
constexpr QChar kMinusSign(0x2212);

}  // namespace

NumberStyle numberStyleOf(const QString& localeCode) {
  return localeCode == QLatin1String("fi") ? NumberStyle::finnish : NumberStyle::english;
}

NumberStyle currentNumberStyle() {
  const AppLocalizations* l = AppLocalizations::of();
  return l ? numberStyleOf(l->localeName()) : NumberStyle::english;
}

QString localizeNumberText(const QString& pointText, NumberStyle style) {
  if (style != NumberStyle::finnish) return pointText;
  QString out = pointText;
  out.replace(QLatin1Char('.'), QLatin1Char(','));
  return out;
}

QString formatFixed(double x, int decimals, NumberStyle style) {
  return localizeNumberText(QString::number(x, 'f', decimals), style);
}

QString formatShortest(double x, NumberStyle style) {
  return localizeNumberText(QString::number(x, 'g', QLocale::FloatingPointShortest), style);
}

QString formatSignificant(double x, int significant, NumberStyle style) {
  return localizeNumberText(QString::number(x, 'g', significant), style);
}

QString formatGrouped(qint64 n, NumberStyle style) {
  // Through the unsigned magnitude, so the smallest qint64 has one too.
  const quint64 magnitude = n < 0 ? 0 - static_cast<quint64>(n) : static_cast<quint64>(n);
  const QString digits = QString::number(magnitude);
  const QChar separator = style == NumberStyle::finnish ? kNoBreakSpace : QLatin1Char(',');
  QString out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (n < 0) out += QLatin1Char('-');
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

QString typedNumberText(const QString& text, NumberStyle style) {
  if (style != NumberStyle::finnish) return text;
  QString out = text.trimmed();
  out.replace(kMinusSign, QLatin1Char('-'));
  // Spaces go only where they part the whole digits into thousands ("1 234 567"); elsewhere
  // ("72 5", a comma typed as a space) they stay, and the text reads as no number.
  static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(?:[ \\x{00A0}\\x{202F}]\\d{3})+(?!\\d)"));
  static const QRegularExpression spaces(QStringLiteral("[ \\x{00A0}\\x{202F}]"));
  const QRegularExpressionMatch whole = grouped.match(out);
  if (whole.hasMatch() && !out.mid(whole.capturedEnd()).contains(spaces)) out.remove(spaces);
  // A comma beside a point is no decimal comma: such text stays as typed and reads as no number.
  if (out.count(QLatin1Char(',')) == 1 && !out.contains(QLatin1Char('.'))) out.replace(QLatin1Char(','), QLatin1Char('.'));
  return out;
}

std::optional<double> parseNumber(const QString& text, NumberStyle style) {
  bool ok = false;
  const double value = typedNumberText(text, style).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace vadavuv::l10n
