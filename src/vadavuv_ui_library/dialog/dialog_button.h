#pragma once

#include "vadavuv_ui_library/dialog/dialog_action_style.h"

#include <QPushButton>

namespace vadavuv::ui {

// Text action button of the phone dialogs (red text for destructive actions); the desktop forms
// use the kit's outlined, filled and destructive buttons.
class DialogActionButton : public QPushButton {
  Q_OBJECT

 public:
  DialogActionButton(const QString& label, VadavuvDialogActionStyle style, bool phone, QWidget* parent = nullptr);
  VadavuvDialogActionStyle style() const { return style_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  VadavuvDialogActionStyle style_;
  bool phone_;
  bool hovered_ = false;
};

}  // namespace vadavuv::ui
