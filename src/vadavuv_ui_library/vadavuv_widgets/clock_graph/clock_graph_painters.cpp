/*
 * Paints time-of-day data on a round clock face and on a straight axis centred on midnight. The
 * round painter turns a time into an angle clockwise from the top, picks a single data layer, then
 * draws face, layer and averages in that order. The straight painter derives an hour window from
 * its curves and places curves, ticks, averages and labels against it. Both read times as local
 * time and expect curve densities between 0 and 1. They restore the caller's painter state when
 * done.
 */
#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_painters.h"

#include "vadavuv_ui_library/vadavuv_widgets/clock_graph/clock_graph_kde.h"
#include "utils/local_day_time.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <set>

namespace vadavuv::ui {

namespace {

// Replaces the colour's own alpha rather than multiplying it, so a translucent input loses its
// translucency.
QColor withAlpha(const QColor& c, double alpha) {
  QColor out = c;
  out.setAlphaF(std::clamp(alpha, 0.0, 1.0));
  return out;
}

QFont sized(qreal px) {
  QFont f;
  f.setPixelSize(static_cast<int>(px));
  return f;
}

// The time as a decimal hour without its seconds: 22:30 gives 22.5.
double hourOf(const QDateTime& t) {
  const QTime local = t.toLocalTime().time();
  return local.hour() + local.minute() / 60.0;
}

}  // namespace

// Builds the dashes as separate short lines, so a solid pen can stroke them. With dash 5, gap 3
// and a length of 20 the dashes are 0 to 5, 8 to 13 and 16 to 20. Dash and gap must not both be 0,
// or the walk along the path would never advance.
QPainterPath createDashedPath(const QPainterPath& path, qreal dash, qreal gap) {
  QPainterPath out;
  // Each contour of the path on its own.
  const QList<QPolygonF> contours = path.toSubpathPolygons();
  for (const QPolygonF& poly : contours) {
    QPainterPath contour;
    contour.addPolygon(poly);
    const qreal length = contour.length();
    qreal at = 0;
    bool draw = true;
    while (at < length) {
      const qreal end = std::min(length, at + (draw ? dash : gap));
      if (draw) {
        // pointAtPercent wants a fraction of the path, not a distance, hence the conversion. The
        // dash is the straight chord between its two ends, which is exact on straight lines.
        const QPointF a = contour.pointAtPercent(contour.percentAtLength(at));
        const QPointF b = contour.pointAtPercent(contour.percentAtLength(end));
        out.moveTo(a);
        out.lineTo(b);
      }
      at = end;
      draw = !draw;
    }
  }
  return out;
}

ClockGraphPainter::ClockGraphPainter(ClockGraphConfiguration configuration, std::vector<ClockGraphData> data,
                                     double opacity, QColor faceColor)
    : configuration_(std::move(configuration)), data_(std::move(data)), opacity_(opacity), faceColor_(faceColor) {}

// Degrees clockwise from the top. 18:00 is 270 on a 24-hour face and 180 on a 12-hour one, where
// morning and evening share their places.
double ClockGraphPainter::angleOf(const QDateTime& time) const {
  const QTime t = time.toLocalTime().time();
  const bool twelve = configuration_.clockFormat == ClockFormat::hour12;
  const double n = twelve ? 12 : 24;
  const double h = twelve ? t.hour() % 12 : t.hour();
  return std::fmod(360.0 / n * (h + t.minute() / 60.0 + t.second() / 3600.0), 360.0);
}

QPointF ClockGraphPainter::pointAt(const QPointF& centre, double angleDegrees, double radius) {
  // Taking off 90 puts angle 0 at the top instead of at the right. As y grows downwards on screen,
  // larger angles run clockwise.
  const double phi = (angleDegrees - 90) * M_PI / 180.0;
  return centre + QPointF(radius * std::cos(phi), radius * std::sin(phi));
}

// From a radius of 15 upwards the factor is held at 0.1, so a radius of 150 gives ticks of 15.
double ClockGraphPainter::hourTickLength(double radius) { return radius * std::clamp(radius / 150.0, 0.04, 0.1); }

QString ClockGraphPainter::dataLayer() const {
  if (data_.empty()) return {};
  // The first kind present wins and hides the others: one curve is enough to keep clusters, ranges
  // and points from being drawn. Data with averages alone ends up in the last case, where the
  // range and point loops find nothing but the averages are still painted.
  if (!clockGraphItemsOf<ClockGraphKDECurve>(data_).empty()) return QStringLiteral("curves");
  if (!clockGraphItemsOf<ClockGraphCluster>(data_).empty()) return QStringLiteral("clusters");
  return QStringLiteral("rangesAndPoints");
}

QColor ClockGraphPainter::at(quint32 argb, double alpha) const { return withAlpha(QColor::fromRgba(argb), alpha); }

void ClockGraphPainter::paint(QPainter& p, const QSizeF& size) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(size.width() / 2, size.height() / 2);
  const double r = faceRadius(size);
  drawFace(p, size, c, r);
  const QString layer = dataLayer();
  if (layer == QLatin1String("curves")) {
    drawCurves(p, c, r);
  } else if (layer == QLatin1String("clusters")) {
    drawClusters(p, c, r);
  } else if (!layer.isEmpty()) {
    drawRanges(p, c, r);
    drawPoints(p, c, r);
  }
  // Averages come last so that their lines stay visible over filled curves and bands.
  if (!layer.isEmpty()) drawAverages(p, c, r);
  p.restore();
}

