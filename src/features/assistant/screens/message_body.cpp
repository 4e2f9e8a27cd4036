#include "features/assistant/screens/message_body.h"

#include <algorithm>

namespace vadavuv::assistant {
namespace {

// Where a text longer than `limit` is cut: after the last paragraph break, else line break, else
// space in its last quarter, else at the limit.
qsizetype cutBefore(const QString& text, qsizetype limit) {
  const qsizetype floor = limit - limit / 4;
  for (const QString& mark : {QStringLiteral("\n\n"), QStringLiteral("\n"), QStringLiteral(" ")}) {
    const qsizetype at = text.lastIndexOf(mark, limit - mark.size());
    if (at >= floor) return at + mark.size();
  }
  return limit;
}

}  // namespace

QString jsonString(const Json& map, const char* key) {
  if (!map.is_object()) return {};
  const auto it = map.find(key);
  return it != map.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

namespace {

// Markdown with its embedded widgets and questions, cut in reading order; past `budget` characters
// (a text far longer than is shown) the rest is one markdown piece, not searched for constructs.
void appendEmbedded(std::vector<BodyPiece>& out, const QString& text, qsizetype& budget) {
  const bool whole = budget < 0 || text.size() <= budget;
  const QString head = whole ? text : text.left(budget);
  if (budget >= 0) budget = std::max<qsizetype>(0, budget - text.size());
  if (!whole) {
    qsizetype all = -1;
    appendEmbedded(out, head, all);
    // Only its length: it is past the shown bound.
    BodyPiece tail;
    tail.unsearched = text.size() - head.size();
    out.push_back(std::move(tail));
    return;
  }
  for (const auto& piece : embed::splitEmbeddedContent(head)) {
    BodyPiece b;
    b.kind = piece.kind;
    b.text = piece.text;
    b.widgetId = piece.widgetId;
    b.prompt = piece.prompt;
    b.questionId = piece.questionId;
    if (piece.kind == BodyPiece::Kind::widget && piece.configJson && !piece.configJson->trimmed().isEmpty()) {
      try {
        b.spec = embed::parseWidgetConfig(*piece.configJson);
      } catch (const std::exception& e) {
        b.error = QString::fromUtf8(e.what());
      }
    }
    out.push_back(std::move(b));
  }
}

}  // namespace

std::vector<BodyPiece> bodyPieces(const AgentMessage& message, qsizetype searched) {
  std::vector<BodyPiece> out;
  qsizetype budget = searched;
  // An old file's error in the content is drawn as the message's error, not as its text.
  const QString content = message.shownContent();
  if (message.assistantContentBlocks.empty()) {
    // While a tool works, such a text holds the tool's own words, which its progress line says.
    if (message.status != AgentMessageStatus::toolProgress) appendEmbedded(out, content, budget);
    return out;
  }
  // Structured blocks in their stored order. The stream writes a widget the tools show into the
  // text as well ("@@widget[...]"), so a text block's constructs are drawn as in the content.
  QString blockText;
  for (const auto& block : message.assistantContentBlocks) {
    BodyPiece b;
    b.fromBlock = true;
    switch (block.kind) {
      case AssistantContentBlock::Kind::text:
        blockText += block.text;
        appendEmbedded(out, block.text, budget);
        continue;
      case AssistantContentBlock::Kind::widget:
        b.kind = BodyPiece::Kind::widget;
        b.widgetId = block.widgetId;
        if (block.widgetConfig && !block.widgetConfig->empty()) b.spec = block.widgetConfig;
        break;
      case AssistantContentBlock::Kind::questionPrompt:
        b.kind = BodyPiece::Kind::question;
        b.questionId = block.promptId;
        try {
          const auto model = QuestionPromptWidgetModel::fromJson(block.model);
          b.text = model.text;
          b.prompt = model.promptOrText();
          if (model.style) b.padding = model.style->padding;
        } catch (const std::exception& e) {
          b.error = QString::fromUtf8(e.what());
        }
        break;
      default:
        continue;
    }
    out.push_back(std::move(b));
  }
  // The content carries the blocks' text and what the chat added after the stream (a stop): that
  // notice follows the blocks.
  QString notice;
  if (content.startsWith(blockText)) {
    notice = content.mid(blockText.size()).trimmed();
  } else if (message.status == AgentMessageStatus::failed || message.status == AgentMessageStatus::cancelled) {
    notice = content.trimmed();
  }
  if (!notice.isEmpty()) {
    BodyPiece b;
    b.text = notice;
    out.push_back(std::move(b));
  }
  return out;
}

ShownBody limitShownBody(std::vector<BodyPiece> pieces, qsizetype limit) {
  ShownBody out;
  qsizetype budget = limit;
  bool cut = false;
  for (auto& piece : pieces) {
    if (piece.kind != BodyPiece::Kind::markdown) {
      if (!cut) out.pieces.push_back(std::move(piece));
      continue;
    }
    if (piece.unsearched > 0) {
      cut = true;
      out.hidden += piece.unsearched;
      continue;
    }
    if (cut) {
      out.hidden += piece.text.size();
      continue;
    }
    if (piece.text.size() <= budget) {
      budget -= piece.text.size();
      out.pieces.push_back(std::move(piece));
      continue;
    }
    cut = true;
    const qsizetype at = cutBefore(piece.text, budget);
    out.hidden += piece.text.size() - at;
    piece.text.truncate(at);
    if (!piece.text.trimmed().isEmpty()) out.pieces.push_back(std::move(piece));
  }
  return out;
}

QString hiddenText(const std::vector<BodyPiece>& pieces, qsizetype limit) {
  QStringList rest;
  qsizetype budget = limit;
  bool cut = false;
  for (const auto& piece : pieces) {
    if (piece.kind != BodyPiece::Kind::markdown) continue;
    if (cut) {
      rest << piece.text;
    } else if (piece.text.size() <= budget) {
      budget -= piece.text.size();
    } else {
      cut = true;
      rest << piece.text.mid(cutBefore(piece.text, budget));
    }
  }
  return rest.join(QStringLiteral("\n\n"));
}

QStringList streamingParts(const QString& text, qsizetype chunk) {
  QStringList out;
  for (const QString& paragraph : embed::splitParagraphs(text)) {
    qsizetype from = 0;
    while (paragraph.size() - from > chunk) {
      const qsizetype at = from + cutBefore(paragraph.mid(from, chunk + 1), chunk);
      out << paragraph.mid(from, at - from);
      from = at;
    }
    out << paragraph.mid(from);
  }
  return out;
}

}  // namespace vadavuv::assistant
