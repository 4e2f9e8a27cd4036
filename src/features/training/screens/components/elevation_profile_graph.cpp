/*
 * Draws a session's altitude as a filled area and follows the pointer over it. The constructor
 * copies what it needs from the session, so painting and hovering work from the stored rows, axis
 * and time range. A mouse move turns x into a time, the time into the nearest row's altitude, and
 * both back into a pixel for the marker, which the next paint draws. The same move reports the
 * time through the callback.
 */
#include "features/training/screens/components/elevation_profile_graph.h"

#include "features/training/model/session_model.h"
#include "features/training/screens/details_view/display_units.h"
#include "vadavuv_ui_library/utils/display_unit_system.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vadavuv::training {

namespace {

const QColor kBlue(0x21, 0x96, 0xF3);

}  // namespace

// The axis is computed from the member rows_, which must therefore stay declared before axis_.
ElevationProfileGraph::ElevationProfileGraph(const TrainingSession& session, int height,
                                             HoverCallback onHoverTimeChanged, QWidget* parent)
    : QWidget(parent),
      rows_(createElevationRows(session)),
      axis_(elevationAxis(rows_)),
      startUs_(session.startTime.microseconds()),
      endUs_(session.endTime.microseconds()),
      utc_(session.startTime.isUtc()),
      onHover_(std::move(onHoverTimeChanged)) {
  setObjectName(QStringLiteral("elevationProfileGraph"));
  setFixedHeight(height);
  // Without tracking, Qt delivers moves only while a button is held, and the marker would not
  // follow a plain hover.
  setMouseTracking(true);
  setAttribute(Qt::WA_TranslucentBackground);
}

std::optional<DateTime> ElevationProfileGraph::timeAtX(double x) const {
  // Both edges count as inside: x = 0 is the start time and x = width() the end time. In a chart
  // 400 pixels wide over one hour, x = 100 is 15 minutes after the start.
  if (rows_.empty() || endUs_ <= startUs_ || width() <= 0 || x < 0 || x > width()) return std::nullopt;
  const double fraction = x / width();
  return DateTime::fromMicroseconds(startUs_ + static_cast<qint64>(std::llround(fraction * double(endUs_ - startUs_))),
                                    utc_);
}

std::optional<QPointF> ElevationProfileGraph::pixelFor(const DateTime& time, double altitude) const {
  if (!axis_ || endUs_ <= startUs_ || !std::isfinite(altitude)) return std::nullopt;
  // Not clamped: a time before the start or after the end lands outside the widget.
  const double x = double(time.microseconds() - startUs_) / double(endUs_ - startUs_) * width();
  // All altitudes equal: the area is a flat band through the middle.
  const double span = axis_->maximum - axis_->minimum;
  const double fraction = span > 0 ? (altitude - axis_->minimum) / span : 0.5;
  // Pixel rows count downwards, so the fraction is taken off the height: on an axis from 90 to 210
  // and a height of 120, altitude 180 has fraction 0.75 and y = 30.
  const double y = height() - fraction * height();
  if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  return QPointF(x, y);
}

void ElevationProfileGraph::paintEvent(QPaintEvent*) {
  if (rows_.empty() || !axis_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool dark = ui::currentTheme().isDark();
  // One point per pixel column is all the eye sees; long sessions hold tens of thousands of rows.
  QPainterPath area;
  bool open = false;
  int lastColumn = -1;
  QPointF last;
  for (const auto& row : rows_) {
    auto point = pixelFor(row.timestamp, row.altitude);
    if (!point) {  // a missing value leaves a gap
      if (open) {
        area.lineTo(last.x(), height());
        area.closeSubpath();
        open = false;
      }
      continue;
    }
    const int column = static_cast<int>(point->x());
    // The first sample of a column stands for it. After a gap the path is closed, so a sample in
    // the same column still starts a new area.
    if (open && column == lastColumn) continue;
    if (!open) {
      // Each stretch starts on the bottom edge below its first sample and later drops back to it
      // below its last drawn one, so the fill reaches the ground line on both sides of a gap.
      area.moveTo(point->x(), height());
      open = true;
    }
    area.lineTo(*point);
    last = *point;
    lastColumn = column;
  }
  // The last stretch has no gap after it to close it.
  if (open) {
    area.lineTo(last.x(), height());
    area.closeSubpath();
  }
  QColor fill = kBlue;
  fill.setAlphaF(dark ? 0.20 : 0.15);
  painter.fillPath(area, fill);

  if (markerPosition_ && markerElevation_) {
    const QString text = markerText();
    QFont font = painter.font();
    font.setPointSizeF(11);
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    // Measured after the font is set, so the box fits the text with 4 pixels to spare left and
    // right and 2 above and below.
    const QRectF box(markerPosition_->x() - 25, markerPosition_->y() - 25,
                     painter.fontMetrics().horizontalAdvance(text) + 8, painter.fontMetrics().height() + 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark ? QColor(255, 255, 255, 179) : QColor(0, 0, 0, 179));
    painter.drawRoundedRect(box, 4, 4);
    painter.setPen(dark ? Qt::black : Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
  }
}

QString ElevationProfileGraph::markerText() const {
  if (!markerElevation_) return {};
  const DisplayUnits units = DisplayUnits::stored(ui::displayImperialUnits());
  return QString::number(units.elevation(*markerElevation_), 'f', 0) + units.elevationUnit();
}

void ElevationProfileGraph::hoverAt(const QPointF& position) {
  auto time = timeAtX(position.x());
  if (!time) return;
  if (auto altitude = elevationForTime(*time, rows_)) {
    markerPosition_ = pixelFor(*time, *altitude);
    // Position and altitude are set or cleared together. A nearest row with a NaN altitude has no
    // pixel, so the marker disappears.
    markerElevation_ = markerPosition_ ? altitude : std::nullopt;
    update();
  }
  // Reported even when no row is near enough for a marker.
  if (onHover_) onHover_(time);
}

void ElevationProfileGraph::mouseMoveEvent(QMouseEvent* event) { hoverAt(event->position()); }

void ElevationProfileGraph::leaveEvent(QEvent*) {
  markerPosition_.reset();
  markerElevation_.reset();
  update();
  // An empty time tells the listener that the hover has ended.
  if (onHover_) onHover_(std::nullopt);
}

}  // namespace vadavuv::training

#include "moc_elevation_profile_graph.cpp"
