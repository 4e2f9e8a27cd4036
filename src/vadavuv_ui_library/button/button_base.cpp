/*
 * Gives buttons a press action, a hover fade and one refresh path. Label, action, theme and
 * window-width changes end in refresh, which lets the subclass adjust itself and then asks for
 * layout and paint; hovering moves hoverLevel_ between 0 and 1 and only repaints.
 */
#include "vadavuv_ui_library/button/button_base.h"

#include <QVariantAnimation>

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::ui {

ButtonBase::ButtonBase(QWidget* parent) : QAbstractButton(parent) {
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::StrongFocus);
  hoverAnimation_ = new QVariantAnimation(this);
  hoverAnimation_->setDuration(200);
  connect(hoverAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    hoverLevel_ = v.toReal();
    update();
  });
  connect(this, &QAbstractButton::clicked, this, [this] {
    // Looked up at click time, so setOnPressed can swap the action without reconnecting.
    if (onPressed_) onPressed_();
  });
  connect(&ThemeController::instance(), &ThemeController::changed, this, &ButtonBase::refresh);
  new WindowWidthWatcher(this, [this] { refresh(); });
}

void ButtonBase::setOnPressed(std::function<void()> action) {
  onPressed_ = std::move(action);
  refresh();
}

void ButtonBase::setLabel(const QString& label) {
  setText(label);
  refresh();
}

bool ButtonBase::isCompact() const { return isMobileSize(this); }

void ButtonBase::refresh() {
  // Runs first so that layout sees the new size. An override must not call setLabel or
  // setOnPressed, which would come back here without end.
  updateState();
  updateGeometry();
  update();
}

void ButtonBase::animateHover(qreal to) {
  hoverAnimation_->stop();
  // Starts from the current level, so a pointer leaving at 0.4 fades from 0.4 and does not jump to
  // 1.
  hoverAnimation_->setStartValue(hoverLevel_);
  hoverAnimation_->setEndValue(to);
  hoverAnimation_->start();
}

void ButtonBase::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  animateHover(1);
}

void ButtonBase::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  animateHover(0);
}

}  // namespace vadavuv::ui

#include "moc_button_base.cpp"
