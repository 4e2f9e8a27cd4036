/*
 * Shows the saved routes as a list under a map preview of the selected one, or a loader, an error
 * with retry, or an empty hint in their place. The controller holds the data: a tap on a tile
 * calls selectRoute, the controller's signals schedule a rebuild, and the whole content is then
 * built anew from the controller's current values. The page itself keeps no copy of the routes.
 * The chevron button on a tile opens the route's detail page through the services instead of
 * selecting it.
 */
#include "features/routes/screens/my_routes_list_page.h"

#include "features/routes/screens/components/route_texts.h"
#include "features/routes/screens/components/route_widgets.h"
#include "features/routes/screens/route_detail_page.h"
#include "features/routes/use_cases/my_routes_controller.h"
#include "features/training/screens/components/details_text.h"
#include "features/training/screens/components/map/route_map_widget.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/route_texts.h"
#include "navigation/top_bar/desktop_window_top_bar_sync_status.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <exception>

namespace vadavuv::routes {

namespace {

// Used for both the panel and the map inside it, so the two heights must stay equal.
constexpr int kPreviewHeight = 260;
constexpr int kListMaxWidth = 900;

// The icon is a character of an icon font, so its size comes from the font and its colour from the
// palette's text role.
QLabel* iconLabel(ui::LucideIcon icon, qreal size, const QColor& color, QWidget* parent) {
  auto* label = new QLabel(ui::lucideGlyph(icon), parent);
  label->setFont(ui::lucideFont(size));
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, color);
  label->setPalette(p);
  return label;
}

// The sport glyph on a small rounded square tinted with the primary colour.
class SportBadge : public QLabel {
 public:
  SportBadge(ui::LucideIcon icon, QWidget* parent) : QLabel(ui::lucideGlyph(icon), parent) {
    setObjectName(QStringLiteral("routeSportIcon"));
    // The glyph is drawn as text; this property exposes which icon it is as a plain number.
    setProperty("glyph", static_cast<int>(icon));
    setFont(ui::lucideFont(18));
    setAlignment(Qt::AlignCenter);
    setFixedSize(36, 36);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, ui::currentTheme().colorScheme.primary);
    setPalette(p);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withOpacity(ui::currentTheme().colorScheme.primary, 0.12));
    p.drawRoundedRect(rect(), 8, 8);
    // The painter must be finished before the base class paints, because QLabel opens its own on
    // the same widget and only one may be active at a time. The order also puts the glyph on top
    // of the tinted square.
    p.end();
    QLabel::paintEvent(event);
  }
};

// The preview box while no coordinates are there, dimmed with a ring while points load.
class PreviewPanel : public QWidget {
 public:
  explicit PreviewPanel(QWidget* parent) : QWidget(parent) {}

 protected:
  // Draws just the outline; the map, the hint and the loading layer are child widgets painted
  // above it.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::currentTheme().colorScheme.outlineVariant, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }
};

}  // namespace

