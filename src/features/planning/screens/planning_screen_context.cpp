/*
 * Gives the planning views their shared helpers: drag pictures and payloads, sport icons and
 * colours, short time texts, lookups and the handling of a drop. A drag carries just an id under a
 * MIME type that tells its kind; fromMime reads it back, and handlePlanningDrop looks the id up in
 * the planning state, so it works on the record as it stands at the drop. A template then goes on
 * to scheduling, while a planned session goes to movePlannedSession, which stores the new time,
 * reloads the calendar and reports the outcome.
 */
#include "features/planning/screens/planning_screen_context.h"

#include "features/planning/calendar/calendar_state.h"
#include "features/planning/state/planning_state.h"
#include "l10n/period_format.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/notice_texts.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"

#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/sport_type_icon.h"

#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace vadavuv::planning {

// Paints the shadow first and the content over it, then turns the grab point from card into pixmap
// coordinates. The card sits 2 px above the middle of its margins, which leaves more room below,
// where the shadow falls.
PlanningDragFeedback raisedDragFeedback(const QSize& card, int radius, const QPoint& grab,
                                        const std::function<void(QPainter&, const QRect&)>& content) {
  PlanningDragFeedback out;
  out.card = QRect(QPoint(kDragShadow, kDragShadow - 2), card);
  out.pixmap = QPixmap(card.width() + 2 * kDragShadow, card.height() + 2 * kDragShadow);
  out.pixmap.fill(Qt::transparent);
  QPainter p(&out.pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // A soft shadow, a little below the card, fading outwards (elevation 4).
  for (int i = kDragShadow; i >= 1; --i) {
    // The rings run from the largest to the smallest and overlap, so the shadow darkens towards
    // the card: the outermost has alpha 10, the next 14. The outermost grows by 0.6 of kDragShadow
    // at the sides, 0.4 above and 0.8 below, which the margins still hold.
    p.setBrush(QColor(0, 0, 0, 10 + 4 * (kDragShadow - i)));
    p.drawRoundedRect(QRectF(out.card.translated(0, 2)).adjusted(-i * 0.6, -i * 0.4, i * 0.6, i * 0.8), radius + i * 0.5,
                      radius + i * 0.5);
  }
  // Content is cut to the rounded card, so a callback may fill its whole rectangle without
  // painting over the shadow at the corners.
  p.setClipPath([&] {
    QPainterPath path;
    path.addRoundedRect(QRectF(out.card), radius, radius);
    return path;
  }());
  content(p, out.card);
  // A grab outside the card is pulled to its edge: on a 120 by 40 card, (200, 10) becomes (119,
  // 10). The inner max keeps the upper bound from dropping below 0 for an empty card, which
  // std::clamp does not allow.
  const QPoint held(std::clamp(grab.x(), 0, std::max(0, card.width() - 1)), std::clamp(grab.y(), 0, std::max(0, card.height() - 1)));
  out.hotSpot = out.card.topLeft() + held;
  return out;
}

PlanningDragFeedback plannedBlockDragFeedback(const QString& title, bool linked, double fontSize, const QSize& blockSize,
                                              const QPoint& grab) {
  // The picture is capped, so a block of 300 by 60 is dragged as 120 by 40, and it is at least 1
  // px each way, so the pixmap is never empty.
  const QSize card(std::clamp(blockSize.width(), 1, 120), std::clamp(blockSize.height(), 1, 40));
  return raisedDragFeedback(card, 4, grab, [&](QPainter& p, const QRect& r) {
    const auto& cs = ui::currentTheme().colorScheme;
    const QColor status = linked ? kLinkedColor : kUnlinkedColor;
    // The 2 px pen is centred on the box's edge; the 1 px inset keeps its outer half inside the
    // clip.
    const QRectF box = QRectF(r).adjusted(1, 1, -1, -1);
    p.setBrush(ui::withOpacity(cs.surface, 0.9));
    p.setPen(QPen(status, 2));
    p.drawRoundedRect(box, 4, 4);
    QFont f = p.font();
    // The fraction is cut off (11.5 gives 11), and the floor of 1 is there because Qt refuses a
    // pixel size of 0 or less.
    f.setPixelSize(std::max(1, static_cast<int>(fontSize)));
    f.setWeight(QFont::Medium);
    p.setFont(f);
    p.setPen(cs.onSurface);
    const QRectF text = box.adjusted(fontSize >= 12 ? 5 : 3, 1, -4, -1);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(f).elidedText(title, Qt::ElideRight, static_cast<int>(text.width())));
  });
}

