/*
 * Builds the scrolling details page of one session and builds its body again when something it was
 * laid out from changes. The controller holds the session, athlete settings, hovered time, lap
 * colours and template to show; its signals lead either to a new body or to a small update in
 * place, such as moving the map's marker. The controller, the selection and the graph settings are
 * made once and outlive the bodies, so state kept in them survives a rebuild. Sections for which
 * the session or the services have nothing are left out.
 */
#include "features/training/screens/details_view/training_session_details.h"

#include "vadavuv_ui_library/utils/display_unit_system.h"

#include "features/training/model/session_wall_clock.h"

#include "features/training/screens/components/details_text.h"
#include "features/training/screens/components/graph/session_sample_graph_section.h"
#include "features/training/screens/components/session_trim_dialog/session_trim_dialog.h"
#include "features/training/screens/components/elevation_profile_graph.h"
#include "features/training/screens/components/map/training_session_map.h"
#include "features/training/screens/components/route_badge.h"
#include "features/training/screens/components/session_page_actions.h"
#include "features/training/screens/components/metric_statistics_table.h"
#include "features/training/screens/components/session_key_figures.h"
#include "features/training/screens/components/session_laps_table.h"
#include "features/training/screens/components/session_metadata_header.h"
#include "features/training/screens/components/session_title_and_tags.h"
#include "features/training/screens/components/zone_graph/session_zones_section.h"
#include "features/training/screens/details_view/display_units.h"
#include "features/training/screens/details_view/session_biomechanics.h"
#include "features/training/screens/details_view/session_biomechanics_section.h"
#include "features/training/screens/details_view/session_laps.h"
#include "features/training/screens/details_view/training_session_details_controller.h"
#include "features/training/screens/load/session_effort_section.h"
#include "features/training/load/training_load_service.h"
#include "features/training/screens/power_curve/session_power_curve_section.h"
#include "features/training/screens/efficiency/training_session_efficiency_section.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"

#include "features/training/screens/components/graph/session_chart_rows.h"
#include "features/training/notifiers/graph_settings_notifier.h"
#include "features/training/notifiers/session_selection_notifier.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QHBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

constexpr int kHeaderHeight = 400;
// Used both for the header's overlay strip and for the graph drawn in it, so the two heights
// agree.
constexpr int kProfileHeight = 120;

// A fixed-height header whose background fills it and whose overlay lies along its lower edge.
class StackedHeader : public QWidget {
 public:
  StackedHeader(int height, int overlayHeight) : overlayHeight_(overlayHeight) { setFixedHeight(height); }
  // The setters do not place the widgets; resizeEvent does. Both have to be called before the
  // header gets its size, or the widget waits for the next resize.
  void setBackground(QWidget* w) { background_ = w; }
  void setOverlay(QWidget* w) {
    overlay_ = w;
    // Keeps the overlay above the background whichever of the two was created first.
    overlay_->raise();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (background_) background_->setGeometry(rect());
    // With a height of 400 and an overlay of 120 the overlay starts at y = 280 and covers the
    // background's lower part.
    if (overlay_) overlay_->setGeometry(0, height() - overlayHeight_, width(), overlayHeight_);
  }

 private:
  int overlayHeight_;
  QWidget* background_ = nullptr;
  QWidget* overlay_ = nullptr;
};

QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  const bool dark = ui::currentTheme().isDark();
  QPalette palette = line->palette();
  // A translucent line, about 10% white on dark and 8% black on light, so it suits whatever lies
  // behind it. The theme is read once, here.
  palette.setColor(QPalette::Window, dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 20));
  line->setPalette(palette);
  return line;
}

// The wide band with a rule between two sections.
void addSectionBreak(QVBoxLayout* column, QWidget* body) {
  column->addSpacing(64);
  column->addWidget(divider(body));
  column->addSpacing(64);
}

}  // namespace

