/*
 * Turns dashboard text into named widget lists, checking in steps: blank text, byte size, JSON
 * syntax and depth, then the shape of the document. Format refusals go through one throwing
 * helper, so a caller gets the full list or an exception. Strings are trimmed across the parsed
 * tree first, so the widget reader sees trimmed values.
 */
#include "features/home/import/parse_dashboard_json.h"

#include "l10n/texts/home_texts.h"
#include "utils/json_reader.h"

#include <vector>

namespace vadavuv::home {
namespace {

using l10n::HomeText;
using l10n::uiText;

[[noreturn]] void refuse(const QString& message) { throw DashboardImportError(message.toStdString()); }

// "not valid JSON" with the line and column of a byte offset, for a message a user can act on.
QString notJsonText(const std::string& text, std::size_t offset) {
  int line = 1;
  int column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return uiText(HomeText::homeImportNotJson).arg(line).arg(column);
}

// Trims every string value (member names stay as written), one pass over the value without
// recursion.
void trimDashboardImportStrings(Json& root) {
  // The pointers stay valid because only string nodes are replaced; no container changes size.
  std::vector<Json*> pending{&root};
  while (!pending.empty()) {
    Json* node = pending.back();
    pending.pop_back();
    if (node->is_string()) {
      const QString original = QString::fromStdString(node->get_ref<const std::string&>());
      const QString trimmed = original.trimmed();
      if (trimmed.size() != original.size()) *node = trimmed.toStdString();
    } else if (node->is_structured()) {
      for (auto& child : *node) pending.push_back(&child);
    }
  }
}

}  // namespace

DashboardImport parseDashboardJson(const QString& input) {
  QString text = input;
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  text = text.trimmed();
  if (text.isEmpty()) refuse(uiText(HomeText::homeImportEnterJson));
  const std::string bytes = text.toStdString();
  // The limit counts UTF-8 bytes after trimming, not characters; exactly 10485760 bytes still
  // pass.
  if (static_cast<qint64>(bytes.size()) > kMaxDashboardImportBytes)
    refuse(uiText(HomeText::homeImportTextTooLarge));

  const JsonLimits limits{kDefaultJsonLimits.maxDepth, static_cast<std::size_t>(kMaxDashboardImportBytes)};
  auto read = readJson(bytes, limits);
  if (read.isFailure()) {
    const JsonReadError& error = read.error();
    // No case needs a break, since refuse() never returns.
    switch (error.kind) {
      case JsonReadError::Kind::syntax:
        // The reader's position counts from one, so 5 becomes offset 4; 0 stays 0.
        refuse(notJsonText(bytes, error.position > 0 ? error.position - 1 : 0));
      case JsonReadError::Kind::tooDeep:
        refuse(uiText(HomeText::homeImportTooDeep).arg(limits.maxDepth));
      case JsonReadError::Kind::tooLarge:
        refuse(uiText(HomeText::homeImportTextTooLarge));
    }
  }
  Json decoded = std::move(read.value());
  trimDashboardImportStrings(decoded);
  if (!decoded.is_object()) refuse(uiText(HomeText::homeImportInvalidFormat));

  DashboardImport out;
  for (const auto& [name, value] : decoded.items()) {
    // An empty array still yields a dashboard, one without widgets.
    if (!value.is_array()) continue;
    std::vector<ui::VadavuvWidgetSpecV2> widgets;
    for (const Json& element : value) {
      if (!element.is_object()) refuse(uiText(HomeText::homeImportInvalidWidget));
      const auto version = element.find("version");
      // The end test must come before the dereference. A version written as the string "2" is
      // refused too.
      if (version == element.end() || !version->is_number() || *version != 2)
        refuse(uiText(HomeText::homeImportUnsupportedVersion));
      // The widget reader's own refusal reaches the dialog as it stands.
      widgets.push_back(ui::VadavuvWidgetSpecV2::fromMap(element));
    }
    out.emplace_back(QString::fromStdString(name), std::move(widgets));
  }
  return out;
}

}  // namespace vadavuv::home
