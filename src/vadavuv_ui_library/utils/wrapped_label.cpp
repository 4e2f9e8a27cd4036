/*
 * Caches what is costly about wrapped text: WrappedLabel the heights by width, PicturedLabel the
 * drawn pixels. Each cache is checked when it is used, by comparing against the values it was made
 * from, and is also dropped in changeEvent() for changes that those comparisons don't cover.
 */
#include "vadavuv_ui_library/utils/wrapped_label.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace vadavuv::ui {

namespace {
constexpr std::size_t kWidthsKept = 4;
}

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setWordWrap(true); }

int WrappedLabel::heightForWidth(int width) const {
  // Any difference makes all kept heights stale, so they go together and the new values are noted.
  if (text() != measuredText_ || font() != measuredFont_ || margin() != measuredMargin_ || indent() != measuredIndent_ ||
      textFormat() != measuredFormat_) {
    heights_.clear();
    measuredText_ = text();
    measuredFont_ = font();
    measuredMargin_ = margin();
    measuredIndent_ = indent();
    measuredFormat_ = textFormat();
  }
  for (const auto& [w, h] : heights_) {
    if (w == width) return h;
  }
  // Drops the width measured first, even if it was asked for again since: after 100, 200, 300 and
  // 400, asking for 500 drops 100.
  if (heights_.size() >= kWidthsKept) heights_.erase(heights_.begin());
  heights_.emplace_back(width, QLabel::heightForWidth(width));
  return heights_.back().second;
}

void WrappedLabel::changeEvent(QEvent* event) {
  // Contents margins and style change the answer too.
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::ContentsRectChange) heights_.clear();
  QLabel::changeEvent(event);
}

void PicturedLabel::paintEvent(QPaintEvent*) {
  const qreal dpr = devicePixelRatioF();
  // Text and size are compared here because changeEvent() below doesn't watch for them.
  if (picture_.isNull() || picture_.deviceIndependentSize() != QSizeF(size()) ||
      !qFuzzyCompare(picture_.devicePixelRatio(), dpr) || drawnText_ != text()) {
    picture_ = QPixmap(size() * dpr);
    picture_.setDevicePixelRatio(dpr);
    picture_.fill(Qt::transparent);
    // As a label draws plain text.
    QPainter into(&picture_);
    // A painter on a pixmap does not take over the label's font, so it is set by hand.
    into.setFont(font());
    const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) | (wordWrap() ? Qt::TextWordWrap : 0);
    style()->drawItemText(&into, contentsRect(), flags, palette(), isEnabled(), text(), foregroundRole());
    drawnText_ = text();
  }
  QPainter p(this);
  p.drawPixmap(0, 0, picture_);
}

void PicturedLabel::changeEvent(QEvent* event) {
  // Only empties the picture; the next paint draws it anew, so several changes in a row cost one
  // redraw.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
      event->type() == QEvent::StyleChange || event->type() == QEvent::EnabledChange)
    picture_ = QPixmap();
  WrappedLabel::changeEvent(event);
}

}  // namespace vadavuv::ui