TrainingSessionDetails::TrainingSessionDetails(const TrainingSession& session, TrainingSessionDetailsServices services,
                                               QWidget* parent)
    : QScrollArea(parent), sessionId_(session.id), services_(std::move(services)) {
  setObjectName(QStringLiteral("trainingSessionDetails"));
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  // One vertical scroll: the sections wrap to the page's width.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  controller_ = new TrainingSessionDetailsController(session, services_.athleteSettings, this);
  selection_ = new SessionSelectionNotifier(this);
  // The graph's settings belong to the page: a rebuilt body (theme, route saved, trim saved over)
  // keeps the user's lines, variables, zones and layout.
  graphSettings_ = new GraphSettingsNotifier(getAvailableVariables(session), this);
  controller_->setOptimalZoneSource(services_.optimalZone);
  controller_->onInit();
  buildBody();
  // Connected after the first build, so a signal sent during onInit does not build a body too
  // early; buildBody reads the controller's state itself.
  connect(controller_, &TrainingSessionDetailsController::sessionChanged, this, &TrainingSessionDetails::buildBody);
  // The sections take the theme's colours when built: a switch builds them again where the reader was.
  connect(&ui::ThemeController::instance(), &ui::ThemeController::changed, this,
          &TrainingSessionDetails::rebuildKeepingScroll);
  // The page is often built before it has a window: once it has one, and whenever that window
  // crosses the phone width, the body is laid out for it.
  new ui::WindowWidthWatcher(this, [this] {
    // builtNarrow_ is the layout the present body has. Without the comparison a mere drag of the
    // window's edge would keep throwing the page away.
    if (windowIsNarrow() != builtNarrow_) rebuildKeepingScroll();
  });
  // Every figure drawn from the athlete settings (units, zones, efficiency, power curve) follows a save.
  connect(controller_, &TrainingSessionDetailsController::athleteSettingsChanged, this, [this] {
    // A signal that brings the settings the body was already built with costs no rebuild;
    // buildBody records them in builtSettings_.
    if (controller_->athleteSettings() != builtSettings_) rebuildKeepingScroll();
  });
  connect(controller_, &TrainingSessionDetailsController::trimViewRequested, this, &TrainingSessionDetails::openTrim);
  connect(controller_, &TrainingSessionDetailsController::templateToShowChanged, this,
          &TrainingSessionDetails::refreshPlannedSessionBlock);
  connect(controller_, &TrainingSessionDetailsController::currentTimeChanged, this, &TrainingSessionDetails::updateMapHover);
  connect(controller_, &TrainingSessionDetailsController::lapColorsChanged, this, [this] {
    // A session without positions has no map, and map_ turns null when its map is destroyed with
    // an old body.
    if (map_) map_->setLapColors(controller_->lapColors());
  });
}

void TrainingSessionDetails::openTrim(const TrainingSession& session) {
  if (!services_.saveTrim) return;
  // The page may be gone by the time the trim is saved, so the callback holds a guarded pointer
  // instead of this.
  QPointer<TrainingSessionDetails> self(this);
  openTrimView(session, services_.saveTrim, [self](const SavedTrim& saved) {
    if (!self) return;
    // Saved over, the page stays and takes on the trimmed session. Saved as new, the page keeps
    // its own session and openSession, if given, is asked to show the other.
    if (!saved.asNew) return self->controller_->setSession(saved.session);
    if (self->services_.openSession) self->services_.openSession(saved.session.id);
  }, services_.athleteSettings, this, services_.map, services_.screens);
}

TrainingSessionDetails::~TrainingSessionDetails() = default;

// For a widget without a parent window() returns the widget itself, which together with being
// invisible marks a page not placed yet.
bool TrainingSessionDetails::windowIsNarrow() const {
  // A page not yet placed in a window is laid out wide; the watcher lays it out again once placed.
  if (window() == this && !isVisible()) return false;
  return ui::app_layout::isMobileSize(this);
}

