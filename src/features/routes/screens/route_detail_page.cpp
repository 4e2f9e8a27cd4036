/*
 * Shows one saved route in a widget stack: the route's own page at the bottom and, when a
 * section's page is not pushed over the whole window, that page on top of it. What is stored sits
 * in `state_` and the section being marked in `creation_`; the drawn content calls back into the
 * page, which changes one of the two and then redraws. A saved or deleted section refreshes the
 * content in place, while new matches and a successful export load the state again and build the
 * content anew. The export runs on the work pool and is answered on the page's own thread.
 */
#include "features/routes/screens/route_detail_page.h"

#include "features/routes/screens/components/route_detail_content.h"
#include "features/routes/screens/components/route_widgets.h"
#include "features/routes/screens/section_detail_page.h"
#include "features/routes/use_cases/route_match_events.h"
#include "features/routes/use_cases/save_route.h"
#include "features/training/screens/components/details_text.h"
#include "features/training/screens/components/map/route_map_widget.h"
#include "l10n/texts/route_texts.h"
#include "utils/uuid.h"
#include "utils/work_pool.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <memory>
#include <exception>
#include <stdexcept>

namespace vadavuv::routes {

// Loads and builds at once, so the page is filled when the constructor returns. The state has to
// be loaded before `buildContent`, which chooses between the error text and the content by it.
RouteDetailPage::RouteDetailPage(SavedRoute route, RoutePageServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("routeDetailPage"));
  state_.route = std::move(route);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  navigator_ = new QStackedWidget(this);
  layout->addWidget(navigator_);
  // Asked once and kept for later rebuilds. A missing callback or one that throws a standard
  // exception counts as not connected, and the page still opens.
  try {
    garminConnected_ = services_.isGarminConnected && services_.isGarminConnected();
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Checking the Garmin connection failed: ") + QString::fromUtf8(e.what()));
    garminConnected_ = false;
  }
  state_.load(services_);
  buildContent();
  // The signal carries the id of the matched route, and other routes' ids are ignored. Being
  // queued, the rebuild runs from the event loop and not inside the emitter's call; with `this` as
  // context the connection ends with the page.
  if (services_.matchEvents) {
    connect(services_.matchEvents.get(), &RouteMatchEvents::sessionMatched, this, [this](const QString& routeId) {
      if (routeId == state_.route.id) showNewMatches();
    }, Qt::QueuedConnection);
  }
}

RouteDetailPage::~RouteDetailPage() = default;

void RouteDetailPage::showNewMatches() {
  // The page is built again around what is stored now, where the user was reading it.
  const auto* scroll = qobject_cast<QScrollArea*>(routePage_);
  // Read before `buildContent` drops the old page. A page that is not a scroll area counts as
  // position 0.
  const int at = scroll ? scroll->verticalScrollBar()->value() : 0;
  state_.load(services_);
  buildContent();
  if (auto* rebuilt = qobject_cast<QScrollArea*>(routePage_)) {
    // `setValue` clamps to the bar's range, and a newly built area may not have one until its
    // widget is sized: a position of 600 could end at 0 without this step.
    rebuilt->widget()->adjustSize();
    rebuilt->verticalScrollBar()->setValue(at);
  }
}

// Replaces the route page with one made from the current state. With a loaded route `content_` and
// `routePage_` point to the same widget; after an error `content_` stays null, and the refresh
// calls and `routeMap` test for that.
void RouteDetailPage::buildContent() {
  if (routePage_) {
    // Removing a widget from the stack does not delete it. The deletion waits for the event loop,
    // so a handler of the old page that is still running can finish.
    navigator_->removeWidget(routePage_);
    routePage_->deleteLater();
  }
  content_ = nullptr;
  if (state_.error) {
    routePage_ = centredText(l10n::uiText(l10n::RouteText::routesErrorPrefix) + *state_.error, navigator_, QStringLiteral("routeError"));
    navigator_->insertWidget(0, routePage_);
    navigator_->setCurrentWidget(routePage_);
    return;
  }
  // The callbacks hold a plain `this`: the content is placed in `navigator_`, a child of this
  // page, so it does not outlive the page.
  RouteDetailActions actions;
  actions.mapTapped = [this](int index) { onMapTap(index); };
  actions.startCreation = [this] { startCreation(); };
  actions.cancelCreation = [this] { cancelCreation(); };
  actions.exportToGarmin = [this] { exportToGarmin(); };
  actions.openSection = [this](const RouteSection& section, const QColor& color) { openSectionDetail(section, color); };
  actions.deleteSection = [this](const RouteSection& section) { deleteSection(section); };
  content_ = new RouteDetailContent(state_, creation_, garminConnected_, services_.map, std::move(actions), navigator_);
  routePage_ = content_;
  navigator_->insertWidget(0, routePage_);
  // The route page goes in at index 0, beneath an open section page, which stays in front; new
  // matches therefore do not throw the reader out of a section.
  navigator_->setCurrentWidget(sectionPage_ ? sectionPage_.data() : routePage_);
  content_->refresh(exporting_);
}

