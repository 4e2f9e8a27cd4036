#pragma once

#include "features/assistant/model/agent_records.h"
#include "features/assistant/model/question_prompt_model.h"
#include "features/assistant/screens/embedded_content.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vadavuv::assistant {

// One piece of a message's body in the order drawn: markdown, a widget or a question.
struct BodyPiece {
  using Kind = embed::Piece::Kind;
  Kind kind = Kind::markdown;
  QString text;  // markdown, or the question as shown
  QString widgetId;
  // A widget's own specification (none: the one registered under its id).
  std::optional<Json> spec;
  // Why a widget's inline specification, or a question block's model, could not be read.
  std::optional<QString> error;
  QString prompt;
  // A question's id ("question_" start "_" end inline, the block's own otherwise) and padding.
  QString questionId;
  std::optional<QuestionPromptPadding> padding;
  // From a structured block rather than the text.
  bool fromBlock = false;
  // A text's end that was not searched for constructs: only its length is kept.
  qsizetype unsearched = 0;
  // What a widget or question stands for in the text (its construct, or its block), counted
  // against the shown bound as text is.
  qsizetype source = 0;
};
// The text cut at its embedded widgets and questions, or, when the answer has structured blocks,
// those blocks in their stored order (a text block cut as the text is) followed by what the chat
// added to the text after them.
// Constructs are looked for in the first `searched` characters only (all when negative), and a
// construct that reaches past them is left whole to the part not searched: what lies past the
// shown bound is not drawn at once anyway.
std::vector<BodyPiece> bodyPieces(const AgentMessage& message, qsizetype searched = -1);

// A text member of a JSON object; empty when absent or not a text.
QString jsonString(const Json& map, const char* key);

// How much of a message's text the chat lays out on the window's thread; the rest is offered
// whole ("Show all"), laid out on a worker.
constexpr qsizetype kShownTextLimit = 32 * 1024;

// The pieces shown of a body whose text may pass the limit. Widgets and questions count as the
// text they stand for; a markdown piece is cut at the last paragraph break, line break or space
// before the limit, a widget or question that passes it is not shown, and nothing after the cut is.
struct ShownBody {
  std::vector<BodyPiece> pieces;
  // Characters of text not shown; 0 when all of it is.
  qsizetype hidden = 0;
  // What is not shown, in order: the rest of the cut piece and every piece after it.
  std::vector<BodyPiece> rest;
  // The cut fell in a part not searched for constructs: only a whole search shows where.
  bool cutUnsearched = false;
};
ShownBody limitShownBody(std::vector<BodyPiece> pieces, qsizetype limit = kShownTextLimit);
// The body as shown while it may still grow: searched a little past the limit, and whole where
// that is not enough to tell the cut.
ShownBody shownBody(const AgentMessage& message, qsizetype limit = kShownTextLimit);
// What is not shown, searched whole, with the markdown between widgets and questions joined: what
// "Show all" adds under the shown part.
std::vector<BodyPiece> hiddenPieces(const AgentMessage& message, qsizetype limit = kShownTextLimit);
// The text after the cut: the rest of the cut piece and the markdown pieces after it, widgets and
// questions left out.
QString hiddenText(const std::vector<BodyPiece>& pieces, qsizetype limit = kShownTextLimit);

// A streamed text in the parts laid out one body each: its paragraphs, and a paragraph longer than
// `chunk` in pieces cut at a line break or space, so that a delta lays out what it added and
// little more.
QStringList streamingParts(const QString& text, qsizetype chunk = 4096);

}  // namespace vadavuv::assistant