// The new body gets its size when the event loop next lays it out, and until then the scroll bar's
// range may be too short. The old position is therefore set through a queued call. setValue clamps
// it: a position of 900 on a page that now scrolls to 700 ends at 700.
void TrainingSessionDetails::rebuildKeepingScroll() {
  const int scrolled = verticalScrollBar()->value();
  buildBody();
  QPointer<TrainingSessionDetails> self(this);
  QMetaObject::invokeMethod(
      this, [self, scrolled] { if (self) self->verticalScrollBar()->setValue(scrolled); }, Qt::QueuedConnection);
}

// Needs actions_ from addActions. A matched session gets the badge and the action that opens its
// route; an unmatched one with a track gets the save action instead.
void TrainingSessionDetails::addRouteActions(QVBoxLayout* column, QWidget* body, const TrainingSession& session) {
  std::optional<QString> matched;
  if (services_.routes.matchedRouteName) {
    // A failed lookup is logged and then treated as no match, so the rest of the page still
    // appears.
    try {
      matched = services_.routes.matchedRouteName(session.id);
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error loading the matched route of session ") + session.id,
                        QString::fromUtf8(e.what()));
    }
  }
  if (matched) {
    column->addWidget(new RouteBadge(*matched, body), 0, Qt::AlignLeft);
    column->addSpacing(8);
    if (services_.routes.openMatchedRoute) {
      // The handler runs long after this call, so it keeps copies of the function and the id and
      // does not hold on to the session reference.
      actions_->addAction(ui::LucideIcon::route, l10n::uiText(l10n::SessionText::detailsViewMyRoute),
                          [open = services_.routes.openMatchedRoute, id = session.id] { open(id); },
                          QStringLiteral("viewMyRouteButton"));
    }
    return;
  }
  // Saving a route needs a service to store it and positions to make it from.
  if (!services_.routes.saveRoute || !session.hasPositionSamples()) return;
  actions_->addAction(ui::LucideIcon::route, l10n::uiText(l10n::SessionText::detailsSaveAsMyRoute), [this] {
    QPointer<TrainingSessionDetails> self(this);
    // The session is read from the controller at the press, not captured when the button was made.
    showSaveAsRouteDialog(this, controller_->session(), services_.routes.saveRoute, [self] {
      // Rebuilt once the pressed button's handler has returned: the rebuild replaces it.
      if (self) QMetaObject::invokeMethod(self, &TrainingSessionDetails::buildBody, Qt::QueuedConnection);
    });
  }, QStringLiteral("saveAsRouteButton"));
}

TrainingSessionMap* TrainingSessionDetails::sessionMap() const { return map_.data(); }

