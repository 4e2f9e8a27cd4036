#pragma once

#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_models.h"
#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_painters.h"

#include <QWidget>

#include <optional>
#include <vector>

class QScrollArea;
class QVariantAnimation;

namespace vadavuv::ui {

class ClockGraphCanvas;

// The clock graph in a tile: the drawing in a square and, when there are legend entries, the
// legend beside it (wide tiles) or under it. The drawing fades in once; the linear display
// shows the time under the pointer.
class ClockGraphWidget : public QWidget {
  Q_OBJECT

 public:
  ClockGraphWidget(ClockGraphConfiguration configuration, std::vector<ClockGraphData> data,
                   std::vector<ClockGraphLegendItem> legendItems, QWidget* parent = nullptr);
  ~ClockGraphWidget() override;

  void setContent(ClockGraphConfiguration configuration, std::vector<ClockGraphData> data,
                  std::vector<ClockGraphLegendItem> legendItems);

  // The linear painter draws only when the display is linear and there are curves.
  bool usesLinearPainter() const;
  QStringList legendTexts() const;
  double opacity() const { return opacity_; }

  // Pointer over the drawing at `position` (drawing coordinates), or gone.
  void hoverAt(const QPointF& position);
  void clearHover();
  // "HH:mm" of the hover time, or empty.
  QString hoverText() const;

  ClockGraphPainter circularPainter() const;
  LinearClockGraphPainter linearPainter() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class ClockGraphCanvas;
  void rebuildDrawn();
  void rebuildLegend();
  void relayout();
  int legendHeight() const;

  ClockGraphConfiguration configuration_;
  std::vector<ClockGraphData> data_;
  std::vector<ClockGraphData> drawn_;
  std::vector<ClockGraphLegendItem> legend_;
  ClockGraphCanvas* canvas_;
  QScrollArea* legendArea_;
  QVariantAnimation* fade_;
  double opacity_ = 0;
  std::optional<QPointF> hoverPosition_;
  std::optional<QDateTime> hoverTime_;
};

}  // namespace vadavuv::ui