void ClockGraphPainter::drawFace(QPainter& p, const QSizeF& size, const QPointF& c, double r) const {
  const bool twelve = configuration_.clockFormat == ClockFormat::hour12;
  const int n = twelve ? 12 : 24;
  p.setPen(QPen(faceColor_, 2));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r, r);
  const double tick = hourTickLength(r);
  for (int i = 0; i < n; ++i) {
    const double a = i * 360.0 / n;
    p.drawLine(pointAt(c, a, r - tick), pointAt(c, a, r));
  }
  p.setFont(sized(12));
  const QFontMetricsF fm(p.font());
  const bool all = std::min(size.width(), size.height()) > 400;
  // Sides of 400 or less show every second hour only, to keep the labels from crowding. They stand
  // outside the rim, at 1.15 times the radius.
  for (int i = 0; i < n; i += all ? 1 : 2) {
    const QString text = twelve && i == 0 ? QStringLiteral("12") : QString::number(i);
    const QPointF at = pointAt(c, i * 360.0 / n, 1.15 * r);
    const QSizeF box(fm.horizontalAdvance(text), fm.height());
    p.drawText(QRectF(at - QPointF(box.width() / 2, box.height() / 2), box), Qt::AlignCenter, text);
  }
  const double minuteTick = r * std::clamp(r / 300.0, 0.02, 0.05);
  p.setPen(QPen(withAlpha(faceColor_, 0.5), 1));
  for (int i = 0; i < 60; ++i) {
    // Every fifth mark falls on an hour tick on either face: 30 degrees is one hour of 12 or two
    // hours of 24.
    if (i % 5 == 0) continue;
    p.drawLine(pointAt(c, i * 6.0, r - minuteTick), pointAt(c, i * 6.0, r));
  }
}

// Outlines the area between the rim and a curve dented inwards. Density 0 lies on the rim and
// density 1 at 0.7 of the radius. The path follows the samples clockwise, steps out to the rim,
// returns along it to the first angle and closes.
QPainterPath ClockGraphPainter::curvePath(const ClockGraphKDECurve& curve, const QPointF& c, double r) const {
  QPainterPath path;
  if (curve.samples.empty()) return path;
  std::vector<QPointF> inner;
  std::vector<double> angles;
  for (const auto& s : curve.samples) {
    const double a = angleOf(s.time);
    angles.push_back(a);
    inner.push_back(pointAt(c, a, (1 - 0.3 * s.density) * r));
  }
  path.moveTo(inner.front());
  // A control point halfway between the ends makes the segment a straight line.
  for (std::size_t i = 1; i < inner.size(); ++i) path.quadTo((inner[i - 1] + inner[i]) / 2, inner[i]);
  const QPointF lastOuter = pointAt(c, angles.back(), r);
  const QPointF firstOuter = pointAt(c, angles.front(), r);
  path.quadTo((inner.back() + lastOuter) / 2, lastOuter);
  // How far the samples run clockwise. The full grid goes from 0 to 23:45, which is 356.25
  // degrees. Samples that pass the top give a negative difference, and a full turn corrects it.
  double turn = angles.back() - angles.front();
  if (turn < 0) turn += 360;
  // Back along the rim against the clock (Qt's angles run anticlockwise from three o'clock).
  path.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90 - angles.back(), turn);
  path.quadTo((firstOuter + inner.front()) / 2, inner.front());
  path.closeSubpath();
  return path;
}