// Puts a complete new page together first and swaps it in at the end. The member pointers to
// sections are set anew on the way, so code that runs between builds must go through those members
// and not keep section pointers of its own.
void TrainingSessionDetails::buildBody() {
  const TrainingSession& session = controller_->session();
  // The user's unit system, as every formatted figure has it; the page's own settings may not be loaded yet.
  const DisplayUnits units = DisplayUnits::forSession(session, controller_->usesMiles() || ui::displayImperialUnits());
  const bool narrow = windowIsNarrow();
  // Remembered for the width and settings handlers, which compare against them to decide whether a
  // rebuild is due.
  builtNarrow_ = narrow;
  builtSettings_ = controller_->athleteSettings();

  auto* page = new QWidget;
  auto* pageColumn = new QVBoxLayout(page);
  pageColumn->setContentsMargins(0, 0, 0, 0);
  pageColumn->setSpacing(0);
  // The header goes into the page's outer column, without the 32 pixel margins, so the map reaches
  // both edges.
  if (QWidget* header = buildHeader(session)) pageColumn->addWidget(header);
  auto* outer = new QHBoxLayout;
  pageColumn->addLayout(outer, 1);
  outer->setContentsMargins(32, 32, 32, 0);
  auto* body = new QWidget(page);
  body->setObjectName(QStringLiteral("detailsBody"));
  // Centred in the free width and as wide as it allows up to a reading width that holds the
  // laps table; aligned in its cell the body took only its hinted width, a narrow column.
  if (!narrow) {
    body->setMaximumWidth(kDetailsBodyMaxWidth);
    outer->addStretch(1);
  }
  // In the wide layout the stretches are 1 : 1000 : 1, so the body takes nearly the whole width
  // until it meets its maximum; the side stretches then share the rest and centre it. The narrow
  // layout has no side stretches and the body fills the row.
  outer->addWidget(body, narrow ? 1 : 1000);
  if (!narrow) outer->addStretch(1);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->setAlignment(Qt::AlignTop);

  addActions(column, body, session);
  addTitleAndComparison(column, body, session);
  addFiguresAndNotes(column, body, session, units);
  addPlannedSessionBlock(column, body);
  addSampleGraph(column, body);
  addZones(column, body, session);
  addPowerCurve(column, body, session);
  addEffortAndBiomechanics(column, body, session);
  // Without laps the heading is left out as well.
  if (!flattenedLaps(session).empty()) {
    column->addWidget(sectionHeading(l10n::uiText(l10n::SessionText::detailsLaps), body));
    column->addSpacing(16);
    column->addWidget(new SessionLapsTable(session, units, narrow, body));
    column->addSpacing(64);
  }
  column->addStretch(1);

  // setWidget deletes the widget it replaces at once. A rebuild can start from a handler inside
  // the old page, so that page is taken out first and deleted later, when the handler has
  // returned. On the first build there is nothing to take.
  QWidget* old = takeWidget();
  setWidget(page);
  body_ = body;
  if (old) old->deleteLater();
}

// The tag, trim and route actions above the title.
void TrainingSessionDetails::addActions(QVBoxLayout* column, QWidget* body, const TrainingSession& session) {
  // Made before anything else here, as the trim and route actions are added to it.
  actions_ = new SessionPageActions(session, services_.tags, services_.uuid, body);
  if (services_.assignTags) {
    // The id and the start time are captured by value, because the session passed in may be
    // replaced before the button is pressed.
    actions_->setOnAssignTags([this, assign = services_.assignTags, id = session.id,
                               start = session.startTime.toQDateTime()](std::function<void()> onSaved) {
      assign(this, id, start, std::move(onSaved));
    });
  }
  column->addWidget(actions_);
  column->addSpacing(12);
  if (services_.saveTrim) {
    actions_->addAction(ui::LucideIcon::scissors, l10n::uiText(l10n::SessionText::detailsTrimSession),
                        [this] { openTrim(controller_->session()); }, QStringLiteral("trimSessionButton"));
  }
  // Comes after actions_ is in the column, so a route badge lies below the row of actions.
  addRouteActions(column, body, session);
}

void TrainingSessionDetails::addTitleAndComparison(QVBoxLayout* column, QWidget* body, const TrainingSession& session) {
  auto* titleAndTags = new SessionTitleAndTags(session, services_.tags, services_.uuid, body, services_.nowMs);
  column->addWidget(titleAndTags);
  column->addSpacing(12);
  // Comparing needs a service and samples to compare; without either the title block ends here.
  if (!services_.compareSessions || !session.hasAnySamples()) return;
  auto* compare = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::chartLine, l10n::uiText(l10n::SessionText::detailsCompareWith), body);
  compare->setObjectName(QStringLiteral("compareSessionsButton"));
  compare->setTooltipText(l10n::uiText(l10n::SessionText::detailsCompareTip));
  compare->setOnPressed([compareSessions = services_.compareSessions, id = session.id] { compareSessions(id); });
  column->addWidget(compare, 0, Qt::AlignLeft);
  column->addSpacing(12);
}

