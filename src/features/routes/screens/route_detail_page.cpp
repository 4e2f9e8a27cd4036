#include "features/routes/screens/route_detail_page.h"

#include "features/routes/screens/components/route_widgets.h"
#include "features/routes/screens/section_detail_page.h"
#include "features/routes/use_cases/route_match_events.h"
#include "features/routes/use_cases/save_route.h"
#include "features/training/screens/components/details_text.h"
#include "features/training/screens/components/map/route_elevation_graph.h"
#include "features/training/screens/components/map/route_map_widget.h"
#include "features/training/screens/components/session_key_figures.h"
#include "l10n/texts/route_texts.h"
#include "navigation/top_bar/desktop_window_top_bar_sync_status.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace vadavuv::routes {

namespace {

const QColor kCreationOrange = QColor::fromRgba(0xFFF97316);

QLabel* smallLabel(const QString& text, QWidget* parent, const QColor& color = QColor()) {
  return training::styledLabel(text, ui::currentTheme().bodySmall, parent, color);
}

void clearLayout(QVBoxLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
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
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }
};

// The first effort of the session on the section, fastest first.
const SectionEffort* effortOfSession(const std::vector<SectionEffort>& efforts, const QString& sessionId) {
  for (const auto& e : efforts)
    if (e.sessionId == sessionId) return &e;
  return nullptr;
}

std::vector<training::RouteElevationPoint> elevationPoints(const std::vector<RoutePoint>& points) {
  std::vector<training::RouteElevationPoint> out;
  out.reserve(points.size());
  for (const auto& p : points) out.push_back({p.elevation, p.distanceFromStart});
  return out;
}

std::vector<ui::GeoPoint> geoPoints(const std::vector<RoutePoint>& points) {
  std::vector<ui::GeoPoint> out;
  out.reserve(points.size());
  for (const auto& p : points) out.push_back({p.latitude, p.longitude});
  return out;
}

}  // namespace