// Drawn at twice the size with a pixel ratio of 2: size 16 makes a 32 by 32 pixmap that still
// measures 16 in the painter's coordinates and stays sharp on dense screens. The theme's colour is
// baked in, so an icon made before a theme change keeps the old one.
QIcon planningMenuIcon(int lucideIcon, int size) {
  QPixmap pm(size * 2, size * 2);
  pm.setDevicePixelRatio(2);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  ui::paintLucideIcon(p, QRectF(0, 0, size, size), static_cast<ui::LucideIcon>(lucideIcon),
                      ui::currentTheme().colorScheme.onSurface, size);
  return QIcon(pm);
}

int schedulingSportGlyph(WorkoutType type) {
  switch (type) {
    case WorkoutType::swim:
    case WorkoutType::bike:
    case WorkoutType::run:
    case WorkoutType::strength:
    case WorkoutType::walk:
      return kitSportGlyph(type);
    default:
      return kitSportGlyph(WorkoutType::other);
  }
}

// The model's and the kit's WorkoutType are separate enums joined by number alone. Their values
// must stay in step; reordering one of them would silently give sports the wrong glyph here and
// the wrong colour in kitSportColor.
int kitSportGlyph(WorkoutType type) {
  return static_cast<int>(ui::SportTypeIcon::glyphFor(static_cast<ui::WorkoutType>(static_cast<int>(type))));
}

QColor kitSportColor(WorkoutType type) {
  return ui::SportTypeIcon::getDefaultColor(static_cast<ui::WorkoutType>(static_cast<int>(type)));
}

// Takes the number returned by either glyph function, and the caller picks the colour. The pixmap
// is twice as dense as its logical size, as in planningMenuIcon.
QPixmap sportIconPixmap(int glyph, const QColor& color, int size) {
  QPixmap pm(size * 2, size * 2);
  pm.setDevicePixelRatio(2);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::TextAntialiasing);
  ui::paintLucideIcon(p, QRectF(0, 0, size, size), static_cast<ui::LucideIcon>(glyph), color, size);
  return pm;
}

PlanningDragPayload PlanningDragPayload::fromMime(const QMimeData* mime) {
  // Null or foreign data gives kind none, which handlePlanningDrop ignores. If both formats are
  // present the template wins. The id is not looked up here.
  if (!mime) return {};
  if (mime->hasFormat(QString::fromLatin1(kTemplateMimeType)))
    return {Kind::templateId, QString::fromUtf8(mime->data(QString::fromLatin1(kTemplateMimeType)))};
  if (mime->hasFormat(QString::fromLatin1(kPlannedSessionMimeType)))
    return {Kind::plannedSessionId, QString::fromUtf8(mime->data(QString::fromLatin1(kPlannedSessionMimeType)))};
  return {};
}

QMimeData* PlanningDragPayload::toMime() const {
  // The caller owns the result until it hands it on, for instance to a QDrag. A payload of kind
  // none yields data without formats, which fromMime reads back as none.
  auto* mime = new QMimeData();
  if (kind == Kind::templateId) mime->setData(QString::fromLatin1(kTemplateMimeType), id.toUtf8());
  if (kind == Kind::plannedSessionId) mime->setData(QString::fromLatin1(kPlannedSessionMimeType), id.toUtf8());
  return mime;
}

