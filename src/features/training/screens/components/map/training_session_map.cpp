/*
 * Draws one session's track in a map view and keeps its layers in step with the theme, the
 * intensity source, the hover state and the shared selection. Setters and signal handlers store
 * the new state and then rebuild the layers that depend on it. Taps are passed to the selection
 * notifier, and its changed signal comes back through onSelectionChanged(), which redraws the
 * selected stretch and moves the camera. The last fit to the whole session is remembered, so a
 * resize can tell whether the camera has moved since. A session without positions ends
 * construction early, which is why later methods test for positions or null controls.
 */
#include "features/training/screens/components/map/training_session_map.h"

#include "features/training/screens/components/map/map_controls.h"
#include "features/training/screens/components/map/map_markers.h"
#include "features/training/model/session_track_utils.h"
#include "features/training/notifiers/session_selection_notifier.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_view.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QTimer>

namespace vadavuv::training {

namespace {
constexpr double kSessionZoom = 14.0;
constexpr double kFitPadding = 50.0;
}  // namespace

TrainingSessionMap::TrainingSessionMap(const TrainingSession& session, std::vector<QColor> lapColors,
                                       SessionSelectionNotifier* selection, SessionMapServices services, Options options,
                                       QWidget* parent)
    : QWidget(parent),
      session_(session),
      positions_(session),
      lapColors_(std::move(lapColors)),
      selection_(selection),
      services_(std::move(services)),
      options_(std::move(options)),
      map_(new ui::MapView(this)) {
  setObjectName(QStringLiteral("trainingSessionMap"));
  // The early return leaves the controls null and connects no signals, so neither taps, theme
  // changes nor selection changes reach an empty map.
  if (!session_.hasPositionSamples()) {
    // Callers show the map only for tracks; without one it is an empty view.
    setFixedSize(0, 0);
    map_->hide();
    return;
  }
  if (options_.height) setFixedHeight(*options_.height);
  setMinimumHeight(options_.height.value_or(120));
  map_->setTileLoader(services_.tiles);
  map_->setTileSettings(services_.tileSettings);
  // This camera holds until the first resize with a non-empty size fits the whole track.
  const auto start = startOfSessionOrDefault(session_).value_or(Position{});
  map_->moveTo({start.lat, start.lng}, kSessionZoom);
  connect(map_, &ui::MapView::tapped, this, [this](const ui::GeoPoint& p, const QPoint&) { handleTap(p); });
  if (selection_) connect(selection_, &SessionSelectionNotifier::changed, this, &TrainingSessionMap::onSelectionChanged);
  connect(&ui::ThemeController::instance(), &ui::ThemeController::changed, this, &TrainingSessionMap::applyTheme);
  // The style is stored directly because the selector does not exist yet; buildControls() reads it
  // to show the right choice, and applyTileTemplate() then passes it to the map.
  tileStyle_ = ui::ThemeController::instance().isDarkMode() ? TileStyle::dark : TileStyle::light;
  buildControls();
  applyTileTemplate();
  rebuildTrack();
  rebuildSelection();
  rebuildHoverMarkers();
}

TrainingSessionMap::~TrainingSessionMap() = default;

// The QPointer becomes null when the notifier is destroyed, so the map does not keep it alive and
// tests it before use.
SessionSelectionNotifier* TrainingSessionMap::selection() const { return selection_.data(); }

void TrainingSessionMap::buildControls() {
  controls_ = new QWidget(this);
  controls_->setObjectName(QStringLiteral("mapControls"));
  controls_->setAttribute(Qt::WA_TranslucentBackground);
  auto* row = new QHBoxLayout(controls_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  intensitySelector_ = new IntensitySourceSelector(intensitySource_, availableIntensitySources(session_),
                                                   [this](IntensitySource s) { setIntensitySource(s); }, controls_);
  intensitySelector_->setObjectName(QStringLiteral("mapIntensitySelector"));
  tileSelector_ = new TileStyleSelector(tileStyle_, [this](TileStyle s) { setTileStyle(s); }, controls_);
  tileSelector_->setObjectName(QStringLiteral("mapTileStyleSelector"));
  // Zooming keeps the current centre. The lambda is copied into the second callback, which negates
  // the step so that one function serves both directions.
  auto zoomBy = [this](double delta) { map_->moveTo(map_->camera().center, map_->zoom() + delta); };
  auto* zoomControls = new ZoomControls(zoomBy, [zoomBy](double delta) { zoomBy(-delta); }, options_.onFullScreen,
                                   options_.showFullScreenButton, controls_);
  zoomControls->setObjectName(QStringLiteral("mapZoomControls"));
  row->addWidget(intensitySelector_);
  row->addWidget(tileSelector_);
  row->addWidget(zoomControls);
  // The controls lie over the map outside any layout, so their size, position and stacking are set
  // by hand.
  controls_->adjustSize();
  controls_->move(16, 16);
  controls_->raise();
}

void TrainingSessionMap::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  map_->setGeometry(rect());
  if (controls_) controls_->raise();
  // Until the user moves the camera, the fit follows the layout's size changes.
  const bool untouched = fitPending_ || (lastFit_ && map_->camera() == *lastFit_);
  // Without a real size there is nothing to fit into, so fitPending_ stays set until both sides
  // are positive. Zoom buttons and fitCameraToSelection() change the camera without updating
  // lastFit_, so later resizes then leave the view alone.
  if (untouched && width() > 0 && height() > 0 && session_.hasPositionSamples()) {
    fitPending_ = false;
    fitCameraToSession();
  }
}

void TrainingSessionMap::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  map_->setGeometry(rect());
}

