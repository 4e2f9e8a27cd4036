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
};
// The text cut at its embedded widgets and questions, or, when the answer has structured blocks,
// those blocks in their stored order (a text block cut as the text is) followed by what the chat
// added to the text after them.
// Constructs are looked for in the first `searched` characters only (all when negative): what
// lies past the shown bound is not drawn as widgets anyway.
std::vector<BodyPiece> bodyPieces(const AgentMessage& message, qsizetype searched = -1);

// A text member of a JSON object; empty when absent or not a text.
QString jsonString(const Json& map, const char* key);

// How much of a message's text the chat lays out on the window's thread; the rest is offered
// whole ("Show all"), laid out on a worker.
constexpr qsizetype kShownTextLimit = 32 * 1024;

// The pieces shown of a body whose text may pass the limit: its text is cut at the last paragraph
// break, line break or space before the limit, and nothing after the cut is shown.
struct ShownBody {
  std::vector<BodyPiece> pieces;
  // Characters of text not shown; 0 when all of it is.
  qsizetype hidden = 0;
};
ShownBody limitShownBody(std::vector<BodyPiece> pieces, qsizetype limit = kShownTextLimit);
// The text after the cut: the rest of the cut piece and the markdown pieces after it, widgets and
// questions left out.
QString hiddenText(const std::vector<BodyPiece>& pieces, qsizetype limit = kShownTextLimit);

// A streamed text in the parts laid out one body each: its paragraphs, and a paragraph longer than
// `chunk` in pieces cut at a line break or space, so that a delta lays out what it added and
// little more.
QStringList streamingParts(const QString& text, qsizetype chunk = 4096);

}  // namespace vadavuv::assistant