QColor monthWorkoutTypeColor(WorkoutType type) {
  // There is no default label, so a compiler that checks enum switches can point out a newly added
  // sport. Until it has a case it gets the grey below, as other does.
  switch (type) {
    case WorkoutType::swim: return QColor::fromRgba(0xFF00ACC1);
    case WorkoutType::bike: return QColor::fromRgba(0xFF1E88E5);
    case WorkoutType::run: return QColor::fromRgba(0xFFE53935);
    case WorkoutType::xTrain: return QColor::fromRgba(0xFF8E24AA);
    case WorkoutType::mtb: return QColor::fromRgba(0xFF6D4C41);
    case WorkoutType::strength: return QColor::fromRgba(0xFFFB8C00);
    case WorkoutType::xcSki: return QColor::fromRgba(0xFF039BE5);
    case WorkoutType::rowing: return QColor::fromRgba(0xFF00897B);
    case WorkoutType::walk: return QColor::fromRgba(0xFF43A047);
    case WorkoutType::other: break;
  }
  return QColor::fromRgba(0xFF757575);
}

// The five sports listed share their colours with the month table; cross training, mountain bike,
// cross-country ski and rowing, coloured there, are grey here.
QColor weekWorkoutTypeColor(WorkoutType type) {
  switch (type) {
    case WorkoutType::swim: return QColor::fromRgba(0xFF00ACC1);
    case WorkoutType::bike: return QColor::fromRgba(0xFF1E88E5);
    case WorkoutType::run: return QColor::fromRgba(0xFFE53935);
    case WorkoutType::strength: return QColor::fromRgba(0xFFFB8C00);
    case WorkoutType::walk: return QColor::fromRgba(0xFF43A047);
    default: break;
  }
  return QColor::fromRgba(0xFF757575);
}

QColor monthTypeColorFromString(const QString& type) {
  const QString t = type.toLower();
  const auto has = [&](std::initializer_list<const char*> words) {
    for (const char* w : words)
      if (t.contains(QLatin1String(w))) return true;
    return false;
  };
  // Words match anywhere in the text and the first hit wins, so the order of these tests counts:
  // "Trail Running" takes the run colour, and "Swim Run" does too, because run is tested before
  // swim.
  if (has({"run"})) return QColor::fromRgba(0xFFE53935);
  if (has({"bike", "cycl", "ride"})) return QColor::fromRgba(0xFF1E88E5);
  if (has({"swim"})) return QColor::fromRgba(0xFF00ACC1);
  if (has({"strength", "gym", "weight"})) return QColor::fromRgba(0xFFFB8C00);
  if (has({"walk", "hike"})) return QColor::fromRgba(0xFF43A047);
  if (has({"ski"})) return QColor::fromRgba(0xFF039BE5);
  if (has({"row"})) return QColor::fromRgba(0xFF00897B);
  return QColor::fromRgba(0xFF757575);
}

QColor weekTrainingTypeColor(const QString& type) {
  const QString t = type.toLower();
  const auto is = [&](std::initializer_list<const char*> words) {
    for (const char* w : words)
      if (t == QLatin1String(w)) return true;
    return false;
  };
  // The whole text must match, apart from case: "RUN" is coloured, but "Trail Run", which the
  // month table recognises, is grey here. New words must be written in lower case, as the text is
  // lowered first.
  if (is({"run", "running"})) return QColor::fromRgba(0xFFE53935);
  if (is({"bike", "cycling", "ride"})) return QColor::fromRgba(0xFF1E88E5);
  if (is({"swim", "swimming"})) return QColor::fromRgba(0xFF00ACC1);
  if (is({"strength", "weight training", "gym"})) return QColor::fromRgba(0xFFFB8C00);
  if (is({"walk", "walking"})) return QColor::fromRgba(0xFF43A047);
  if (is({"yoga"})) return QColor::fromRgba(0xFF8E24AA);
  return QColor::fromRgba(0xFF757575);
}

