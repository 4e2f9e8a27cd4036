/*
 * Finds widget and question constructs in an answer's text, each a marker in brackets with an
 * optional JSON object after it, and splits the text into pieces around them. splitEmbeddedContent
 * matches the markers and lets readConfig take the object, whose end findJsonEnd gives; comments
 * are stripped before the JSON is parsed. constructEnd follows the same grammar over a limited
 * reach, for text that is looked at in part. Braces inside JSON strings must not count, so each
 * scan tracks strings and escapes.
 */
#include "features/assistant/screens/embedded_content.h"

#include "vadavuv_logger/log_manager.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QRegularExpression>

#include <algorithm>

namespace vadavuv::assistant::embed {

// Returns the index just past the matching brace, or `start` itself when there is no object or it
// never closes, so callers test for a result greater than `start`. For {"a":"}"} from 0 the brace
// in the string is passed over and the result is 9.
int findJsonEnd(const QString& text, int start) {
  if (start < 0 || start >= text.size() || text[start] != '{') return start;
  int depth = 0;
  bool inString = false;
  for (int i = start; i < text.size(); ++i) {
    const QChar c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth == 0) return i + 1;
    }
  }
  return start;
}

// Three kinds of result: `at` when no construct starts there, -1 when the reach ends before that
// can be told, and otherwise the index just past the construct. "@@widget[a] {}" from 0 has its
// bracket at 10 and its object at 12, so the result is 14.
qsizetype constructEnd(const QString& text, qsizetype at, qsizetype within) {
  const QStringView view = QStringView(text).mid(at, std::min<qsizetype>(within, text.size() - at));
  // Once the view reaches the text's end, a larger reach would show nothing more, so the answer is
  // then final and never -1.
  const bool reachesEnd = at + view.size() >= text.size();
  qsizetype p = 0;
  bool question = false;
  if (view.startsWith(u"@@widget[")) {
    p = 9;
  } else if (view.startsWith(u"@@question[")) {
    p = 11;
    question = true;
  } else {
    // A construct's opening cut short by the reach, or no construct.
    return !reachesEnd && (QStringView(u"@@question[").startsWith(view) || QStringView(u"@@widget[").startsWith(view)) ? -1 : at;
  }
  const qsizetype close = view.indexOf(u']', p);
  if (close < 0) return reachesEnd ? at : -1;
  // Empty brackets, and a question of blanks alone, are no construct, just as in
  // splitEmbeddedContent.
  if (close == p || (question && view.mid(p, close - p).trimmed().isEmpty())) return at;
  p = close + 1;
  while (p < view.size() && view[p].isSpace()) ++p;
  if (p == view.size()) return reachesEnd ? at + p : -1;
  // The whitespace after the bracket belongs to the construct even when no object follows, which
  // agrees with the end readConfig sets.
  if (view[p] != u'{') return at + p;
  int depth = 0;
  bool inString = false;
  for (qsizetype i = p; i < view.size(); ++i) {
    const QChar c = view[i];
    if (inString) {
      if (c == u'\\') {
        ++i;
      } else if (c == u'"') {
        inString = false;
      }
      continue;
    }
    if (c == u'"') {
      inString = true;
    } else if (c == u'{') {
      ++depth;
    } else if (c == u'}' && --depth == 0) {
      return at + i + 1;
    }
  }
  // Unbalanced to the text's end: the object stays text after the construct.
  return reachesEnd ? at + p : -1;
}

