#pragma once

#include <QString>

#include <vector>

namespace vadavuv::ui::components {

enum class JsonTokenKind { key, string, number, boolean, null, plain };

struct JsonToken {
  QString text;
  JsonTokenKind kind;
  bool operator==(const JsonToken&) const = default;
};

// Splits text into coloured spans: strings (keys when a ":" follows after white space), numbers,
// true/false, null, structure, white space and unmatched text (plain).
std::vector<JsonToken> tokenizeJson(const QString& text);

// The colour of a token kind; plain spans use `onSurface`.
unsigned int jsonTokenColor(JsonTokenKind kind, unsigned int onSurface);

}  // namespace vadavuv::ui::components
