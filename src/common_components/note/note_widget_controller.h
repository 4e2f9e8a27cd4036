#pragma once

#include "common_components/abstract_vadavuv_widget_controller.h"

#include <QString>

#include <optional>

namespace vadavuv::ui::components {

// The note widget's controller: the text comes from the widget document itself, so a fetch
// queries nothing. The widget dialog registers one for the preview of notes and markdown.
class NoteWidgetController : public AbstractVadavuvWidgetController {
  Q_OBJECT

 public:
  explicit NoteWidgetController(ui::VadavuvWidgetSpecV2 spec, QObject* parent = nullptr);

  void onInit() override;
  void updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) override;
  void fetchData() override {}

  // None while the document has no content.
  Observable<std::optional<QString>> noteText;
};

}  // namespace vadavuv::ui::components
