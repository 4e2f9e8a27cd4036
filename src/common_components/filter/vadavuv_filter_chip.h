#pragma once

#include "vadavuv_ui_library/common/models/vadavuv_filter.h"

#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace vadavuv::ui {
class VadavuvIconButton;
}

namespace vadavuv::ui::components {

// One filter condition as a small chip: "metric op value" (several values as "(a OR b)"), a
// remove button that lets the chip shrink away before `onRemove`, an optional edit button.
class VadavuvFilterChip : public QWidget {
  Q_OBJECT

 public:
  VadavuvFilterChip(VadavuvFilter filter, std::function<void()> onRemove, std::function<void()> onEdit = {},
                    QWidget* parent = nullptr);

  const VadavuvFilter& filter() const { return filter_; }
  QString label() const { return label_; }
  double scale() const;
  bool isHovered() const { return hovered_; }
  VadavuvIconButton* removeButton() const { return remove_; }
  VadavuvIconButton* editButton() const { return edit_; }
  QVariantAnimation* exitAnimation() const { return exit_; }
  void onHoverChange(bool hovered);
  void animateRemoval();
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QFont labelFont() const;

  VadavuvFilter filter_;
  QString label_;
  std::function<void()> onRemove_;
  std::function<void()> onEdit_;
  bool hovered_ = false;
  QVariantAnimation* entry_;
  QVariantAnimation* exit_;
  QVariantAnimation* hover_;
  VadavuvIconButton* remove_ = nullptr;
  VadavuvIconButton* edit_ = nullptr;
};

// "training.type = (running OR cycling)"; one value without brackets; none: metric and operator.
QString filterChipLabel(const VadavuvFilter& filter);

}  // namespace vadavuv::ui::components
