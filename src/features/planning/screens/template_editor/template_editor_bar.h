#pragma once

#include <QWidget>

class QLabel;

namespace vadavuv::ui {
class VadavuvButton;
}

namespace vadavuv::planning {

// The template editor's top bar: back, the title ("Create"/"Edit"), the assistant control and
// Save (or Update) with its "Saving" in its place while a save runs.
class TemplateEditorBar : public QWidget {
  Q_OBJECT

 public:
  // Without an assistant the bar has no control for it.
  TemplateEditorBar(bool editing, bool hasAssistant, QWidget* parent);

  // Save is offered for a valid title; the assistant control opens a hidden panel ("vadavuv.ai")
  // or collapses a shown one.
  void setState(bool canSave, bool saving, bool assistantShown);
  // Under a phone page's app bar, which has the title.
  void hideTitle();

 Q_SIGNALS:
  void backPressed();
  void savePressed();
  void assistantOpenPressed();
  void assistantCollapsePressed();

 private:
  bool hasAssistant_;
  QLabel* title_ = nullptr;
  QWidget* assistantControl_ = nullptr;
  ui::VadavuvButton* save_ = nullptr;
  QLabel* saving_ = nullptr;
};

}  // namespace vadavuv::planning