QString formatStripDuration(qint64 seconds) {
  // Seconds left over are dropped, not rounded: 2759 s gives 45 minutes, 5400 s gives 1 hour 30,
  // and anything under a minute gives 0 minutes.
  const qint64 h = seconds / 3600;
  const qint64 m = (seconds % 3600) / 60;
  if (h < 1) return l10n::minutesText(m);
  return l10n::hoursMinutesText(h, m, /*omitZeroMinutes=*/true);
}

QString formatTimeSlot(const QDateTime& t) { return t.toString(QStringLiteral("HH:mm")); }

TrainingSessionTemplate templateOrPlaceholder(const PlanningScreenContext& ctx, const QString& templateId) {
  if (ctx.planning)
    if (auto t = ctx.planning->templateById(templateId)) return *t;
  // The placeholder has an empty id and an invalid date; it gives callers a title to show without
  // testing for a missing template.
  return TrainingSessionTemplate(QString(), l10n::uiText(l10n::PlanningText::linkUnknownTemplate), WorkoutType::other,
                                 QDateTime());
}

PlannedTrainingSession plannedSessionFor(const PlanningScreenContext& ctx, const QString& id, const QString& templateId,
                                         const QDateTime& scheduledDate) {
  // The stored record is preferred, since one built from the arguments knows only the id, the
  // template and the date, with the current time filled in.
  if (ctx.planning)
    for (const auto& s : ctx.planning->plannedSessions())
      if (s.id == id) return s;
  return PlannedTrainingSession(id, templateId, scheduledDate, QDateTime::currentDateTime());
}

void handlePlanningDrop(QWidget* context, const PlanningScreenContext& ctx, const PlanningDragPayload& payload,
                        const QDateTime& at) {
  if (!ctx.planning) return;
  switch (payload.kind) {
    case PlanningDragPayload::Kind::templateId:
      if (auto t = ctx.planning->templateById(payload.id)) openTemplateAssignment(context, ctx, at, *t);
      return;
    case PlanningDragPayload::Kind::plannedSessionId:
      // Returning from inside the loop matters: the move may change the list being walked, so the
      // walk must not go on after it. An id that is no longer there does nothing.
      for (const auto& s : ctx.planning->plannedSessions())
        if (s.id == payload.id) return movePlannedSession(context, ctx, s, at);
      return;
    case PlanningDragPayload::Kind::none:
      return;
  }
}

void movePlannedSession(QWidget* context, const PlanningScreenContext& ctx, const PlannedTrainingSession& session,
                        const QDateTime& at) {
  if (!ctx.planning) return;
  const TrainingSessionTemplate t = templateOrPlaceholder(ctx, session.templateId);
  // The session may be a reference into the planning state's own list, which the update may
  // change. Everything needed is therefore copied first, and session is not read after the update.
  PlannedTrainingSession moved = session;
  moved.scheduledDate = at;
  moved.modifiedDate = QDateTime::currentDateTime();
  // The window is taken before the update, because the update and the reload may rebuild the
  // widget that received the drop.
  QPointer<QWidget> anchor = context ? context->window() : nullptr;
  const bool ok = ctx.planning->updatePlannedSession(moved);
  if (ok && ctx.calendar) ctx.calendar->reloadCurrentView();
  // With no window left the move still stands; it just goes unreported.
  if (!anchor) return;
  if (ok) {
    ui::showVadavuvSnackbar(anchor.data(), l10n::uiText(l10n::CommonText::successTitle),
                            l10n::uiText(l10n::NoticeText::noticeSessionMoved).arg(t.title, formatTimeSlot(at)),
                            ui::SnackbarType::success);
  } else {
    ui::showVadavuvSnackbar(anchor.data(), l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::NoticeText::failureMoveSession),
                            ui::SnackbarType::error);
  }
}

}  // namespace vadavuv::planning
