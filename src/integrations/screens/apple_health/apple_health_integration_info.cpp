/*
 * Shows the Apple Health page and lets the user start an import from it. The controller holds the
 * observable state (loading, permission, last import error), while the page draws three sections
 * from that state, from the shared sync status and from the metrics catalogue. Changes reach the
 * page through subscriptions and Qt signals, which swap the affected sections in place; a full
 * rebuild happens at construction and when the width crosses between phone and desktop layout. The
 * constructor subscribes first and builds last, and refreshes that arrive before the page is built
 * are ignored.
 */
#include "integrations/screens/apple_health/apple_health_integration_info.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/queryable_metrics_provider.h"
#include "integrations/base_sync.h"
#include "integrations/screens/integration_info_sections.h"
#include "integrations/sync_loading_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/integration_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::integrations {

AppleHealthIntegrationInfoController::AppleHealthIntegrationInfoController(
    std::shared_ptr<IntegrationScreenServices> services, std::function<bool()> available,
    std::shared_ptr<core::QueryableMetricsProvider> metrics)
    : IntegrationInfoController(AppleHealthIntegration(), std::move(services)),
      available_(std::move(available)),
      metrics_(std::move(metrics)) {}

// The controller keeps the ownership, and the result can be null, so callers test it before use.
core::QueryableMetricsProvider* AppleHealthIntegrationInfoController::metrics() { return metrics_.get(); }

// Permission and connection take the same value, as there is no separate login. Loading is cleared
// last, so a listener that redraws at that moment sees the final values. An empty available_
// function counts as not readable.
void AppleHealthIntegrationInfoController::checkPermissions() {
  isLoading.set(true);
  const bool readable = available_ && available_();
  hasPermission.set(readable);
  connected.set(readable);
  isLoading.set(false);
}

void AppleHealthIntegrationInfoController::refreshAvailability() {
  const bool readable = available_ && available_();
  // Both values are compared, so a connected state that no longer matches also leads to a new
  // check. When both agree with the fresh answer, isLoading is not touched and the loading bar
  // does not flash.
  if (readable != hasPermission() || readable != connected()) checkPermissions();
}

void AppleHealthIntegrationInfoController::startImport(const DateTimeRange& range,
                                                       std::function<void(std::optional<QString>)> done) {
  // Clears the message of an earlier import, so that it does not stand beside the new run.
  importError.set(QString());
  // The run may end after the controller is gone. The guarded pointer then skips the error
  // message, while done is still called with the result.
  QPointer<AppleHealthIntegrationInfoController> self(this);
  startSync(range, [self, done](std::optional<QString> error) {
    if (self && error) self->importError.set(*error);
    if (done) done(error);
  });
}

AppleHealthIntegrationInfo::AppleHealthIntegrationInfo(AppleHealthIntegrationInfoController* controller,
                                                       std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), controller_(controller), onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("appleHealthIntegrationInfo"));
  new QVBoxLayout(this);
  layout()->setContentsMargins(0, 0, 0, 0);
  // A generic parameter lets one lambda listen to the bool and the QString observables; the value
  // is ignored because refreshStatus reads the controller again.
  auto again = [this](const auto&) { refreshStatus(); };
  subscriptions_.push_back(controller_->isLoading.listen(again));
  subscriptions_.push_back(controller_->hasPermission.listen(again));
  subscriptions_.push_back(controller_->importError.listen(again));
  if (auto status = controller_->services().syncStatus) {
    connections_.push_back(
        connect(status.get(), &SyncLoadingController::progressChanged, this, [this] { onProgressChanged(); }));
    // The time of the last sync is saved after the run has left the syncing list.
    connections_.push_back(connect(status.get(), &SyncLoadingController::lastSyncChanged, this, [this](const QString& name) {
      if (name == AppleHealthIntegration().name()) refreshStatus();
    }));
  }
  if (auto* metrics = controller_->metrics()) {
    connections_.push_back(
        connect(metrics, &core::QueryableMetricsProvider::loadingChanged, this, [this] { refreshMetrics(); }));
    // The catalogue is loaded on first use; this page may be the first to need it.
    if (!metrics->isLoaded() && !metrics->isLoading()) {
      QPointer<core::QueryableMetricsProvider> provider(metrics);
      // Deferred to the event loop, so loading starts after the constructor has finished and its
      // signals find a built page. The timer is dropped if the page dies first, and the state is
      // tested again because someone else may have loaded or destroyed the catalogue in between.
      QTimer::singleShot(0, this, [provider] {
        if (provider && !provider->isLoaded()) provider->initialize();
      });
    }
  }
  // Sets observables that the page already listens to; the refreshes this causes return early,
  // since built_ is still false. The rebuild below then draws the result once.
  controller_->checkPermissions();
  // Has to be known before rebuild, which leaves out the header on a phone.
  mobile_ = ui::app_layout::isMobileSize(this);
  rebuild();
}

