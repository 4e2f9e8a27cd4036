#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace vadavuv::l10n {

// How the language in effect writes the numbers the user reads: English with a decimal point and
// "," between thousands, Finnish with a decimal comma and a no-break space between thousands.
// Only shown and typed numbers go through these; stored, exported, sent and parsed numbers keep
// the point whatever the language.
enum class NumberStyle { english, finnish };

// The style of the localisation in effect (AppLocalizations::of()); English before a choice.
NumberStyle currentNumberStyle();
// "fi" gives the Finnish style, any other code the English one.
NumberStyle numberStyleOf(const QString& localeCode);

// A number as QString::number writes it ("-12.5", "1.5e-07", "nan") in the style: only the
// decimal point changes.
QString localizeNumberText(const QString& pointText, NumberStyle style = currentNumberStyle());

// x with exactly `decimals` decimals, rounded as QString::number(x, 'f', decimals) rounds.
QString formatFixed(double x, int decimals, NumberStyle style = currentNumberStyle());
// The shortest form that reads back to x (QString::number's 'g' with the shortest precision).
QString formatShortest(double x, NumberStyle style = currentNumberStyle());
// x with at most `significant` significant digits (QString::number's 'g').
QString formatSignificant(double x, int significant, NumberStyle style = currentNumberStyle());
// A whole number with its thousands grouped: "-12,345" / "-12 345" (U+00A0).
QString formatGrouped(qint64 n, NumberStyle style = currentNumberStyle());

// A typed number's text with a point for its decimal separator, for the caller's own reading: in
// the Finnish style a lone decimal comma becomes a point, and no-break, narrow and plain spaces
// between its thousands and a U+2212 minus are dropped or read as "-"; other styles' text is
// returned unchanged.
QString typedNumberText(const QString& text, NumberStyle style = currentNumberStyle());
// A typed number: a point is read as the decimal separator in every style, and in the Finnish
// style a comma too; white space around it is ignored. Nothing when the text is no number.
std::optional<double> parseNumber(const QString& text, NumberStyle style = currentNumberStyle());

}  // namespace vadavuv::l10n
