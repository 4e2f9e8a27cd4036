/*
 * Shows an icon and a title in the middle of the page and recolours them when the theme changes.
 */
#include "vadavuv_app/main_placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

namespace vadavuv::app {

MainPlaceholderPage::MainPlaceholderPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("mainPlaceholderPage"));
  // A child widget does not paint its palette's window colour by itself; without this the page
  // background set in applyTheme would not show.
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->addStretch(1);
  layout->addWidget(new ui::VadavuvIcon(ui::LucideIcon::activity, 40, this), 0, Qt::AlignHCenter);
  layout->addSpacing(12);
  auto* title = new QLabel(QStringLiteral("Vadavuv"), this);
  title->setObjectName(QStringLiteral("mainPlaceholderTitle"));
  layout->addWidget(title, 0, Qt::AlignHCenter);
  layout->addStretch(1);
  // Called after the title exists, because applyTheme finds the label by its object name.
  applyTheme();
  connect(&ui::ThemeController::instance(), &ui::ThemeController::changed, this, &MainPlaceholderPage::applyTheme);
}

void MainPlaceholderPage::applyTheme() {
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  QPalette p = palette();
  p.setColor(QPalette::Window, theme.pageBackground);
  p.setColor(QPalette::WindowText, theme.colorScheme.onSurface);
  setPalette(p);
  // The name must match the one set in the constructor, otherwise the title keeps its default
  // font.
  if (auto* title = findChild<QLabel*>(QStringLiteral("mainPlaceholderTitle"))) title->setFont(theme.titleLarge.font());
}

}  // namespace vadavuv::app
