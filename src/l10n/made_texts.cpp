/*
 * Turns an English text back into the key and arguments it was made from, then writes it anew in
 * another language. The constructor makes a pattern of each key's English form and sorts them;
 * shown and shownIn settle the language and hand the text to shownBy, which tries the forms in
 * order and calls itself for the arguments. The patterns depend on English alone, so a MadeTexts
 * stays valid when the language changes. keyOfEnglish is the simpler way back, for whole texts
 * without filled arguments.
 */
#include "l10n/made_texts.h"

#include <QRegularExpression>

#include <algorithm>

#include "l10n/app_localizations.h"
#include "l10n/number_format.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/import_texts.h"

namespace vadavuv::l10n {

// An English form as a pattern: its %n are the arguments, read back in order.
struct MadeTexts::Form {
  TextKey key;
  QRegularExpression pattern;
  // For an English form "%2 of %1" this is {2, 1}: the first capture is argument 2.
  std::vector<int> argumentOrder;  // the n of each captured %n, left to right
  qsizetype wording = 0;           // characters besides the arguments
};

namespace {

// One digit only, so "%12" is read as %1 followed by "2". The constructor's two characters a place
// and shownBy's ten slots rest on this.
const QRegularExpression& placeholder() {
  static const QRegularExpression p(QStringLiteral("%([1-9])"));
  return p;
}

}  // namespace

// The literal pieces are escaped, and each place becomes a shortest-match group of at least one
// character. "the entry %1" becomes ^the entry (.+?)$, escapes aside, with a wording of 12 - 2 =
// 10. The anchors make the form cover the whole text, not a part of it.
MadeTexts::MadeTexts(std::initializer_list<std::vector<TextKey>> keys) {
  const AppLocalizations& english = lookupAppLocalizations(QStringLiteral("en"));
  for (const std::vector<TextKey>& group : keys) {
    for (TextKey key : group) {
      const QString text = english.text(key);
      QString pattern = QStringLiteral("^");
      std::vector<int> order;
      qsizetype at = 0;
      for (auto it = placeholder().globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        pattern += QRegularExpression::escape(text.mid(at, match.capturedStart() - at)) + QStringLiteral("(.+?)");
        order.push_back(match.captured(1).toInt());
        at = match.capturedEnd();
      }
      pattern += QRegularExpression::escape(text.mid(at)) + QLatin1Char('$');
      const qsizetype wording = text.size() - 2 * static_cast<qsizetype>(order.size());
      forms_.push_back({key, QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption), order, wording});
    }
  }
  // The most worded form first: "the entry unpacks to more than %1" before "the entry %1".
  std::stable_sort(forms_.begin(), forms_.end(), [](const Form& a, const Form& b) { return a.wording > b.wording; });
}

// Defined here because the vector can destroy its elements only where Form is complete.
MadeTexts::~MadeTexts() = default;

// The first form that matches wins, hence the constructor's sorting; forms of equal wording keep
// the order of the key lists. Depths 0 to 4 are translated and a deeper piece is returned as it
// is, which bounds the recursion when a form keeps matching its own arguments.
QString MadeTexts::shownBy(const QString& text, const AppLocalizations& language, int depth) const {
  if (depth > 4) return text;
  for (const Form& form : forms_) {
    const auto match = form.pattern.match(text);
    if (!match.hasMatch()) continue;
    // An argument that is a decimal number is written as the language writes numbers.
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+\\.[0-9]+$"));
    // Indexed by n itself, so slot 0 stays unused. A place in the target that the English form
    // lacks is filled with an empty string.
    std::vector<QString> arguments(10);
    for (std::size_t i = 0; i < form.argumentOrder.size(); ++i) {
      const QString argument = match.captured(int(i) + 1);
      // In Finnish "12.5" becomes "12,5". Anything else, a whole number too, is tried against the
      // forms and comes back unchanged when none fits.
      arguments[static_cast<std::size_t>(form.argumentOrder[i])] =
          decimal.match(argument).hasMatch() ? localizeNumberText(argument, numberStyleOf(language.localeName()))
                                             : shownBy(argument, language, depth + 1);
    }
    // Placed in one pass, so an argument holding "%1" is not read as a place.
    const QString target = language.text(form.key);
    QString out;
    qsizetype at = 0;
    for (auto it = placeholder().globalMatch(target); it.hasNext();) {
      const auto place = it.next();
      out += target.mid(at, place.capturedStart() - at) + arguments[static_cast<std::size_t>(place.captured(1).toInt())];
      at = place.capturedEnd();
    }
    return out + target.mid(at);
  }
  return text;
}

