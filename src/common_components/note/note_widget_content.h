#pragma once

#include "utils/observable.h"

#include <QWidget>

#include <memory>

namespace vadavuv::ui {
class NoteWidget;
}

namespace vadavuv::ui::components {

class NoteWidgetController;

// The note tile's content: the controller's text, or "-" while the document has no content.
class NoteWidgetContent : public QWidget {
  Q_OBJECT

 public:
  NoteWidgetContent(std::shared_ptr<NoteWidgetController> controller, QWidget* parent = nullptr);
  ~NoteWidgetContent() override;

  ui::NoteWidget* note() const { return note_; }

 private:
  void refresh();

  std::shared_ptr<NoteWidgetController> controller_;
  Subscription subscription_;
  ui::NoteWidget* note_;
};

}  // namespace vadavuv::ui::components
