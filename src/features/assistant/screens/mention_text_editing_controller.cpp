/*
 * Finds mention tokens in plain text and lets a text field draw those with a registered result as
 * chips over their characters. Tokens are searched for again on each call and looked up by their
 * full text in MentionTokenCache, so no chip positions are stored. The field's paintEvent lets the
 * base class paint the text first, then draws on top. Its height follows the wrapped line count
 * through fitHeight, run when the text, size or line limit changes.
 */
#include "features/assistant/screens/mention_text_editing_controller.h"

#include "features/assistant/screens/mention_parser.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

namespace vadavuv::assistant {

const QRegularExpression& mentionTokenPattern() {
  static const QRegularExpression pattern(QStringLiteral("@([a-zA-Z0-9_]+)/([a-zA-Z0-9_-]+)"));
  return pattern;
}

// The key is the token exactly as it stands in the text, case included, so itemId must consist of
// letters, digits, "_" and "-", or no match can lead to it. Registering the same token again
// replaces its result.
void MentionTokenCache::registerTokenData(const QString& domain, const QString& itemId, const search::SearchResult& result) {
  data_[QStringLiteral("@") + domain + QStringLiteral("/") + itemId] = result;
}

void MentionTokenCache::removeTokenFromCache(const QString& domain, const QString& itemId) {
  data_.erase(QStringLiteral("@") + domain + QStringLiteral("/") + itemId);
}

std::vector<MentionToken> MentionTokenCache::getMentionTokens(const QString& text) const {
  std::vector<MentionToken> out;
  auto it = mentionTokenPattern().globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    MentionToken token;
    token.text = m.captured(0);
    token.start = int(m.capturedStart(0));
    token.end = int(m.capturedEnd(0));
    token.domain = m.captured(1);
    token.itemId = m.captured(2);
    if (const auto found = data_.find(token.text); found != data_.end()) token.data = found->second;
    out.push_back(std::move(token));
  }
  return out;
}

// Compares only at the recorded offsets: "@sleep/7" recorded at 3 to 11 is dropped when "hi
// @sleep/7" becomes "oh hi @sleep/7", though it still stands further on. Offsets must be moved
// with the text beforehand if such tokens are to survive.
std::vector<QString> dropBrokenMentionTokens(std::map<QString, MentionToken>& tokens, const QString& text) {
  std::vector<QString> removed;
  for (auto it = tokens.begin(); it != tokens.end();) {
    const MentionToken& t = it->second;
    const bool intact = t.start >= 0 && t.start <= t.end && t.end <= text.size() && text.mid(t.start, t.end - t.start) == t.text;
    if (intact) {
      ++it;
      continue;
    }
    removed.push_back(it->first);
    it = tokens.erase(it);
  }
  return removed;
}

MentionTextEdit::MentionTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setFrameShape(QFrame::NoFrame);
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setAutoFillBackground(false);
  setBackgroundVisible(false);
  setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
  connect(this, &QPlainTextEdit::textChanged, this, [this] { fitHeight(); });
  fitHeight();
}

int MentionTextEdit::cursorPosition() const { return textCursor().position(); }

void MentionTextEdit::setCursorPosition(int position) {
  QTextCursor cursor = textCursor();
  // QTextCursor refuses a position outside the document, so it is brought into range first.
  cursor.setPosition(std::clamp(position, 0, int(toPlainText().size())));
  setTextCursor(cursor);
}

void MentionTextEdit::setMaxLines(int lines) {
  maxLines_ = std::max(1, lines);
  fitHeight();
}

void MentionTextEdit::fitHeight() {
  const int line = fontMetrics().lineSpacing();
  int lines = 0;
  // Counts wrapped lines, not paragraphs; a block not laid out yet counts as one. With a limit of
  // 4, paragraphs of 1, 1 and 3 lines make 5, held to 4.
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) lines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
  lines = std::clamp(lines, 1, maxLines_);
  const int h = lines * line + int(document()->documentMargin() * 2) + contentsMargins().top() + contentsMargins().bottom() + 2;
  // Setting a height leads back here through resizeEvent; that pass finds it unchanged and stops.
  if (height() != h) setFixedHeight(h);
}

void MentionTextEdit::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  // A new width rewraps the text, so lines are counted after the base class has handled the
  // resize.
  fitHeight();
}

void MentionTextEdit::keyPressEvent(QKeyEvent* event) {
  // The owner sees the key before the editor does; when it returns true, the base class doesn't
  // get the key.
  if (keyHandler_ && keyHandler_(event)) {
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void MentionTextEdit::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  Q_EMIT focusChanged(true);
}

void MentionTextEdit::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  Q_EMIT focusChanged(false);
}

std::vector<MentionTextEdit::Chip> MentionTextEdit::chips() const {
  std::vector<Chip> out;
  const QString text = toPlainText();
  for (const auto& token : cache_.getMentionTokens(text)) {
    if (!token.data) continue;
    QTextCursor a(document());
    a.setPosition(token.start);
    QTextCursor b(document());
    b.setPosition(token.end);
    // These are viewport coordinates, so chips scroll with the text. A chip is 20 px high, centred
    // on the line, and as wide as the characters it stands for.
    const QRect ra = cursorRect(a);
    const QRect rb = cursorRect(b);
    // A token broken over two lines stays plain text.
    if (ra.top() != rb.top() || rb.left() <= ra.left()) continue;
    out.push_back({QRect(ra.left(), ra.center().y() - 10, rb.left() - ra.left(), 20), token.data->toDisplayString()});
  }
  return out;
}

void MentionTextEdit::paintEvent(QPaintEvent* event) {
  QPlainTextEdit::paintEvent(event);
  const auto chipList = chips();
  if (chipList.empty()) return;
  const auto& theme = ui::currentTheme();
  QPainter p(viewport());
  p.setRenderHint(QPainter::Antialiasing);
  const QString text = toPlainText();
  const auto tokens = cache_.getMentionTokens(text);
  size_t i = 0;
  for (const auto& token : tokens) {
    if (!token.data || i >= chipList.size()) continue;
    const Chip& chip = chipList[i++];
    QPainterPath path;
    path.addRoundedRect(QRectF(chip.rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // The chip covers the token's characters.
    p.fillPath(path, theme.colorScheme.surface);
    // This tint is translucent: without the surface fill under it the letters would show through.
    p.fillPath(path, ui::withOpacity(theme.colorScheme.primary, 0.15));
    p.setPen(QPen(ui::withOpacity(theme.colorScheme.outline, 0.4), 1));
    p.drawPath(path);
    const QColor ink = ui::withOpacity(theme.colorScheme.onSurface, 0.9);
    QRect inner = chip.rect.adjusted(4, 0, -4, 0);
    p.setFont(ui::lucideFont(11));
    p.setPen(ink);
    const QRect iconRect(inner.left(), inner.top(), 12, inner.height());
    p.drawText(iconRect, Qt::AlignCenter, QString(QChar(mentionDomainForKey(token.domain).icon)));
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::Medium);
    p.setFont(f);
    // The icon takes 12 px and a gap of 3: a chip 100 wide leaves 92 inside and 77 for the label,
    // which is elided because the chip can't grow past its characters.
    const QRect labelRect = inner.adjusted(15, 0, 0, 0);
    p.drawText(labelRect, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(f).elidedText(chip.label, Qt::ElideRight, labelRect.width()));
  }
}

}  // namespace vadavuv::assistant

#include "moc_mention_text_editing_controller.cpp"