// Both the marking of a section and a running export are redrawn through this call, so the export
// flag goes along. On the error page it does nothing.
void RouteDetailPage::refreshCreation() {
  if (content_) content_->refreshCreation(exporting_);
}

training::RouteMapWidget* RouteDetailPage::routeMap() const { return content_ ? content_->routeMap() : nullptr; }

void RouteDetailPage::startCreation() {
  creation_.start();
  refreshCreation();
}

void RouteDetailPage::cancelCreation() {
  creation_.cancel();
  refreshCreation();
}

void RouteDetailPage::onMapTap(int index) {
  // `tap` tells whether the marking now needs a name. The refresh comes before the dialog is
  // queued, so the page already reflects the tap when it opens.
  const bool named = creation_.tap(index);
  refreshCreation();
  // After the tap's own handling: the dialog runs a modal loop.
  if (named) QMetaObject::invokeMethod(this, &RouteDetailPage::showNameDialog, Qt::QueuedConnection);
}

void RouteDetailPage::showNameDialog() {
  // The call was queued, so the marking may have been cancelled or moved on in the meantime.
  if (creation_.step != SectionCreationStep::naming) return;
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 16, 0, 0);
  ui::TextFieldOptions options;
  options.hint = l10n::uiText(l10n::RouteText::routeSectionName);
  options.maxLines = 1;
  options.autofocus = true;
  auto* field = new ui::VadavuvTextField(options, content);
  field->setObjectName(QStringLiteral("sectionNameField"));
  // The suggested name counts on from the stored sections: with two of them it carries the number
  // 3.
  field->setText(l10n::uiText(l10n::RouteText::routeSectionNumbered).arg(state_.sections.size() + 1));
  layout->addWidget(field);
  ui::VadavuvDialogConfig config;
  config.title = l10n::uiText(l10n::RouteText::routeNameSection);
  config.message = l10n::uiText(l10n::RouteText::routeNameSectionMessage);
  config.maxWidth = 400;
  // The order matters: cancel is action 0 and save is action 1, the index that the Enter handler
  // chooses and that `run` is compared with below.
  config.actions = std::vector<ui::VadavuvDialogButtonSpec>{
      {l10n::uiText(l10n::RouteText::routeCancel), ui::VadavuvDialogActionStyle::cancel},
      {l10n::uiText(l10n::RouteText::routeSaveSection), ui::VadavuvDialogActionStyle::primary}};
  // The modal loop keeps handling events, so the page itself can be destroyed before `run`
  // returns; no member may be touched until this pointer has been checked.
  QPointer<RouteDetailPage> self(this);
  QString name;
  bool confirmed = false;
  {
    ui::VadavuvDialog dialog(this, content, config);
    QObject::connect(field, &ui::VadavuvTextField::submitted, &dialog, [&dialog] { dialog.chooseAction(1); });
    confirmed = dialog.run() == 1;
    // Read while the dialog still exists, because the field is part of the content handed to it.
    name = field->text().trimmed();
  }
  if (!self) return;
  // A cancelled dialog or a name of blanks only saves nothing. In each case the marking ends
  // afterwards, so a new section starts from the beginning.
  if (confirmed && !name.isEmpty() && creation_.pickedStart && creation_.pickedEnd) saveSection(name);
  cancelCreation();
}

void RouteDetailPage::saveSection(const QString& name) {
  if (state_.points.empty() || !creation_.pickedStart || !creation_.pickedEnd) return;
  // Set and drawn before the work, and taken back below after success and after a caught failure
  // alike.
  creation_.saving = true;
  refreshCreation();
  try {
    // Thrown so that missing storage ends in the same error message as a failed write.
    if (!services_.database || !services_.uuid) throw std::runtime_error("the route storage is not available");
    CreateSectionArgs args;
    args.routeId = state_.route.id;
    args.name = name;
    args.routePoints = state_.points;
    args.startIndex = *creation_.pickedStart;
    args.endIndex = *creation_.pickedEnd;
    // Puts the new section last: with three sections, numbered 0 to 2, it gets 3.
    args.sortOrder = static_cast<int>(state_.sections.size());
    createSection(*services_.database, args, *services_.uuid);
    state_.reloadSections(services_);
    if (content_) content_->refresh(exporting_);
    ui::showVadavuvSnackbar(this, l10n::uiText(l10n::RouteText::routeSectionSaved),
                            l10n::uiText(l10n::RouteText::routeSectionAddedTo).arg(name, state_.route.name), ui::SnackbarType::success);
  } catch (const std::exception& e) {
    ui::showVadavuvSnackbar(this, l10n::uiText(l10n::RouteText::routesError),
                            l10n::uiText(l10n::RouteText::routeCouldNotSaveSection).arg(QString::fromUtf8(e.what())),
                            ui::SnackbarType::error);
  }
  creation_.saving = false;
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
  // The page drops what it holds for the section, then reads the list from storage again, also
  // after a failure that was only logged.
  state_.forgetSection(section.id);
  state_.reloadSections(services_);
  if (content_) content_->refresh(exporting_);
}

