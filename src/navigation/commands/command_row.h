#pragma once

#include <QWidget>

#include <functional>

#include "navigation/commands/command.h"

namespace vadavuv::ui::components {

// One line of the palette: icon, name, the secondary line and the tag chips.
class CommandRow : public QWidget {
  Q_OBJECT

 public:
  CommandRow(const Command& command, bool phoneForm, QWidget* parent = nullptr);

  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  QString name() const { return name_; }

  std::function<void()> onHover;
  std::function<void()> onTap;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString name_;
  bool ask_;  // the "Ask vadavuv.ai" line, drawn in the accent colour
  bool selected_ = false;
  bool phone_;
};

}  // namespace vadavuv::ui::components
