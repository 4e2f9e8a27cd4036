#include "features/home/dashboard_widget/widgets/segmented_choice.h"

#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace vadavuv::home {

SegmentedChoice::SegmentedChoice(const QStringList& labels, int selected, std::function<void(int)> onChanged,
                                 QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)), selected_(selected), onChanged_(std::move(onChanged)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const auto& theme = ui::currentTheme();
  const QString primary = theme.colorScheme.primary.name();
  // The chosen segment's text on the primary fill: white on a white primary would vanish.
  const QString onPrimary = theme.colorScheme.onPrimary.name();
  const QString border = theme.colorScheme.outlineVariant.name();
  for (int i = 0; i < labels.size(); ++i) {
    auto* button = new QPushButton(labels[i], this);
    button->setCheckable(true);
    button->setChecked(i == selected);
    button->setCursor(Qt::PointingHandCursor);
    const QString radius = i == 0 ? QStringLiteral("border-top-left-radius:8px;border-bottom-left-radius:8px;")
                           : i == labels.size() - 1
                               ? QStringLiteral("border-top-right-radius:8px;border-bottom-right-radius:8px;")
                               : QString();
    button->setStyleSheet(QStringLiteral("QPushButton{padding:4px 12px;border:1px solid %1;%2}"
                                         "QPushButton:checked{background:%3;color:%4;border-color:%3;}")
                              .arg(border, radius, primary, onPrimary));
    group_->addButton(button, i);
    layout->addWidget(button);
  }
  group_->setExclusive(true);
  connect(group_, &QButtonGroup::idClicked, this, [this](int id) { choose(id); });
}

void SegmentedChoice::choose(int index) {
  if (index < 0 || index >= count()) return;
  setSelectedIndex(index);
  if (onChanged_) onChanged_(index);
}

void SegmentedChoice::setSelectedIndex(int index) {
  selected_ = index;
  if (auto* button = group_->button(index)) button->setChecked(true);
}

QPushButton* SegmentedChoice::segment(int index) const { return qobject_cast<QPushButton*>(group_->button(index)); }

int SegmentedChoice::count() const { return static_cast<int>(group_->buttons().size()); }

}  // namespace vadavuv::home