// Lays out badge, texts and chevron in one row. The two callbacks are separate actions: onTap runs
// for a click on the tile, while onOpen belongs to the chevron button. With an empty onOpen the
// chevron becomes a plain label that does nothing of its own.
RouteListTile::RouteListTile(const SavedRoute& route, int matchCount, bool selected, std::function<void()> onTap,
                             std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent), selected_(selected), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("routeListTile"));
  setProperty("routeId", route.id);
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 8, 10);
  row->setSpacing(12);
  row->addWidget(new SportBadge(sportIcon(route.sportType), this), 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  const auto& theme = ui::currentTheme();
  auto* name = training::styledLabel(route.name, theme.bodyMedium.withWeight(600), this);
  name->setObjectName(QStringLiteral("routeName"));
  name->setMinimumWidth(0);
  // Ignoring the width hint lets a long name be cut off instead of widening the tile, which
  // matters because the list has no horizontal scroll bar.
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  texts->addWidget(name);
  auto* summary = training::styledLabel(summaryLine(route), theme.bodySmall, this);
  summary->setObjectName(QStringLiteral("routeSummary"));
  summary->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  texts->addWidget(summary);
  // A route without matched sessions gets no runs line at all, rather than a zero.
  if (matchCount > 0) {
    auto* runs = training::styledLabel(runsText(matchCount), theme.bodySmall, this, mutedTextColor());
    runs->setObjectName(QStringLiteral("routeRuns"));
    texts->addWidget(runs);
  }
  row->addLayout(texts, 1);
  if (onOpen) {
    auto* open = new ui::VadavuvIconButton(ui::LucideIcon::chevronRight, 18, true, this);
    open->setObjectName(QStringLiteral("routeOpenButton"));
    open->setTooltipText(l10n::uiText(l10n::RouteText::routesOpen));
    open->setOnPressed(std::move(onOpen));
    row->addWidget(open, 0, Qt::AlignVCenter);
  } else {
    row->addWidget(iconLabel(ui::LucideIcon::chevronRight, 18, mutedTextColor(), this), 0, Qt::AlignVCenter);
  }
}

// Joins sport, distance and climb. A route of 12345 m with 245 m of climb ends in 12.3 km and
// "↑245 m"; without a climb the third part and its separator are left out, while a missing
// distance still shows as a dash.
QString RouteListTile::summaryLine(const SavedRoute& route) {
  QStringList parts{sportLabel(route.sportType), listDistanceText(route.totalDistance)};
  if (const QString climb = climbText(route.elevationGain); !climb.isEmpty()) parts << climb;
  return parts.join(QStringLiteral(" · "));
}

void RouteListTile::paintEvent(QPaintEvent*) {
  if (!selected_) return;
  const auto& scheme = ui::currentTheme().colorScheme;
  // Falls back to the primary colour for a theme that does not set a container colour.
  const QColor fill = scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(ui::withOpacity(scheme.primary, 0.6), 1));
  p.setBrush(ui::withOpacity(fill, 0.5));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void RouteListTile::mouseReleaseEvent(QMouseEvent* event) {
  // The button must be released inside the tile, so dragging off it before letting go cancels the
  // tap.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

MyRoutesListPage::MyRoutesListPage(std::shared_ptr<MyRoutesController> controller, RoutePageServices services,
                                   std::function<void()> goToSessions, QWidget* parent)
    : QWidget(parent),
      controller_(std::move(controller)),
      services_(std::move(services)),
      goToSessions_(std::move(goToSessions)) {
  setObjectName(QStringLiteral("myRoutesListPage"));
  stack_ = new QStackedLayout(this);
  auto* c = controller_.get();
  // The loop works because these signals share one signature; one with other parameters would need
  // its own connect.
  for (auto signal : {&MyRoutesController::routesChanged, &MyRoutesController::matchCountsChanged,
                      &MyRoutesController::isLoadingChanged, &MyRoutesController::errorMessageChanged,
                      &MyRoutesController::selectedRouteIdChanged, &MyRoutesController::selectedRoutePointsChanged,
                      &MyRoutesController::isLoadingPointsChanged}) {
    connect(c, signal, this, &MyRoutesListPage::scheduleRebuild);
  }
  // The first content is built at once, so the page is never shown blank while waiting for a
  // signal.
  rebuildNow();
}

// Gathers a burst of signals into one rebuild: the first sets the flag and queues the call, and
// the rest return early. Queuing also means that a tile whose tap changed the selection is not
// replaced in the middle of its own mouse handler.
void MyRoutesListPage::scheduleRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  QMetaObject::invokeMethod(this, [this] {
    // The flag is checked again because a rebuild may already have run since this call was queued;
    // it is then skipped.
    if (rebuildPending_) rebuildNow();
  }, Qt::QueuedConnection);
}