// Key figures, statistics, the planned-session link with the notes and the efficiency block,
// then the band before the sections below.
void TrainingSessionDetails::addFiguresAndNotes(QVBoxLayout* column, QWidget* body, const TrainingSession& session,
                                                const DisplayUnits& units) {
  const QString date = ui::DateFormatHelper::formatDate(this, sessionWallClock(session, session.startTime));
  column->addWidget(buildKeyFigures(keyFigures(session, units, date), body));
  column->addSpacing(32);

  column->addWidget(sectionHeading(l10n::uiText(l10n::SessionText::detailsStatistics), body));
  column->addSpacing(16);
  column->addWidget(new MetricStatisticsTable(session, units, body));

  // The template graph shows once the user asks for it on the link card.
  QPointer<TrainingSessionDetailsController> controller(controller_);
  // Choosing a template changes the controller, not this widget tree: refreshPlannedSessionBlock
  // listens to templateToShowChanged and fills the block. The guarded pointer covers an answer
  // that arrives after the page has closed.
  auto* link = new LinkedPlannedSessionWidget(
      sessionId_, services_.planning, [] {},
      [controller](std::optional<planning::TrainingSessionTemplate> t) {
        if (controller) controller->setTemplateToShow(std::move(t));
      });
  column->addWidget(new SessionMetadataHeader(session.id, session.notes, services_.saveNotes, body, link));

  // Efficiency block: shows nothing when the session has no figures.
  column->addSpacing(16);
  // Default settings serve until the athlete's own are loaded; the rebuild on
  // athleteSettingsChanged then brings the real figures.
  const auto athleteSettings = controller_->athleteSettings().value_or(athlete::AthleteSettings::defaultSettings());
  column->addWidget(new TrainingSessionEfficiencySection(session, athleteSettings, services_.efficiency, body));

  // Without the map header above, the band after the figures is narrower.
  const int band = session.hasPositionSamples() ? 48 : 32;
  // Half the band lies on either side of the line: 24 and 24 below a map header, 16 and 16 without
  // one.
  column->addSpacing(band / 2);
  column->addWidget(divider(body));
  column->addSpacing(band / 2);
}

// The linked plan's template, filled by refreshPlannedSessionBlock when one is to be shown.
void TrainingSessionDetails::addPlannedSessionBlock(QVBoxLayout* column, QWidget* body) {
  // Made even when there is no template, to hold its place between the figures and the graph. A
  // later choice can then fill it without a rebuild.
  plannedBlock_ = new QWidget(body);
  plannedBlock_->setObjectName(QStringLiteral("plannedSessionBlock"));
  auto* plannedColumn = new QVBoxLayout(plannedBlock_);
  plannedColumn->setContentsMargins(0, 0, 0, 0);
  plannedColumn->setSpacing(0);
  column->addWidget(plannedBlock_);
  // The chosen template is kept in the controller, so a rebuilt page shows it again at once.
  refreshPlannedSessionBlock();
}

void TrainingSessionDetails::addSampleGraph(QVBoxLayout* column, QWidget* body) {
  if (!controller_->hasAnySamples()) return;
  // selection_ is the object the maps are given too, so graph and maps work on one selection.
  column->addWidget(new SessionSampleGraphSection(controller_, services_.athleteSettings, body, selection_,
                                                  graphSettings_, services_.graphTimeSpan, services_.screens));
  addSectionBreak(column, body);
}

void TrainingSessionDetails::addZones(QVBoxLayout* column, QWidget* body, const TrainingSession& session) {
  if (!SessionZonesSection::hasHeartRateZoneData(session) && !SessionZonesSection::hasPaceZoneData(session) &&
      !SessionZonesSection::hasPowerZoneData(session)) {
    return;
  }
  auto* zones = new SessionZonesSection(session, body);
  // Used for the first state and for later changes, so both go through the same three values.
  const auto refreshZones = [zones, controller = controller_] {
    zones->setAthleteState(controller->isLoading(), controller->errorMessage(), controller->athleteSettings());
  };
  // Called by hand because the settings may have finished loading before this body was built, and
  // no further signal would come.
  refreshZones();
  // The section is the connection's context, so the connection ends when an old body is deleted;
  // otherwise the captured pointer would dangle.
  connect(controller_, &TrainingSessionDetailsController::loadingChanged, zones, refreshZones);
  connect(controller_, &TrainingSessionDetailsController::athleteSettingsChanged, zones, refreshZones);
  column->addWidget(zones);
  addSectionBreak(column, body);
}

