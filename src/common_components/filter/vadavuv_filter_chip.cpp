/*
 * Shows one filter condition as a removable chip with an optional edit button. The label is made
 * from the condition once, at construction, while `look` reads the current theme on every call.
 * Editing goes straight to `onEdit_`; removal is handed to the base class, which received the
 * `onRemove` callback.
 */
#include "common_components/filter/vadavuv_filter_chip.h"

#include "common_components/filter/filter_text.h"
#include "l10n/texts/explorer_texts.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/dialog/kit_style.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QHBoxLayout>

namespace vadavuv::ui::components {
// One value gives "tags = run", two give "tags = (run OR bike)", and none leaves just the metric
// and the operator.
QString filterChipLabel(const VadavuvFilter& filter) {
  QString label = filter.metric + QLatin1Char(' ') + getQueryableItemFilterComparisonString(filter.comparison);
  const QStringList values = filterValueTexts(filter);
  if (values.size() == 1) {
    label += QLatin1Char(' ') + values.first();
  } else if (values.size() >= 2) {
    label += QStringLiteral(" (") + values.join(QStringLiteral(" OR ")) + QLatin1Char(')');
  }
  return label;
}

// The base class is initialised before the members, so the label is read from `filter` before it
// is moved into `filter_`.
VadavuvFilterChip::VadavuvFilterChip(VadavuvFilter filter, std::function<void()> onRemove,
                                     std::function<void()> onEdit, QWidget* parent)
    : RemovableChip(filterChipLabel(filter), std::move(onRemove), parent),
      filter_(std::move(filter)),
      onEdit_(std::move(onEdit)) {
  setObjectName(QStringLiteral("filterChip"));
  reserveLabel(QMargins(10, 2, 8, 2));
  row()->addSpacing(4);
  // Without an edit callback the chip has no pencil button.
  if (onEdit_) {
    edit_ = new VadavuvIconButton(LucideIcon::pencil, 10, true, this);
    edit_->setObjectName(QStringLiteral("filterChipEdit"));
    edit_->setTooltipText(l10n::uiText(l10n::ExplorerText::filterEdit));
    connect(edit_, &QAbstractButton::clicked, this, [this] {
      if (onEdit_) onEdit_();
    });
    row()->addWidget(edit_);
    row()->addSpacing(2);
  }
  remove_ = new VadavuvIconButton(LucideIcon::x, 10, true, this);
  remove_->setObjectName(QStringLiteral("filterChipRemove"));
  remove_->setTooltipText(l10n::uiText(l10n::ExplorerText::filterRemove));
  // The click starts the base's removal animation and does not call `onRemove` directly.
  connect(remove_, &QAbstractButton::clicked, this, &VadavuvFilterChip::animateRemoval);
  row()->addWidget(remove_);
  setToolTip(label());
}

RemovableChip::Look VadavuvFilterChip::look() const {
  const auto& scheme = currentTheme().colorScheme;
  Look l;
  l.font = currentTheme().labelSmall.font();
  // The colour is keyed by the metric alone, so conditions on the same metric share it whatever
  // their values.
  l.text = getColorForVariable(filter_.metric, scheme.dark ? Brightness::dark : Brightness::light);
  l.idleBorder = scheme.secondary;
  l.hoverShadow = kit::withOpacity(scheme.primary, 0.2);
  l.shadowOffset = 2;
  l.hoverFill = scheme.surface;
  l.hoverBorder = kit::withOpacity(scheme.primary, 0.8);
  // The bottom inset is the 0.5 of the other sides plus 2, the same amount as `shadowOffset`.
  l.inset = QMarginsF(0.5, 0.5, 0.5, 2.5);
  l.labelPadding = 2;
  return l;
}

}  // namespace vadavuv::ui::components

#include "moc_vadavuv_filter_chip.cpp"
