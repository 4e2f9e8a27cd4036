/*
 * Keeps one GraphDataSelector row per series key in a vertical column and switches all rows
 * between desktop and compact as the width changes. Construction, setSeries and a layout switch
 * all end in rebuild, which reuses the rows whose key is still in the list and drops the rest. An
 * edit in a row comes back through the callbacks made by inputsFor, which turn it into a whole new
 * list for the owner. The list does not change series_ itself on an edit: the change shows once
 * the owner calls setSeries.
 */
#include "common_components/graph/graph_metric_list/graph_variable_list.h"

#include "common_components/graph/graph_metric_list/graph_data_selector.h"
#include "common_components/graph/graph_widget_editor/graph_editor_model.h"

#include <QFrame>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace vadavuv::ui::components {

VariableSelectorLayoutType GraphVariableList::layoutTypeFor(int width) {
  // The limit is inclusive: 899 px gives compact rows and 900 px desktop ones.
  return width >= 900 ? VariableSelectorLayoutType::desktop : VariableSelectorLayoutType::compact;
}

GraphVariableList::GraphVariableList(std::vector<VadavuvVariable> series, GraphConfiguration config,
                                     std::optional<VadavuvTimeRange> graphTimeRange, Callbacks callbacks,
                                     QWidget* parent)
    : QWidget(parent),
      series_(std::move(series)),
      config_(std::move(config)),
      range_(std::move(graphTimeRange)),
      callbacks_(std::move(callbacks)) {
  setObjectName(QStringLiteral("graphVariableList"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(4);
  // No width is known yet, so the first rows are desktop ones; the first resize below 900 px
  // rebuilds them as compact.
  rebuild();
}

void GraphVariableList::setSeries(std::vector<VadavuvVariable> series, GraphConfiguration config,
                                  std::optional<VadavuvTimeRange> graphTimeRange) {
  series_ = std::move(series);
  config_ = std::move(config);
  range_ = std::move(graphTimeRange);
  rebuild();
}

void GraphVariableList::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const auto next = layoutTypeFor(event->size().width());
  // Without this check each pixel of a window drag would rebuild the rows.
  if (next == layout_) return;
  layout_ = next;
  rebuild();
}

// Follows series_ rather than rows_, because the map is sorted by key and not by position. Series
// that share a key share a row, which is listed once.
std::vector<GraphDataSelector*> GraphVariableList::rows() const {
  std::vector<GraphDataSelector*> out;
  for (const auto& s : series_) {
    const auto it = rows_.find(s.key);
    if (it != rows_.end() && std::find(out.begin(), out.end(), it->second) == out.end()) out.push_back(it->second);
  }
  return out;
}

SeriesRowInputs GraphVariableList::inputsFor(const VadavuvVariable& series) const {
  SeriesRowInputs in;
  in.series = series;
  in.xAxisType = config_.xAxisType;
  in.coordinatesType = config_.coordinatesType;
  in.graphTimeRange = range_;
  // The callbacks are held by the rows and may be called late, so they go through a guarded
  // pointer and do nothing once the list is gone.
  QPointer<GraphVariableList> self(const_cast<GraphVariableList*>(this));
  const QString key = series.key;
  in.onChanged = [self](const VadavuvVariable& changed) {
    // Reads series_ at the time of the edit, not when the row was built, so an edit keeps changes
    // made to other series since then.
    if (self && self->callbacks_.onChanged) self->callbacks_.onChanged(replaceSeries(self->series_, changed));
  };
  in.onRemoved = [self](const VadavuvVariable& removed) {
    if (self && self->callbacks_.onChanged) self->callbacks_.onChanged(removeSeries(self->series_, removed.key));
  };
  in.onCopy = [self](const VadavuvVariable& s) {
    if (self && self->callbacks_.onCopy) self->callbacks_.onCopy(s);
  };
  in.onMoveUp = [self, series] {
    if (self && self->callbacks_.onMoveUp) self->callbacks_.onMoveUp(series);
  };
  in.onMoveDown = [self, series] {
    if (self && self->callbacks_.onMoveDown) self->callbacks_.onMoveDown(series);
  };
  in.onClearTimeRange = [self, key] {
    if (self && self->callbacks_.onClearTimeRange) self->callbacks_.onClearTimeRange(key);
  };
  return in;
}

void GraphVariableList::rebuild() {
  // Rows are kept by key (they keep their open details); the order follows the list.
  while (auto* item = column_->takeAt(0)) {
    // Only the dividers are thrown away here; a row merely leaves the layout and stays a child of
    // this widget until it is matched by key below.
    if (auto* w = item->widget(); w && !qobject_cast<GraphDataSelector*>(w)) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  std::map<QString, GraphDataSelector*> next;
  for (const auto& s : series_) {
    // A second series with the same key gets no row of its own: keys a, b, a give two rows.
    if (next.count(s.key)) continue;
    GraphDataSelector* row = nullptr;
    if (auto it = rows_.find(s.key); it != rows_.end()) {
      row = it->second;
      // Taking the reused row out of rows_ leaves there just the rows whose series has gone, which
      // the last loop removes.
      rows_.erase(it);
      row->setInputs(inputsFor(s), layout_);
    } else {
      row = new GraphDataSelector(inputsFor(s), layout_, this);
    }
    next[s.key] = row;
    column_->addWidget(row);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column_->addWidget(divider);
  }
  for (auto& [key, row] : rows_) {
    row->hide();
    // Deletion waits for the event loop, since this rebuild may have been started by a button
    // inside the very row being removed.
    row->deleteLater();
  }
  rows_ = std::move(next);
}

}  // namespace vadavuv::ui::components

#include "moc_graph_variable_list.cpp"