// The fallback is used both when no colour lookup was supplied and when the lookup has no colour
// for the metric.
QColor TrainingSessionMap::themeColor(const QString& metric, const QColor& fallback) const {
  if (services_.metricColor) {
    if (auto c = services_.metricColor(metric)) return *c;
  }
  return fallback;
}

void TrainingSessionMap::setCurrentTime(std::optional<DateTime> time) {
  // Hover updates can repeat the same value; stopping here avoids rebuilding the marker layers for
  // nothing.
  if (currentTime_ == time) return;
  currentTime_ = time;
  rebuildHoverMarkers();
}

void TrainingSessionMap::setCurrentPosition(std::optional<ui::GeoPoint> position) {
  if (currentPosition_ == position) return;
  currentPosition_ = position;
  rebuildHoverMarkers();
}

void TrainingSessionMap::setLapColors(std::vector<QColor> lapColors) {
  lapColors_ = std::move(lapColors);
  // The track only depends on whether the list is empty: plain lines are drawn when it is not, all
  // in the route colour.
  rebuildTrack();
}

void TrainingSessionMap::setIntensitySource(IntensitySource source) {
  if (intensitySource_ == source) return;
  intensitySource_ = source;
  // The source can also be set from outside, so the selector is told as well; it is null on a map
  // without a track.
  if (intensitySelector_) intensitySelector_->setSelectedSource(source);
  rebuildTrack();
}

void TrainingSessionMap::setTileStyle(TileStyle style) {
  tileStyle_ = style;
  if (tileSelector_) tileSelector_->setSelectedStyle(style);
  applyTileTemplate();
}

void TrainingSessionMap::applyTileTemplate() {
  const auto& s = services_.tileSettings;
  map_->setTileUrlTemplate(tileStyle_ == TileStyle::dark ? s.darkUrlTemplate : s.lightUrlTemplate);
}

void TrainingSessionMap::applyTheme() {
  if (!session_.hasPositionSamples()) return;
  // The theme's style replaces one the user picked, and the whole session is shown again.
  setTileStyle(ui::ThemeController::instance().isDarkMode() ? TileStyle::dark : TileStyle::light);
  rebuildTrack();
  QPointer<TrainingSessionMap> self(this);
  // The fit waits until control is back in the event loop, after the direct handlers of this theme
  // change have run. The map may be hidden by then, and a hidden one is not refitted.
  QTimer::singleShot(0, this, [self] {
    if (self && self->isVisible()) self->fitCameraToSession();
  });
}

void TrainingSessionMap::rebuildTrack() {
  if (!session_.hasPositionSamples()) return;
  const bool dark = ui::ThemeController::instance().isDarkMode();
  const QColor fallback = dark ? QColor(Qt::white) : QColor(0, 0, 0, int(0.87 * 255));
  const QColor route = themeColor(QStringLiteral("training.route"), fallback);
  map_->setLineLayer(trackLayer, intensitySource_ == IntensitySource::none
                                     ? plainTrackLines(session_, !lapColors_.empty(), route)
                                     : intensityTrackLines(session_, intensitySource_));
  auto endpoint = [](const ui::GeoPoint& p, const QColor& color) {
    ui::MapMarker m;
    m.position = p;
    m.size = QSizeF(15, 15);
    m.fill = color;
    m.border = Qt::white;
    m.borderWidth = 2;
    return m;
  };
  // Both markers go into one layer in a single call, since a layer is set as a whole.
  map_->setMarkerLayer(endpointsLayer,
                       {endpoint(sessionStartPosition(session_), themeColor(QStringLiteral("training.start"), QColor(0x4C, 0xAF, 0x50))),
                        endpoint(sessionEndPosition(session_), themeColor(QStringLiteral("training.end"), QColor(0xF4, 0x43, 0x36)))});
  map_->setMarkerLayer(lapLayer, lapChangeMarkers(session_));
}

