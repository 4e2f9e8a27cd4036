/*
 * Shows the routes of a shared session list in a child map view and answers that view's callbacks
 * for colours, cards, hovers, taps and menus. A new list goes to the view at once as plain routes;
 * regroup() then samples the sessions, clusters the samples, on a worker if so configured, and
 * hands the groups to applyGroups(). Hovering looks up similar routes in the groups stored there,
 * so highlights follow the last finished grouping. Cards and menu entries go back from a route to
 * its session through sessionOf().
 */
#include "features/training/screens/components/map/multi_session_map.h"

#include "features/training/screens/components/map/training_session_map_data.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_overlays.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/session_map_widget.h"
#include "l10n/number_format.h"
#include "l10n/texts/session_texts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace vadavuv::training {

namespace {

// The view takes its own group type, so it gets a copy; groups_ stays in its ordered form for the
// lookup on hover.
ui::RouteGroups asRouteGroups(const OrderedRouteGroups& groups) {
  ui::RouteGroups out;
  for (const auto& [key, routes] : groups) out.emplace(key, routes);
  return out;
}

// A pill in the tag colour at 80 % with the text black or white by the colour's luminance.
class TagPill : public QLabel {
 public:
  TagPill(const QString& text, const QColor& color, bool squared, QWidget* parent)
      : QLabel(text, parent), color_(color), squared_(squared) {
    setObjectName(QStringLiteral("routeTagChip"));
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    setContentsMargins(8, 2, 8, 2);
    // Green weighs most and blue least: pure yellow gives 0.9278 and gets black text, pure blue
    // gives 0.0722 and gets white.
    const double luminance = 0.2126 * color.redF() + 0.7152 * color.greenF() + 0.0722 * color.blueF();
    QPalette p = palette();
    p.setColor(QPalette::WindowText, luminance > 0.5 ? Qt::black : Qt::white);
    setPalette(p);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = color_;
    fill.setAlphaF(0.8f);
    p.setPen(QPen(color_, 1));
    p.setBrush(fill);
    const qreal radius = squared_ ? 4 : 12;
    // The half-pixel inset keeps the one-pixel border, which is centred on the rectangle's edge,
    // inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    // QLabel opens its own painter on this widget to draw the text, and two painters can't be
    // active on one device, so this one has to end first. The text then lands on top of the fill.
    p.end();
    QLabel::paintEvent(event);
  }

 private:
  QColor color_;
  bool squared_;
};

}  // namespace

