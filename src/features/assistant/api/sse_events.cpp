/*
 * Splits a byte stream into lines and turns each "data: " line into an SSEEvent. SseLineReader
 * keeps the unfinished line between calls, while readLine() uses no reader state and can therefore
 * run on another thread. A plain text delta takes a short hand-written path; any other payload
 * goes through the JSON reader and SSEEvent::fromJson(). A field of the wrong kind throws
 * AgentRecordError there, and readLine() turns it into an error event.
 */
#include "features/assistant/api/sse_events.h"

#include "utils/json_reader.h"
#include "vadavuv_logger/log_manager.h"

#include <QStringDecoder>

#include <optional>
#include <string>
#include <string_view>

namespace vadavuv::assistant {
namespace {

// A text that begins with U+FEFF keeps it: QString::fromUtf8 would drop it as a BOM.
QString sq(const Json& v) {
  // get_ref() throws when the value is not a string, so callers check is_string() first.
  const std::string& text = v.get_ref<const std::string&>();
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  return decoder(QByteArrayView(text.data(), qsizetype(text.size())));
}

// A missing key and a null both give none; any other kind than text throws.
std::optional<QString> textOrNone(const Json& json, const char* key) {
  const auto it = json.find(key);
  if (it == json.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw AgentRecordError(std::string("\"") + key + "\" must be text");
  return sq(*it);
}

// An unknown name gives none instead of an error, and the message processor then shows its general
// thinking line.
std::optional<ThinkingType> parseThinkingType(const QString& t) {
  if (t == QLatin1String("classification")) return ThinkingType::classification;
  if (t == QLatin1String("prompt_building") || t == QLatin1String("promptBuilding")) return ThinkingType::promptBuilding;
  if (t == QLatin1String("model_selection") || t == QLatin1String("modelSelection")) return ThinkingType::modelSelection;
  if (t == QLatin1String("agent_step") || t == QLatin1String("agentStep")) return ThinkingType::agentStep;
  if (t == QLatin1String("reasoning")) return ThinkingType::reasoning;
  return std::nullopt;
}

// A text delta, the stream's most frequent line and the one that can be megabytes long, read
// without the general JSON reader, which costs about 25 ns a character on the window's thread
// (100 ms for a 4 MiB piece). Only the plain form {"type": "assistant_text_delta", "delta": "…"}
// is taken (blanks anywhere JSON allows them); anything else goes to the general reader.
std::optional<std::string> plainTextDelta(const QByteArray& line) {
  const char* p = line.constData();
  const qsizetype n = line.size();
  qsizetype i = 0;
  auto blanks = [&] {
    while (i < n && (p[i] == ' ' || p[i] == '\t')) ++i;
  };
  // Blanks before the word are consumed even when the word does not match. That does no harm,
  // because a failed take() makes the whole function give up and the line is read again from its
  // start.
  auto take = [&](std::string_view word) {
    blanks();
    if (n - i < qsizetype(word.size()) || std::string_view(p + i, word.size()) != word) return false;
    i += qsizetype(word.size());
    return true;
  };
  if (!line.startsWith("data: ")) return std::nullopt;
  i = 6;
  if (!take("{") || !take("\"type\"") || !take(":") || !take("\"assistant_text_delta\"") || !take(",") || !take("\"delta\"") ||
      !take(":") || !take("\"")) {
    return std::nullopt;
  }
  std::string out;
  out.reserve(size_t(n - i));
  // Reads exactly four hex digits, or gives -1 when they run past the end or contain another
  // character. For "00e9" the value goes 0, 0, 14, 14 * 16 + 9 = 233.
  auto hex = [&](qsizetype at) -> int {
    if (at + 4 > n) return -1;
    int v = 0;
    for (qsizetype k = at; k < at + 4; ++k) {
      const char c = p[k];
      const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return -1;
      v = v * 16 + d;
    }
    return v;
  };
  auto utf8 = [&](char32_t u) {
    if (u < 0x80) {
      out += char(u);
    } else if (u < 0x800) {
      out += char(0xC0 | (u >> 6));
      out += char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
      out += char(0xE0 | (u >> 12));
      out += char(0x80 | ((u >> 6) & 0x3F));
      out += char(0x80 | (u & 0x3F));
    } else {
      out += char(0xF0 | (u >> 18));
      out += char(0x80 | ((u >> 12) & 0x3F));
      out += char(0x80 | ((u >> 6) & 0x3F));
      out += char(0x80 | (u & 0x3F));
    }
  };
  while (true) {
    // Plain characters are copied as one run. Bytes from 0x80 up pass unchecked here; readLine()
    // decodes the result strictly afterwards.
    qsizetype run = i;
    while (run < n && p[run] != '"' && p[run] != '\\' && uchar(p[run]) >= 0x20) ++run;
    out.append(p + i, size_t(run - i));
    i = run;
    // JSON allows no raw control character inside a string, and a line that ends here has no
    // closing quote. The general reader gets the line and reports the problem.
    if (i >= n || uchar(p[i]) < 0x20) return std::nullopt;
    if (p[i] == '"') break;
    if (i + 1 >= n) return std::nullopt;
    const char e = p[i + 1];
    i += 2;
    switch (e) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        const int u = hex(i);
        if (u < 0) return std::nullopt;
        i += 4;
        if (u >= 0xD800 && u <= 0xDBFF) {
          // A pair's second half must follow.
          if (i + 6 > n || p[i] != '\\' || p[i + 1] != 'u') return std::nullopt;
          const int low = hex(i + 2);
          if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
          i += 6;
          utf8(0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
          // A low half without a high half before it is no character.
          return std::nullopt;
        } else {
          utf8(char32_t(u));
        }
        break;
      }
      default:
        return std::nullopt;
    }
  }
  ++i;
  // A further key after the delta fails here and sends the whole line to the general reader, so no
  // field is lost.
  if (!take("}")) return std::nullopt;
  blanks();
  if (i != n) return std::nullopt;
  return out;
}

// Two names can share a type, as thinking and reasoning_step do. A name outside the table gives
// the type error.
SSEEventType typeOf(const QString& t) {
  static const std::pair<const char*, SSEEventType> table[] = {
      {"assistant_message_start", SSEEventType::assistantMessageStart},
      {"assistant_text_delta", SSEEventType::assistantTextDelta},
      {"assistant_widget", SSEEventType::assistantWidget},
      {"assistant_question_prompt", SSEEventType::assistantQuestionPrompt},
      {"assistant_message_done", SSEEventType::assistantMessageDone},
      {"thinking", SSEEventType::thinking},
      {"reasoning_step", SSEEventType::thinking},
      {"workflow_start", SSEEventType::workflowStart},
      {"workflow_update", SSEEventType::workflowUpdate},
      {"tool_instruction", SSEEventType::toolInstruction},
      {"response", SSEEventType::response},
      {"done", SSEEventType::done},
      {"error", SSEEventType::error},
      {"confirmation_request", SSEEventType::confirmationRequest},
  };
  for (const auto& [name, type] : table) {
    if (t == QLatin1String(name)) return type;
  }
  return SSEEventType::error;
}

// The second spelling is looked up only when the first key is absent: a first key that holds null
// still wins, and callers check for that null.
const Json* present(const Json& json, const char* first, const char* second) {
  auto it = json.find(first);
  if (it == json.end() && second) it = json.find(second);
  return it == json.end() ? nullptr : &*it;
}

}  // namespace

SSEEvent SSEEvent::failure(const QString& message, Json raw) {
  SSEEvent e;
  e.type = SSEEventType::error;
  e.message = message;
  e.rawSseEventData = std::move(raw);
  return e;
}

SSEEvent SSEEvent::fromJson(const Json& json) { return fromJson(Json(json)); }

SSEEvent SSEEvent::fromJson(Json&& owned) {
  SSEEvent e;
  // A read-only view of the object that is moved into the event at the end; nothing may read
  // through it after that move.
  const Json& json = owned;
  const auto type = json.find("type");
  if (type == json.end() || !type->is_string()) throw AgentRecordError("\"type\" must be text");
  e.type = typeOf(sq(*type));
  e.message = textOrNone(json, "message");
  e.delta = textOrNone(json, "delta");
  e.toolCallId = textOrNone(json, "tool_call_id");
  e.tool = textOrNone(json, "tool");
  if (const auto it = json.find("arguments"); it != json.end() && !it->is_null()) {
    if (!it->is_object()) throw AgentRecordError("\"arguments\" must be an object");
    e.arguments = *it;
  }
  if (const auto it = json.find("tokenUsage"); it != json.end() && !it->is_null()) {
    if (!it->is_object()) throw AgentRecordError("\"tokenUsage\" must be an object");
    e.tokenUsage = *it;
  }
  if (const Json* t = present(json, "thinkingType", "thinking_type"); t && !t->is_null()) {
    if (!t->is_string()) throw AgentRecordError("\"thinkingType\" must be text");
    e.thinkingType = parseThinkingType(sq(*t));
  }
  // Content of another kind than an object is skipped without an error, unlike a thinkingType that
  // is not text.
  if (const Json* c = present(json, "thinkingContent", "thinking_content"); c && c->is_object()) {
    ThinkingContent content;
    content.title = textOrNone(*c, "title");
    content.content = textOrNone(*c, "content");
    content.statusKey = textOrNone(*c, "statusKey");
    e.thinkingContent = content;
  }
  // A plan object without a list of steps gives an empty plan, which replaces the one shown.
  // Without a plan object the field stays none and the shown plan is left alone.
  if (const auto it = json.find("plan"); it != json.end() && it->is_object()) {
    std::vector<PlanStep> steps;
    if (const auto list = it->find("steps"); list != it->end() && list->is_array()) {
      for (const auto& step : *list) {
        if (!step.is_object()) throw AgentRecordError("plan steps must be objects");
        steps.push_back(PlanStep::fromJson(step));
      }
    }
    e.plan = std::move(steps);
  }
  if (e.type == SSEEventType::confirmationRequest && json.contains("confirmationId")) {
    e.confirmationRequest = ConfirmationRequestData::fromJson(json).toJson();
  }
  if (e.type == SSEEventType::assistantWidget) {
    const QString id = textOrNone(json, "widget_id").value_or(QString()).trimmed();
    // Only the block is left out: the event itself still goes out, and the message processor
    // ignores it for want of a contentBlock.
    if (id.isEmpty()) {
      getLogger().warning(QStringLiteral("assistant_widget event missing widget_id, skipping block"));
    } else {
      AssistantContentBlock block;
      block.kind = AssistantContentBlock::Kind::widget;
      block.widgetId = id;
      if (const auto it = json.find("widget_config"); it != json.end() && !it->is_null()) {
        if (!it->is_object()) throw AgentRecordError("\"widget_config\" must be an object");
        block.widgetConfig = *it;
      }
      e.contentBlock = block;
    }
  }
  if (e.type == SSEEventType::assistantQuestionPrompt) {
    Json config = Json::object();
    if (const auto it = json.find("prompt_config"); it != json.end() && it->is_object()) config = *it;
    const QString question = textOrNone(json, "question_text").value_or(QString());
    // The text comes from the config's own "text", then its "display", then question_text. With
    // display "A" and question_text "B" the result is text "A" and prompt "B".
    if (!config.contains("text")) {
      config["text"] = config.contains("display") ? config["display"] : Json(question.toStdString());
    }
    if (!config.contains("prompt") && !question.isEmpty()) config["prompt"] = question.toStdString();
    AssistantContentBlock block;
    block.kind = AssistantContentBlock::Kind::questionPrompt;
    block.promptId = textOrNone(json, "prompt_id").value_or(QString());
    block.model = config;
    e.contentBlock = block;
  }
  // Last: the fields above were read from it.
  e.rawSseEventData = std::move(owned);
  return e;
}

std::vector<SSEEvent> SseLineReader::feed(const QByteArray& bytes) {
  std::vector<SSEEvent> out;
  if (failed_) return out;
  for (const QByteArray& line : lines(bytes)) {
    takeLine(line, out);
    if (failed_) return out;
  }
  if (failed_) out.push_back(lineTooLong());
  return out;
}

SSEEvent SseLineReader::lineTooLong() {
  return SSEEvent::failure(QStringLiteral("Failed to parse event: the line is too long"),
                           Json{{"type", "parse_error"}, {"parseError", "line too long"}});
}

// Only completed lines are returned; the start of an unfinished one stays in pending_ for the next
// call. Empty lines are returned too, and readLine() gives no event for them.
std::vector<QByteArray> SseLineReader::lines(const QByteArray& bytes) {
  std::vector<QByteArray> out;
  if (failed_) return out;
  const char* p = bytes.constData();
  const char* const end = p + bytes.size();
  while (p < end) {
    if (*p == '\n' || *p == '\r') {
      const bool cr = *p == '\r';
      ++p;
      // The \n of a \r\n pair ends nothing more.
      if (!cr && lastWasCr_) {
        // For "a\r\n\n" the \r ends "a", the first \n is skipped here, and the second ends an
        // empty line. The flag is a member, so a pair cut between two calls works the same way.
        lastWasCr_ = false;
        continue;
      }
      out.push_back(std::move(pending_));
      pending_ = QByteArray();
      lastWasCr_ = cr;
      continue;
    }
    // The bytes up to the line's end go in at once: a megabyte line is one append, not a
    // million.
    const char* run = p;
    while (run < end && *run != '\n' && *run != '\r') ++run;
    // pending_ never exceeds the limit, so the right side is not negative, and no sum can
    // overflow. With a limit of 10 and 8 bytes pending, a run of 2 fits and a run of 3 fails.
    if (qsizetype(run - p) > maxLine_ - pending_.size()) {
      failed_ = true;
      // Frees the refused line's memory; the lines completed before it are still returned.
      pending_.clear();
      return out;
    }
    pending_.append(p, qsizetype(run - p));
    p = run;
    lastWasCr_ = false;
  }
  return out;
}

bool SseLineReader::finish() {
  // Asked before the clear, which would make the answer false.
  const bool cut = inMidLine();
  pending_.clear();
  return cut;
}

void SseLineReader::takeLine(const QByteArray& line, std::vector<SSEEvent>& out) {
  bool unreadable = false;
  // The error event is handed out together with the failure flag, so the caller learns why reading
  // ended.
  if (auto event = readLine(line, &unreadable)) out.push_back(std::move(*event));
  if (unreadable) failed_ = true;
}

std::optional<SSEEvent> SseLineReader::readLine(const QByteArray& line, bool* unreadable) {
  if (auto delta = plainTextDelta(line)) {
    // A delta's first character is text even when it is U+FEFF: the decoder would take it for a BOM.
    QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = strict(QByteArrayView(delta->data(), qsizetype(delta->size())));
    // Malformed bytes fall through to the general path below, which decodes the line again and
    // reports them.
    if (!strict.hasError()) {
      SSEEvent e;
      e.type = SSEEventType::assistantTextDelta;
      e.delta = std::move(text);
      // The same object the general reader would have kept, so users of the raw data see no
      // difference between the two paths.
      e.rawSseEventData = Json{{"type", "assistant_text_delta"}, {"delta", std::move(*delta)}};
      return e;
    }
  }
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder(line);
  if (decoder.hasError()) {
    // Malformed UTF-8 ends the stream: what follows cannot be trusted either.
    if (unreadable) *unreadable = true;
    return SSEEvent::failure(QStringLiteral("Failed to parse event: the stream is not UTF-8"),
                             Json{{"type", "parse_error"}, {"parseError", "malformed UTF-8"}});
  }
  if (text.trimmed().isEmpty() || text.startsWith(QLatin1Char(':')) || !text.startsWith(QLatin1String("data: "))) return std::nullopt;
  const QString payload = text.mid(6);
  // "[DONE]" gives no event and ends nothing by itself; the pump stops at an event of type done.
  if (payload.trimmed().isEmpty() || payload == QLatin1String("[DONE]")) return std::nullopt;
  const std::string utf8 = payload.toStdString();
  auto parsed = readJson(utf8);
  QString problem;
  // Bad JSON, a payload that is no object and a wrong field all end in one error event.
  // `unreadable` stays false for them, so one bad payload costs one event and the next line is
  // still read.
  if (parsed.isFailure()) {
    problem = QString::fromStdString(parsed.error().message);
  } else if (!parsed.value().is_object()) {
    problem = QStringLiteral("the event is not an object");
  } else {
    try {
      return SSEEvent::fromJson(std::move(parsed.value()));
    } catch (const AgentRecordError& e) {
      problem = QString::fromUtf8(e.what());
    }
  }
  // The log gets the first 200 characters only, while the event's raw data keeps the whole
  // payload.
  getLogger().error(QStringLiteral("Error parsing SSE data: ") + payload.left(200), problem);
  return SSEEvent::failure(QStringLiteral("Failed to parse event: ") + problem,
                           Json{{"type", "parse_error"}, {"rawJsonData", utf8}, {"parseError", problem.toStdString()}});
}

}  // namespace vadavuv::assistant
