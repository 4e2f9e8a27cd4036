#pragma once

#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QString>

#include <stdexcept>
#include <utility>
#include <vector>

namespace vadavuv::home {

// Dashboard names with their widgets, in the order of the exchange text.
using DashboardImport = std::vector<std::pair<QString, std::vector<ui::VadavuvWidgetSpecV2>>>;

// A format error: the text is no JSON within the limits, or no dashboard exchange document.
// The message is plain words for the user in the language in effect; the dialog shows it as the
// format error it is.
class DashboardImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Imports larger than this are refused before they are read.
inline constexpr qint64 kMaxDashboardImportBytes = 10 * 1024 * 1024;

// Reads the exchange format: one object whose members map names to arrays of widget documents
// (version 2). A leading byte-order mark and surrounding blanks are allowed; every string value
// is trimmed; members that hold no array are skipped. The first fault ends the parse: a format
// error throws DashboardImportError, a widget the widget reader refuses throws what it threw.
DashboardImport parseDashboardJson(const QString& text);

}  // namespace vadavuv::home