RouteDetailPage::RouteDetailPage(SavedRoute route, RoutePageServices services, QWidget* parent)
    : QWidget(parent), route_(std::move(route)), services_(std::move(services)) {
  setObjectName(QStringLiteral("routeDetailPage"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  navigator_ = new QStackedWidget(this);
  layout->addWidget(navigator_);
  try {
    garminConnected_ = services_.isGarminConnected && services_.isGarminConnected();
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Checking the Garmin connection failed: ") + QString::fromUtf8(e.what()));
    garminConnected_ = false;
  }
  load();
  buildContent();
  if (services_.matchEvents) {
    connect(services_.matchEvents.get(), &RouteMatchEvents::sessionMatched, this, [this](const QString& routeId) {
      if (routeId == route_.id) showNewMatches();
    }, Qt::QueuedConnection);
  }
}

RouteDetailPage::~RouteDetailPage() = default;

void RouteDetailPage::showNewMatches() {
  // The page is built again around what is stored now, where the user was reading it.
  const auto* scroll = qobject_cast<QScrollArea*>(routePage_);
  const int at = scroll ? scroll->verticalScrollBar()->value() : 0;
  load();
  buildContent();
  if (auto* rebuilt = qobject_cast<QScrollArea*>(routePage_)) {
    rebuilt->widget()->adjustSize();
    rebuilt->verticalScrollBar()->setValue(at);
  }
}

void RouteDetailPage::load() {
  try {
    if (!services_.database) throw std::runtime_error("the database is not open");
    const std::shared_ptr<duck::DuckDBService> store = services_.store;
    std::vector<RoutePoint> points = getRoutePoints(store.get(), route_.id);
    std::vector<RouteSessionMatch> matches = getMatchesForRoute(*services_.database, route_.id);
    std::vector<RouteSection> sections = getSectionsForRoute(*services_.database, route_.id);
    QHash<QString, std::vector<SectionEffort>> efforts;
    QHash<QString, SectionStats> stats;
    for (const auto& s : sections) {
      auto list = getEffortsForSection(*services_.database, s.id);
      stats.insert(s.id, sectionStats(list));
      efforts.insert(s.id, std::move(list));
    }
    routePoints_ = std::move(points);
    matches_ = std::move(matches);
    sections_ = std::move(sections);
    effortsBySection_ = std::move(efforts);
    statsBySection_ = std::move(stats);
    error_.reset();
  } catch (const std::exception& e) {
    error_ = QString::fromUtf8(e.what());
  }
}

void RouteDetailPage::reloadSections() {
  if (!services_.database) return;
  sections_ = getSectionsForRoute(*services_.database, route_.id);
  refresh();
}

std::vector<QColor> RouteDetailPage::sectionColors() const {
  std::vector<QColor> colors;
  for (std::size_t i = 0; i < sections_.size(); ++i) colors.push_back(sectionColor(static_cast<int>(i)));
  return colors;
}

void RouteDetailPage::buildContent() {
  if (routePage_) {
    navigator_->removeWidget(routePage_);
    routePage_->deleteLater();
  }
  map_ = nullptr;
  banner_ = nullptr;
  addButton_ = exportButton_ = nullptr;
  addBusy_ = exportBusy_ = nullptr;
  if (error_) {
    routePage_ = centredText(l10n::uiText(l10n::RouteText::routesErrorPrefix) + *error_, navigator_, QStringLiteral("routeError"));
    navigator_->insertWidget(0, routePage_);
    navigator_->setCurrentWidget(routePage_);
    return;
  }
  auto* scroll = new QScrollArea(navigator_);
  scroll->setObjectName(QStringLiteral("routeDetailScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  routePage_ = scroll;
  auto* body = new QWidget(scroll);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(0);
  column->setAlignment(Qt::AlignTop);

  // Header figures.
  auto* header = new QWidget(body);
  header->setObjectName(QStringLiteral("routeHeader"));
  auto* figures = new QHBoxLayout(header);
  figures->setContentsMargins(0, 0, 0, 0);
  figures->setSpacing(24);
  auto figure = [&](const QString& label, const QString& value) {
    auto* f = new training::CompactLabeledData(label, value, QString(), header);
    f->setObjectName(QStringLiteral("routeFigure"));
    f->setProperty("figureValue", value);
    figures->addWidget(f);
  };
  figure(l10n::uiText(l10n::RouteText::routeSport), sportLabel(route_.sportType));
  figure(l10n::uiText(l10n::RouteText::routeDistance), detailDistanceText(route_.totalDistance));
  figure(l10n::uiText(l10n::RouteText::routeElevationGain), elevationGainText(route_.elevationGain));
  figure(l10n::uiText(l10n::RouteText::routeSessions), QString::number(matches_.size()));
  figures->addStretch(1);
  column->addWidget(header);
  column->addSpacing(20);

  const std::vector<ui::GeoPoint> coordinates = geoPoints(routePoints_);
  if (!coordinates.empty()) {
    training::RouteMapWidget::Options options;
    options.height = 320;
    options.onPointTap = [this](int index) { onMapTap(index); };
    map_ = new training::RouteMapWidget(coordinates, options, services_.map, body);
    map_->setObjectName(QStringLiteral("routeDetailMap"));
    column->addWidget(map_);
    column->addSpacing(12);
  }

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
  cancel->setOnPressed([this] { cancelCreation(); });
  bannerRow->addWidget(cancel);
  column->addWidget(banner_);
  column->addSpacing(12);

  auto* elevation = new QWidget(body);
  elevationHolder_ = new QVBoxLayout(elevation);
  elevationHolder_->setContentsMargins(0, 0, 0, 0);
  elevationHolder_->setSpacing(8);
  column->addWidget(elevation);

  // "SECTIONS" with its buttons.
  auto* headingRow = new QHBoxLayout;
  headingRow->setSpacing(8);
  headingRow->addWidget(training::sectionHeading(l10n::uiText(l10n::RouteText::routeSectionsHeading), body));
  headingRow->addStretch(1);
  addButton_ = new ui::VadavuvIconButton(ui::LucideIcon::plus, 18, true, body);
  addButton_->setObjectName(QStringLiteral("addSectionButton"));
  addButton_->setTooltipText(l10n::uiText(l10n::RouteText::routeAddSection));
  addButton_->setOnPressed([this] { startCreation(); });
  headingRow->addWidget(addButton_);
  addBusy_ = new ui::components::SpinnerIndicator(16, 2, body);
  addBusy_->setObjectName(QStringLiteral("addSectionBusy"));
  headingRow->addWidget(addBusy_);
  if (garminConnected_) {
    headingRow->addSpacing(8);
    exportButton_ = new ui::VadavuvIconButton(ui::LucideIcon::fileUp, 18, true, body);
    exportButton_->setObjectName(QStringLiteral("garminExportButton"));
    const bool hasCourse = route_.garminCourseId && !route_.garminCourseId->isEmpty();
    exportButton_->setTooltipText(hasCourse ? l10n::uiText(l10n::RouteText::routeUpdateOnGarmin) : l10n::uiText(l10n::RouteText::routeExportToGarmin));
    exportButton_->setOnPressed([this] { exportToGarmin(); });
    headingRow->addWidget(exportButton_);
    exportBusy_ = new ui::components::SpinnerIndicator(16, 2, body);
    exportBusy_->setObjectName(QStringLiteral("garminExportBusy"));
    headingRow->addWidget(exportBusy_);
  }
  column->addLayout(headingRow);
  column->addSpacing(8);

  auto* sections = new QWidget(body);
  sections->setObjectName(QStringLiteral("sectionsList"));
  sectionsHolder_ = new QVBoxLayout(sections);
  sectionsHolder_->setContentsMargins(0, 0, 0, 0);
  sectionsHolder_->setSpacing(0);
  column->addWidget(sections);

  auto* matches = new QWidget(body);
  matchesHolder_ = new QVBoxLayout(matches);
  matchesHolder_->setContentsMargins(0, 24, 0, 0);
  matchesHolder_->setSpacing(8);
  column->addWidget(matches);

  scroll->setWidget(body);
  navigator_->insertWidget(0, routePage_);
  navigator_->setCurrentWidget(sectionPage_ ? sectionPage_.data() : routePage_);
  refresh();
}

void RouteDetailPage::refresh() {
  if (error_) return;
  refreshCreation();
  refreshElevation();
  refreshSections();
  refreshMatches();
}

void RouteDetailPage::refreshCreation() {
  const bool picking = step_ == CreationStep::pickingStart || step_ == CreationStep::pickingEnd;
  banner_->setVisible(picking);
  bannerText_->setText(step_ == CreationStep::pickingStart ? l10n::uiText(l10n::RouteText::routeTapStart)
                                                           : l10n::uiText(l10n::RouteText::routeTapEnd));
  const bool buttons = step_ == CreationStep::idle && !routePoints_.empty();
  addButton_->setVisible(buttons && !savingSection_);
  addBusy_->setVisible(buttons && savingSection_);
  if (exportButton_) {
    exportButton_->setVisible(buttons && !exporting_);
    exportBusy_->setVisible(buttons && exporting_);
  }
  if (map_) {
    std::vector<training::SectionOverlay> overlays;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
      overlays.push_back({sectionColor(static_cast<int>(i)), static_cast<int>(sections_[i].startIndex),
                          static_cast<int>(sections_[i].endIndex)});
    }
    map_->setSections(std::move(overlays));
    map_->setSelection(pickedStart_, pickedEnd_);
    map_->setTapEnabled(step_ != CreationStep::idle);
  }
}

void RouteDetailPage::refreshElevation() {
  clearLayout(elevationHolder_);
  const bool hasProfile = std::any_of(routePoints_.begin(), routePoints_.end(), [](const RoutePoint& p) {
    return p.elevation.has_value() && p.distanceFromStart.has_value();
  });
  elevationHolder_->parentWidget()->setVisible(hasProfile);
  if (!hasProfile) return;
  QWidget* parent = elevationHolder_->parentWidget();
  elevationHolder_->addWidget(training::sectionHeading(l10n::uiText(l10n::RouteText::routeElevationHeading), parent));
  const auto points = elevationPoints(routePoints_);
  std::vector<training::ElevationSectionBand> bands;
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    bands.push_back(training::elevationBandFor(points, static_cast<int>(sections_[i].startIndex),
                                               static_cast<int>(sections_[i].endIndex), sectionColor(static_cast<int>(i))));
  }
  auto* graph = new training::RouteElevationGraph(points, std::move(bands), 120, parent);
  graph->setObjectName(QStringLiteral("routeElevationGraph"));
  elevationHolder_->addWidget(graph);
  elevationHolder_->addSpacing(16);
}

void RouteDetailPage::refreshSections() {
  clearLayout(sectionsHolder_);
  QWidget* parent = sectionsHolder_->parentWidget();
  if (sections_.empty()) {
    auto* none = smallLabel(l10n::uiText(l10n::RouteText::routeNoSections), parent,
                            mutedTextColor());
    none->setObjectName(QStringLiteral("noSectionsText"));
    sectionsHolder_->addWidget(none);
    return;
  }
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    const RouteSection section = sections_[i];
    const QColor color = sectionColor(static_cast<int>(i));
    auto* row = new TappableRow([this, section, color] { openSectionDetail(section, color); }, parent);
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
    if (auto stats = statsBySection_.constFind(section.id); stats != statsBySection_.cend() && stats->count > 0) {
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
    remove->setOnPressed([this, section] { deleteSection(section); });
    layout->addWidget(remove);
    sectionsHolder_->addWidget(row);
  }
}

void RouteDetailPage::refreshMatches() {
  clearLayout(matchesHolder_);
  QWidget* parent = matchesHolder_->parentWidget();
  parent->setVisible(!matches_.empty());
  if (matches_.empty()) return;
  matchesHolder_->addWidget(training::sectionHeading(
      l10n::uiText(l10n::RouteText::routeMatchedSessions).arg(matches_.size()), parent));
  auto* table = new FramedRows(parent);
  table->setObjectName(QStringLiteral("matchedSessionsTable"));
  const std::vector<QColor> colors = sectionColors();
  for (const auto& match : matches_) {
    auto* row = new QWidget(table);
    row->setObjectName(QStringLiteral("matchRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(8);
    auto* date = smallLabel(effortDateText(match.matchedAt), row);
    date->setObjectName(QStringLiteral("matchDate"));
    layout->addWidget(date, 3);
    const QString score = match.similarityScore && std::isfinite(*match.similarityScore)
                              ? QString::number(std::llround(*match.similarityScore * 100)) + QLatin1Char('%')
                              : QStringLiteral("—");
    auto* similarity = smallLabel(score, row);
    similarity->setObjectName(QStringLiteral("matchSimilarity"));
    layout->addWidget(similarity, 1);
    if (!sections_.empty()) {
      layout->addSpacing(12);
      for (std::size_t i = 0; i < sections_.size(); ++i) {
        const auto& efforts = effortsBySection_.value(sections_[i].id);
        const SectionEffort* effort = effortOfSession(efforts, match.sessionId);
        auto* dot = new QWidget(row);
        dot->setObjectName(QStringLiteral("sectionEffortDot"));
        auto* dotRow = new QHBoxLayout(dot);
        dotRow->setContentsMargins(0, 0, 0, 0);
        dotRow->setSpacing(4);
        auto* circle = new ColorDot(colors[i], 8, dot);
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

void RouteDetailPage::startCreation() {
  step_ = CreationStep::pickingStart;
  pickedStart_.reset();
  pickedEnd_.reset();
  refreshCreation();
}

void RouteDetailPage::cancelCreation() {
  step_ = CreationStep::idle;
  pickedStart_.reset();
  pickedEnd_.reset();
  if (!error_) refreshCreation();
}

void RouteDetailPage::onMapTap(int index) {
  if (step_ == CreationStep::pickingStart) {
    pickedStart_ = index;
    step_ = CreationStep::pickingEnd;
    refreshCreation();
    return;
  }
  if (step_ != CreationStep::pickingEnd || !pickedStart_ || index == *pickedStart_) return;
  const int a = *pickedStart_;
  pickedStart_ = std::min(a, index);
  pickedEnd_ = std::max(a, index);
  step_ = CreationStep::naming;
  refreshCreation();
  // After the tap's own handling: the dialog runs a modal loop.
  QMetaObject::invokeMethod(this, &RouteDetailPage::showNameDialog, Qt::QueuedConnection);
}

void RouteDetailPage::showNameDialog() {
  if (step_ != CreationStep::naming) return;
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 16, 0, 0);
  ui::TextFieldOptions options;
  options.hint = l10n::uiText(l10n::RouteText::routeSectionName);
  options.maxLines = 1;
  options.autofocus = true;
  auto* field = new ui::VadavuvTextField(options, content);
  field->setObjectName(QStringLiteral("sectionNameField"));
  field->setText(l10n::uiText(l10n::RouteText::routeSectionNumbered).arg(sections_.size() + 1));
  layout->addWidget(field);
  ui::VadavuvDialogConfig config;
  config.title = l10n::uiText(l10n::RouteText::routeNameSection);
  config.message = l10n::uiText(l10n::RouteText::routeNameSectionMessage);
  config.maxWidth = 400;
  config.actions = std::vector<ui::VadavuvDialogButtonSpec>{
      {l10n::uiText(l10n::RouteText::routeCancel), ui::VadavuvDialogActionStyle::cancel},
      {l10n::uiText(l10n::RouteText::routeSaveSection), ui::VadavuvDialogActionStyle::primary}};
  QPointer<RouteDetailPage> self(this);
  QString name;
  bool confirmed = false;
  {
    ui::VadavuvDialog dialog(this, content, config);
    QObject::connect(field, &ui::VadavuvTextField::submitted, &dialog, [&dialog] { dialog.chooseAction(1); });
    confirmed = dialog.run() == 1;
    name = field->text().trimmed();
  }
  if (!self) return;
  if (confirmed && !name.isEmpty() && pickedStart_ && pickedEnd_) saveSection(name);
  cancelCreation();
}

void RouteDetailPage::saveSection(const QString& name) {
  if (routePoints_.empty() || !pickedStart_ || !pickedEnd_) return;
  savingSection_ = true;
  refreshCreation();
  try {
    if (!services_.database || !services_.uuid) throw std::runtime_error("the route storage is not available");
    CreateSectionArgs args;
    args.routeId = route_.id;
    args.name = name;
    args.routePoints = routePoints_;
    args.startIndex = *pickedStart_;
    args.endIndex = *pickedEnd_;
    args.sortOrder = static_cast<int>(sections_.size());
    createSection(*services_.database, args, *services_.uuid);
    reloadSections();
    ui::showVadavuvSnackbar(this, l10n::uiText(l10n::RouteText::routeSectionSaved),
                            l10n::uiText(l10n::RouteText::routeSectionAddedTo).arg(name, route_.name), ui::SnackbarType::success);
  } catch (const std::exception& e) {
    ui::showVadavuvSnackbar(this, l10n::uiText(l10n::RouteText::routesError),
                            l10n::uiText(l10n::RouteText::routeCouldNotSaveSection).arg(QString::fromUtf8(e.what())),
                            ui::SnackbarType::error);
  }
  savingSection_ = false;
  refreshCreation();
}

void RouteDetailPage::deleteSection(const RouteSection& section) {
  if (!services_.database) return;
  try {
    // The section goes with its efforts (they reference it).
    routes::deleteSection(*services_.database, section.id);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Deleting section ") + section.id + QStringLiteral(" failed"),
                      QString::fromUtf8(e.what()));
  }
  effortsBySection_.remove(section.id);
  statsBySection_.remove(section.id);
  reloadSections();
}

void RouteDetailPage::exportToGarmin() {
  if (routePoints_.empty() || exporting_ || !services_.exportToGarmin) return;
  exporting_ = true;
  refreshCreation();
  auto* watcher = new QFutureWatcher<std::optional<GarminCourseExportResult>>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
    watcher->deleteLater();
    const std::optional<GarminCourseExportResult> result = watcher->result();
    if (!result) {
      ui::showVadavuvSnackbar(this, l10n::uiText(l10n::RouteText::routeExportFailed),
                              l10n::uiText(l10n::RouteText::routeExportError), ui::SnackbarType::error);
    } else if (result->success && result->garminCourseId && !result->garminCourseId->isEmpty()) {
      ui::showVadavuvSnackbar(this, l10n::uiText(l10n::RouteText::routeExported),
                              l10n::uiText(l10n::RouteText::routeSyncedToGarmin).arg(route_.name),
                              ui::SnackbarType::success);
      load();
      buildContent();
    } else {
      ui::showVadavuvSnackbar(this, l10n::uiText(l10n::RouteText::routeExportFailed),
                              result->errorMessage.value_or(l10n::uiText(l10n::RouteText::routeExportFailedDefault)),
                              ui::SnackbarType::error);
    }
    exporting_ = false;
    if (!error_) refreshCreation();
    Q_EMIT exportFinished();
  });
  watcher->setFuture(QtConcurrent::run(
      [exporter = services_.exportToGarmin, points = routePoints_, route = route_]() -> std::optional<GarminCourseExportResult> {
        try {
          return exporter(points, route);
        } catch (const std::exception& e) {
          getLogger().error(QStringLiteral("Garmin export failed"), QString::fromUtf8(e.what()));
          return std::nullopt;
        }
      }));
}

void RouteDetailPage::openSectionDetail(const RouteSection& section, const QColor& color) {
  popSectionPage();
  auto* page = new SectionDetailPage(section, route_.name, color, services_.database,
                                     [this] { QMetaObject::invokeMethod(this, &RouteDetailPage::popSectionPage, Qt::QueuedConnection); },
                                     navigator_);
  sectionPage_ = page;
  navigator_->addWidget(page);
  navigator_->setCurrentWidget(page);
}

QWidget* RouteDetailPage::pushedSectionPage() const { return sectionPage_.data(); }

void RouteDetailPage::popSectionPage() {
  if (!sectionPage_) return;
  QWidget* page = sectionPage_.data();
  sectionPage_.clear();
  navigator_->setCurrentWidget(routePage_);
  navigator_->removeWidget(page);
  page->deleteLater();
}

}  // namespace vadavuv::routes
