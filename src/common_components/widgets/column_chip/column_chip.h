#pragma once

#include "common_components/widgets/column_chip/removable_chip.h"

namespace vadavuv::ui {
class VadavuvIconButton;
}

namespace vadavuv::ui::components {

// Removable chip naming one data column; a required one shows a lock instead of the remove
// button.
class ColumnChip : public RemovableChip {
  Q_OBJECT

 public:
  ColumnChip(const QString& label, std::function<void()> onRemove, bool isRequired, QWidget* parent = nullptr);

  VadavuvIconButton* removeButton() const { return remove_; }

 protected:
  Look look() const override;

 private:
  VadavuvIconButton* remove_ = nullptr;
  VadavuvIconButton* required_ = nullptr;
};

}  // namespace vadavuv::ui::components
