/*
 * Turns a TeX formula into a transparent image in two stages. Parser first reads the source by
 * recursive descent into a tree of Node objects, and any construct it does not know ends the whole
 * attempt with Unsupported. The tree is then measured from the leaves up by layout and drawn from
 * the root down by paint. Paint relies on boxes and inner sizes that layout stored in the nodes,
 * so layout must come first, with the same size. Font and colour reach the nodes through the
 * thread-local g, which typesetTex sets around both stages.
 */
#include "vadavuv_ui_library/vadavuv_widgets/markdown/tex_typesetter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vadavuv::ui {
namespace {

// Thrown from any depth of the parser and caught in isSupportedTex and typesetTex, so it does not
// leave this unit. One bad construct rejects the whole formula; there is no partial result.
struct Unsupported : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Maps a command name, without its backslash, to the text drawn for it. The length of a value
// matters to the parser: only one-character values can serve as delimiters after \left and \right,
// and only a single lowercase letter is set italic, so \alpha slants while \Gamma and \log stand
// upright.
const QHash<QString, QString>& symbols() {
  static const QHash<QString, QString> table = {
      {"alpha", "α"},   {"beta", "β"},     {"gamma", "γ"},   {"delta", "δ"},     {"epsilon", "ε"},  {"varepsilon", "ε"},
      {"zeta", "ζ"},    {"eta", "η"},      {"theta", "θ"},   {"vartheta", "ϑ"},  {"iota", "ι"},     {"kappa", "κ"},
      {"lambda", "λ"},  {"mu", "μ"},       {"nu", "ν"},      {"xi", "ξ"},        {"pi", "π"},       {"rho", "ρ"},
      {"sigma", "σ"},   {"tau", "τ"},      {"upsilon", "υ"}, {"phi", "φ"},       {"varphi", "φ"},   {"chi", "χ"},
      {"psi", "ψ"},     {"omega", "ω"},    {"Gamma", "Γ"},   {"Delta", "Δ"},     {"Theta", "Θ"},    {"Lambda", "Λ"},
      {"Xi", "Ξ"},      {"Pi", "Π"},       {"Sigma", "Σ"},   {"Phi", "Φ"},       {"Psi", "Ψ"},      {"Omega", "Ω"},
      {"times", "×"},   {"cdot", "·"},     {"pm", "±"},      {"mp", "∓"},        {"div", "÷"},      {"leq", "≤"},
      {"le", "≤"},      {"geq", "≥"},      {"ge", "≥"},      {"neq", "≠"},       {"ne", "≠"},       {"approx", "≈"},
      {"sim", "∼"},     {"equiv", "≡"},    {"propto", "∝"},  {"infty", "∞"},     {"sum", "∑"},      {"prod", "∏"},
      {"int", "∫"},     {"partial", "∂"},  {"nabla", "∇"},   {"to", "→"},        {"rightarrow", "→"}, {"leftarrow", "←"},
      {"Rightarrow", "⇒"}, {"Leftarrow", "⇐"}, {"leftrightarrow", "↔"}, {"in", "∈"}, {"notin", "∉"}, {"subset", "⊂"},
      {"cup", "∪"},     {"cap", "∩"},      {"forall", "∀"},  {"exists", "∃"},    {"ldots", "…"},    {"cdots", "⋯"},
      {"dots", "…"},    {"circ", "∘"},     {"degree", "°"},  {"prime", "′"},     {"ast", "∗"},      {"star", "⋆"},
      {"langle", "⟨"},  {"rangle", "⟩"},   {"lfloor", "⌊"},  {"rfloor", "⌋"},    {"lceil", "⌈"},    {"rceil", "⌉"},
      {"log", "log"},   {"ln", "ln"},      {"exp", "exp"},   {"sin", "sin"},     {"cos", "cos"},    {"tan", "tan"},
      {"min", "min"},   {"max", "max"},    {"lim", "lim"},   {"%", "%"},         {"$", "$"},        {"{", "{"},
      {"}", "}"},       {"_", "_"},        {"&", "&"},       {"#", "#"},         {"|", "‖"},
  };
  return table;
}

// Commands that name functions are set upright.
bool isUprightWord(const QString& name) {
  static const QStringList words = {"log", "ln", "exp", "sin", "cos", "tan", "min", "max", "lim"};
  return words.contains(name);
}

// Extents around a baseline: ascent goes up and descent goes down, both as positive distances, so
// the full height is their sum. Width may be negative, since \! is a negative space.
struct Box {
  qreal width = 0, ascent = 0, descent = 0;
};

// A node of the formula tree. Layout must store its result in box as well as return it, because
// parents read the box of a child again while painting. The point given to paint is the left end
// of the baseline, not the top left corner.
struct Node {
  virtual ~Node() = default;
  virtual Box layout(qreal size) = 0;
  virtual void paint(QPainter& p, QPointF baseline, qreal size) = 0;
  Box box;
};
using NodePtr = std::unique_ptr<Node>;

QFont fontAt(const QFont& base, qreal size, bool italic) {
  QFont f(base);
  f.setPointSizeF(size);
  f.setItalic(italic);
  return f;
}

struct Context {
  QFont font;
  QColor color;
};
// Set only while typesetTex lays out and paints, and null otherwise unless calls nest. Node
// constructors do not touch it, which is why parsing can run without a font. Being thread-local,
// it lets formulas be set on several threads without sharing a context.
thread_local Context* g = nullptr;

struct Glyphs : Node {
  QString text;
  bool italic;
  Glyphs(QString t, bool i) : text(std::move(t)), italic(i) {}
  Box layout(qreal size) override {
    QFontMetricsF m(fontAt(g->font, size, italic));
    // Ascent and descent are those of the font, not of the letters, so "a" and "b" get equally
    // tall boxes and their scripts line up. Italic text gets 5% of the size as extra width, room
    // for the slant of its last letter.
    box = {m.horizontalAdvance(text) + (italic ? size * 0.05 : 0), m.ascent(), m.descent()};
    return box;
  }
  void paint(QPainter& p, QPointF at, qreal size) override {
    p.setFont(fontAt(g->font, size, italic));
    p.setPen(g->color);
    p.drawText(at, text);
  }
};

struct Space : Node {
  qreal em;
  explicit Space(qreal e) : em(e) {}
  Box layout(qreal size) override { return box = {size * em, 0, 0}; }
  void paint(QPainter&, QPointF, qreal) override {}
};

struct Row : Node {
  std::vector<NodePtr> items;
  Box layout(qreal size) override {
    box = {};
    for (auto& n : items) {
      const Box b = n->layout(size);
      box.width += b.width;
      box.ascent = std::max(box.ascent, b.ascent);
      box.descent = std::max(box.descent, b.descent);
    }
    // An empty row has no width but still gets 60% of the font's ascent. It serves as the base of
    // a script that has none, and Scripts raises a superscript by a share of the base's ascent,
    // which would otherwise be zero.
    if (items.empty()) {
      QFontMetricsF m(fontAt(g->font, size, false));
      box.ascent = m.ascent() * 0.6;
    }
    return box;
  }
  void paint(QPainter& p, QPointF at, qreal size) override {
    for (auto& n : items) {
      n->paint(p, at, size);
      at.rx() += n->box.width;
    }
  }
};

// Height of the fraction line above the baseline, half the height of an "x". Frac must use the
// same value in layout and paint, or the parts would leave the measured box.
qreal axisOf(qreal size) { return QFontMetricsF(fontAt(g->font, size, false)).xHeight() * 0.5; }

struct Frac : Node {
  NodePtr num, den;
  qreal inner = 0;
  Box layout(qreal size) override {
    // Parts shrink to three quarters at each level but not below 6: size 20 gives 15, then 11.25,
    // while size 7 gives 6 rather than 5.25. The value is kept for paint, which must draw at the
    // size measured here.
    inner = std::max(size * 0.75, 6.0);
    const Box n = num->layout(inner), d = den->layout(inner);
    const qreal gap = size * 0.15, axis = axisOf(size);
    box.width = std::max(n.width, d.width) + size * 0.3;
    // Both extents are counted from the baseline while the line lies axis above it, so axis is
    // added upwards and taken off downwards. With axis 3, gap 2 and two parts 10 high, the ascent
    // is 15 and the descent 9.
    box.ascent = axis + gap + n.descent + n.ascent;
    box.descent = -axis + gap + d.ascent + d.descent;
    return box;
  }
  void paint(QPainter& p, QPointF at, qreal size) override {
    const qreal axis = axisOf(size), gap = size * 0.15;
    const qreal lineY = at.y() - axis;
    p.setPen(QPen(g->color, std::max(0.8, size * 0.06)));
    p.drawLine(QPointF(at.x() + size * 0.1, lineY), QPointF(at.x() + box.width - size * 0.1, lineY));
    num->paint(p, QPointF(at.x() + (box.width - num->box.width) / 2, lineY - gap - num->box.descent), inner);
    den->paint(p, QPointF(at.x() + (box.width - den->box.width) / 2, lineY + gap + den->box.ascent), inner);
  }
};

struct Sqrt : Node {
  NodePtr body, index;
  qreal indexSize = 0;
  // Between the body and the bar, and above the bar: clear space, so that a fraction line over
  // or under the root never touches its bar.
  static qreal gapOf(qreal size) { return size * 0.12; }
  static qreal clearOf(qreal size) { return size * 0.15; }
  static qreal penOf(qreal size) { return std::max(0.8, size * 0.06); }
  Box layout(qreal size) override {
    const Box b = body->layout(size);
    indexSize = std::max(size * 0.55, 5.0);
    // Room for the root sign left of the body. An index adds only half its width, so its right
    // part stands over the rising stroke of the sign.
    const qreal lead = size * 0.6 + (index ? index->layout(indexSize).width * 0.5 : 0);
    box = {b.width + lead + size * 0.1, b.ascent + gapOf(size) + penOf(size) + clearOf(size), b.descent + size * 0.05};
    return box;
  }
  void paint(QPainter& p, QPointF at, qreal size) override {
    // Recovers lead from the stored box by undoing the sum in layout; a change to the width there
    // must be made here too.
    const qreal lead = box.width - body->box.width - size * 0.1;
    // The path runs along the middle of the stroke, hence half a pen width here against a full one
    // in layout.
    const qreal bar = at.y() - body->box.ascent - gapOf(size) - penOf(size) / 2, bottom = at.y() + body->box.descent;
    QPainterPath path;
    path.moveTo(at.x() + lead - size * 0.55, at.y() - body->box.ascent * 0.3);
    path.lineTo(at.x() + lead - size * 0.4, at.y() - body->box.ascent * 0.4);
    path.lineTo(at.x() + lead - size * 0.2, bottom);
    path.lineTo(at.x() + lead, bar);
    path.lineTo(at.x() + box.width, bar);
    p.setPen(QPen(g->color, penOf(size)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    if (index) index->paint(p, QPointF(at.x(), at.y() - body->box.ascent * 0.45), indexSize);
    body->paint(p, QPointF(at.x() + lead, at.y()), size);
  }
};

// Holds a base with a superscript, a subscript or both; either pointer may be null. The two
// scripts start at the same x, so the wider one alone decides the added width.
struct Scripts : Node {
  NodePtr base, sup, sub;
  qreal inner = 0;
  Box layout(qreal size) override {
    const Box b = base->layout(size);
    inner = std::max(size * 0.7, 5.0);
    box = b;
    qreal w = 0;
    if (sup) {
      const Box s = sup->layout(inner);
      box.ascent = std::max(box.ascent, b.ascent * 0.55 + s.ascent + s.descent);
      w = std::max(w, s.width);
    }
    if (sub) {
      const Box s = sub->layout(inner);
      box.descent = std::max(box.descent, b.descent * 0.5 + s.ascent * 0.9);
      w = std::max(w, s.width);
    }
    box.width = b.width + w + size * 0.05;
    return box;
  }
  void paint(QPainter& p, QPointF at, qreal size) override {
    base->paint(p, at, size);
    const qreal x = at.x() + base->box.width + size * 0.03;
    // Subtracting the script's descent puts its lower edge, not its baseline, at 55% of the base's
    // ascent. This matches the ascent reserved in layout, so a superscript holding a fraction
    // grows upwards and not into the base.
    if (sup) sup->paint(p, QPointF(x, at.y() - base->box.ascent * 0.55 - sup->box.descent), inner);
    if (sub) sub->paint(p, QPointF(x, at.y() + base->box.descent * 0.5 + sub->box.ascent * 0.6), inner);
  }
};

// A delimiter stretched to the height of what it encloses.
struct Fence : Node {
  QString glyph;
  // Extents of the enclosed body above and below the baseline. LeftRight fills them in before it
  // calls layout.
  qreal height = 0, depth = 0;
  explicit Fence(QString gl) : glyph(std::move(gl)) {}
  Box layout(qreal size) override {
    // An empty glyph comes from the delimiter ".", which takes no room and draws nothing.
    if (glyph.isEmpty()) return box = {0, 0, 0};
    QFontMetricsF m(fontAt(g->font, size, false));
    box = {m.horizontalAdvance(glyph) * 1.1, std::max(m.ascent(), height), std::max(m.descent(), depth)};
    return box;
  }
  void paint(QPainter& p, QPointF at, qreal size) override {
    if (glyph.isEmpty()) return;
    QFontMetricsF m(fontAt(g->font, size, false));
    const qreal natural = m.ascent() + m.descent();
    const qreal wanted = box.ascent + box.descent;
    // Stretches only vertically and never shrinks. A font 20 high around a body 30 high gives 1.5;
    // a body lower than the font keeps the natural glyph.
    const qreal scale = std::max(1.0, wanted / natural);
    p.save();
    // The origin moves to the bottom of the box before scaling, and the glyph is drawn with its
    // descent resting there, so the stretch grows upwards and fills exactly the height of the box.
    p.translate(at.x(), at.y() + box.descent);
    p.scale(1.0, scale);
    p.setFont(fontAt(g->font, size, false));
    p.setPen(g->color);
    p.drawText(QPointF(0, -m.descent()), glyph);
    p.restore();
  }
};

struct LeftRight : Node {
  std::unique_ptr<Fence> left, right;
  NodePtr body;
  Box layout(qreal size) override {
    // The body goes first, because the fences take their height from its box.
    const Box b = body->layout(size);
    left->height = right->height = b.ascent;
    left->depth = right->depth = b.descent;
    const Box l = left->layout(size), r = right->layout(size);
    box = {l.width + b.width + r.width, std::max({l.ascent, b.ascent, r.ascent}), std::max({l.descent, b.descent, r.descent})};
    return box;
  }
  void paint(QPainter& p, QPointF at, qreal size) override {
    left->paint(p, at, size);
    body->paint(p, QPointF(at.x() + left->box.width, at.y()), size);
    right->paint(p, QPointF(at.x() + left->box.width + body->box.width, at.y()), size);
  }
};

class Parser {
 public:
  // Keeps a reference to the source, not a copy, so the string must outlive the parser.
  explicit Parser(const QString& s) : s_(s) {}

  NodePtr parseAll() {
    auto row = parseRow(QChar());
    // The outermost row stops at a "}" that nothing opened, as in "a}b"; the leftover text shows
    // the imbalance.
    if (pos_ < s_.size()) throw Unsupported("unbalanced braces");
    return row;
  }

 private:
  // Spaces in the source have no effect on the result: "a b" is set like "ab". Visible gaps come
  // from spacing commands, from the room around operators and from \text.
  void skipSpaces() {
    while (pos_ < s_.size() && s_[pos_].isSpace()) ++pos_;
  }

  QString readCommand() {
    // After the backslash: a run of letters, or one other character.
    const int start = pos_;
    // The whole run of letters is taken, so \leftarrow is not mistaken for \left. In "\frac12" the
    // name ends at the digit, and 1 and 2 become the two arguments.
    if (pos_ < s_.size() && s_[pos_].isLetter()) {
      while (pos_ < s_.size() && s_[pos_].isLetter()) ++pos_;
    } else if (pos_ < s_.size()) {
      ++pos_;
    } else {
      throw Unsupported("lone backslash");
    }
    return s_.mid(start, pos_ - start);
  }

  // One argument: a group in braces or a single atom.
  NodePtr parseArgument() {
    skipSpaces();
    if (pos_ >= s_.size()) throw Unsupported("missing argument");
    if (s_[pos_] == '{') {
      ++pos_;
      auto row = parseRow('}');
      if (pos_ >= s_.size() || s_[pos_] != '}') throw Unsupported("missing }");
      ++pos_;
      return row;
    }
    auto atom = parseAtom();
    if (!atom) throw Unsupported("missing argument");
    return atom;
  }

  // Returns the raw text between matching braces, with spaces kept and commands left
  // uninterpreted. From "{a{b}c}" it gives "a{b}c", and the position ends after the last brace.
  QString readBraced() {
    skipSpaces();
    if (pos_ >= s_.size() || s_[pos_] != '{') throw Unsupported("missing {");
    int depth = 0;
    const int start = ++pos_;
    while (pos_ < s_.size()) {
      if (s_[pos_] == '{') ++depth;
      if (s_[pos_] == '}') {
        if (depth == 0) break;
        --depth;
      }
      ++pos_;
    }
    if (pos_ >= s_.size()) throw Unsupported("missing }");
    return s_.mid(start, pos_++ - start);
  }

  QString readDelimiter() {
    skipSpaces();
    if (pos_ >= s_.size()) throw Unsupported("missing delimiter");
    const QChar c = s_[pos_++];
    if (c == '.') return QString();
    if (c == '\\') {
      const QString name = readCommand();
      if (name == "{" || name == "}") return name;
      if (name == "|") return QStringLiteral("‖");
      const auto it = symbols().find(name);
      // Words such as \log are in the table too; the length test keeps them from being used as
      // delimiters.
      if (it == symbols().end() || it->size() != 1) throw Unsupported("delimiter");
      return *it;
    }
    if (QStringLiteral("()[]|<>/").contains(c)) {
      if (c == '<') return QStringLiteral("⟨");
      if (c == '>') return QStringLiteral("⟩");
      return QString(c);
    }
    throw Unsupported("delimiter");
  }

  // Reads one unit without its scripts, which parseRow attaches. Null means the end of the text or
  // a character that belongs to the caller ("}", "^" or "_"), and that character is left unread.
  NodePtr parseAtom() {
    skipSpaces();
    if (pos_ >= s_.size()) return nullptr;
    const QChar c = s_[pos_];
    if (c == '{') return parseArgument();
    if (c == '}' || c == '^' || c == '_') return nullptr;
    ++pos_;
    if (c == '\\') {
      const QString name = readCommand();
      if (name == "frac" || name == "dfrac" || name == "tfrac") {
        auto f = std::make_unique<Frac>();
        f->num = parseArgument();
        f->den = parseArgument();
        return f;
      }
      if (name == "sqrt") {
        auto r = std::make_unique<Sqrt>();
        skipSpaces();
        if (pos_ < s_.size() && s_[pos_] == '[') {
          ++pos_;
          r->index = parseRow(']');
          if (pos_ >= s_.size() || s_[pos_] != ']') throw Unsupported("missing ]");
          ++pos_;
        }
        r->body = parseArgument();
        return r;
      }
      if (name == "text" || name == "mathrm" || name == "textrm" || name == "operatorname") {
        return std::make_unique<Glyphs>(readBraced(), false);
      }
      if (name == "left") {
        auto lr = std::make_unique<LeftRight>();
        lr->left = std::make_unique<Fence>(readDelimiter());
        lr->body = parseRow(QChar(), true);
        if (!s_.mid(pos_).startsWith(QStringLiteral("\\right"))) throw Unsupported("\\left without \\right");
        // Steps over the six characters of \right, which parseRow stopped at without consuming.
        pos_ += 6;
        lr->right = std::make_unique<Fence>(readDelimiter());
        return lr;
      }
      if (name == "right") throw Unsupported("\\right without \\left");
      if (name == ",") return std::make_unique<Space>(0.17);
      if (name == ":" || name == ">") return std::make_unique<Space>(0.22);
      if (name == ";") return std::make_unique<Space>(0.28);
      if (name == "!") return std::make_unique<Space>(-0.17);
      if (name == " ") return std::make_unique<Space>(0.25);
      if (name == "quad") return std::make_unique<Space>(1.0);
      if (name == "qquad") return std::make_unique<Space>(2.0);
      const auto it = symbols().find(name);
      if (it == symbols().end()) throw Unsupported("unknown command");
      const bool letter = it->size() == 1 && it->at(0).isLetter() && it->at(0).isLower() && !isUprightWord(name);
      return std::make_unique<Glyphs>(*it, letter);
    }
    if (c.isLetter()) return std::make_unique<Glyphs>(QString(c), true);
    if (c == '&' || c == '#' || c == '$' || c == '%' || c == '~') throw Unsupported("special character");
    QString text(c);
    // Must come before the operator test, whose list holds the minus sign and not the hyphen typed
    // in the source.
    if (c == '-') text = QStringLiteral("−");
    if (c == '*') text = QStringLiteral("∗");
    // Relations and binary operators get room on both sides.
    if (QStringLiteral("=<>+−").contains(text)) {
      auto row = std::make_unique<Row>();
      row->items.push_back(std::make_unique<Space>(0.2));
      row->items.push_back(std::make_unique<Glyphs>(text, false));
      row->items.push_back(std::make_unique<Space>(0.2));
      return row;
    }
    return std::make_unique<Glyphs>(text, false);
  }

  // Reads atoms and their scripts up to a stop that it leaves unread, so the caller has to check
  // for it and step over it. The stop is the close character, \right when untilRight is set, or an
  // unmatched "}" when close is null.
  NodePtr parseRow(QChar close, bool untilRight = false) {
    auto row = std::make_unique<Row>();
    while (true) {
      skipSpaces();
      if (pos_ >= s_.size()) break;
      if (!close.isNull() && s_[pos_] == close) break;
      if (close.isNull() && !untilRight && s_[pos_] == '}') break;
      if (untilRight && s_.mid(pos_).startsWith(QStringLiteral("\\right"))) break;
      if (s_[pos_] == '^' || s_[pos_] == '_') {
        // A script with no base sits on an empty one.
        row->items.push_back(std::make_unique<Row>());
      } else {
        auto atom = parseAtom();
        if (!atom) break;
        row->items.push_back(std::move(atom));
      }
      skipSpaces();
      while (pos_ < s_.size() && (s_[pos_] == '^' || s_[pos_] == '_')) {
        // In "x^2_1" the second script finds the Scripts node made by the first and fills its free
        // slot, while "x^2^3" finds the slot taken and fails. A group such as "{x^2}^3" is a Row,
        // so it is wrapped afresh and accepted.
        Scripts* scripts = dynamic_cast<Scripts*>(row->items.back().get());
        if (!scripts) {
          auto wrap = std::make_unique<Scripts>();
          wrap->base = std::move(row->items.back());
          row->items.back() = std::move(wrap);
          scripts = static_cast<Scripts*>(row->items.back().get());
        }
        const bool up = s_[pos_] == '^';
        ++pos_;
        NodePtr& slot = up ? scripts->sup : scripts->sub;
        if (slot) throw Unsupported("double script");
        slot = parseArgument();
        skipSpaces();
      }
    }
    return row;
  }

  const QString& s_;
  int pos_ = 0;
};

}  // namespace

bool isSupportedTex(const QString& source) {
  try {
    // Needs no font or context, as only the grammar is checked. Blank text parses to an empty row,
    // so it is ruled out separately below.
    Parser(source).parseAll();
    return !source.trimmed().isEmpty();
  } catch (const Unsupported&) {
    return false;
  }
}

std::optional<TexImage> typesetTex(const QString& source, const QFont& font, const QColor& color, bool display,
                                   qreal devicePixelRatio) {
  if (source.trimmed().isEmpty() || source.size() > 4000) return std::nullopt;
  NodePtr root;
  try {
    root = Parser(source).parseAll();
  } catch (const Unsupported&) {
    return std::nullopt;
  }
  Context context{font, color};
  // Put back on both ways out below, because context lives on this stack frame and g must not
  // point to it after the return.
  Context* previous = g;
  g = &context;
  // A font sized in pixels reports a point size of -1, and 11 is used instead. Display formulas
  // are a fifth larger: 10 becomes 12.
  const qreal size = (font.pointSizeF() > 0 ? font.pointSizeF() : 11.0) * (display ? 1.2 : 1.0);
  const Box box = root->layout(size);
  const qreal pad = 1;
  const QSizeF logical(std::ceil(box.width + 2 * pad), std::ceil(box.ascent + box.descent + 2 * pad));
  // Negative spaces can leave no width at all: "\!\!" at size 11 measures -3.74, which is still
  // below zero with the padding. The upper limits bound the memory one formula can take, before
  // the pixel ratio is applied.
  if (logical.width() <= 0 || logical.height() <= 0 || logical.width() > 8000 || logical.height() > 2000) {
    g = previous;
    return std::nullopt;
  }
  const qreal dpr = std::max(1.0, devicePixelRatio);
  // Allocated in device pixels, while the ratio set next lets painting go on in logical units: 23
  // wide at ratio 2 gives 46 pixels.
  QImage image((logical * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(Qt::transparent);
  {
    // The painter lives in its own block so that it has finished with the image before the image
    // is copied into the result.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    root->paint(p, QPointF(pad, pad + box.ascent), size);
  }
  g = previous;
  // The baseline includes the top padding, matching the point at which the root was painted.
  return TexImage{image, pad + box.ascent};
}

}  // namespace vadavuv::ui
