#pragma once

#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QWidget>

#include <functional>

namespace vadavuv::ui {
class VadavuvCheckbox;
class VadavuvTextFieldWithSave;
}

namespace vadavuv::ui::components {

// The "Header" block of the widget editors: the title (with its save button) and "Show title".
// Every edit goes to the callback as a whole changed copy of the widget document.
class WidgetHeaderEditor : public QWidget {
  Q_OBJECT

 public:
  using OnWidgetChanged = std::function<void(const ui::VadavuvWidgetSpecV2&)>;

  WidgetHeaderEditor(ui::VadavuvWidgetSpecV2 widget, OnWidgetChanged onWidgetChanged, QWidget* parent = nullptr);

  // The embedding editor hands over a new document (after its own edits or an outside change).
  void setWidget(const ui::VadavuvWidgetSpecV2& widget);
  const ui::VadavuvWidgetSpecV2& widget() const { return widget_; }


  void saveTitle(const QString& title);
  void saveHideHeader(bool hide);

 private:
  void applyShowTitleField();

  ui::VadavuvWidgetSpecV2 widget_;
  OnWidgetChanged onWidgetChanged_;
  bool showTitleField_ = true;
  QWidget* titleRow_ = nullptr;
  ui::VadavuvTextFieldWithSave* titleField_ = nullptr;
  ui::VadavuvCheckbox* showTitleBox_ = nullptr;
};

}  // namespace vadavuv::ui::components