// Shown once the session has stored best efforts.
void TrainingSessionDetails::addPowerCurve(QVBoxLayout* column, QWidget* body, const TrainingSession& session) {
  if (!services_.powerCurve || !session.hasPowerSamples()) return;
  const auto& athlete = controller_->athleteSettings();
  // Until the settings are loaded the weight passed is 0.0; the rebuild that follows their arrival
  // passes the real one.
  auto* powerCurve = new SessionPowerCurveSection(session.id, session.sessionType(), athlete ? athlete->weightKg : 0.0,
                                                  services_.powerCurve, body);
  if (!powerCurve->hasContent()) {
    // Whether there is anything to show is known only once the section exists. It is already a
    // child of body, so left there outside the layout it would appear as a stray widget. It can be
    // deleted directly, as nothing else refers to it yet.
    delete powerCurve;
    return;
  }
  column->addWidget(powerCurve);
  addSectionBreak(column, body);
}

void TrainingSessionDetails::addEffortAndBiomechanics(QVBoxLayout* column, QWidget* body, const TrainingSession& session) {
  // Both tests ask for samples first, which spares a session without them the calculations. An
  // effort of 0 counts as nothing to show.
  const bool effort = session.hasAnySamples() && TrainingLoadService::getTotalEffortForSession(session) > 0;
  const bool biomechanics = session.hasAnySamples() && hasSessionBiomechanicsContent(session);
  if (effort) {
    const auto& athlete = controller_->athleteSettings();
    // Without athlete settings the section works with the fallback load settings until a rebuild
    // supplies the athlete's.
    column->addWidget(new SessionEffortSection(session, services_.trainingLoad, body,
                                               athlete ? LoadSettings::from(*athlete) : LoadSettings::fallback()));
  }
  // The gap is for the case with both sections. With one of them the closing rule follows
  // directly, and with neither the rule is left out too.
  if (effort && biomechanics) column->addSpacing(32);
  if (biomechanics) column->addWidget(new SessionBiomechanicsSection(session, body));
  if (!effort && !biomechanics) return;
  column->addSpacing(32);
  column->addWidget(divider(body));
  column->addSpacing(64);
}

// Returns null for a session without positions, and the page then starts with its body. The header
// has no parent here; adding it to the page's column gives it one.
QWidget* TrainingSessionDetails::buildHeader(const TrainingSession& session) {
  if (!session.hasPositionSamples()) return nullptr;
  // The map fills the header; the elevation profile lies over its lower edge.
  auto* header = new StackedHeader(kHeaderHeight, kProfileHeight);
  header->setObjectName(QStringLiteral("sessionHeader"));
  QPointer<TrainingSessionDetails> self(this);
  TrainingSessionMap::Options options;
  options.showFullScreenButton = true;
  options.onFullScreen = [self] {
    if (self) self->showFullScreenMap();
  };
  map_ = new TrainingSessionMap(session, controller_->lapColors(), selection_, services_.map, options, header);
  header->setBackground(map_);
  // Without altitude samples no overlay is set and the map shows over the full height.
  if (session.hasAltitudeSamples()) {
    QPointer<TrainingSessionDetailsController> controller(controller_);
    // Pointing at the profile sets the controller's time, and currentTimeChanged then leads to
    // updateMapHover. The profile and the map thus need not know of one another.
    header->setOverlay(new ElevationProfileGraph(session, kProfileHeight, [controller](std::optional<DateTime> time) {
      if (controller) controller->updateCurrentTime(time);
    }, header));
  }
  // A new map starts without a marker, so the time already held by the controller is applied to
  // it.
  updateMapHover();
  return header;
}