// The slots use members of this class. QObject would cut the connections only in its own
// destructor, after those members are gone, so they are cut here first.
AppleHealthIntegrationInfo::~AppleHealthIntegrationInfo() {
  for (const auto& c : connections_) disconnect(c);
}

// An ordinary resize is left to the layouts; a rebuild makes a new scroll area and would lose the
// scroll position each time.
void AppleHealthIntegrationInfo::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool mobile = ui::app_layout::isMobileSize(this);
  if (mobile != mobile_) {
    mobile_ = mobile;
    rebuild();
  }
}

void AppleHealthIntegrationInfo::rebuild() {
  QLayout* outer = layout();
  // takeAt hands over the layout item but not its widget, so the two are disposed of separately.
  // The widget goes through deleteLater because one of its own events may still be running.
  while (QLayoutItem* item = outer->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(16);
  if (!mobile_) {
    QWidget* header = infoPageHeader(QStringLiteral("Apple Health"), onClose_);
    header->setObjectName(QStringLiteral("appleHealthHeader"));
    column->addWidget(header);
  }
  // The three section pointers are overwritten here, so none keeps pointing into the old scroll
  // area that is about to be deleted.
  statusSection_ = buildStatusSection();
  column->addWidget(statusSection_);
  column->addWidget(infoPageDivider());
  progressSection_ = buildProgressSection();
  column->addWidget(progressSection_);
  metricsSection_ = buildMetricsSection();
  column->addWidget(metricsSection_);
  column->addStretch(1);
  scroll->setWidget(content);
  outer->addWidget(scroll);
  // Records what has just been drawn, so that the next progress report is compared with the
  // visible state.
  shownProgress_ = progressSnapshot();
  built_ = true;
}

// The section is taken by reference, so the member follows to the new widget and the next refresh
// replaces the right one. Without an old section in a layout, the fresh widget has no parent to
// free it and is deleted here.
void AppleHealthIntegrationInfo::replaceSection(QWidget*& section, QWidget* fresh) {
  QWidget* old = section;
  QLayout* column = old ? old->parentWidget()->layout() : nullptr;
  if (!column) {
    delete fresh;
    return;
  }
  // replaceWidget returns the old layout item, which the caller then owns; the old widget itself
  // is not deleted by it.
  delete column->replaceWidget(old, fresh);
  // Shown at once: a layout pass that saw it hidden would shrink the page and pull the scroll
  // position up.
  fresh->show();
  // Hidden now because deleteLater waits for the event loop and both widgets would overlap until
  // then. An immediate delete could destroy the import button inside its own press handler:
  // startImport sets importError, which can lead straight back here.
  old->hide();
  old->deleteLater();
  section = fresh;
}

// The progress section is replaced along with the status, because the snapshot taken afterwards
// covers both; refreshing one alone would leave the other stale and later reports would seem
// unchanged.
void AppleHealthIntegrationInfo::refreshStatus() {
  if (!built_) return;
  replaceSection(statusSection_, buildStatusSection());
  replaceSection(progressSection_, buildProgressSection());
  shownProgress_ = progressSnapshot();
}

void AppleHealthIntegrationInfo::refreshMetrics() {
  if (!built_) return;
  replaceSection(metricsSection_, buildMetricsSection());
}

// Joins the sync state behind the status and progress sections into one text that can be compared
// cheaply. A running import with one progress entry gives "syncing", the status text and the
// entry's text on separate lines. Anything new that these sections show from the sync status must
// be added here, or its changes will not cause a redraw.
QString AppleHealthIntegrationInfo::progressSnapshot() const {
  const auto status = controller_->services().syncStatus;
  if (!status) return {};
  QStringList parts;
  for (const auto& i : status->syncingIntegrationList()) {
    if (i.kind() == IntegrationKind::appleHealth) parts << QStringLiteral("syncing");
  }
  parts << status->statusText(QStringLiteral("apple_health"));
  const auto progress = status->getAllSyncProgress();
  if (const auto it = progress.find(QStringLiteral("apple_health")); it != progress.end()) {
    for (const auto& p : it->second) parts << p.getDisplayText();
  }
  // Both times are included so that the end of a run is noticed even when the texts are the same
  // as before.
  if (const auto last = status->getLastSyncTimestamp(AppleHealthIntegration())) parts << last->toString(Qt::ISODate);
  if (const auto failed = status->getLastFailedSync(AppleHealthIntegration())) parts << failed->toString(Qt::ISODate);
  return parts.join(QLatin1Char('\n'));
}

void AppleHealthIntegrationInfo::onProgressChanged() {
  // Every integration's reports come here; only Apple Health's change this page.
  if (progressSnapshot() == shownProgress_) return;
  refreshStatus();
}

// Builds one of three states: a bar alone while loading, a single notice when the data cannot be
// read, or the full section. The early returns mean that an import error and the button appear
// only in the last state.
QWidget* AppleHealthIntegrationInfo::buildStatusSection() {
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* section = new QWidget;
  section->setObjectName(QStringLiteral("appleHealthPermissionSection"));
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  if (controller_->isLoading()) {
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("appleHealthLoading"));
    // A range from 0 to 0 makes Qt show a busy indicator without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    column->addWidget(bar);
    return section;
  }
  const auto status = controller_->services().syncStatus;
  // The lambda runs on the spot and only if there is a sync status; without one the page counts as
  // not syncing.
  const bool syncing = status && [&] {
    for (const auto& i : status->syncingIntegrationList()) {
      if (i.kind() == IntegrationKind::appleHealth) return true;
    }
    return false;
  }();
  if (!controller_->hasPermission()) {
    auto* text = infoPageLabel(l10n::uiText(l10n::IntegrationText::integrationsIosOnly), theme.bodyMedium);
    text->setObjectName(QStringLiteral("appleHealthStatus"));
    column->addWidget(text);
    return section;
  }
  auto* text = infoPageLabel(syncing ? l10n::uiText(l10n::IntegrationText::appleHealthImportingData)
                                   : l10n::uiText(l10n::IntegrationText::appleHealthReadable),
                           theme.bodyMedium);
  text->setObjectName(QStringLiteral("appleHealthStatus"));
  column->addWidget(text);
  if (status) {
    if (auto* texts = l10n::AppLocalizations::of()) {
      auto* last = infoPageLabel(status->getLastSyncDisplayText(AppleHealthIntegration(), *texts), theme.labelSmall);
      last->setObjectName(QStringLiteral("lastSyncText"));
      column->addWidget(last);
    }
  }
  // The button is left out during a run, so a second import cannot be started from this page; it
  // returns with the refresh at the end.
  if (!syncing) {
    auto* import = new ui::VadavuvButton(l10n::uiText(l10n::IntegrationText::appleHealthImportLastYear));
    import->setObjectName(QStringLiteral("appleHealthImport"));
    // The handler holds the controller pointer itself and so does not depend on the page. The
    // range is asked for at the press, not when the button is built, so a page left open overnight
    // does not use an old one.
    AppleHealthIntegrationInfoController* controller = controller_;
    import->setOnPressed([controller] { controller->startImport(controller->syncRange()); });
    column->addWidget(import, 0, Qt::AlignLeft);
  }
  if (!controller_->importError().isEmpty()) {
    auto* error = infoPageLabel(controller_->importError(), theme.bodySmall);
    error->setObjectName(QStringLiteral("appleHealthImportError"));
    column->addWidget(error);
  }
  return section;
}

