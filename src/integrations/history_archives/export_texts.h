#pragma once

// The archive layer's texts. They are made in English, as the log keeps them and the code
// matches them; what the user reads is the same text in the language in effect.
#include <QString>

#include "l10n/text_key.h"

namespace vadavuv::integrations::history {

// The English form of an archive text of the text list.
QString englishText(l10n::TextKey key);

// `english` as the user reads it: a text made from the archive texts (their pieces and
// arguments included) or a training file's refusal, in the language in effect; any other text
// unchanged.
QString shownExportText(const QString& english);

}  // namespace vadavuv::integrations::history
