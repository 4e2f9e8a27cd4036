/*
 * Stacks a title, a wrapped sentence and a column of action widgets at the top of the page, and
 * restyles both labels on every theme change.
 */
#include "navigation/empty_feature_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::navigation {

EmptyFeaturePage::EmptyFeaturePage(const QString& title, const QString& comingText, QWidget* parent)
    : QWidget(parent), title_(new QLabel(title)), text_(new QLabel(comingText)), actions_(new QVBoxLayout) {
  setObjectName(QStringLiteral("emptyFeaturePage"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(32, 28, 32, 28);
  layout->setSpacing(0);
  title_->setObjectName(QStringLiteral("emptyFeaturePageTitle"));
  layout->addWidget(title_);
  layout->addSpacing(8);
  text_->setObjectName(QStringLiteral("emptyFeaturePageText"));
  text_->setWordWrap(true);
  // With the 32 px side margins, the text stops widening once the page is 624 px wide.
  text_->setMaximumWidth(560);
  layout->addWidget(text_);
  layout->addSpacing(16);
  actions_->setSpacing(8);
  layout->addLayout(actions_);
  layout->addStretch(1);
  applyTheme();
  // The signal covers only later changes, so the direct call above sets the first look; the
  // connection ends with the page.
  connect(&ui::ThemeController::instance(), &ui::ThemeController::changed, this, &EmptyFeaturePage::applyTheme);
}

QString EmptyFeaturePage::title() const { return title_->text(); }
QString EmptyFeaturePage::comingText() const { return text_->text(); }

// The nested layout makes the page the action's parent, so the page deletes it; left alignment
// keeps it from stretching across the column.
void EmptyFeaturePage::addAction(QWidget* action) { actions_->addWidget(action, 0, Qt::AlignLeft); }

void EmptyFeaturePage::applyTheme() {
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  title_->setFont(theme.titleLarge.withWeight(600).font());
  // Edits a copy of the palette, so its other colour roles survive.
  QPalette titlePalette = title_->palette();
  titlePalette.setColor(QPalette::WindowText, theme.colorScheme.onSurface);
  title_->setPalette(titlePalette);
  text_->setFont(theme.bodyMedium.font());
  QPalette textPalette = text_->palette();
  textPalette.setColor(QPalette::WindowText, ui::withOpacity(theme.colorScheme.onSurface, 0.7));
  text_->setPalette(textPalette);
}

}  // namespace vadavuv::navigation

#include "moc_empty_feature_page.cpp"