void TrainingSessionMap::rebuildSelection() {
  // Both ends are dereferenced below, so this relies on hasSelection() being true only when start
  // and end are set.
  if (!selection_ || !selection_->hasSelection()) {
    map_->clearLayer(selectionLayer);
    return;
  }
  ui::MapLine line;
  line.points = positionsBetween(session_, *selection_->selectionStart(), *selection_->selectionEnd());
  // A selection shorter than the gap between two samples can contain no position; clearing the
  // layer removes the line of the previous selection.
  if (line.points.empty()) {
    map_->clearLayer(selectionLayer);
    return;
  }
  QColor primary = ui::currentTheme().colorScheme.primary;
  primary.setAlphaF(0.8f);
  line.color = primary;
  line.width = 6;
  line.borderColor = QColor(255, 255, 255, int(0.9 * 255));
  line.borderWidth = 2;
  map_->setLineLayer(selectionLayer, {std::move(line)});
}

void TrainingSessionMap::rebuildHoverMarkers() {
  if (!session_.hasPositionSamples()) return;
  if (currentPosition_) {
    ui::MapMarker dot;
    dot.position = *currentPosition_;
    dot.size = QSizeF(16, 16);
    dot.fill = Qt::black;
    dot.border = Qt::white;
    dot.borderWidth = 2;
    map_->setMarkerLayer(positionLayer, {dot});
  } else {
    map_->clearLayer(positionLayer);
  }
  // The time marker is independent of the position marker above, and both can show at once. Its
  // place comes from the index, so a hover move does not walk the laps again.
  if (auto marker = currentTimeMarker(positions_, currentTime_)) {
    map_->setMarkerLayer(currentTimeLayer, {*marker});
  } else {
    map_->clearLayer(currentTimeLayer);
  }
}

void TrainingSessionMap::rebuildSelectionMarkers() {
  auto markers = selectionMarkers(selectionStartPoint_, selectionEndPoint_);
  if (markers.empty()) {
    map_->clearLayer(abLayer);
  } else {
    map_->setMarkerLayer(abLayer, std::move(markers));
  }
}

void TrainingSessionMap::handleTap(const ui::GeoPoint& position) {
  if (!session_.hasPositionSamples()) return;
  // The first tap starts a selection and the second ends it. The old selection is cleared before
  // the new start is stored, because onSelectionChanged() drops the stored points whenever the
  // notifier has no start.
  if (!isSelecting_) {
    isSelecting_ = false;
    selectionStartTime_.reset();
    selectionStartPoint_.reset();
    selectionEndPoint_.reset();
    if (selection_) selection_->clearSelection();
    // Set before startSelection(), so that a change signal sent from there does not move the
    // camera between the two taps.
    isSelecting_ = true;
    // The time is that of the nearest track sample, while the marker stands where the user tapped,
    // so the two can lie apart.
    selectionStartTime_ = findTimeAtPosition(session_, position);
    selectionStartPoint_ = position;
    if (selectionStartTime_ && selection_) selection_->startSelection(*selectionStartTime_);
  } else {
    // Reset before the notifier is updated, so that its signals may move the camera again.
    isSelecting_ = false;
    selectionEndPoint_ = position;
    if (const auto t = findTimeAtPosition(session_, position); t && selection_) {
      selection_->updateSelection(*t);
      selection_->endSelection();
      fitCameraToSelection();
    }
  }
  rebuildSelectionMarkers();
}

void TrainingSessionMap::onSelectionChanged() {
  if (!isSelecting_) fitCameraToSelection();
  // Without a start the selection has been cleared, possibly by another user of the notifier, so
  // the A and B markers must go too.
  if (selection_ && !selection_->selectionStart()) {
    selectionStartPoint_.reset();
    selectionEndPoint_.reset();
    rebuildSelectionMarkers();
  }
  rebuildSelection();
}

void TrainingSessionMap::fitCameraToSelection() {
  if (!selection_ || !selection_->hasSelection()) return;
  const auto points = positionsBetween(session_, *selection_->selectionStart(), *selection_->selectionEnd());
  const auto bounds = ui::GeoBounds::of(points);
  // No bounds means no positions inside the selection; the camera then stays where it is.
  if (!bounds) return;
  map_->fitBounds(bounds->widened(0.1), kFitPadding);
}

void TrainingSessionMap::fitCameraToSession() {
  const auto points = allPositions(session_);
  // A single point has no extent to fit, so the camera is centred on it at a fixed zoom.
  if (points.size() <= 1) {
    const auto start = startOfSessionOrDefault(session_).value_or(Position{});
    map_->moveTo(points.empty() ? ui::GeoPoint{start.lat, start.lng} : points.front(), kSessionZoom);
  } else {
    map_->fitBounds(ui::GeoBounds::of(points)->widened(0.15), kFitPadding);
  }
  // The camera is read back from the map, so the equality test in resizeEvent() compares what the
  // map really holds.
  lastFit_ = map_->camera();
}

}  // namespace vadavuv::training

#include "moc_training_session_map.cpp"