QString stripJsonComments(const QString& text) {
  QString out;
  out.reserve(text.size());
  bool inString = false;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (inString) {
      out += c;
      if (c == '\\' && i + 1 < text.size()) {
        out += text[++i];
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
      out += c;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
      if (i < text.size()) out += '\n';
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      i += 2;
      while (i < text.size() && !(text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/')) {
        if (text[i] == '\n') out += '\n';
        ++i;
      }
      // The loop stops on the star; this steps to the slash and the for loop's own step passes it.
      // An unclosed comment swallows the rest of the text.
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

// After a construct: whitespace, then an optional balanced object.
void readConfig(const QString& text, int from, Piece& piece) {
  int p = from;
  while (p < text.size() && text[p].isSpace()) ++p;
  // Set before the object is tried, so an unbalanced one leaves the construct ending here and its
  // text goes to the next piece.
  piece.end = p;
  if (p < text.size() && text[p] == '{') {
    const int end = findJsonEnd(text, p);
    if (end > p) {
      piece.configJson = text.mid(p, end - p);
      piece.end = end;
    }
  }
}

}  // namespace

Json parseWidgetConfig(const QString& json) {
  try {
    Json map = Json::parse(stripJsonComments(json).toStdString());
    if (!map.is_object()) throw std::runtime_error("the configuration is not a JSON object");
    const qint64 version = ui::normalizeVadavuvWidgetSpecVersionFromMap(map);
    if (version != 2) {
      // Thrown inside the try, so this error too leaves as std::invalid_argument with the common
      // prefix, and callers have one type to catch.
      throw std::invalid_argument("Inline widget embed must be VadavuvWidgetSpecV2 with \"version\": 2, got " + std::to_string(version));
    }
    map["version"] = 2;
    return map;
  } catch (const std::exception& e) {
    throw std::invalid_argument(std::string("Invalid JSON configuration: ") + e.what());
  }
}

std::vector<Piece> splitEmbeddedContent(const QString& text) {
  static const QRegularExpression widgetPattern(QStringLiteral("@@widget\\[([^\\]]+)\\]"));
  static const QRegularExpression questionPattern(QStringLiteral("@@question\\[([^\\]]+)\\]"));
  std::vector<Piece> matches;
  for (auto it = widgetPattern.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    Piece piece;
    piece.kind = Piece::Kind::widget;
    piece.widgetId = m.captured(1).trimmed();
    piece.start = int(m.capturedStart());
    readConfig(text, int(m.capturedEnd()), piece);
    matches.push_back(piece);
  }
  for (auto it = questionPattern.globalMatch(text); it.hasNext();) {
    const auto m = it.next();
    Piece piece;
    piece.kind = Piece::Kind::question;
    piece.text = m.captured(1).trimmed();
    if (piece.text.isEmpty()) {
      getLogger().warning(QStringLiteral("Found empty question text in match, skipping"));
      continue;
    }
    piece.prompt = piece.text;
    piece.start = int(m.capturedStart());
    readConfig(text, int(m.capturedEnd()), piece);
    // Built from the position, so two questions with the same words in one text get different ids,
    // and the same text gives the same ids again.
    piece.questionId = QStringLiteral("question_%1_%2").arg(piece.start).arg(piece.end);
    if (piece.configJson) {
      try {
        const Json config = Json::parse(stripJsonComments(*piece.configJson).toStdString());
        if (!config.is_object()) throw std::runtime_error("not a JSON object");
        if (const auto d = config.find("display"); d != config.end()) {
          if (!d->is_string()) throw std::runtime_error("\"display\" is not a string");
          piece.text = QString::fromStdString(d->get<std::string>());
        }
        if (const auto pr = config.find("prompt"); pr != config.end()) {
          if (!pr->is_string()) throw std::runtime_error("\"prompt\" is not a string");
          piece.prompt = QString::fromStdString(pr->get<std::string>());
        }
      } catch (const std::exception& e) {
        // A bad object does not drop the question: it keeps its bracket text, and a `display` read
        // before a faulty `prompt` stays in use.
        getLogger().warning(QStringLiteral("Failed to parse question prompt JSON: ") + QString::fromUtf8(e.what()));
      }
    }
    matches.push_back(piece);
  }
  // Widgets and questions were gathered in two passes, while the walk below needs them in text
  // order.
  std::stable_sort(matches.begin(), matches.end(), [](const Piece& a, const Piece& b) { return a.start < b.start; });
  std::vector<Piece> out;
  // Without any construct the text is one piece as it stands.
  if (matches.empty()) {
    if (!text.trimmed().isEmpty()) {
      Piece piece;
      piece.text = text;
      piece.end = int(text.size());
      out.push_back(piece);
    }
    return out;
  }
  int p = 0;
  // The text is trimmed but start and end keep the full span. "Hi @@widget[a] {} bye" gives "Hi"
  // for 0 to 3, the widget for 3 to 17 and "bye" for 17 to 21.
  auto addText = [&](int from, int to) {
    const QString t = text.mid(from, to - from).trimmed();
    if (t.isEmpty()) return;
    Piece piece;
    piece.text = t;
    piece.start = from;
    piece.end = to;
    out.push_back(piece);
  };
  for (const auto& match : matches) {
    // A construct inside another one's object is part of that object.
    if (match.start < p) continue;
    addText(p, match.start);
    out.push_back(match);
    p = match.end;
  }
  addText(p, int(text.size()));
  return out;
}

QStringList splitParagraphs(const QString& markdown) {
  QStringList out;
  const QStringList lines = markdown.split('\n');
  QStringList current;
  bool fence = false;
  bool blankRun = false;
  for (const QString& line : lines) {
    // Blank lines inside a fenced block do not split it, or its halves would lose their fence.
    if (line.trimmed().startsWith(QStringLiteral("```"))) fence = !fence;
    const bool blank = !fence && line.trimmed().isEmpty();
    if (blank) {
      blankRun = true;
      continue;
    }
    if (blankRun && !current.isEmpty()) {
      out << current.join('\n');
      current.clear();
    }
    blankRun = false;
    current << line;
  }
  if (!current.isEmpty()) out << current.join('\n');
  // A single paragraph is returned exactly as given, outer blank lines included.
  if (out.size() <= 1) return markdown.trimmed().isEmpty() ? QStringList() : QStringList{markdown};
  return out;
}

}  // namespace vadavuv::assistant::embed
