#pragma once

#include "common_components/graph/graph_metric_list/series_row_inputs.h"

#include <QWidget>

#include <map>
#include <optional>

class QVBoxLayout;

namespace vadavuv::ui {
class VadavuvIconButton;
class VadavuvOutlinedIconButton;
}  // namespace vadavuv::ui

namespace vadavuv::ui::components {

class AnchoredPopover;
class GraphLimitEditor;
class GraphVariableSelectorCompact;
class SeriesFilterPopover;

// One series row of a chart editor, in the desktop layout (a primary row and details that open
// by themselves from 1200 px on) or the compact one; a composite series shows its children as
// nested rows below. Every edit reports a new series; the owner passes it back with setInputs.
class GraphDataSelector : public QWidget {
  Q_OBJECT

 public:
  GraphDataSelector(SeriesRowInputs inputs, VariableSelectorLayoutType layout, QWidget* parent = nullptr);

  void setInputs(SeriesRowInputs inputs, VariableSelectorLayoutType layout);
  const SeriesRowInputs& inputs() const { return inputs_; }
  VariableSelectorLayoutType layoutType() const { return layout_; }

  void setDetailsExpanded(bool expanded);
  // The automatic expansion for an available width (crossing 1200 px decides).
  void applyWidth(int width);
  GraphVariableSelectorCompact* compact() const { return compact_; }

  // Child operations; each reports the parent with a new children list.
  void addRangeVariable();
  void updateRangeVariable(int index, const VadavuvVariable& child);
  void removeRangeVariable(int index);
  void copyRangeVariable(int index);
  void moveRangeVariable(int index, int step);

  // The desktop row's popovers: overlays, limits ("extra visualizations") and the series' own
  // filters; each press on its button opens or closes it.
  void toggleVisualizations();
  void toggleExtraVisualizations();
  void toggleFilters();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  QWidget* buildDesktop();
  QWidget* buildChildSection();
  SeriesRowInputs childInputs(int index) const;
  void followPopovers();
  QWidget* popoverBody(const QString& title, const std::vector<QWidget*>& items);
  QWidget* buildVisualizationsBody();

  SeriesRowInputs inputs_;
  VariableSelectorLayoutType layout_;
  bool expanded_ = true;
  std::optional<int> lastWidth_;
  QVBoxLayout* column_ = nullptr;
  QWidget* main_ = nullptr;
  QWidget* children_ = nullptr;
  GraphVariableSelectorCompact* compact_ = nullptr;
  VadavuvOutlinedIconButton* visualsButton_ = nullptr;
  VadavuvOutlinedIconButton* extrasButton_ = nullptr;
  VadavuvIconButton* filterButton_ = nullptr;
  AnchoredPopover* visuals_ = nullptr;
  AnchoredPopover* extras_ = nullptr;
  SeriesFilterPopover* filters_ = nullptr;
  GraphLimitEditor* limits_ = nullptr;
};

}  // namespace vadavuv::ui::components