// A null list is replaced by an empty one here and in setSessions(), so the other methods can
// dereference sessions_ without a check.
MultiSessionMap::MultiSessionMap(SessionList sessions, Options options, QWidget* parent)
    : QWidget(parent), sessions_(sessions ? std::move(sessions) : std::make_shared<std::vector<TrainingSessionWithTags>>()),
      options_(std::move(options)) {
  setObjectName(QStringLiteral("multiSessionMap"));
  ui::SessionMapWidgetOptions o;
  o.initialZoom = options_.initialZoom;
  o.onRouteTap = [this](const ui::SessionRoute& route) { handleRouteTap(route); };
  o.onRouteHover = [this](const std::optional<ui::SessionRoute>& route) { handleRouteHover(route); };
  o.onRoutePointHover = [this](const QString& sessionId, const ui::GeoPoint& point) {
    if (options_.onHover) options_.onHover({sessionId, point});
  };
  o.routeColorBuilder = [this](const ui::SessionRoute& route, int index) { return routeColor(route, index); };
  o.sportColorBuilder = multiSessionSportColor;
  o.hoverContentBuilder = [this](const ui::SessionRoute& r, const ui::OverlayExtras& e) { return buildCard(r, e, true); };
  o.sessionContentBuilder = [this](const ui::SessionRoute& r, const ui::OverlayExtras& e) {
    return buildCard(r, e, false);
  };
  o.onRouteContextMenu = [this](QWidget* context, const ui::SessionRoute& route, const QPoint& global) {
    showContextMenu(context, route, global);
  };
  o.tiles = options_.map.tiles;
  o.tileSettings = options_.map.tileSettings;
  // The handlers set above read sessions_ and options_, which the initialiser list has already
  // filled. The view is a child of this widget, so Qt deletes it along with its parent.
  view_ = new ui::SessionMapWidget(SessionRouteAdapter::toSessionRoutes(*sessions_), std::move(o), this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  // Has to come after view_ is created: without background grouping, the groups are passed to the
  // view before this call returns.
  regroup();
}

// Members are destroyed in reverse order of declaration, so clusters_ goes before groups_, which
// the finishing step of a grouping writes to.
MultiSessionMap::~MultiSessionMap() = default;

void MultiSessionMap::setSessions(SessionList sessions) {
  if (!sessions) sessions = std::make_shared<std::vector<TrainingSessionWithTags>>();
  // Compares the pointers, not the contents: the same list passed again costs nothing, while an
  // equal copy is grouped anew. Since a null argument has just become a fresh empty list, it also
  // passes this test and clears the routes.
  if (sessions == sessions_) return;
  sessions_ = std::move(sessions);
  // The new routes are set before their groups are known. In background mode groups_ still
  // describes the previous list until the clustering is done.
  view_->setRoutes(SessionRouteAdapter::toSessionRoutes(*sessions_));
  regroup();
}

void MultiSessionMap::setExternallyHoveredSessionId(std::optional<QString> sessionId) {
  view_->setExternallyHoveredSessionId(std::move(sessionId));
}

// Passes on the point and the session id and leaves the time unused. Without a position both are
// reset together, so no id stays behind without its point.
void MultiSessionMap::setHoverPosition(std::optional<MapHoverPosition> position) {
  if (!position) return view_->setExternalHover(std::nullopt, std::nullopt);
  view_->setExternalHover(position->position, position->sessionId);
}

// Works in three steps: take samples from the sessions, cluster the samples, then turn the
// clusters back into groups of routes. Just the middle step can leave the calling thread.
void MultiSessionMap::regroup() {
  const SessionDBScanner scanner(*sessions_, options_.configuration.dbscanMinPoints);
  // Sampling is cheap and reads the sessions; the comparisons run on the samples alone.
  auto candidates = std::make_shared<std::vector<SessionDBScanner::Candidate>>(scanner.candidates());
  const qint64 minPoints = options_.configuration.dbscanMinPoints;
  // Holds the list it was started for, so the clusters are matched with the sessions they were
  // computed from, even if setSessions() has replaced sessions_ in the meantime. The scanner is
  // rebuilt here because the one above is a local that ends with regroup().
  auto finish = [this, candidates, sessions = sessions_, minPoints](const std::vector<std::vector<std::size_t>>& clusters) {
    const SessionDBScanner s(*sessions, minPoints);
    applyGroups(routeGroupsFromScan(SessionRouteAdapter::toSessionRoutes(*sessions), s.resultOf(*candidates, clusters)));
  };
  if (!options_.groupInBackground) {
    // An earlier background request is dropped first, since this result is applied directly and
    // doesn't pass through clusters_.
    clusters_.drop();
    finish(SessionDBScanner::clusterCandidates(*candidates, minPoints, geodesicDistanceMeters));
    return;
  }
  // The worker's function captures the samples and the minimum count but neither this widget nor
  // the sessions. Keep it so: the view and groups_ are touched in finish alone.
  clusters_.ask([candidates, minPoints] {
    return SessionDBScanner::clusterCandidates(*candidates, minPoints, geodesicDistanceMeters);
  }, std::move(finish));
}

void MultiSessionMap::applyGroups(OrderedRouteGroups groups) {
  groups_ = std::move(groups);
  view_->setRouteGroups(asRouteGroups(groups_));
}

void MultiSessionMap::handleRouteHover(const std::optional<ui::SessionRoute>& route) {
  // Leaving every route keeps the last group highlighted.
  if (!route) {
    if (options_.onHoverEnd) options_.onHoverEnd();
    return;
  }
  // Stored as well as passed on, since this is the group that stays highlighted once the pointer
  // has left the routes.
  highlighted_ = similarRoutesOf(groups_, route->sessionId);
  view_->setSimilarRoutes(highlighted_);
}

void MultiSessionMap::handleRouteTap(const ui::SessionRoute& route) {
  selected_ = route;
  view_->setSelectedRoute(selected_);
}

// A colour the host gave for the session id comes first, and the theme is asked just when there is
// none. The final choice, including the case where both are missing, is made in
// multiSessionRouteColor.
QColor MultiSessionMap::routeColor(const ui::SessionRoute& route, int index) const {
  std::optional<QColor> host;
  if (auto it = options_.sessionColors.constFind(route.sessionId); it != options_.sessionColors.cend()) host = *it;
  std::optional<QColor> theme;
  if (!host && options_.map.metricColor) theme = options_.map.metricColor(QStringLiteral("training.route"));
  return multiSessionRouteColor(host, ui::currentTheme().isDark(), theme, index);
}

// The pointer leads into the list held by sessions_, so it must not be kept past a call to
// setSessions(). Null comes back just for an empty list; an unknown id yields the first session.
const TrainingSessionWithTags* MultiSessionMap::sessionOf(const ui::SessionRoute& route) const {
  if (sessions_->empty()) return nullptr;
  for (const auto& s : *sessions_)
    if (s.trainingSession.id == route.sessionId) return &s;
  return &sessions_->front();
}

// The card is created without a parent, so whoever calls this takes it over. Its labels and chips
// belong to the card and go with it.
QWidget* MultiSessionMap::buildCard(const ui::SessionRoute& route, const ui::OverlayExtras& extras, bool hover) const {
  auto* card = new QWidget;
  card->setObjectName(hover ? QStringLiteral("multiSessionHoverCard") : QStringLiteral("multiSessionSelectedCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  const auto& theme = ui::currentTheme();
  auto line = [&](const QString& text, const QFont& font) {
    auto* label = new QLabel(text, card);
    label->setObjectName(QStringLiteral("routeCardLine"));
    label->setFont(font);
    column->addWidget(label);
  };
  line(ui::sportDisplayName(route.sportType), theme.titleSmall.font());
  const TrainingSessionWithTags* session = sessionOf(route);
  // The route's own date serves as a fallback when the list is empty.
  const QDateTime start = session ? session->trainingSession.startTime.toQDateTime() : route.date;
  line(l10n::uiText(l10n::SessionText::mapRouteDate) + start.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")), theme.bodySmall.font());
  if (route.distance)
    line(l10n::uiText(l10n::SessionText::mapMarkerDistance) + l10n::formatFixed(*route.distance / 1000.0, 2) + QStringLiteral(" km"),
         theme.bodySmall.font());
  if (hover && extras.similarCount > 0)
    line(l10n::uiText(l10n::SessionText::mapRouteSimilarSessions) + QString::number(extras.similarCount), theme.bodySmall.font());
  if (session && !session->tags.empty()) {
    QFont tagsFont = hover ? theme.bodySmall.withWeight(700).withSize(13).font() : theme.labelMedium.font();
    line(l10n::uiText(l10n::SessionText::mapRouteTags), tagsFont);
    auto* chips = new QWidget(card);
    auto* flow = new QHBoxLayout(chips);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(4);
    for (const auto& t : session->tags) {
      // An empty custom name counts as none, so the pill shows the type code instead of staying
      // blank.
      const QString name = t.customName && !t.customName->isEmpty() ? *t.customName : t.tagTypeCode;
      // A colour text that can't be parsed gives an opaque grey pill; the tag is still listed.
      const QColor color = ui::parseColor(t.color).value_or(QColor::fromRgba(0xFF9E9E9E));
      flow->addWidget(new TagPill(name, color, hover, chips));
    }
    // Takes up the spare width, so the pills keep their natural size at the left.
    flow->addStretch(1);
    column->addWidget(chips);
  }
  return card;
}

std::vector<MultiSessionMap::MenuEntry> MultiSessionMap::contextMenuEntries(const ui::SessionRoute& route) {
  std::vector<MenuEntry> entries;
  const TrainingSessionWithTags* session = sessionOf(route);
  if (!session) return entries;
  // The actions run after this call, when the list behind the pointer may have been replaced, so
  // they carry their own copy of the session.
  const TrainingSessionWithTags copy = *session;
  entries.push_back({l10n::uiText(l10n::SessionText::mapRouteShowSession), [this, copy] {
                       if (options_.onShowTrainingSession) options_.onShowTrainingSession(copy);
                     }});
  // Selecting the route as a tap does, from the menu.
  QPointer<MultiSessionMap> self(this);
  entries.push_back({l10n::uiText(l10n::SessionText::mapRouteShowFullScreen), [self, copy] {
                       if (self) self->handleRouteTap(SessionRouteAdapter::toSessionRoute(copy));
                     }});
  return entries;
}

void MultiSessionMap::showContextMenu(QWidget* context, const ui::SessionRoute& route, const QPoint& globalPosition) {
  std::vector<ui::VadavuvMenuItem> items;
  const ui::LucideIcon icons[] = {ui::LucideIcon::externalLink, ui::LucideIcon::maximize2};
  int i = 0;
  for (auto& entry : contextMenuEntries(route)) {
    ui::VadavuvMenuItem item;
    // Icons are matched to entries by position. The index stops at 1, so a third entry would
    // repeat the second icon rather than read past the array; a change in the order of
    // contextMenuEntries() needs the same change here.
    item.icon = icons[std::min(i++, 1)];
    item.label = entry.label;
    item.onTap = std::move(entry.action);
    items.push_back(std::move(item));
  }
  if (items.empty()) return;
  QWidget* host = context ? context->window() : this->window();
  // The menu is anchored to a one-pixel rectangle at the pointer, given in the coordinates of the
  // top-level window.
  const QPoint local = host ? host->mapFromGlobal(globalPosition) : globalPosition;
  const auto shown = ui::showVadavuvContextMenu(context ? context : this, items, QRect(local, QSize(1, 1)), true);
  if (shown.isFailure()) getLogger().warning(QStringLiteral("The route menu could not be shown"));
}

}  // namespace vadavuv::training

#include "moc_multi_session_map.cpp"
