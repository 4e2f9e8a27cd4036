#pragma once

#include "features/training/screens/components/map/intensity_source.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace vadavuv::ui {
class VadavuvDropdownButton;
}

namespace vadavuv::training {

// A rounded, dark, translucent box around one control, laid over the map.
class MapControlContainer : public QWidget {
  Q_OBJECT

 public:
  explicit MapControlContainer(QWidget* child, QWidget* parent = nullptr);
  QWidget* child() const { return child_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* child_;
};

// A 32 x 32 tap area with a white icon, faded and inert without an action.
class MapControlButton : public QWidget {
  Q_OBJECT

 public:
  MapControlButton(ui::LucideIcon icon, std::function<void()> onPressed, const QString& tooltip,
                   QWidget* parent = nullptr);
  bool isActive() const { return bool(onPressed_); }
  ui::LucideIcon icon() const { return icon_; }
  void click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ui::LucideIcon icon_;
  std::function<void()> onPressed_;
  bool pressed_ = false;
};

// A thin vertical line as high as a button.
class MapControlDivider : public QWidget {
  Q_OBJECT

 public:
  explicit MapControlDivider(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// "Zoom out", a divider and "Zoom in" in one box.
class MapZoomControls : public MapControlContainer {
  Q_OBJECT

 public:
  MapZoomControls(std::function<void()> onZoomIn, std::function<void()> onZoomOut, QWidget* parent = nullptr);
};

// "Full screen" in its own box.
class MapFullScreenButton : public MapControlContainer {
  Q_OBJECT

 public:
  explicit MapFullScreenButton(std::function<void()> onPressed, QWidget* parent = nullptr);
  MapControlButton* button() const { return static_cast<MapControlButton*>(child()); }
};

// The zoom pair passing a delta of 1.0, then the full-screen button when it is asked for and
// has an action.
class ZoomControls : public QWidget {
  Q_OBJECT

 public:
  ZoomControls(std::function<void(double)> onZoomIn, std::function<void(double)> onZoomOut,
               std::function<void()> onFullScreen, bool showFullScreenButton, QWidget* parent = nullptr);
  MapZoomControls* zoom() const { return zoom_; }
  MapFullScreenButton* fullScreen() const { return fullScreen_; }

 private:
  MapZoomControls* zoom_;
  MapFullScreenButton* fullScreen_ = nullptr;
};

// "Dark" and "Light" in a 120 px dropdown with the placeholder "Tile Style".
class TileStyleSelector : public MapControlContainer {
  Q_OBJECT

 public:
  TileStyleSelector(TileStyle selectedStyle, std::function<void(TileStyle)> onChanged, QWidget* parent = nullptr);
  ui::VadavuvDropdownButton* dropdown() const;
  void setSelectedStyle(TileStyle style);
};

// The given sources in their order, labelled, in a 120 px dropdown ("Intensity Source").
class IntensitySourceSelector : public MapControlContainer {
  Q_OBJECT

 public:
  IntensitySourceSelector(IntensitySource selectedSource, std::vector<IntensitySource> availableSources,
                          std::function<void(IntensitySource)> onChanged, QWidget* parent = nullptr);
  ui::VadavuvDropdownButton* dropdown() const;
  const std::vector<IntensitySource>& sources() const { return sources_; }
  void setSelectedSource(IntensitySource source);

 private:
  std::vector<IntensitySource> sources_;
};

}  // namespace vadavuv::training
