#pragma once

// Texts made in English where no language is known (a parser's refusal, a worker's error): the
// log keeps them and the code matches them as they are; what the user reads is the same text in
// the language in effect, read back through the English forms of the text list.
#include <QString>

#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "l10n/text_key.h"

namespace vadavuv::l10n {

class AppLocalizations;

class MadeTexts {
 public:
  explicit MadeTexts(std::initializer_list<std::vector<TextKey>> keys);
  ~MadeTexts();
  MadeTexts(const MadeTexts&) = delete;
  MadeTexts& operator=(const MadeTexts&) = delete;

  // `english` as the user reads it: a text made from one of the forms (its %n arguments, which
  // may be pieces made from the forms too, its decimal numbers in the language's style) in the
  // language in effect; any other text unchanged.
  QString shown(const QString& english) const;
  // The same in the given localisation ("en", "fi").
  QString shownIn(const QString& english, const QString& localeCode) const;

 private:
  struct Form;
  QString shownBy(const QString& english, const AppLocalizations& language, int depth) const;
  std::vector<Form> forms_;
};

// The text among `keys` whose English form is `english` (a name kept in English in a table or a
// file), so the words stand in the list only.
std::optional<TextKey> keyOfEnglish(const QString& english, std::span<const TextKey> keys);

// The texts the training-file reader refuses a file with (the FIT decoder's, the FIT and TCX
// parsers' and the reader's own), and the importers' that go with them.
const std::vector<TextKey>& trainingFileTexts();
// A training file's refusal as the user reads it in the language in effect.
QString shownTrainingFileText(const QString& english);
// A readiness insight (the readiness calculator makes them in English) as the user reads it.
QString shownReadinessInsight(const QString& english);

}  // namespace vadavuv::l10n