void ClockGraphPainter::drawCurves(QPainter& p, const QPointF& c, double r) const {
  for (const auto& curve : clockGraphItemsOf<ClockGraphKDECurve>(data_)) {
    if (curve.samples.empty()) continue;
    const QPainterPath path = curvePath(curve, c, r);
    p.setPen(Qt::NoPen);
    // Filled and outlined in two passes, because the area and its edge have different opacities.
    p.setBrush(at(curve.color, 0.4 * opacity_));
    p.drawPath(path);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(at(curve.color, 0.6 * opacity_), 1.5));
    p.drawPath(path);
  }
}

void ClockGraphPainter::drawClusters(QPainter& p, const QPointF& c, double r) const {
  const auto clusters = clockGraphItemsOf<ClockGraphCluster>(data_);
  std::vector<QPointF> outer, inner;
  for (const auto& cl : clusters) {
    const double a = angleOf(cl.time);
    outer.push_back(pointAt(c, a, r));
    // Intensity 0 lies at half the radius and 1 at 0.9 of it, so a bin with a quarter of the items
    // sits at 0.6.
    inner.push_back(pointAt(c, a, (0.4 * cl.intensity + 0.5) * r));
  }
  if (clusters.size() >= 2) {
    QPainterPath band;
    band.moveTo(outer.front());
    for (std::size_t i = 1; i < outer.size(); ++i) band.lineTo(outer[i]);
    // The inner points are walked backwards so that both edges join into one closed outline.
    // Walked forwards, the sides would cross.
    for (auto it = inner.rbegin(); it != inner.rend(); ++it) band.lineTo(*it);
    band.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(at(clusters.front().color, 0.3 * opacity_));
    p.drawPath(band);
  }
  p.setPen(Qt::NoPen);
  for (std::size_t i = 0; i < clusters.size(); ++i) {
    const auto& cl = clusters[i];
    p.setBrush(at(cl.color, 0.8 * opacity_));
    p.drawEllipse(inner[i], 4, 4);
    p.setBrush(at(cl.color, 0.6 * opacity_));
    // The two small dots near the rim mark the earliest and latest member of the bin.
    p.drawEllipse(pointAt(c, angleOf(cl.minTime), 0.95 * r), 2, 2);
    p.drawEllipse(pointAt(c, angleOf(cl.maxTime), 0.95 * r), 2, 2);
  }
}

// Start angle and clockwise extent in degrees. 23:00 to 07:00 on a 24-hour face goes from 345 to
// 105: with the flag set that is 360 - 345 + 105 = 120. Without the flag, -240 is lifted by 360 to
// the same 120.
std::pair<double, double> ClockGraphPainter::rangeSweep(const ClockGraphRange& range) const {
  const double a1 = angleOf(range.time);
  const double a2 = angleOf(range.endTime);
  double sweep = range.wrapsAround ? 360 - a1 + a2 : a2 - a1;
  if (sweep < 0) sweep += 360;
  return {a1, sweep};
}

