#pragma once

// Every area's table of texts, for what looks at all the texts at once: a text by its key's name,
// the checks that every text has both forms.
#include <span>

#include "l10n/text_key.h"

namespace vadavuv::l10n {

std::span<const TextTable* const> textTables();

}  // namespace vadavuv::l10n
