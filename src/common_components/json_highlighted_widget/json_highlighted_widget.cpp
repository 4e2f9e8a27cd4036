/*
 * Turns a QVariant or a Json value into indented text and shows it, coloured by token, in a text
 * view on a rounded card. Both constructors call build() first, then choose between coloured
 * output and a plain fallback and pass the result to show(), which replaces the whole document.
 * For a QVariant the choice is made by prepareText(): no result means that fallbackText() supplies
 * uncoloured text. show() keeps the mode it used, so a theme change can redraw the same text in
 * the new colours.
 */
#include "common_components/json_highlighted_widget/json_highlighted_widget.h"

#include "common_components/json_highlighted_widget/json_tokens.h"
#include "utils/json_reader.h"
#include "vadavuv_ui_library/dialog/kit_style.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace vadavuv::ui::components {
namespace {

// A plain value as JSON; throws for what JSON cannot represent (date-times, non-finite numbers).
Json toJson(const QVariant& v, bool datesAsText) {
  // Chosen by the stored type alone, so the text "12" stays a string and is not turned into a
  // number. Lists and maps recurse, and one bad element throws out of the whole conversion: there
  // is no partial result.
  switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
      return nullptr;
    case QMetaType::Bool:
      return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
      return v.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
      return v.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = v.toDouble();
      // Checked here because the JSON library would otherwise write NaN and infinity as null,
      // which would look like real data.
      if (!std::isfinite(d)) throw std::invalid_argument("non-finite number");
      return d;
    }
    case QMetaType::QString:
      return v.toString().toStdString();
    case QMetaType::QDateTime:
      // prepareText() passes false, so a date anywhere in the value ends the coloured attempt;
      // fallbackText() passes true and gets the ISO text instead.
      if (!datesAsText) throw std::invalid_argument("date-time");
      return v.toDateTime().toString(Qt::ISODateWithMs).toStdString();
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
      Json a = Json::array();
      for (const QVariant& e : v.toList()) a.push_back(toJson(e, datesAsText));
      return a;
    }
    case QMetaType::QVariantMap: {
      Json o = Json::object();
      const QVariantMap map = v.toMap();
      for (auto it = map.begin(); it != map.end(); ++it) o[it.key().toStdString()] = toJson(*it, datesAsText);
      return o;
    }
    default:
      throw std::invalid_argument("unsupported value");
  }
}

// Indents by two spaces and leaves non-ASCII characters unescaped. The strict handler throws on
// invalid UTF-8, so callers need a try block.
QString encode(const Json& j) {
  return QString::fromStdString(j.dump(2, ' ', false, Json::error_handler_t::strict));
}

// Why a text is not shown at all: nested too deep or too large for the pretty-printer (which
// recurses and indents every level), or nothing when it can be shown.
std::optional<QString> unshownJsonReason(const QString& text) {
  auto read = readJson(text.toStdString());
  // A syntax error is no reason to hide the text, since it can still be shown as typed.
  if (read.isSuccess() || read.error().kind == JsonReadError::Kind::syntax) return std::nullopt;
  return QStringLiteral("This JSON is ") + QString::fromStdString(read.error().message) +
         QStringLiteral("; it is not shown.");
}

}  // namespace

