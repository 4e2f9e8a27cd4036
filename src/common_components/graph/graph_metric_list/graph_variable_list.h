#pragma once

#include "common_components/graph/graph_metric_list/series_row_inputs.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace vadavuv::ui::components {

class GraphDataSelector;

// The series rows of a chart, one per series, keyed by the series' key so that a row keeps its
// state when the owner reorders the list. Replacing and removing series are done here; every
// other request goes to the owner.
class GraphVariableList : public QWidget {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void(const std::vector<VadavuvVariable>&)> onChanged;
    std::function<void(const VadavuvVariable&)> onMoveUp;
    std::function<void(const VadavuvVariable&)> onMoveDown;
    std::function<void(const QString& key)> onClearTimeRange;
    std::function<void(const VadavuvVariable&)> onCopy;
  };
  GraphVariableList(std::vector<VadavuvVariable> series, GraphConfiguration config,
                    std::optional<VadavuvTimeRange> graphTimeRange, Callbacks callbacks, QWidget* parent = nullptr);

  void setSeries(std::vector<VadavuvVariable> series, GraphConfiguration config,
                 std::optional<VadavuvTimeRange> graphTimeRange);
  VariableSelectorLayoutType layoutType() const { return layout_; }
  // Desktop rows from 900 px on.
  static VariableSelectorLayoutType layoutTypeFor(int width);
  std::vector<GraphDataSelector*> rows() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  SeriesRowInputs inputsFor(const VadavuvVariable& series) const;

  std::vector<VadavuvVariable> series_;
  GraphConfiguration config_;
  std::optional<VadavuvTimeRange> range_;
  Callbacks callbacks_;
  VariableSelectorLayoutType layout_ = VariableSelectorLayoutType::desktop;
  QVBoxLayout* column_ = nullptr;
  std::map<QString, GraphDataSelector*> rows_;
};

}  // namespace vadavuv::ui::components
