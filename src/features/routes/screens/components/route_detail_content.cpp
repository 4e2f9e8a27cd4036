/*
 * Builds the scrolling detail view of one route: header figures, map, section creation banner,
 * elevation graph, section list and table of matched sessions. The constructor lays out the fixed
 * parts and leaves three empty holders, which refresh() fills, so refresh() has to run before the
 * view shows its data. Each later refresh() empties the holders and rebuilds their rows from
 * state_, while the map, banner and buttons are kept and only updated. User input leaves through
 * the callbacks in actions_; nothing here changes the route itself. A section's index in
 * state_.sections ties together its colour on the map, graph and list and its column of dots in
 * the table.
 */
#include "features/routes/screens/components/route_detail_content.h"

#include "features/routes/screens/components/route_texts.h"
#include "features/routes/screens/components/route_widgets.h"
#include "features/training/screens/components/details_text.h"
#include "features/training/screens/components/map/route_elevation_graph.h"
#include "features/training/screens/components/map/route_map_widget.h"
#include "features/training/screens/components/session_key_figures.h"
#include "l10n/texts/route_texts.h"
#include "navigation/top_bar/desktop_window_top_bar_sync_status.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace vadavuv::routes {

namespace {

const QColor kCreationOrange = QColor::fromRgba(0xFFF97316);

QLabel* smallLabel(const QString& text, QWidget* parent, const QColor& color = QColor()) {
  return training::styledLabel(text, ui::currentTheme().bodySmall, parent, color);
}

// Empties a holder before it is filled again. It handles direct child widgets and spacers only, so
// a nested layout added straight to a holder would leave its widgets behind; wrap such content in
// a widget, as the rows do.
void clearLayout(QVBoxLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    // Deletion is deferred because a refresh may be triggered from a click handler of the very row
    // being removed. Deleting it at once would destroy the object whose event is still running.
    if (QWidget* w = item->widget()) w->deleteLater();
    // takeAt() hands over ownership of the layout item, and the item does not own its widget, so
    // both need deleting.
    delete item;
  }
}

