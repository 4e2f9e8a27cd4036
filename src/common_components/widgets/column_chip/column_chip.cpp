/*
 * Adds to the base chip either a cross button that starts the removal animation or, for a required
 * column without a remove callback, a disabled lock, and supplies the colours and measures the
 * base paints with.
 */
#include "common_components/widgets/column_chip/column_chip.h"

#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/kit_style.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QHBoxLayout>
#include "l10n/texts/common_texts.h"

namespace vadavuv::ui::components {

ColumnChip::ColumnChip(const QString& label, std::function<void()> onRemove, bool isRequired, QWidget* parent)
    : RemovableChip(label, std::move(onRemove), parent) {
  // Reserved here and not in the base constructor, because look() is virtual and this class's
  // version cannot be reached from there. It has to come before the buttons, which follow the
  // label in the row.
  reserveLabel(QMargins(4 + 6, 2, 4 + 6 + 2, 2));  // 2 px margin on the right
  // A callback wins over isRequired: with both given, the chip shows the cross and no lock.
  if (hasRemove()) {
    row()->addSpacing(4);
    remove_ = new VadavuvIconButton(LucideIcon::x, 10, true, this);
    // The cross alone says nothing to a screen reader or a tooltip: name what it removes.
    remove_->setTooltipText(l10n::uiText(l10n::CommonText::columnRemovePrefix) + label);
    connect(remove_, &QAbstractButton::clicked, this, &ColumnChip::animateRemoval);
    row()->addWidget(remove_);
  } else if (isRequired) {
    row()->addSpacing(4);
    required_ = new VadavuvIconButton(LucideIcon::lock, 10, true, this);
    required_->setObjectName(QStringLiteral("columnChipRequired"));
    required_->setTooltipText(l10n::uiText(l10n::CommonText::columnRequired));
    required_->setEnabledInput(false);
    row()->addWidget(required_);
  }
}

RemovableChip::Look ColumnChip::look() const {
  const auto& scheme = ThemeController::instance().theme().colorScheme;
  Look l;
  l.font = font();
  l.font.setPixelSize(11);
  l.font.setWeight(QFont::Medium);
  l.text = scheme.onSurface;
  l.idleBorder = scheme.outlineVariant;
  l.hoverShadow = QColor(0, 0, 0, 31);
  l.shadowOffset = 3;
  l.hoverFill = kit::withOpacity(scheme.surfaceContainerHigh.isValid() ? scheme.surfaceContainerHigh : scheme.surface, 0.9);
  l.hoverBorder = kit::withOpacity(scheme.primary, 0.8);
  // Half a pixel on each side keeps a 1 px border inside the widget; the right side adds the 2 px
  // of the right margin.
  l.inset = QMarginsF(0.5, 0.5, 2.5, 0.5);
  l.labelPadding = 4;
  return l;
}

}  // namespace vadavuv::ui::components

#include "moc_column_chip.cpp"
