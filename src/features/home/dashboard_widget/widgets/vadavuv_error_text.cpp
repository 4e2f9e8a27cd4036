/*
 * Shows an error icon above a centred, wrapping message, both in the theme's error colour.
 */
#include "features/home/dashboard_widget/widgets/vadavuv_error_text.h"

#include "features/training/screens/components/details_text.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vadavuv::home {

VadavuvErrorText::VadavuvErrorText(const QString& message, QWidget* parent) : QWidget(parent) {
  const auto& theme = ui::currentTheme();
  const QColor error = theme.colorScheme.error;
  // The size is picked once, from the parent's size class: 32 on mobile, 48 otherwise.
  auto* icon = new ui::VadavuvIcon(ui::LucideIcon::circleAlert, ui::isMobileSize(parent) ? 32 : 48, this);
  icon->setColor(error);
  message_ = training::styledLabel(message, theme.titleSmall, this, error);
  message_->setObjectName(QStringLiteral("widgetErrorText"));
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(8);
  // This stretch and the one after the message share the spare height, keeping the pair vertically
  // centred.
  layout->addStretch();
  layout->addWidget(icon, 0, Qt::AlignHCenter);
  // Added without an alignment, so the label gets the full width to wrap in.
  layout->addWidget(message_);
  layout->addStretch();
}

QString VadavuvErrorText::message() const { return message_->text(); }

}  // namespace vadavuv::home

#include "moc_vadavuv_error_text.cpp"
