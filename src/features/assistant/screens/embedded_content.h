#pragma once

#include <QString>
#include <QStringList>

#include "utils/json.h"

#include <optional>
#include <vector>

namespace vadavuv::assistant::embed {

// Where the JSON object starting at `start` ("{") ends: the offset after its closing brace, or
// `start` itself when the text ends first (strings and escapes are honoured).
int findJsonEnd(const QString& text, int start);

// Where the construct ("@@widget[...]" or "@@question[...]" and its object) starting at `at` ends,
// looking no further than `within` characters from `at`: the offset after it; `at` when none
// starts there; -1 when it does not end within that reach.
qsizetype constructEnd(const QString& text, qsizetype at, qsizetype within);

// Drops // and /* */ comments outside string literals; line breaks stay.
QString stripJsonComments(const QString& text);

// An inline widget's specification: comments dropped, an object whose version reads 2 (none, 2,
// 2.0 or "2"), returned with "version" set to the integer 2. Anything else throws
// std::invalid_argument "Invalid JSON configuration: " and why.
Json parseWidgetConfig(const QString& json);

// One piece of an assistant message's text, in reading order.
struct Piece {
  enum class Kind { markdown, widget, question };
  Kind kind = Kind::markdown;
  QString text;  // markdown, or the question as shown
  QString widgetId;
  std::optional<QString> configJson;
  QString prompt;  // what a click on a question puts into the composer
  QString questionId;
  int start = 0;
  int end = 0;
  bool operator==(const Piece&) const = default;
};

// Cuts text at "@@widget[id] {json}" and "@@question[text] {json}" constructs. Markdown between
// them is trimmed and empty pieces are left out. An unbalanced object (a streamed answer not yet
// complete) stays in the text that follows.
std::vector<Piece> splitEmbeddedContent(const QString& text);

// Markdown cut at blank lines outside fenced code, so that a streamed answer redraws only its
// last paragraph. One paragraph comes back as it is.
QStringList splitParagraphs(const QString& markdown);

}  // namespace vadavuv::assistant::embed
