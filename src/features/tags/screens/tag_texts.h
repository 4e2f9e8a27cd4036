#pragma once

#include <QString>

#include "l10n/text_key.h"

namespace vadavuv::tags {

// The form's failure line ("Failed to create tag: <error>") in the language in effect; the
// error is the store's own words.
inline QString failureText(l10n::TextKey form, const QString& error) { return l10n::uiText(form).arg(error); }

}  // namespace vadavuv::tags
