#include "vadavuv_ui_library/loading_indicator/vadavuv_progress_indicator.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/wrapped_label.h"

namespace vadavuv::ui {

VadavuvProgressIndicator::VadavuvProgressIndicator(const QString& label, double value,
                                                   QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addSpacing(16);
  // A long status (an import's summary) wraps in a narrow window rather than being cut off.
  label_ = new WrappedLabel(label, this);
  column->addWidget(label_);
  column->addSpacing(8);
  bar_ = new QProgressBar(this);
  bar_->setTextVisible(false);
  bar_->setFixedHeight(4);
  column->addWidget(bar_);
  setValue(value);
  applyTheme();
  connect(&ThemeController::instance(), &ThemeController::changed, this,
          &VadavuvProgressIndicator::applyTheme);
}

void VadavuvProgressIndicator::setLabel(const QString& label) { label_->setText(label); }

void VadavuvProgressIndicator::setValue(double fraction) {
  if (std::isnan(fraction) || fraction <= 0) {
    bar_->setRange(0, 0);  // indeterminate
    return;
  }
  const int value = int(std::lround(std::min(1.0, fraction) * 1000));
  if (bar_->maximum() == 1000 && bar_->value() == value) return;
  // The bar repaints its window at once on a visible change, in the middle of the caller's other
  // changes and before their layout (a second paint of the whole dialog on every import report);
  // with updates held it is drawn with them in the next frame.
  bar_->setUpdatesEnabled(false);
  bar_->setRange(0, 1000);
  bar_->setValue(value);
  bar_->setUpdatesEnabled(true);
}

bool VadavuvProgressIndicator::isIndeterminate() const { return bar_->maximum() == 0; }

void VadavuvProgressIndicator::applyTheme() {
  const VadavuvThemeData& t = currentTheme();
  label_->setFont(t.labelSmall.font());
  QPalette p = label_->palette();
  p.setColor(QPalette::WindowText, t.labelSmall.color);
  label_->setPalette(p);
  QPalette bp = bar_->palette();
  bp.setColor(QPalette::Highlight, t.colorScheme.primary);
  bp.setColor(QPalette::Base, currentComponentKit().colors.muted);
  bp.setColor(QPalette::Window, currentComponentKit().colors.muted);
  bar_->setPalette(bp);
}

}  // namespace vadavuv::ui