void MyRoutesListPage::rebuildNow() {
  // Cleared before building, so that a signal raised during the build schedules another pass
  // instead of being lost.
  rebuildPending_ = false;
  QWidget* next = buildContent();
  stack_->addWidget(next);
  // The new content becomes current before the old one is taken out, which leaves no moment with
  // an empty stack. The old one is freed later, from the event loop, as events for it may still be
  // in progress.
  stack_->setCurrentWidget(next);
  if (content_) {
    stack_->removeWidget(content_);
    content_->deleteLater();
  }
  content_ = next;
}

// The order sets the priority: loading hides an earlier error, and an error hides routes that are
// still held. The empty hint appears only when none of the three applies.
QWidget* MyRoutesListPage::buildContent() {
  if (controller_->isLoading()) return centredLoader(this);
  if (!controller_->errorMessage().isEmpty()) return buildError(this);
  if (!controller_->routes().empty()) return buildRoutes(this);
  return buildEmpty(this);
}

QWidget* MyRoutesListPage::buildError(QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("routesError"));
  auto* column = new QVBoxLayout(box);
  column->addStretch(1);
  auto* text = new QLabel(l10n::uiText(l10n::RouteText::routesLoadFailed), box);
  text->setFont(ui::currentTheme().bodyMedium.font());
  column->addWidget(text, 0, Qt::AlignCenter);
  auto* retry = new ui::VadavuvTextButton(l10n::uiText(l10n::CommonText::commonRetry), box);
  retry->setObjectName(QStringLiteral("routesRetryButton"));
  // The callback holds its own shared pointer to the controller and does not touch the page.
  retry->setOnPressed([c = controller_] { c->loadRoutes(); });
  column->addWidget(retry, 0, Qt::AlignCenter);
  column->addStretch(1);
  return box;
}

QWidget* MyRoutesListPage::buildEmpty(QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("routesEmpty"));
  auto* column = new QVBoxLayout(box);
  column->setSpacing(8);
  column->addStretch(1);
  const QColor muted = mutedTextColor();
  column->addWidget(iconLabel(ui::LucideIcon::route, 48, muted, box), 0, Qt::AlignCenter);
  column->addWidget(training::styledLabel(l10n::uiText(l10n::RouteText::routesNoneYet), ui::currentTheme().titleMedium, box),
                    0, Qt::AlignCenter);
  column->addWidget(training::styledLabel(l10n::uiText(l10n::RouteText::routesSaveHint),
                                          ui::currentTheme().bodySmall, box, muted),
                    0, Qt::AlignCenter);
  auto* go = new ui::VadavuvTextButton(l10n::uiText(l10n::RouteText::routesGoToSessions), box);
  go->setObjectName(QStringLiteral("goToSessionsButton"));
  go->setLeadingIcon(ui::LucideIcon::arrowLeft);
  // Capturing the page is sound here because the button is its descendant and is destroyed with
  // it.
  go->setOnPressed([this] {
    if (goToSessions_) goToSessions_();
  });
  column->addWidget(go, 0, Qt::AlignCenter);
  column->addStretch(1);
  return box;
}

