/*
 * Stacks the given widgets in one vertically scrolling column, in the order passed, and skips null
 * entries so that callers can pass nullptr for a section that does not apply.
 */
#include "features/settings_pages/mobile/ios_settings_scroll_view.h"

#include <QVBoxLayout>

namespace vadavuv::settings {

IosSettingsScrollView::IosSettingsScrollView(const std::vector<QWidget*>& children, QWidget* parent)
    : QScrollArea(parent) {
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 8, 0, 16);
  layout->setSpacing(8);
  for (QWidget* child : children) {
    if (child) layout->addWidget(child);
  }
  // Takes up the spare height, so a short list stays at the top.
  layout->addStretch(1);
  setWidget(column);
}

}  // namespace vadavuv::settings

#include "moc_ios_settings_scroll_view.cpp"
