#include "features/assistant/screens/message_body.h"

#include <QRegularExpression>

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

// A table's delimiter row: "|---|:--:|" and the like.
bool isDelimiterRow(QStringView line) {
  static const QRegularExpression row(QStringLiteral(R"(^\s*\|?\s*:?-+:?\s*(\|\s*:?-+:?\s*)*\|?\s*$)"));
  return line.contains(u'-') && line.contains(u'|') && row.match(line).hasMatch();
}

// The header and delimiter rows of a paragraph that is a table, with the line break after them;
// empty for any other paragraph.
QString tableHead(QStringView paragraph) {
  const qsizetype first = paragraph.indexOf(u'\n');
  if (first < 0 || !paragraph.left(first).contains(u'|')) return {};
  qsizetype second = paragraph.indexOf(u'\n', first + 1);
  if (second < 0) second = paragraph.size();
  if (!isDelimiterRow(paragraph.mid(first + 1, second - first - 1))) return {};
  return paragraph.left(std::min(second + 1, paragraph.size())).toString();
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
// How far back from a cut constructs are looked for, and how far ahead their ends: an object
// longer than this at the cut is left to the part not searched.
constexpr qsizetype kConstructReach = 16 * 1024;

// Where the searched part of `text` ends when its first `bound` characters are searched: before
// any construct that the bound would cut in two.
qsizetype searchedEnd(const QString& text, qsizetype bound) {
  qsizetype end = bound;
  for (qsizetype at = text.lastIndexOf(QStringLiteral("@@"), bound - 1); at >= 0 && at > bound - kConstructReach;
       at = at > 0 ? text.lastIndexOf(QStringLiteral("@@"), at - 1) : -1) {
    const qsizetype constructEnds = embed::constructEnd(text, at, end - at + kConstructReach);
    if (constructEnds < 0 || constructEnds > end) end = at;
  }
  return end;
}

void appendEmbedded(std::vector<BodyPiece>& out, const QString& text, qsizetype& budget) {
  const bool whole = budget < 0 || text.size() <= budget;
  const QString head = whole ? text : text.left(searchedEnd(text, budget));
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
    if (piece.kind != BodyPiece::Kind::markdown) b.source = std::max(1, piece.end - piece.start);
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
        b.source = b.widgetId.size() + (b.spec ? qsizetype(b.spec->dump().size()) : 0);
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
        b.source = std::max<qsizetype>(1, b.text.size() + b.prompt.size());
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
    if (cut) {
      out.hidden += piece.unsearched > 0 ? piece.unsearched : piece.kind == BodyPiece::Kind::markdown ? piece.text.size() : piece.source;
      out.rest.push_back(std::move(piece));
      continue;
    }
    if (piece.unsearched > 0) {
      cut = true;
      out.cutUnsearched = true;
      out.hidden += piece.unsearched;
      out.rest.push_back(std::move(piece));
      continue;
    }
    const qsizetype size = piece.kind == BodyPiece::Kind::markdown ? piece.text.size() : piece.source;
    if (size <= budget) {
      budget -= size;
      out.pieces.push_back(std::move(piece));
      continue;
    }
    cut = true;
    if (piece.kind != BodyPiece::Kind::markdown) {
      out.hidden += size;
      out.rest.push_back(std::move(piece));
      continue;
    }
    const qsizetype at = cutBefore(piece.text, budget);
    out.hidden += piece.text.size() - at;
    BodyPiece after = piece;
    after.text = piece.text.mid(at);
    // Cut inside a table: the rest is a table too, under the same head.
    const qsizetype blank = at >= 2 ? piece.text.lastIndexOf(QStringLiteral("\n\n"), at - 2) : -1;
    const qsizetype paragraphStart = blank < 0 ? 0 : blank + 2;
    const QString head = tableHead(QStringView(piece.text).mid(paragraphStart, at - paragraphStart));
    if (!head.isEmpty() && at > paragraphStart + head.size()) after.text = head + after.text.mid(after.text.startsWith(u'\n') ? 1 : 0);
    piece.text.truncate(at);
    if (!piece.text.trimmed().isEmpty()) out.pieces.push_back(std::move(piece));
    out.rest.push_back(std::move(after));
  }
  return out;
}

ShownBody shownBody(const AgentMessage& message, qsizetype limit) {
  ShownBody shown = limitShownBody(bodyPieces(message, 2 * limit), limit);
  // Much white space between constructs, which counts for nothing: search it all.
  if (shown.cutUnsearched) shown = limitShownBody(bodyPieces(message), limit);
  return shown;
}

std::vector<BodyPiece> hiddenPieces(const AgentMessage& message, qsizetype limit) {
  // Searched whole, it is cut where the shown part ends: the shown part never reaches the part
  // that `shownBody` did not search.
  ShownBody shown = limitShownBody(bodyPieces(message), limit);
  std::vector<BodyPiece> out;
  for (auto& piece : shown.rest) {
    if (piece.kind == BodyPiece::Kind::markdown && !out.empty() && out.back().kind == BodyPiece::Kind::markdown) {
      out.back().text += QStringLiteral("\n\n") + piece.text;
      continue;
    }
    if (piece.kind == BodyPiece::Kind::markdown && piece.text.trimmed().isEmpty()) continue;
    out.push_back(std::move(piece));
  }
  return out;
}

QString hiddenText(const std::vector<BodyPiece>& pieces, qsizetype limit) {
  QStringList rest;
  for (const auto& piece : limitShownBody(pieces, limit).rest) {
    if (piece.kind == BodyPiece::Kind::markdown) rest << piece.text;
  }
  return rest.join(QStringLiteral("\n\n"));
}

QStringList streamingParts(const QString& text, qsizetype chunk) {
  QStringList out;
  for (const QString& paragraph : embed::splitParagraphs(text)) {
    // A long table is cut between its rows, and each part after the first repeats its head: a
    // part of rows alone is no table.
    const QString head = paragraph.size() > chunk ? tableHead(paragraph) : QString();
    const bool table = !head.isEmpty() && head.size() < chunk / 2;
    qsizetype from = 0;
    while (paragraph.size() - from > chunk) {
      qsizetype at = -1;
      if (table) {
        const qsizetype room = from == 0 ? chunk : chunk - head.size();
        const qsizetype line = paragraph.lastIndexOf(u'\n', from + room - 1);
        if (line > from && (from > 0 || line >= head.size())) at = line + 1;
      }
      if (at < 0) at = from + cutBefore(paragraph.mid(from, chunk + 1), chunk);
      out << (table && from > 0 ? head + paragraph.mid(from, at - from) : paragraph.mid(from, at - from));
      from = at;
    }
    out << (table && from > 0 ? head + paragraph.mid(from) : paragraph.mid(from));
  }
  return out;
}

}  // namespace vadavuv::assistant