QWidget* AppleHealthIntegrationInfo::buildProgressSection() {
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* section = new QWidget;
  section->setObjectName(QStringLiteral("appleHealthImportProgress"));
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  const auto status = controller_->services().syncStatus;
  // An empty widget is still returned, because replaceSection needs something in the layout to
  // swap later.
  if (!status) return section;
  const QString text = status->statusText(QStringLiteral("apple_health"));
  if (!text.isEmpty()) column->addWidget(infoPageLabel(text, theme.bodySmall));
  const auto progress = status->getAllSyncProgress();
  if (const auto it = progress.find(QStringLiteral("apple_health")); it != progress.end()) {
    for (const auto& p : it->second) {
      column->addWidget(infoPageLabel(p.getDisplayText(), theme.labelSmall));
    }
  }
  return section;
}

QWidget* AppleHealthIntegrationInfo::buildMetricsSection() {
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  core::QueryableMetricsProvider* provider = controller_->metrics();
  QStringList variables;
  if (provider) {
    for (const auto& m : provider->appleHealthMetrics()) variables << m.variable;
  }
  // Stays null when there are metrics; otherwise it is the label that stands in for the list. A
  // missing catalogue and an empty one look the same to the user, and the log line below tells
  // them apart.
  QLabel* none = nullptr;
  if (variables.isEmpty()) {
    none = infoPageLabel(l10n::uiText(l10n::IntegrationText::appleHealthNoData), theme.bodySmall);
    none->setObjectName(QStringLiteral("appleHealthNoMetrics"));
    QColor faded = theme.colorScheme.onSurface;
    faded.setAlphaF(0.6);
    // HexArgb keeps the alpha in the style sheet: black at 0.6 becomes "#99000000", as 0.6 of 255
    // is 153, or 99 in hex. The plain name() would drop it.
    none->setStyleSheet(QStringLiteral("color: %1").arg(faded.name(QColor::HexArgb)));
    getLogger().debug(QStringLiteral("AppleHealthIntegrationInfo: No metrics to display. Provider state: "
                                     "isInitialized=%1, isLoading=%2, totalMetrics=%3")
                          .arg(provider && provider->isLoaded() ? QStringLiteral("true") : QStringLiteral("false"),
                               provider && provider->isLoading() ? QStringLiteral("true") : QStringLiteral("false"))
                          .arg(provider ? provider->allMetrics().size() : 0));
  }
  return metricTypesSection(variables, l10n::uiText(l10n::IntegrationText::appleHealthTypesAbout), none);
}

}  // namespace vadavuv::integrations

#include "moc_apple_health_integration_info.cpp"