void RouteDetailPage::exportToGarmin() {
  // Only one export runs at a time; presses during it, on a route without points or without an
  // exporter are ignored.
  if (state_.points.empty() || exporting_ || !services_.exportToGarmin) return;
  exporting_ = true;
  refreshCreation();
  // The watcher is a child of the page: if the page closes first, the watcher goes with it and the
  // handler is not called.
  auto* watcher = new QFutureWatcher<std::optional<GarminCourseExportResult>>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
    // Deletion is deferred, so the result can still be read on the next line.
    watcher->deleteLater();
    const std::optional<GarminCourseExportResult> result = watcher->result();
    // Three outcomes: no result means the exporter threw, a success must also bring a course id
    // that is not empty, and the rest shows the exporter's own message or a default text.
    if (!result) {
      ui::showVadavuvSnackbar(this, l10n::uiText(l10n::RouteText::routeExportFailed),
                              l10n::uiText(l10n::RouteText::routeExportError), ui::SnackbarType::error);
    } else if (result->success && result->garminCourseId && !result->garminCourseId->isEmpty()) {
      ui::showVadavuvSnackbar(this, l10n::uiText(l10n::RouteText::routeExported),
                              l10n::uiText(l10n::RouteText::routeSyncedToGarmin).arg(state_.route.name),
                              ui::SnackbarType::success);
      // The page's route now names the course, so the next press updates it instead of sending
      // Garmin a second copy.
      state_.route.garminCourseId = result->garminCourseId;
      state_.load(services_);
      buildContent();
    } else {
      ui::showVadavuvSnackbar(this, l10n::uiText(l10n::RouteText::routeExportFailed),
                              result->errorMessage.value_or(l10n::uiText(l10n::RouteText::routeExportFailedDefault)),
                              ui::SnackbarType::error);
    }
    // Cleared after the possible rebuild, which still drew the export as running; the refresh then
    // brings the button up to date.
    exporting_ = false;
    refreshCreation();
  });
  // The handler is connected before the future is set, so a quick finish is not missed. The worker
  // gets copies of exporter, points and route and does not touch the page, which may change or
  // close meanwhile.
  watcher->setFuture(QtConcurrent::run(workPool(),
      [exporter = services_.exportToGarmin, points = state_.points, route = state_.route]() -> std::optional<GarminCourseExportResult> {
        try {
          return exporter(points, route);
        } catch (const std::exception& e) {
          getLogger().error(QStringLiteral("Garmin export failed"), QString::fromUtf8(e.what()));
          return std::nullopt;
        }
      }));
}

void RouteDetailPage::openSectionDetail(const RouteSection& section, const QColor& color) {
  // At most one section page is kept in the stack.
  popSectionPage();
  // On a phone this page is a pushed page under a bar of its own: the section's page goes over
  // the whole window, so that its bar and back arrow are the only ones shown.
  auto overWindow = std::make_shared<QPointer<QWidget>>();
  // Created without a parent, since its place is decided below. The back callback shares
  // `overWindow`, which is filled only after a successful push; while it is null, back means
  // leaving this page's stack.
  auto* page = new SectionDetailPage(
      section, state_.route.name, color, services_.database,
      [this, overWindow, close = services_.closeFullPage] {
        if (*overWindow) {
          if (close) close(overWindow->data());
          return;
        }
        // Queued because the call comes from a button on the very page that is to be removed.
        QMetaObject::invokeMethod(this, &RouteDetailPage::popSectionPage, Qt::QueuedConnection);
      });
  if (services_.pushFullPage && services_.pushFullPage(page)) {
    *overWindow = page;
    return;
  }
  page->setParent(navigator_);
  sectionPage_ = page;
  navigator_->addWidget(page);
  navigator_->setCurrentWidget(page);
}

void RouteDetailPage::popSectionPage() {
  if (!sectionPage_) return;
  QWidget* page = sectionPage_.data();
  // Cleared first, so a later rebuild puts the route page in front and a second call returns at
  // once.
  sectionPage_.clear();
  navigator_->setCurrentWidget(routePage_);
  navigator_->removeWidget(page);
  page->deleteLater();
}

}  // namespace vadavuv::routes

#include "moc_route_detail_page.cpp"
