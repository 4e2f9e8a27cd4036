#pragma once

#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"

#include <QWidget>

#include <functional>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace vadavuv::ui::components {

class FilterInput;
class GraphVariableList;
class WidgetHeaderEditor;

// The manual editor of a chart widget: the header (title, "Show title"), x-axis, display options, phone height, the
// chart's own filters and time range, and its series. It works on a configuration derived from
// the widget and after every edit reports the whole new widget through onChanged (no debounce).
// The host passes each reported widget back with setSpec.
class GraphWidgetEditor : public QWidget {
  Q_OBJECT

 public:
  using SpecChanged = std::function<void(const VadavuvWidgetSpecV2&)>;
  GraphWidgetEditor(VadavuvWidgetSpecV2 spec, SpecChanged onChanged, QWidget* parent = nullptr);
  ~GraphWidgetEditor() override;

  // The host's next widget; the configuration is derived again only when the presentation differs.
  void setSpec(VadavuvWidgetSpecV2 spec);
  const VadavuvWidgetSpecV2& spec() const { return spec_; }
  const GraphConfiguration& config() const { return config_; }
  FilterInput* filterInput() const { return filters_; }

  void handleGraphConfigChanged(const GraphConfiguration& config);
  void handleAddMetric();
  void handleCopyVariable(const VadavuvVariable& series);
  void handleClearVariableTimeRange(const QString& key);
  void handleMoveUp(const VadavuvVariable& series);
  void handleMoveDown(const VadavuvVariable& series);
  void handleSaveVariables(const std::vector<VadavuvVariable>& series);
  void setMobileHeight(int presetIndex);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build();
  void refresh();
  void applyWidth(int width);
  QWidget* buildOptions();

  VadavuvWidgetSpecV2 spec_;
  SpecChanged onChanged_;
  GraphConfiguration config_;
  bool twoColumns_ = true;
  QBoxLayout* columns_ = nullptr;
  QWidget* left_ = nullptr;
  QWidget* right_ = nullptr;
  QWidget* divider_ = nullptr;
  QVBoxLayout* leftColumn_ = nullptr;
  WidgetHeaderEditor* header_ = nullptr;
  QWidget* options_ = nullptr;
  FilterInput* filters_ = nullptr;
  QLabel* seriesHeader_ = nullptr;
  QLabel* emptySeries_ = nullptr;
  GraphVariableList* list_ = nullptr;
};

}  // namespace vadavuv::ui::components
