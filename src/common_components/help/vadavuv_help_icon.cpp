/*
 * Draws an info glyph that offers its help text in one of two ways, chosen by the window's width.
 * The choice is never stored: isTappable asks for the layout each time, and size, tooltip, cursor
 * and click handling all derive from it. When the width changes, refresh applies them again.
 */
#include "common_components/help/vadavuv_help_icon.h"

#include <QMouseEvent>
#include <QPainter>

#include "l10n/texts/common_texts.h"
#include "l10n/texts/explorer_texts.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

namespace vadavuv::ui::components {

constexpr int kLeftGap = 8;

VadavuvHelpIcon::VadavuvHelpIcon(const QString& helpText, QWidget* parent)
    : QWidget(parent), helpText_(helpText) {
  // A repaint is enough here, as a theme change affects the glyph's colour but not its size.
  connect(&ui::ThemeController::instance(), &ui::ThemeController::changed, this,
          qOverload<>(&QWidget::update));
  new ui::WindowWidthWatcher(this, [this] { refresh(); });
  refresh();
}

bool VadavuvHelpIcon::isTappable() const { return ui::app_layout::isMobileSize(this); }

int VadavuvHelpIcon::glyphSize() const { return isTappable() ? 24 : 16; }

// The gap on the left is part of the widget: 32 x 24 on phone layouts, 24 x 16 otherwise.
QSize VadavuvHelpIcon::sizeHint() const { return {kLeftGap + glyphSize(), glyphSize()}; }

void VadavuvHelpIcon::refresh() {
  setFixedSize(sizeHint());
  // The tooltip is emptied on phones, where a tap shows the same text.
  setToolTip(isTappable() ? QString() : helpText_);
  setCursor(isTappable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
  update();
}

void VadavuvHelpIcon::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  ui::paintLucideIcon(p, QRectF(kLeftGap, 0, glyphSize(), glyphSize()), ui::LucideIcon::info,
                      ui::currentTheme().colorScheme.onSurface, glyphSize());
}

void VadavuvHelpIcon::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  // On desktop a click does nothing, since the tooltip already gives the text.
  if (!isTappable() || event->button() != Qt::LeftButton) return;
  ui::VadavuvDialog::alert<bool>(
      this, l10n::uiText(l10n::CommonText::helpTitle), helpText_,
      {ui::VadavuvDialogAction<bool>{l10n::uiText(l10n::CommonText::commonClose), std::nullopt,
                                     ui::VadavuvDialogActionStyle::cancel}});
}

QString filterSyntaxHelpText() {
  return l10n::uiText(l10n::ExplorerText::filterSyntaxHelp);
}

}  // namespace vadavuv::ui::components

#include "moc_vadavuv_help_icon.cpp"
