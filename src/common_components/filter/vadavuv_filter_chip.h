#pragma once

#include "common_components/widgets/column_chip/removable_chip.h"
#include "widget_spec/vadavuv_filter.h"

namespace vadavuv::ui {
class VadavuvIconButton;
}

namespace vadavuv::ui::components {

// One filter condition as a small chip: "metric op value" (several values as "(a OR b)"), a
// remove button that lets the chip shrink away before `onRemove`, an optional edit button.
class VadavuvFilterChip : public RemovableChip {
  Q_OBJECT

 public:
  VadavuvFilterChip(VadavuvFilter filter, std::function<void()> onRemove, std::function<void()> onEdit = {},
                    QWidget* parent = nullptr);

  const VadavuvFilter& filter() const { return filter_; }
  VadavuvIconButton* removeButton() const { return remove_; }

 protected:
  Look look() const override;

 private:
  VadavuvFilter filter_;
  std::function<void()> onEdit_;
  VadavuvIconButton* remove_ = nullptr;
  VadavuvIconButton* edit_ = nullptr;
};

// "training.type = (running OR cycling)"; one value without brackets; none: metric and operator.
QString filterChipLabel(const VadavuvFilter& filter);

}  // namespace vadavuv::ui::components
