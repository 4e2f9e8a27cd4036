/*
 * Cuts text into spans with one regular expression, whose matching group decides the kind, and
 * maps each kind to an ARGB colour. Text between matches is kept as plain spans, so the spans
 * joined in order equal the input.
 */
#include "common_components/json_highlighted_widget/json_tokens.h"

#include <QRegularExpression>

namespace vadavuv::ui::components {
namespace {

// Expects `from` just past the closing quote; reaching the end of the text counts as no colon.
bool followedByColon(const QString& text, qsizetype from) {
  while (from < text.size() && text[from].isSpace()) ++from;
  return from < text.size() && text[from] == QLatin1Char(':');
}

}  // namespace

std::vector<JsonToken> tokenizeJson(const QString& text) {
  // Strings come first in the alternation, so digits or words inside quotes are not matched
  // separately. {"a": true} gives {, "a" as key, the colon, a space, true as boolean, and }.
  static const QRegularExpression pattern(QStringLiteral(
      R"R(("(?:[^"\\]|\\.)*")|(\b\d+\.?\d*\b)|(\btrue\b|\bfalse\b)|(\bnull\b)|([{}\[\],:])|(\s+))R"));
  std::vector<JsonToken> tokens;
  qsizetype last = 0;
  auto it = pattern.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    if (m.capturedStart() > last) tokens.push_back({text.mid(last, m.capturedStart() - last), JsonTokenKind::plain});
    JsonTokenKind kind = JsonTokenKind::plain;
    if (m.capturedStart(1) >= 0) {
      kind = followedByColon(text, m.capturedEnd()) ? JsonTokenKind::key : JsonTokenKind::string;
    } else if (m.capturedStart(2) >= 0) {
      kind = JsonTokenKind::number;
    } else if (m.capturedStart(3) >= 0) {
      kind = JsonTokenKind::boolean;
    } else if (m.capturedStart(4) >= 0) {
      kind = JsonTokenKind::null;
    }
    tokens.push_back({m.captured(), kind});
    last = m.capturedEnd();
  }
  // Keeps whatever follows the last match.
  if (last < text.size()) tokens.push_back({text.mid(last), JsonTokenKind::plain});
  return tokens;
}

unsigned int jsonTokenColor(JsonTokenKind kind, unsigned int onSurface) {
  switch (kind) {
    case JsonTokenKind::key: return 0xFF1976D2;
    case JsonTokenKind::string: return 0xFF388E3C;
    case JsonTokenKind::number: return 0xFFF57C00;
    case JsonTokenKind::boolean: return 0xFFD32F2F;
    case JsonTokenKind::null: return 0xFF757575;
    case JsonTokenKind::plain: return onSurface;
  }
  return onSurface;
}

}  // namespace vadavuv::ui::components
