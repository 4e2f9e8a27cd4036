#pragma once

#include <QWidget>

class QBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace vadavuv::planning {

class TemplateAssistantPane;

// The template editor's body: the properties' column and the structure's beside it, with the
// assistant after them. The structure joins the properties' column while the assistant is shown
// and on a narrow window, where everything stacks.
class TemplateEditorColumns : public QWidget {
  Q_OBJECT

 public:
  // Made before its parts: its columns come first in the keyboard's order.
  explicit TemplateEditorColumns(QWidget* parent);

  void setParts(QWidget* properties, QWidget* structure, TemplateAssistantPane* assistant);

  // Places the parts for the window's width and the assistant's slide.
  void relayout();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool narrow() const;

  QWidget* properties_ = nullptr;
  QWidget* structure_ = nullptr;
  TemplateAssistantPane* assistant_ = nullptr;
  QBoxLayout* body_ = nullptr;
  QScrollArea* leftScroll_ = nullptr;
  QVBoxLayout* leftColumn_ = nullptr;
  QScrollArea* middleScroll_ = nullptr;
  QVBoxLayout* middleColumn_ = nullptr;
  QWidget* divider_ = nullptr;
};

}  // namespace vadavuv::planning
