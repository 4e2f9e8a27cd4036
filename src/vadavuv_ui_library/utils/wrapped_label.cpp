#include "vadavuv_ui_library/utils/wrapped_label.h"

#include <QEvent>

namespace vadavuv::ui {

namespace {
constexpr std::size_t kWidthsKept = 4;
}

WrappedLabel::WrappedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setWordWrap(true); }

int WrappedLabel::heightForWidth(int width) const {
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
  if (heights_.size() >= kWidthsKept) heights_.erase(heights_.begin());
  heights_.emplace_back(width, QLabel::heightForWidth(width));
  return heights_.back().second;
}

void WrappedLabel::changeEvent(QEvent* event) {
  // Contents margins and style change the answer too.
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::ContentsRectChange) heights_.clear();
  QLabel::changeEvent(event);
}

}  // namespace vadavuv::ui
