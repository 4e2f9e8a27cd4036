/*
 * Builds a row of checkable buttons whose ids in the button group are their label positions, so an
 * index, an id and a segment stay interchangeable. A click goes from the group's signal to
 * choose(), which stores the index, checks the button and then calls the handler. Colours come
 * from the current theme and are applied again when it changes.
 */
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
  for (int i = 0; i < labels.size(); ++i) {
    auto* button = new QPushButton(labels[i], this);
    button->setCheckable(true);
    // An index outside the labels leaves every segment unchecked.
    button->setChecked(i == selected);
    button->setCursor(Qt::PointingHandCursor);
    group_->addButton(button, i);
    layout->addWidget(button);
  }
  restyle();
  // Drawn in the theme in effect: colours kept from the theme the tile was made in vanished on
  // the other (dark text on a dark tile, white on a light one).
  connect(&ui::ThemeController::instance(), &ui::ThemeController::changed, this, [this] { restyle(); });
  // The group unchecks the former segment when another is checked, so the selection code only ever
  // checks one.
  group_->setExclusive(true);
  // idClicked follows clicks, not setChecked(), so the check made inside choose() does not lead
  // back here.
  connect(group_, &QButtonGroup::idClicked, this, [this](int id) { choose(id); });
}

void SegmentedChoice::restyle() {
  // The theme's segmented-button colours: every segment's text in its own ground's contrast.
  const auto& style = ui::currentTheme().segmentedButton;
  // The group lists buttons in the order they were added, which decides the rounded corners: of
  // three, 0 rounds left, 2 right, 1 none.
  const auto buttons = group_->buttons();
  for (int i = 0; i < buttons.size(); ++i) {
    const QString radius = i == 0 ? QStringLiteral("border-top-left-radius:8px;border-bottom-left-radius:8px;")
                           : i == buttons.size() - 1
                               ? QStringLiteral("border-top-right-radius:8px;border-bottom-right-radius:8px;")
                               : QString();
    buttons[i]->setStyleSheet(QStringLiteral("QPushButton{padding:4px 12px;border:1px solid %1;%2background:%3;color:%4;}"
                                             "QPushButton:checked{background:%5;color:%6;}")
                                  .arg(style.border.name(), radius, style.unselectedBackground.name(QColor::HexArgb),
                                       style.unselectedForeground.name(), style.selectedBackground.name(),
                                       style.selectedForeground.name()));
  }
}

void SegmentedChoice::choose(int index) {
  if (index < 0 || index >= count()) return;
  setSelectedIndex(index);
  // Called last, so a handler that reads selectedIndex() gets the new value. Choosing the current
  // segment reports it again.
  if (onChanged_) onChanged_(index);
}

void SegmentedChoice::setSelectedIndex(int index) {
  selected_ = index;
  if (auto* button = group_->button(index)) button->setChecked(true);
}

QPushButton* SegmentedChoice::segment(int index) const { return qobject_cast<QPushButton*>(group_->button(index)); }

int SegmentedChoice::count() const { return static_cast<int>(group_->buttons().size()); }

}  // namespace vadavuv::home

#include "moc_segmented_choice.cpp"