void ClockGraphPainter::drawRanges(QPainter& p, const QPointF& c, double r) const {
  p.setBrush(Qt::NoBrush);
  for (const auto& range : clockGraphItemsOf<ClockGraphRange>(data_)) {
    const auto [a1, sweep] = rangeSweep(range);
    // Three arcs at 0.7, 0.8 and 0.9 of the radius, growing outwards in width (8, 10, 12) and
    // opacity (0.6, 0.8, 1), build up one graded band.
    for (int j = 0; j < 3; ++j) {
      const double rr = (0.7 + 0.1 * j) * r;
      p.setPen(QPen(at(range.color, (0.6 + 0.2 * j) * opacity_), (0.8 + 0.2 * j) * 10, Qt::SolidLine, Qt::RoundCap));
      // 90 - a1 turns a clockwise angle from the top into Qt's anticlockwise one from the right,
      // in sixteenths of a degree. The sweep is negated to run clockwise.
      p.drawArc(QRectF(c.x() - rr, c.y() - rr, 2 * rr, 2 * rr), static_cast<int>(std::lround((90 - a1) * 16)),
                -static_cast<int>(std::lround(sweep * 16)));
    }
    if (drawsGlow()) {
      // A soft halo stands in for the blur mask.
      const double rr = 0.85 * r;
      p.setPen(QPen(at(range.color, 0.15 * opacity_), 15, Qt::SolidLine, Qt::RoundCap));
      p.drawArc(QRectF(c.x() - rr, c.y() - rr, 2 * rr, 2 * rr), static_cast<int>(std::lround((90 - a1) * 16)),
                -static_cast<int>(std::lround(sweep * 16)));
    }
  }
}

