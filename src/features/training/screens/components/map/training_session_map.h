#pragma once

#include "features/training/screens/components/map/intensity_source.h"
#include "features/training/screens/components/map/session_map_services.h"
#include "features/training/screens/components/map/training_session_map_data.h"
#include "features/training/model/session_model.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/web_mercator.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::ui {
class MapView;
}

namespace vadavuv::training {

class IntensitySourceSelector;
class SessionSelectionNotifier;
class TileStyleSelector;


// The map of one session's track: lap by lap in the route colour or coloured by an intensity
// series, with start, end and lap-change markers, the current (hover) time and position, and a
// selection shared with the sample graphs through the page's selection notifier. Two taps on
// the map select the stretch between them ("A" and "B"); the camera follows the selection.
class TrainingSessionMap : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    std::optional<int> height;
    bool showFullScreenButton = false;
    std::function<void()> onFullScreen;
  };

  TrainingSessionMap(const TrainingSession& session, std::vector<QColor> lapColors, SessionSelectionNotifier* selection,
                     SessionMapServices services, Options options, QWidget* parent = nullptr);
  ~TrainingSessionMap() override;

  void setCurrentTime(std::optional<DateTime> time);
  void setCurrentPosition(std::optional<ui::GeoPoint> position);
  void setLapColors(std::vector<QColor> lapColors);

  void setIntensitySource(IntensitySource source);
  void setTileStyle(TileStyle style);

  // A tap at a map position (two taps select the stretch between them).
  void handleTap(const ui::GeoPoint& position);
  bool isSelecting() const { return isSelecting_; }
  void fitCameraToSession();
  // The position for a hover time (the marker's rule), from an index built once.
  std::optional<ui::GeoPoint> positionAt(const DateTime& time) const { return positions_.positionAt(time); }

  ui::MapView* mapView() const { return map_; }
  SessionSelectionNotifier* selection() const;

  // Layer keys of the map, bottom to top.
  enum Layer { trackLayer = 0, selectionLayer, endpointsLayer, lapLayer, positionLayer, currentTimeLayer, abLayer };

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildControls();
  void rebuildTrack();
  void rebuildSelection();
  void rebuildHoverMarkers();
  void rebuildSelectionMarkers();
  void onSelectionChanged();
  void fitCameraToSelection();
  void applyTheme();
  void applyTileTemplate();
  QColor themeColor(const QString& metric, const QColor& fallback) const;

  TrainingSession session_;
  SessionPositionIndex positions_;
  std::vector<QColor> lapColors_;
  QPointer<SessionSelectionNotifier> selection_;
  SessionMapServices services_;
  Options options_;
  ui::MapView* map_;
  QWidget* controls_ = nullptr;
  IntensitySourceSelector* intensitySelector_ = nullptr;
  TileStyleSelector* tileSelector_ = nullptr;
  IntensitySource intensitySource_ = IntensitySource::none;
  TileStyle tileStyle_ = TileStyle::dark;
  std::optional<DateTime> currentTime_;
  std::optional<ui::GeoPoint> currentPosition_;
  bool isSelecting_ = false;
  std::optional<DateTime> selectionStartTime_;
  std::optional<ui::GeoPoint> selectionStartPoint_;
  std::optional<ui::GeoPoint> selectionEndPoint_;
  bool fitPending_ = true;
  std::optional<ui::MapCamera> lastFit_;
};

}  // namespace vadavuv::training