// Also called while the page is being built, and for sessions without a map, where it does
// nothing. Without a hovered time the marker's time and position are both cleared.
void TrainingSessionDetails::updateMapHover() {
  if (!map_) return;
  const auto& time = controller_->currentTime();
  map_->setCurrentTime(time);
  map_->setCurrentPosition(time ? map_->positionAt(*time) : std::nullopt);
}

// Opens a second map of the same session in a dialog instead of moving the page's own. Both are
// given the same selection and follow the same controller, so they stay in step.
void TrainingSessionDetails::showFullScreenMap() {
  QWidget* host = window();
  auto* dialog = new QDialog(host);
  dialog->setObjectName(QStringLiteral("fullScreenMapDialog"));
  // The dialog is not kept in a member, so closing it has to free it, along with its map.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(ui::sportDisplayName(controller_->session().type));
  const QSize area = host ? host->size() : QSize(1200, 800);
  // Takes nine tenths of the window in both directions: 1200 by 800 gives 1080 by 720.
  dialog->resize(int(area.width() * 0.9), int(area.height() * 0.9));
  auto* column = new QVBoxLayout(dialog);
  column->setContentsMargins(0, 0, 0, 0);
  TrainingSessionMap::Options options;
  options.showFullScreenButton = true;
  // The button that opens the full view on the page closes it here.
  options.onFullScreen = [dialog] { dialog->close(); };
  auto* map = new TrainingSessionMap(controller_->session(), controller_->lapColors(), selection_, services_.map, options,
                                     dialog);
  column->addWidget(map);
  auto follow = [map, controller = controller_] {
    const auto& time = controller->currentTime();
    map->setCurrentTime(time);
    map->setCurrentPosition(time ? map->positionAt(*time) : std::nullopt);
  };
  // Shows a time that was already hovered when the dialog opened; later ones arrive through the
  // signal.
  follow();
  // With the map as context the connection ends when the dialog is deleted, while the controller
  // lives on.
  connect(controller_, &TrainingSessionDetailsController::currentTimeChanged, map, follow);
  connect(controller_, &TrainingSessionDetailsController::lapColorsChanged, map,
          [map, controller = controller_] { map->setLapColors(controller->lapColors()); });
  // A new session (a saved trim) is a new track: the dialog's copy would be stale.
  connect(controller_, &TrainingSessionDetailsController::sessionChanged, dialog, &QDialog::close);
  // open() returns at once, so nothing the handlers use may be a reference to a local of this
  // function; they hold copies of the pointers.
  dialog->open();
}

// Empties the planned block and fills it from the controller's template, leaving the rest of the
// page and its scroll position alone.
void TrainingSessionDetails::refreshPlannedSessionBlock() {
  if (!plannedBlock_) return;
  // The cast relies on addPlannedSessionBlock giving the block a QVBoxLayout; the two have to
  // change together.
  auto* column = static_cast<QVBoxLayout*>(plannedBlock_->layout());
  // takeAt hands over the layout item, which is deleted here, but deleting an item does not delete
  // its widget, so that is done separately. Spacings have no widget.
  while (QLayoutItem* item = column->takeAt(0)) {
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  const auto& shown = controller_->templateToShow();
  // Hidden, the block takes no room in the column, so the sections around it close up.
  plannedBlock_->setVisible(shown.has_value());
  if (!shown) return;
  auto* heading = sectionHeading(l10n::uiText(l10n::SessionText::detailsPlannedSessionPrefix) + shown->title.toUpper(), plannedBlock_);
  heading->setObjectName(QStringLiteral("plannedSessionHeading"));
  column->addWidget(heading);
  if (services_.templateGraph.make) {
    column->addSpacing(16);
    // The maker may return null; the heading then stands without a graph.
    if (QWidget* graph = services_.templateGraph.make(shown->structure, 400, plannedBlock_)) column->addWidget(graph);
  }
  // The break is part of the block, so it disappears together with it.
  addSectionBreak(column, plannedBlock_);
}

}  // namespace vadavuv::training

#include "moc_training_session_details.cpp"
