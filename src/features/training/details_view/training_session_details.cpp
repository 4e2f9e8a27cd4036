/*
 * Builds the scrolling page of one session and rebuilds it whole when the controller's session
 * changes. The constructor creates and initialises the controller, builds the first page and then
 * connects the signals, so each later sessionChanged ends in a fresh buildBody. A trim, from the
 * page's button or the controller's request, goes through openTrim: a save over the original comes
 * back through setSession and so rebuilds the page, while a save as new is handed to openSession.
 * The sections are created anew on each build and keep nothing between builds.
 */
#include "features/training/details_view/training_session_details.h"

#include "features/training/components/details_text.h"
#include "features/training/components/session_trim_dialog/session_trim_dialog.h"
#include "features/training/components/metric_statistics_table.h"
#include "features/training/components/session_key_figures.h"
#include "features/training/components/session_laps_table.h"
#include "features/training/components/session_metadata_header.h"
#include "features/training/components/session_title_and_tags.h"
#include "features/training/details_view/display_units.h"
#include "features/training/details_view/session_laps.h"
#include "features/training/details_view/training_session_details_controller.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QHBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace vadavuv::training {

namespace {

// Window widths below this get the narrow layout: 849 is narrow, 850 is not.
constexpr int kNarrowWidth = 850;

QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFixedHeight(1);
  // A plain widget does not paint its palette's Window colour by itself; without this the line
  // would be invisible.
  line->setAutoFillBackground(true);
  const bool dark = ui::currentTheme().isDark();
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 20));
  line->setPalette(palette);
  return line;
}

}  // namespace

TrainingSessionDetails::TrainingSessionDetails(const TrainingSession& session, TrainingSessionDetailsServices services,
                                               QWidget* parent)
    : QScrollArea(parent), sessionId_(session.id), services_(std::move(services)) {
  setObjectName(QStringLiteral("trainingSessionDetails"));
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  controller_ = new TrainingSessionDetailsController(session, services_.athleteSettings, this);
  // Runs before buildBody, which already asks the controller whether to show miles.
  controller_->onInit();
  buildBody();
  connect(controller_, &TrainingSessionDetailsController::sessionChanged, this, &TrainingSessionDetails::buildBody);
  connect(controller_, &TrainingSessionDetailsController::trimViewRequested, this, &TrainingSessionDetails::openTrim);
}

void TrainingSessionDetails::openTrim(const TrainingSession& session) {
  if (!services_.saveTrim) return;
  // The callback can run after the page was closed, so it holds a QPointer, which turns null with
  // the page, instead of a bare `this`.
  QPointer<TrainingSessionDetails> self(this);
  openTrimView(session, services_.saveTrim, [self](const SavedTrim& saved) {
    if (!self) return;
    // sessionChanged then triggers buildBody, so nothing needs redrawing here.
    if (!saved.asNew) return self->controller_->setSession(saved.session);
    if (self->services_.openSession) self->services_.openSession(saved.session.id);
  });
}

TrainingSessionDetails::~TrainingSessionDetails() = default;

// Assembles a complete new page from the controller's current session and swaps it in at the end,
// so the old page stays in place until the new one is ready. Optional sections depend on the
// services given and on what the session holds.
void TrainingSessionDetails::buildBody() {
  const TrainingSession& session = controller_->session();
  const DisplayUnits units = DisplayUnits::forSession(session, controller_->usesMiles());
  const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
  // Without a parent, or before its window has a width, 1200 stands in, which selects the wide
  // layout.
  const int width = window && window->width() > 0 ? window->width() : 1200;
  const bool narrow = width < kNarrowWidth;

  auto* page = new QWidget;
  auto* outer = new QHBoxLayout(page);
  outer->setContentsMargins(32, 32, 32, 0);
  auto* body = new QWidget(page);
  body->setObjectName(QStringLiteral("detailsBody"));
  if (!narrow) body->setMaximumWidth(900);
  outer->addWidget(body, 1, narrow ? Qt::Alignment() : Qt::AlignHCenter);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->setAlignment(Qt::AlignTop);

  // Actions.
  if (services_.saveTrim) {
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto* trim = new ui::VadavuvIconButton(ui::LucideIcon::scissors, 16, true, body);
    trim->setObjectName(QStringLiteral("trimSessionButton"));
    trim->setTooltipText(QStringLiteral("Trim session"));
    // Reads the session from the controller at the press, not at the build, so the trim starts
    // from the one held then.
    trim->setOnPressed([this] { openTrim(controller_->session()); });
    actions->addWidget(trim);
    actions->addStretch(1);
    column->addLayout(actions);
    column->addSpacing(12);
  }

  // Title and tags.
  column->addWidget(new SessionTitleAndTags(session, services_.tags, services_.uuid, body));
  column->addSpacing(12);
  if (services_.compareSessions && session.hasAnySamples()) {
    auto* compare = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::chartLine, QStringLiteral("Compare with…"), body);
    compare->setObjectName(QStringLiteral("compareSessionsButton"));
    compare->setTooltipText(QStringLiteral("Compare this session's samples with other sessions"));
    // Captures copies of the function and the id, so the press depends neither on this page nor on
    // the local `session` reference.
    compare->setOnPressed([compareSessions = services_.compareSessions, id = session.id] { compareSessions(id); });
    column->addWidget(compare, 0, Qt::AlignLeft);
    column->addSpacing(12);
  }

  // Key figures.
  const QString date = ui::DateFormatHelper::formatDate(this, session.startTime.toQDateTime());
  column->addWidget(buildKeyFigures(keyFigures(session, units, date), body));
  column->addSpacing(32);

  column->addWidget(sectionHeading(QStringLiteral("STATISTICS"), body));
  column->addSpacing(16);
  column->addWidget(new MetricStatisticsTable(session, units, body));

  column->addWidget(new SessionMetadataHeader(session.id, session.notes, services_.saveNotes, body));

  // Without the map header above, the band after the figures is narrower.
  const int band = session.hasPositionSamples() ? 48 : 32;
  column->addSpacing(band / 2);
  column->addWidget(divider(body));
  column->addSpacing(band / 2);

  if (!flattenedLaps(session).empty()) {
    column->addWidget(sectionHeading(QStringLiteral("LAPS"), body));
    column->addSpacing(16);
    column->addWidget(new SessionLapsTable(session, units, narrow, body));
    column->addSpacing(64);
  }
  column->addStretch(1);

  // takeWidget has to come before setWidget, which would delete the previous page at once. It
  // returns null on the first build.
  QWidget* old = takeWidget();
  setWidget(page);
  body_ = body;
  // A rebuild can start inside a handler of the old page, such as its trim button's, so the
  // deletion waits for the event loop.
  if (old) old->deleteLater();
}

}  // namespace vadavuv::training
