#pragma once

#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace vadavuv::ui {
class VadavuvIconButton;
}

namespace vadavuv::ui::components {

// Removable chip naming one data column: grows in, enlarges 5 % on hover, shrinks away before
// `onRemove` runs.
class ColumnChip : public QWidget {
  Q_OBJECT

 public:
  ColumnChip(const QString& label, std::function<void()> onRemove, bool isRequired, QWidget* parent = nullptr);

  double scale() const;
  bool isHovered() const { return hovered_; }
  VadavuvIconButton* removeButton() const { return remove_; }
  VadavuvIconButton* requiredButton() const { return required_; }
  void onHoverChange(bool hovered);
  void animateRemoval();
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QString label_;
  std::function<void()> onRemove_;
  bool hovered_ = false;
  QVariantAnimation* entry_;
  QVariantAnimation* exit_;
  QVariantAnimation* hover_;
  VadavuvIconButton* remove_ = nullptr;
  VadavuvIconButton* required_ = nullptr;
};

}  // namespace vadavuv::ui::components
