#pragma once

#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"

#include <QWidget>

#include <functional>

class QLabel;
class QVariantAnimation;

namespace vadavuv::ui {

class VadavuvCheckbox;

// Bordered chip of a check box, a monospace label and, while checked, a dropdown (a chart series
// switched on and put on an axis).
class VadavuvChipWithDropdown : public QWidget {
  Q_OBJECT

 public:
  VadavuvChipWithDropdown(const QString& label, bool isChecked, const QStringList& itemLabels, int currentIndex,
                          const QString& placeholder, int dropdownWidth, QWidget* parent = nullptr);

  void setOnCheckedChanged(std::function<void(bool)> action) { onCheckedChanged_ = std::move(action); }
  void setOnChanged(std::function<void(int)> action);
  VadavuvCheckbox* checkbox() const { return checkbox_; }
  VadavuvDropdownButton* dropdown() const { return dropdown_; }
  // A label that is a display name ("Heart rate") rather than a key reads in the given face.
  void setLabelFont(const QFont& font);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  VadavuvCheckbox* checkbox_;
  QLabel* label_ = nullptr;
  VadavuvDropdownButton* dropdown_ = nullptr;
  std::function<void(bool)> onCheckedChanged_;
};

// Selectable chip with a monospace label, drawn inverted against the theme when selected and
// growing to 110 % with an elastic settle.
class VadavuvTextFilterChip : public QWidget {
  Q_OBJECT

 public:
  VadavuvTextFilterChip(const QString& label, bool selected, QWidget* parent = nullptr);

  void setOnSelected(std::function<void(bool)> action) { onSelected_ = std::move(action); }
  // The owner flips `selected` in its handler.
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  double scale() const;
  QColor textColor() const;
  QColor backgroundColor() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString label_;
  bool selected_;
  QVariantAnimation* animation_;
  std::function<void(bool)> onSelected_;
};

}  // namespace vadavuv::ui