void ClockGraphPainter::drawPoints(QPainter& p, const QPointF& c, double r) const {
  for (const auto& point : clockGraphItemsOf<ClockGraphPoint>(data_)) {
    p.setPen(QPen(at(point.color, opacity_), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c, pointAt(c, angleOf(point.time), 0.9 * r));
  }
}

void ClockGraphPainter::drawAverages(QPainter& p, const QPointF& c, double r) const {
  for (const auto& avg : clockGraphItemsOf<ClockGraphAverageIndicator>(data_)) {
    QPainterPath line;
    line.moveTo(c);
    line.lineTo(pointAt(c, angleOf(avg.time), r));
    // The pen stays solid, since the dashes are already cut into the path.
    p.setPen(QPen(at(avg.color, 0.7 * opacity_), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(createDashedPath(line));
  }
}

LinearClockGraphPainter::LinearClockGraphPainter(std::vector<ClockGraphKDECurve> curves,
                                                 std::vector<ClockGraphAverageIndicator> averages, double opacity,
                                                 QColor textColor, std::optional<QPointF> hover)
    : curves_(std::move(curves)),
      averages_(std::move(averages)),
      opacity_(opacity),
      textColor_(textColor),
      hover_(hover) {}

// Finds a window symmetric about midnight, counted as hour 24, that holds all samples. Hours
// before noon belong to the following morning and get 24 added. With samples from 22:00 to 07:00
// the sides need 2 and 7 hours. The larger one plus a tenth is 7.7, giving 16.3 to 31.7.
LinearClockWindow LinearClockGraphPainter::calculateDisplayRange(const std::vector<ClockGraphKDECurve>& curves) {
  std::optional<double> earliestEvening, latestMorning;
  bool any = false;
  for (const auto& curve : curves) {
    for (const auto& s : curve.samples) {
      any = true;
      double h = hourOf(s.time);
      if (h < 12) {
        h += 24;
        latestMorning = std::max(latestMorning.value_or(h), h);
      } else {
        earliestEvening = std::min(earliestEvening.value_or(h), h);
      }
    }
  }
  LinearClockWindow w;
  if (!any) return w;
  // Both fallbacks ask for 4 hours, which stays below the minimum of 6 even with the margin, so a
  // side without samples does not widen the window.
  const double e = earliestEvening.value_or(20);
  const double m = latestMorning.value_or(28);
  double a = std::max(24 - e, m - 24);
  // The margin is at least half an hour, and the floor of 6 hours a side keeps the window no
  // narrower than 18 to 30.
  a += std::max(0.1 * a, 0.5);
  a = std::max(a, 6.0);
  w.startHour = 24 - a;
  w.endHour = 24 + a;
  return w;
}

// In a window from 16.3 to 31.7, 02:00 counts as 26 and lands about 63% of the way across. The
// result is not clamped: times outside the window give an x beyond the edges, and callers have to
// check.
double LinearClockGraphPainter::timeToX(const QDateTime& time, const LinearClockWindow& w, double left, double right) {
  double d = hourOf(time);
  if (w.crossesMidnight && d < w.startHour) d += 24;
  return left + (right - left) * (d - w.startHour) / (w.endHour - w.startHour);
}

// The inverse of timeToX. An x outside the axis is held at its nearer end. `left` must be less
// than `right`, as their difference is the divisor.
QDateTime LinearClockGraphPainter::xToTime(const LinearClockWindow& w, double x, double left, double right,
                                           const QDate& today) {
  const double clamped = std::clamp(x, left, right);
  double g = w.startHour + (clamped - left) / (right - left) * (w.endHour - w.startHour);
  // Hours past midnight return to 0 and up but keep the date `today`, so both sides of midnight
  // carry the same date.
  if (w.crossesMidnight && g >= 24) g -= 24;
  int hour = static_cast<int>(std::floor(g));
  int minute = static_cast<int>(std::lround((g - std::floor(g)) * 60));
  QDate day = today;
  // An hour of 23.995 rounds to minute 60, which QTime would reject. It carries on to hour 24 and
  // so to 00:00 of the next day.
  if (minute == 60) {
    minute = 0;
    ++hour;
  }
  if (hour >= 24) {
    hour -= 24;
    day = day.addDays(1);
  }
  return localDateTimeOnDay(day, QTime(hour, minute));
}

double LinearClockGraphPainter::tickStep(const LinearClockWindow& w) {
  const double span = w.endHour - w.startHour;
  if (span <= 2) return 0.25;
  if (span <= 6) return 0.5;
  if (span <= 12) return 1;
  if (span <= 24) return 2;
  return 4;
}

std::vector<double> LinearClockGraphPainter::tickHours(const LinearClockWindow& w) {
  const double step = tickStep(w);
  std::vector<double> out;
  // Starts at the first multiple of the step inside the window: from 16.3 with step 2 that is 18,
  // and the ticks run to 30. The small tolerance keeps a tick that rounding has pushed just past
  // an end.
  for (double v = std::ceil(w.startHour / step - 1e-9) * step; v <= w.endHour + 1e-9; v += step) out.push_back(v);
  return out;
}

std::vector<double> LinearClockGraphPainter::labelPositions(const LinearClockWindow& w, double width) {
  const int maxLabels = std::clamp(static_cast<int>(std::floor(width / 40)), 3, 12);
  // The set sorts the fixed labels and merges midnight with an end that equals it.
  std::set<double> base{w.startHour};
  const double midnight = w.crossesMidnight ? 24 : 0;
  if (midnight >= w.startHour && midnight <= w.endHour) base.insert(midnight);
  if (w.endHour != w.startHour) base.insert(w.endHour);
  std::vector<double> values(base.begin(), base.end());
  const int baseCount = static_cast<int>(values.size());
  if (baseCount < maxLabels && baseCount >= 2) {
    // New labels are collected apart, since inserting them into `values` at once would shift the
    // gaps still to be read.
    std::vector<double> added;
    for (int i = 0; i + 1 < baseCount; ++i) {
      const double l = values[i], m = values[i + 1];
      const int n = static_cast<int>(std::lround((maxLabels - baseCount) * (m - l) / (w.endHour - w.startHour)));
      for (int j = 1; j <= n; ++j) {
        const double v = l + j * (m - l) / (n + 1);
        if (v > l && v < m) added.push_back(v);
      }
    }
    values.insert(values.end(), added.begin(), added.end());
    std::sort(values.begin(), values.end());
  }
  return values;
}

QString LinearClockGraphPainter::labelText(double v) {
  const int hour = static_cast<int>(std::floor(v)) % 24;
  // 19.2 - 19 times 60 comes out just under 12, and truncating it would show 19:11. The small
  // addition makes it 19:12.
  const int minute = static_cast<int>((v - std::floor(v)) * 60 + 1e-9);
  return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

void LinearClockGraphPainter::paint(QPainter& p, const QSizeF& size) const {
  // The window comes from the curves, so without them nothing is drawn, not even the averages.
  if (curves_.empty()) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const LinearClockWindow w = calculateDisplayRange(curves_);
  const double W = size.width(), H = size.height();
  // The plot takes the middle 80% in each direction. Ticks and hour labels use the margin below
  // it.
  const double L = 0.1 * W, R = 0.9 * W, T = 0.1 * H, B = 0.9 * H;
  const QColor grid = withAlpha(textColor_, 0.3);
  p.setPen(QPen(grid, 1));
  for (int i = 0; i <= 4; ++i) {
    const double y = T + i / 4.0 * (B - T);
    p.drawLine(QPointF(L, y), QPointF(R, y));
  }
  p.setPen(QPen(grid, 2));
  for (double v : tickHours(w)) {
    const double x = L + (R - L) * (v - w.startHour) / (w.endHour - w.startHour);
    // Ticks within the tolerance of tickHours can lie a hair outside the plot and are dropped.
    if (x < L || x > R) continue;
    p.drawLine(QPointF(x, B), QPointF(x, B + 5));
  }
  for (const auto& curve : curves_) {
    if (curve.samples.empty()) continue;
    std::vector<QPointF> pts;
    for (const auto& s : curve.samples) pts.push_back({timeToX(s.time, w, L, R), B - s.density * (B - T)});
    // Samples start at 00:00, but the evening lies left of midnight on this axis. Without sorting
    // by x the outline would double back on itself.
    std::sort(pts.begin(), pts.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    QPainterPath path;
    path.moveTo(L, B);
    path.lineTo(pts.front().x(), B);
    path.lineTo(pts.front());
    for (std::size_t i = 1; i < pts.size(); ++i) {
      // The control point lies halfway across at the height of the previous point, so the curve
      // leaves each point level and then bends to the next.
      path.quadTo(QPointF((pts[i - 1].x() + pts[i].x()) / 2, pts[i - 1].y()), pts[i]);
    }
    path.lineTo(pts.back().x(), B);
    path.closeSubpath();
    const QColor color = QColor::fromRgba(curve.color);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(color, 0.5 * opacity_));
    p.drawPath(path);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(color, 0.8 * opacity_), 2));
    p.drawPath(path);
  }
  if (hover_) {
    // Only the pointer's x is used. The line spans the height of the plot, with a dot resting on
    // its top end.
    const double x = std::clamp(hover_->x(), 0.0, W);
    p.setPen(QPen(withAlpha(textColor_, 0.6), 1.5));
    p.drawLine(QPointF(x, T), QPointF(x, B));
    p.setPen(Qt::NoPen);
    p.setBrush(textColor_);
    p.drawEllipse(QPointF(x, T - 3), 3, 3);
  }
  for (const auto& avg : averages_) {
    const double x = timeToX(avg.time, w, L, R);
    // An average may fall outside a window that was built from the curves alone, and it is then
    // left out.
    if (x < L || x > R) continue;
    QPainterPath line;
    line.moveTo(x, T);
    line.lineTo(x, B);
    p.setPen(QPen(withAlpha(QColor::fromRgba(avg.color), 0.7), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(createDashedPath(line));
  }
  p.setFont(sized(10));
  p.setPen(textColor_);
  const QFontMetricsF fm(p.font());
  // The plot's width is passed, not the widget's, so the number of labels follows the length of
  // the axis.
  for (double v : labelPositions(w, R - L)) {
    const double x = L + (v - w.startHour) / (w.endHour - w.startHour) * (R - L);
    if (x < L || x > R) continue;
    const QString text = labelText(v);
    const double tw = fm.horizontalAdvance(text);
    p.drawText(QRectF(x - tw / 2, B + 8, tw, fm.height()), Qt::AlignCenter, text);
  }
  p.restore();
}

}  // namespace vadavuv::ui