QString MadeTexts::shown(const QString& english) const {
  const AppLocalizations* language = AppLocalizations::of();
  if (!language || language->localeName() == QLatin1String("en")) return english;
  return shownBy(english, *language, 0);
}

QString MadeTexts::shownIn(const QString& english, const QString& localeCode) const {
  const AppLocalizations& language = lookupAppLocalizations(localeCode);
  if (language.localeName() == QLatin1String("en")) return english;
  return shownBy(english, language, 0);
}

const std::vector<TextKey>& trainingFileTexts() {
  static const std::vector<TextKey> keys = {
      ImportText::trainingFileCannotRead,         ImportText::trainingFileNotUtf8,           ImportText::trainingFileUnknownError,
      ImportText::trainingFileNotSaved,           ImportText::trainingFileNoStorage,         ImportText::trainingFileInvalidTime,
      ImportText::trainingFileInvalidNumber,      ImportText::trainingFileInvalidInteger,    ImportText::trainingFileTrackWithoutPoints,
      ImportText::trainingFileXmlDocumentType,    ImportText::trainingFileXmlEntities,       ImportText::trainingFileXmlTwoRoots,
      ImportText::trainingFileXmlTooDeep,         ImportText::trainingFileXmlMalformed,      ImportText::trainingFileXmlNoRoot,
      ImportText::trainingFileNoActivity,         ImportText::trainingFileNoLapWithTrack,    ImportText::trainingFileSessionWithoutTimes,
      ImportText::trainingFileLapWithoutTimes,    ImportText::trainingFileFitEmpty,          ImportText::trainingFileFitTooLarge,
      ImportText::trainingFileFitHeaderBelow12,   ImportText::trainingFileFitShorterThanHeader, ImportText::trainingFileFitHeaderNotUtf8,
      ImportText::trainingFileFitTooManyRecords,  ImportText::trainingFileFitTooManyDefinitions, ImportText::trainingFileFitTruncated,
      ImportText::trainingFileFitCrcMismatch,     ImportText::trainingFileFitRecordShort,    ImportText::trainingFileFitUndefinedLocal,
      ImportText::trainingFileNotActivityFit,     ImportText::trainingFileFitDefinitionTruncated,
      ImportText::trainingFileFitDefinitionFixedPart,      ImportText::trainingFileFitDefinitionFields,
      ImportText::trainingFileFitDefinitionDeveloperCount, ImportText::trainingFileFitDefinitionDeveloperFields,
      ImportText::trainingFileFitBadBaseType,     ImportText::trainingFileFitSizeNotMultiple, ImportText::trainingFileFitFieldEmpty,
      ImportText::trainingFileFitUndefinedDeveloperField,
  };
  return keys;
}

// Compares the whole form with its %n as plain characters, so a text whose arguments are filled in
// is not found. Of two equal forms the first key wins, and a key without a row is passed over.
std::optional<TextKey> keyOfEnglish(const QString& english, std::span<const TextKey> keys) {
  for (const TextKey key : keys) {
    const TextRow* row = key.row();
    if (row && english == QString::fromUtf8(row->english)) return key;
  }
  return std::nullopt;
}

QString shownTrainingFileText(const QString& english) {
  // Built on the first call and kept, so the patterns are not made again for each text.
  static const MadeTexts texts{trainingFileTexts()};
  return texts.shown(english);
}

QString shownReadinessInsight(const QString& english) {
  static const MadeTexts texts{{HomeText::readinessInsightHrvBelow, HomeText::readinessInsightShortSleep,
                                HomeText::readinessInsightHighFatigue, HomeText::readinessInsightRestingHr}};
  return texts.shown(english);
}

}  // namespace vadavuv::l10n
