/*
 * Shows a centred icon and a text on a themed background: the constructor builds the page and
 * starts an endless animation that recolours the icon, while applyTheme() sets the background,
 * text colour and font, once at construction and again on each theme change.
 */
#include "vadavuv_app/app_loading_placeholder.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

namespace vadavuv::app {

AppLoadingPlaceholder::AppLoadingPlaceholder(const QString& text, QWidget* parent)
    : QWidget(parent),
      icon_(new ui::VadavuvIcon(ui::LucideIcon::bike, 48, this)),
      label_(new QLabel(text, this)),
      pulse_(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("appLoadingPlaceholder"));
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->addStretch(1);
  layout->addWidget(icon_, 0, Qt::AlignHCenter);
  layout->addSpacing(16);
  layout->addWidget(label_, 0, Qt::AlignHCenter);
  layout->addStretch(1);

  // The bike fades in and out while the page waits.
  pulse_->setStartValue(1.0);
  // Start and end values are equal, so the loops join without a jump: alpha is about 0.675 at 350
  // ms, 0.35 at 700 ms and 1.0 again at 1400 ms.
  pulse_->setKeyValueAt(0.5, 0.35);
  pulse_->setEndValue(1.0);
  pulse_->setDuration(1400);
  pulse_->setLoopCount(-1);
  connect(pulse_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    // Read at each tick, so a new theme's primary colour reaches the icon from here; applyTheme()
    // does not touch the icon.
    QColor c = ui::currentTheme().colorScheme.primary;
    c.setAlphaF(value.toReal());
    icon_->setColor(c);
  });
  pulse_->start();

  applyTheme();
  connect(&ui::ThemeController::instance(), &ui::ThemeController::changed, this, &AppLoadingPlaceholder::applyTheme);
}

QString AppLoadingPlaceholder::text() const { return label_->text(); }

void AppLoadingPlaceholder::applyTheme() {
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  QPalette p = palette();
  p.setColor(QPalette::Window, theme.pageBackground);
  p.setColor(QPalette::WindowText, theme.colorScheme.onSurface);
  setPalette(p);
  label_->setFont(theme.bodyMedium.font());
}

}  // namespace vadavuv::app

#include "moc_app_loading_placeholder.cpp"