QWidget* MyRoutesListPage::buildRoutes(QWidget* parent) {
  auto* page = new QWidget(parent);
  page->setObjectName(QStringLiteral("routesList"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(16, 16, 16, 0);
  column->setSpacing(12);

  // Preview of the selected route.
  auto* preview = new PreviewPanel(page);
  preview->setObjectName(QStringLiteral("routePreview"));
  preview->setFixedHeight(kPreviewHeight);
  auto* previewStack = new QStackedLayout(preview);
  // All layers stay visible at once, so the loading layer can dim what lies beneath; the default
  // mode would show one layer and hide the others.
  previewStack->setStackingMode(QStackedLayout::StackAll);
  const auto& coordinates = controller_->selectedRoutePoints();
  if (!coordinates.empty()) {
    std::vector<ui::GeoPoint> points;
    points.reserve(coordinates.size());
    // The coordinates are copied into the map's own point type, so the map does not depend on the
    // controller's list, which may change later.
    for (const auto& c : coordinates) points.push_back({c.latitude, c.longitude});
    training::RouteMapWidget::Options options;
    options.height = kPreviewHeight;
    auto* map = new training::RouteMapWidget(std::move(points), options, services_.map, preview);
    map->setObjectName(QStringLiteral("routePreviewMap"));
    previewStack->addWidget(map);
  } else {
    auto* hint = training::styledLabel(l10n::uiText(l10n::RouteText::routesSelectToPreview), ui::currentTheme().bodyMedium,
                                       preview, mutedTextColor());
    hint->setObjectName(QStringLiteral("routePreviewHint"));
    hint->setAlignment(Qt::AlignCenter);
    previewStack->addWidget(hint);
  }
  // The loading layer goes over whichever of the map and the hint was added above.
  if (controller_->isLoadingPoints()) {
    auto* dim = new QWidget(preview);
    dim->setObjectName(QStringLiteral("routePreviewLoading"));
    dim->setAutoFillBackground(true);
    QPalette p = dim->palette();
    // At 0.6 opacity the page background lets the layer below show through faintly.
    p.setColor(QPalette::Window, ui::withOpacity(ui::currentTheme().pageBackground, 0.6));
    dim->setPalette(p);
    auto* ring = new QVBoxLayout(dim);
    ring->addWidget(new ui::components::SpinnerIndicator(20, 2, dim), 0, Qt::AlignCenter);
    previewStack->addWidget(dim);
    // The first widget added stays current by default, so the loading layer has to be made current
    // to be raised to the top.
    previewStack->setCurrentWidget(dim);
  }
  column->addWidget(preview);

  // The list.
  auto* scroll = new QScrollArea(page);
  scroll->setFrameShape(QFrame::NoFrame);
  // Makes the holder follow the viewport's width, so tiles shrink and grow with the window; the
  // list stops widening at its maximum width.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* holder = new QWidget(scroll);
  auto* centre = new QHBoxLayout(holder);
  centre->setContentsMargins(0, 0, 0, 16);
  auto* list = new QWidget(holder);
  list->setObjectName(QStringLiteral("routeListRows"));
  list->setMaximumWidth(kListMaxWidth);
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(2);
  // Keeps a short list packed at the top instead of spreading the tiles over the height.
  rows->setAlignment(Qt::AlignTop);
  const auto& selected = controller_->selectedRouteId();
  bool first = true;
  for (const auto& route : controller_->routes()) {
    if (!first) rows->addWidget(horizontalDivider(list));
    first = false;
    // Copied because the tile's callbacks run long after this loop, when the controller may have
    // replaced its routes. The open callback captures the whole route by value for the same
    // reason.
    const QString id = route.id;
    auto* tile = new RouteListTile(
        route, controller_->matchCounts().value(id, 0), selected && *selected == id, [this, id] { select(id); },
        [this, route] { open(route); }, list);
    rows->addWidget(tile);
  }
  centre->addWidget(list, 1, Qt::AlignTop);
  scroll->setWidget(holder);
  column->addWidget(scroll, 1);
  return page;
}

// Changes nothing on the page directly: the new selection and its points arrive through the
// controller's signals. An exception thrown by the call itself is logged with the route's id and
// shown in a snackbar, and the list stays usable.
void MyRoutesListPage::select(const QString& routeId) {
  try {
    controller_->selectRoute(routeId);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Loading the points of route ") + routeId + QStringLiteral(" failed"),
                      QString::fromUtf8(e.what()));
    ui::showVadavuvSnackbar(this, l10n::uiText(l10n::RouteText::routesError), QString::fromUtf8(e.what()), ui::SnackbarType::error);
  }
}

void MyRoutesListPage::open(const SavedRoute& route) {
  // Checked before the page is created, since the page has no parent and would have no owner if
  // there were nothing to hand it to.
  if (!services_.openInDetail) return;
  services_.openInDetail(new RouteDetailPage(route, services_), route.name);
}

}  // namespace vadavuv::routes

#include "moc_my_routes_list_page.cpp"