// The string {"a":1} comes back as three indented lines, while {"a" fails to parse and comes back
// unchanged, still to be coloured. No exception leaves this method; a failed conversion becomes an
// empty result.
std::optional<QString> JsonHighlightedWidget::prepareText(const QVariant& data) {
  try {
    if (data.typeId() == QMetaType::QString) {
      const QString text = data.toString();
      auto parsed = readJson(text.toStdString());
      if (parsed.isFailure()) {
        // Over a reader limit: the empty result sends the constructor to fallbackText(), which
        // reads the text again to get the reason.
        if (parsed.error().kind != JsonReadError::Kind::syntax) return std::nullopt;
        return text;
      }
      try {
        return encode(parsed.value());
      } catch (const std::exception&) {
        return text;
      }
    }
    return encode(toJson(data, false));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Meant for data that prepareText() refused. A string yields the reason it is hidden, or itself if
// there is none; other values are converted again with dates allowed, and what still fails uses
// QVariant's own text form.
QString JsonHighlightedWidget::fallbackText(const QVariant& data) {
  if (data.typeId() == QMetaType::QString) return unshownJsonReason(data.toString()).value_or(data.toString());
  try {
    return encode(toJson(data, true));
  } catch (const std::exception&) {
    return data.toString();
  }
}

JsonHighlightedWidget::JsonHighlightedWidget(const QVariant& data, int maxHeight, QWidget* parent) : QWidget(parent) {
  // Must come before show(), which writes to view_ and reads the maximum height set there.
  build(maxHeight);
  if (auto text = prepareText(data)) {
    show(*text, true);
  } else {
    show(fallbackText(data), false);
  }
}

JsonHighlightedWidget::JsonHighlightedWidget(const Json& data, int maxHeight, QWidget* parent) : QWidget(parent) {
  build(maxHeight);
  // Tested before encode(), because dumping recurses once per nesting level and a very deep value
  // could exhaust the stack.
  if (!jsonDepthWithin(data, kDefaultJsonLimits.maxDepth)) {
    show(QStringLiteral("This JSON is nested deeper than %1 levels; it is not shown.").arg(kDefaultJsonLimits.maxDepth),
         false);
    return;
  }
  try {
    show(encode(data), true);
  } catch (const std::exception&) {
    // Reached when a string holds invalid UTF-8: the replace handler puts U+FFFD for the bad bytes
    // instead of throwing.
    show(QString::fromStdString(data.dump(2, ' ', false, Json::error_handler_t::replace)), false);
  }
}

void JsonHighlightedWidget::build(int maxHeight) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 12, 12, 12);
  view_ = new QTextEdit(this);
  view_->setObjectName(QStringLiteral("jsonText"));
  view_->setReadOnly(true);
  view_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  view_->setFrameShape(QFrame::NoFrame);
  view_->setLineWrapMode(QTextEdit::NoWrap);
  // The viewport must not paint a background, or it would cover the card drawn in paintEvent().
  view_->viewport()->setAutoFillBackground(false);
  view_->setStyleSheet(QStringLiteral("background: transparent;"));
  QFont mono(QStringLiteral("monospace"));
  mono.setStyleHint(QFont::Monospace);
  mono.setPixelSize(12);
  view_->setFont(mono);
  column->addWidget(view_);
  setMaximumHeight(maxHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Redraws from the text on screen, as the original data is not kept. Token colours are fixed in
  // the document when inserted, so the text has to be inserted again.
  kit::followTheme(this, [this] { show(view_->toPlainText(), highlighted_); });
}

void JsonHighlightedWidget::show(const QString& text, bool colour) {
  highlighted_ = colour;
  view_->clear();
  QTextCursor cursor(view_->document());
  const unsigned int onSurface = kit::onSurface(this).rgba();
  QTextCharFormat format;
  if (!colour) {
    format.setForeground(QColor::fromRgba(onSurface));
    cursor.insertText(text, format);
  } else {
    // The tokens cover the text without gaps, so inserting them in order reproduces it in full.
    for (const auto& token : tokenizeJson(text)) {
      format.setForeground(QColor::fromRgba(jsonTokenColor(token.kind, onSurface)));
      cursor.insertText(token.text, format);
    }
  }
  // Line height 1.4.
  QTextBlockFormat block;
  block.setLineHeight(140, QTextBlockFormat::ProportionalHeight);
  // Line height belongs to each block, so the whole document is selected before merging; the merge
  // leaves the character colours alone.
  cursor.select(QTextCursor::Document);
  cursor.mergeBlockFormat(block);
  view_->moveCursor(QTextCursor::Start);
  // The 24 is the layout's top and bottom margin of 12 each. With a maximum of 200, a document 100
  // px high asks for 128, while one of 300 px is held at 200 and scrolls.
  const int contentHeight = static_cast<int>(view_->document()->size().height()) + 24 + 4;
  setMinimumHeight(std::min(maximumHeight(), contentHeight));
}

QString JsonHighlightedWidget::shownText() const { return view_->toPlainText(); }

QColor JsonHighlightedWidget::colorAt(int position) const {
  QTextCursor c(view_->document());
  // charFormat() describes the character before the cursor, so the cursor is moved one past the
  // wanted one: for position 3 it ends at 4.
  c.setPosition(position);
  c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
  return c.charFormat().foreground().color();
}

void JsonHighlightedWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kit::withOpacity(kit::outline(this), 0.2), 1));
  p.setBrush(kit::surface(this));
  // The half-pixel inset keeps the 1 px outline, which is centred on its path, inside the widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace vadavuv::ui::components

#include "moc_json_highlighted_widget.cpp"