// A row that reports a press anywhere but on its buttons.
class TappableRow : public QWidget {
 public:
  TappableRow(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Acts on release and checks the position, so pressing the row, dragging off it and letting go
    // does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

// The orange strip over the sections while the user picks a section's ends.
class CreationBanner : public QWidget {
 public:
  explicit CreationBanner(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = kCreationOrange;
    fill.setAlphaF(0.12);
    p.setPen(QPen(ui::withOpacity(kCreationOrange, 0.4), 1));
    p.setBrush(fill);
    // The half-pixel inset centres the 1-pixel outline on the pixels and keeps it inside the
    // widget: a width of 200 is drawn from 0.5 to 199.5. Without it, half of the line would be cut
    // off at the edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }
};

// The first effort of the session on the section, fastest first.
const SectionEffort* effortOfSession(const std::vector<SectionEffort>& efforts, const QString& sessionId) {
  for (const auto& e : efforts)
    if (e.sessionId == sessionId) return &e;
  return nullptr;
}

// Keeps one entry per route point, even where elevation or distance is missing. Sections refer to
// points by index, so dropping incomplete points here would shift their bands.
std::vector<training::RouteElevationPoint> elevationPoints(const std::vector<RoutePoint>& points) {
  std::vector<training::RouteElevationPoint> out;
  out.reserve(points.size());
  for (const auto& p : points) out.push_back({p.elevation, p.distanceFromStart});
  return out;
}

// Also one entry per route point, in the same order, because the section overlays hand the map
// route point indexes.
std::vector<ui::GeoPoint> geoPoints(const std::vector<RoutePoint>& points) {
  std::vector<ui::GeoPoint> out;
  out.reserve(points.size());
  for (const auto& p : points) out.push_back({p.latitude, p.longitude});
  return out;
}

}  // namespace

// Runs once per view. Whether there is a map, and which track it draws, is settled here;
// refreshing changes only its overlays, selection and tapping.
RouteDetailContent::RouteDetailContent(const RouteDetailState& state, const SectionCreation& creation,
                                       bool garminConnected, const training::SessionMapServices& map,
                                       RouteDetailActions actions, QWidget* parent)
    : QScrollArea(parent), state_(state), creation_(creation), actions_(std::move(actions)) {
  setObjectName(QStringLiteral("routeDetailScroll"));
  setFrameShape(QFrame::NoFrame);
  // Lets the body follow the width of the view, which goes with the horizontal scroll bar being
  // switched off.
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(0);
  column->setAlignment(Qt::AlignTop);
  buildHeader(body, column);

  const std::vector<ui::GeoPoint> coordinates = geoPoints(state_.points);
  // A route without points gets no map, so map_ has to be checked before each use.
  if (!coordinates.empty()) {
    training::RouteMapWidget::Options options;
    options.height = 320;
    // Any callback in actions_ may be left empty. Calling an empty std::function throws, hence the
    // check here and in the other handlers.
    options.onPointTap = [this](int index) { if (actions_.mapTapped) actions_.mapTapped(index); };
    map_ = new training::RouteMapWidget(coordinates, options, map, body);
    map_->setObjectName(QStringLiteral("routeDetailMap"));
    column->addWidget(map_);
    column->addSpacing(12);
  }
  buildBanner(body, column);

  // The elevation part gets a widget of its own so that refreshElevation() can hide heading and
  // graph together.
  auto* elevation = new QWidget(body);
  elevationHolder_ = new QVBoxLayout(elevation);
  elevationHolder_->setContentsMargins(0, 0, 0, 0);
  elevationHolder_->setSpacing(8);
  column->addWidget(elevation);
  buildSectionsHeading(body, column, garminConnected);

  auto* sections = new QWidget(body);
  sections->setObjectName(QStringLiteral("sectionsList"));
  sectionsHolder_ = new QVBoxLayout(sections);
  sectionsHolder_->setContentsMargins(0, 0, 0, 0);
  sectionsHolder_->setSpacing(0);
  column->addWidget(sections);

  // A separate widget again: the 24-pixel gap above the table belongs to it and disappears with it
  // when there are no matches.
  auto* matches = new QWidget(body);
  matchesHolder_ = new QVBoxLayout(matches);
  matchesHolder_->setContentsMargins(0, 24, 0, 0);
  matchesHolder_->setSpacing(8);
  column->addWidget(matches);
  // Comes last because QScrollArea expects the widget to have its layout by the time it is set.
  setWidget(body);
}

// These figures are read from state_ once, during construction; the refresh methods do not touch
// them.
void RouteDetailContent::buildHeader(QWidget* body, QVBoxLayout* column) {
  // Header figures.
  auto* header = new QWidget(body);
  header->setObjectName(QStringLiteral("routeHeader"));
  auto* figures = new QHBoxLayout(header);
  figures->setContentsMargins(0, 0, 0, 0);
  figures->setSpacing(24);
  // The lambda captures local variables by reference, which is fine as it is only called within
  // this method.
  auto figure = [&](const QString& label, const QString& value) {
    auto* f = new training::CompactLabeledData(label, value, QString(), header);
    f->setObjectName(QStringLiteral("routeFigure"));
    f->setProperty("figureValue", value);
    figures->addWidget(f);
  };
  figure(l10n::uiText(l10n::RouteText::routeSport), sportLabel(state_.route.sportType));
  figure(l10n::uiText(l10n::RouteText::routeDistance), detailDistanceText(state_.route.totalDistance));
  figure(l10n::uiText(l10n::RouteText::routeElevationGain), elevationGainText(state_.route.elevationGain));
  figure(l10n::uiText(l10n::RouteText::routeSessions), QString::number(state_.matches.size()));
  figures->addStretch(1);
  column->addWidget(header);
  column->addSpacing(20);

}

// Creates the banner without its text. refreshCreation() sets the text and decides whether the
// banner shows, so new creation steps belong there.
void RouteDetailContent::buildBanner(QWidget* body, QVBoxLayout* column) {
  // The banner of the section creation.
  banner_ = new CreationBanner(body);
  banner_->setObjectName(QStringLiteral("creationBanner"));
  auto* bannerRow = new QHBoxLayout(banner_);
  bannerRow->setContentsMargins(12, 6, 8, 6);
  bannerRow->setSpacing(8);
  auto* bannerIcon = new QLabel(banner_);
  bannerIcon->setFont(ui::lucideFont(16));
  bannerIcon->setText(ui::lucideGlyph(ui::LucideIcon::route));
  QPalette orange = bannerIcon->palette();
  orange.setColor(QPalette::WindowText, kCreationOrange);
  bannerIcon->setPalette(orange);
  bannerRow->addWidget(bannerIcon);
  bannerText_ = smallLabel(QString(), banner_, kCreationOrange);
  bannerText_->setObjectName(QStringLiteral("creationBannerText"));
  bannerRow->addWidget(bannerText_, 1);
  auto* cancel = new ui::VadavuvTextButton(l10n::uiText(l10n::RouteText::routeCancel), banner_);
  cancel->setObjectName(QStringLiteral("creationCancelButton"));
  cancel->setOnPressed([this] { if (actions_.cancelCreation) actions_.cancelCreation(); });
  bannerRow->addWidget(cancel);
  column->addWidget(banner_);
  column->addSpacing(12);

}

void RouteDetailContent::buildSectionsHeading(QWidget* body, QVBoxLayout* column, bool garminConnected) {
  // "SECTIONS" with its buttons.
  auto* headingRow = new QHBoxLayout;
  headingRow->setSpacing(8);
  headingRow->addWidget(training::sectionHeading(l10n::uiText(l10n::RouteText::routeSectionsHeading), body));
  headingRow->addStretch(1);
  // The button and the spinner after it share one place in the row: refreshCreation() shows at
  // most one of them at a time. The export pair below works the same way.
  addButton_ = new ui::VadavuvIconButton(ui::LucideIcon::plus, 18, true, body);
  addButton_->setObjectName(QStringLiteral("addSectionButton"));
  addButton_->setTooltipText(l10n::uiText(l10n::RouteText::routeAddSection));
  addButton_->setOnPressed([this] { if (actions_.startCreation) actions_.startCreation(); });
  headingRow->addWidget(addButton_);
  addBusy_ = new ui::components::SpinnerIndicator(16, 2, body);
  addBusy_->setObjectName(QStringLiteral("addSectionBusy"));
  headingRow->addWidget(addBusy_);
  // exportButton_ and exportBusy_ are created together or not at all, so refreshCreation() tests
  // only the button before using both.
  if (garminConnected) {
    headingRow->addSpacing(8);
    exportButton_ = new ui::VadavuvIconButton(ui::LucideIcon::fileUp, 18, true, body);
    exportButton_->setObjectName(QStringLiteral("garminExportButton"));
    // A missing course id and an empty one both mean that the route has not been exported, and the
    // tooltip then offers an export instead of an update.
    const bool hasCourse = state_.route.garminCourseId && !state_.route.garminCourseId->isEmpty();
    exportButton_->setTooltipText(hasCourse ? l10n::uiText(l10n::RouteText::routeUpdateOnGarmin) : l10n::uiText(l10n::RouteText::routeExportToGarmin));
    exportButton_->setOnPressed([this] { if (actions_.exportToGarmin) actions_.exportToGarmin(); });
    headingRow->addWidget(exportButton_);
    exportBusy_ = new ui::components::SpinnerIndicator(16, 2, body);
    exportBusy_->setObjectName(QStringLiteral("garminExportBusy"));
    headingRow->addWidget(exportBusy_);
  }
  column->addLayout(headingRow);
  column->addSpacing(8);

}

// Brings everything that can change up to date after a change in the state, the section creation
// or the export. The four steps do not depend on each other's order.
void RouteDetailContent::refresh(bool exporting) {
  refreshCreation(exporting);
  refreshElevation();
  refreshSections();
  refreshMatches();
}

void RouteDetailContent::refreshCreation(bool exporting) {
  const bool picking = creation_.isPicking();
  banner_->setVisible(picking);
  // Any step other than pickingStart gets the text for the end point. That includes idle, where
  // the banner is normally hidden and the text does not show.
  bannerText_->setText(creation_.step == SectionCreationStep::pickingStart ? l10n::uiText(l10n::RouteText::routeTapStart)
                                                           : l10n::uiText(l10n::RouteText::routeTapEnd));
  // Shared condition for add and export: no creation in progress and a route that has points.
  // While idle and saving, the add button gives way to its spinner; on a route without points,
  // neither shows.
  const bool buttons = creation_.step == SectionCreationStep::idle && !state_.points.empty();
  addButton_->setVisible(buttons && !creation_.saving);
  addBusy_->setVisible(buttons && creation_.saving);
  if (exportButton_) {
    exportButton_->setVisible(buttons && !exporting);
    exportBusy_->setVisible(buttons && exporting);
  }
  if (map_) {
    // The full list is passed each time, so a deleted section leaves the map and the colours of
    // those after it move up by one index.
    std::vector<training::SectionOverlay> overlays;
    for (std::size_t i = 0; i < state_.sections.size(); ++i) {
      overlays.push_back({sectionColor(static_cast<int>(i)), static_cast<int>(state_.sections[i].startIndex),
                          static_cast<int>(state_.sections[i].endIndex)});
    }
    map_->setSections(std::move(overlays));
    map_->setSelection(creation_.pickedStart, creation_.pickedEnd);
    // Taps reach the map only while a section is being created.
    map_->setTapEnabled(creation_.step != SectionCreationStep::idle);
  }
}

void RouteDetailContent::refreshElevation() {
  // Clearing comes before the early return, so a profile that is no longer available does not
  // leave its old graph behind.
  clearLayout(elevationHolder_);
  // One point with both values is enough to show the graph. A point with an elevation but no
  // distance does not count, as it has no place on the horizontal axis.
  const bool hasProfile = std::any_of(state_.points.begin(), state_.points.end(), [](const RoutePoint& p) {
    return p.elevation.has_value() && p.distanceFromStart.has_value();
  });
  elevationHolder_->parentWidget()->setVisible(hasProfile);
  if (!hasProfile) return;
  QWidget* parent = elevationHolder_->parentWidget();
  elevationHolder_->addWidget(training::sectionHeading(l10n::uiText(l10n::RouteText::routeElevationHeading), parent));
  const auto points = elevationPoints(state_.points);
  std::vector<training::ElevationSectionBand> bands;
  for (std::size_t i = 0; i < state_.sections.size(); ++i) {
    // The band is worked out from the same list the graph draws, so the section's indexes mean the
    // same points in both.
    bands.push_back(training::elevationBandFor(points, static_cast<int>(state_.sections[i].startIndex),
                                               static_cast<int>(state_.sections[i].endIndex), sectionColor(static_cast<int>(i))));
  }
  auto* graph = new training::RouteElevationGraph(points, std::move(bands), 120, parent);
  graph->setObjectName(QStringLiteral("routeElevationGraph"));
  elevationHolder_->addWidget(graph);
  elevationHolder_->addSpacing(16);
}

void RouteDetailContent::refreshSections() {
  clearLayout(sectionsHolder_);
  QWidget* parent = sectionsHolder_->parentWidget();
  if (state_.sections.empty()) {
    auto* none = smallLabel(l10n::uiText(l10n::RouteText::routeNoSections), parent,
                            mutedTextColor());
    none->setObjectName(QStringLiteral("noSectionsText"));
    sectionsHolder_->addWidget(none);
    return;
  }
  for (std::size_t i = 0; i < state_.sections.size(); ++i) {
    // A copy on purpose: the handlers below capture it and run long after this loop, when
    // state_.sections may have changed and a reference into it would dangle.
    const RouteSection section = state_.sections[i];
    const QColor color = sectionColor(static_cast<int>(i));
    auto* row = new TappableRow([this, section, color] { if (actions_.openSection) actions_.openSection(section, color); }, parent);
    row->setObjectName(QStringLiteral("sectionTile"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 6, 0, 6);
    layout->setSpacing(12);
    layout->addWidget(new ColorDot(color, 12, row), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = training::styledLabel(section.name, ui::currentTheme().bodyMedium.withWeight(500), row);
    name->setObjectName(QStringLiteral("sectionName"));
    texts->addWidget(name);
    QStringList parts{detailDistanceText(section.distance)};
    if (const QString climb = climbText(section.elevationGain); !climb.isEmpty()) parts << climb;
    // Times appear only once the section has at least one run. Best and average are tested
    // separately, so a section with a best time but no average shows distance, climb, best and
    // number of runs.
    if (auto stats = state_.statsBySection.constFind(section.id); stats != state_.statsBySection.cend() && stats->count > 0) {
      if (stats->best) parts << l10n::uiText(l10n::RouteText::routeBest).arg(*stats->best);
      if (stats->average) parts << l10n::uiText(l10n::RouteText::routeAverage).arg(*stats->average);
      parts << runsText(stats->count);
    }
    const QString summary = parts.join(QStringLiteral(" · "));
    if (!summary.isEmpty()) {
      auto* line = smallLabel(summary, row, mutedTextColor());
      line->setObjectName(QStringLiteral("sectionSummary"));
      texts->addWidget(line);
    }
    layout->addLayout(texts, 1);
    auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::trash, 16, true, row);
    remove->setObjectName(QStringLiteral("deleteSectionButton"));
    remove->setTooltipText(l10n::uiText(l10n::RouteText::routeDeleteSection));
    // Passes the section itself rather than its index, which could point at another section by the
    // time of the click.
    remove->setOnPressed([this, section] { if (actions_.deleteSection) actions_.deleteSection(section); });
    layout->addWidget(remove);
    sectionsHolder_->addWidget(row);
  }
}

void RouteDetailContent::refreshMatches() {
  clearLayout(matchesHolder_);
  QWidget* parent = matchesHolder_->parentWidget();
  // Hides the whole block, heading included, when no session has matched.
  parent->setVisible(!state_.matches.empty());
  if (state_.matches.empty()) return;
  matchesHolder_->addWidget(training::sectionHeading(
      l10n::uiText(l10n::RouteText::routeMatchedSessions).arg(state_.matches.size()), parent));
  auto* table = new FramedRows(parent);
  table->setObjectName(QStringLiteral("matchedSessionsTable"));
  // One colour per section is expected here, in the order of state_.sections, because the dots
  // below index this list without a check.
  const std::vector<QColor> colors = state_.sectionColors();
  for (const auto& match : state_.matches) {
    auto* row = new QWidget(table);
    row->setObjectName(QStringLiteral("matchRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(8);
    auto* date = smallLabel(effortDateText(match.matchedAt), row);
    date->setObjectName(QStringLiteral("matchDate"));
    layout->addWidget(date, 3);
    // llround() has no defined result for NaN or infinity, so these show a dash like a missing
    // score. A score of 0.875 becomes 87.5 and shows as 88%, and a fingerprint match shows as
    // 100%.
    const QString score = match.similarityScore && std::isfinite(*match.similarityScore)
                              ? QString::number(std::llround(*match.similarityScore * 100)) + QLatin1Char('%')
                              : QStringLiteral("—");
    auto* similarity = smallLabel(score, row);
    similarity->setObjectName(QStringLiteral("matchSimilarity"));
    layout->addWidget(similarity, 1);
    if (!state_.sections.empty()) {
      layout->addSpacing(12);
      // Every row gets a dot for every section, whether or not the session has an effort there, so
      // the dots keep the same order from row to row.
      for (std::size_t i = 0; i < state_.sections.size(); ++i) {
        // value() returns a temporary, and binding it to a const reference keeps it alive for this
        // pass of the loop. The pointer on the next line points into it and must not be kept any
        // longer.
        const auto& efforts = state_.effortsBySection.value(state_.sections[i].id);
        const SectionEffort* effort = effortOfSession(efforts, match.sessionId);
        auto* dot = new QWidget(row);
        dot->setObjectName(QStringLiteral("sectionEffortDot"));
        auto* dotRow = new QHBoxLayout(dot);
        dotRow->setContentsMargins(0, 0, 0, 0);
        dotRow->setSpacing(4);
        auto* circle = new ColorDot(colors[i], 8, dot);
        // The dot shows whether an effort exists, the text shows its time: an effort stored
        // without a duration has a full dot next to a dash.
        circle->setFaded(!effort);
        dotRow->addWidget(circle, 0, Qt::AlignVCenter);
        const QString time = effort && effort->durationSeconds ? minutesSecondsText(*effort->durationSeconds)
                                                               : QStringLiteral("—");
        auto* label = smallLabel(time, dot);
        label->setObjectName(QStringLiteral("sectionEffortTime"));
        dotRow->addWidget(label);
        layout->addWidget(dot);
      }
    }
    table->addRow(row);
  }
  matchesHolder_->addWidget(table);
}

}  // namespace vadavuv::routes
