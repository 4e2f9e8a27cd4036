#include "integrations/screens/apple_health/apple_health_integration_info.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "common_components/data_display/labeled_data.h"
#include "core/queryable_metrics_provider.h"
#include "integrations/base_sync.h"
#include "integrations/sync_loading_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/app_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/theme/fonts.h"

namespace vadavuv::integrations {

namespace {

QLabel* ahPageLabel(const QString& text, const ui::TextStyle& style) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(style.font());
  return label;
}

}  // namespace

AppleHealthIntegrationInfoController::AppleHealthIntegrationInfoController(
    std::shared_ptr<IntegrationScreenServices> services, std::function<bool()> available,
    std::shared_ptr<core::QueryableMetricsProvider> metrics)
    : IntegrationInfoController(AppleHealthIntegration(), std::move(services)),
      available_(std::move(available)),
      metrics_(std::move(metrics)) {}

core::QueryableMetricsProvider* AppleHealthIntegrationInfoController::metrics() { return metrics_.get(); }

void AppleHealthIntegrationInfoController::checkPermissions() {
  isLoading.set(true);
  const bool readable = available_ && available_();
  hasPermission.set(readable);
  connected.set(readable);
  isLoading.set(false);
}

bool AppleHealthIntegrationInfoController::requestPermissionsAndCheck() {
  checkPermissions();
  return hasPermission();
}

void AppleHealthIntegrationInfoController::startImport(const DateTimeRange& range,
                                                       std::function<void(std::optional<QString>)> done) {
  importError.set(QString());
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
  }
  controller_->checkPermissions();
  mobile_ = ui::app_layout::isMobileSize(this);
  rebuild();
}

AppleHealthIntegrationInfo::~AppleHealthIntegrationInfo() {
  for (const auto& c : connections_) disconnect(c);
}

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
  while (QLayoutItem* item = outer->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(16);
  if (!mobile_) {
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("appleHealthHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* close = new ui::VadavuvIconButton(ui::LucideIcon::x, 20, true, header);
    close->setObjectName(QStringLiteral("integrationInfoClose"));
    close->setToolTip(l10n::uiText(l10n::Text::commonClose));
    close->setOnPressed([this] {
      if (onClose_) onClose_();
    });
    row->addWidget(close);
    row->addSpacing(8);
    // The large headline: the title style enlarged, as the other information pages draw it.
    auto* title = ahPageLabel(QStringLiteral("Apple Health"), theme.titleLarge);
    title->setObjectName(QStringLiteral("integrationInfoTitle"));
    title->setFont(ui::scaledFont(title->font(), 1.4));
    row->addWidget(title, 1);
    column->addWidget(header);
  }
  statusSection_ = buildStatusSection();
  column->addWidget(statusSection_);
  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  divider->setStyleSheet(QStringLiteral("color: rgba(128,128,128,80)"));
  column->addWidget(divider);
  progressSection_ = buildProgressSection();
  column->addWidget(progressSection_);
  metricsSection_ = buildMetricsSection();
  column->addWidget(metricsSection_);
  column->addStretch(1);
  scroll->setWidget(content);
  outer->addWidget(scroll);
  shownProgress_ = progressSnapshot();
  built_ = true;
}

void AppleHealthIntegrationInfo::replaceSection(QWidget*& section, QWidget* fresh) {
  QWidget* old = section;
  QLayout* column = old ? old->parentWidget()->layout() : nullptr;
  if (!column) {
    delete fresh;
    return;
  }
  delete column->replaceWidget(old, fresh);
  // Shown at once: a layout pass that saw it hidden would shrink the page and pull the scroll
  // position up.
  fresh->show();
  old->hide();
  old->deleteLater();
  section = fresh;
}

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
  if (const auto last = status->getLastSyncTimestamp(AppleHealthIntegration())) parts << last->toString(Qt::ISODate);
  if (const auto failed = status->getLastFailedSync(AppleHealthIntegration())) parts << failed->toString(Qt::ISODate);
  return parts.join(QLatin1Char('\n'));
}

void AppleHealthIntegrationInfo::onProgressChanged() {
  // Every integration's reports come here; only Apple Health's change this page.
  if (progressSnapshot() == shownProgress_) return;
  refreshStatus();
}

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
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    column->addWidget(bar);
    return section;
  }
  const auto status = controller_->services().syncStatus;
  const bool syncing = status && [&] {
    for (const auto& i : status->syncingIntegrationList()) {
      if (i.kind() == IntegrationKind::appleHealth) return true;
    }
    return false;
  }();
  if (!controller_->hasPermission()) {
    auto* text = ahPageLabel(l10n::uiText(l10n::Text::integrationsIosOnly), theme.bodyMedium);
    text->setObjectName(QStringLiteral("appleHealthStatus"));
    column->addWidget(text);
    return section;
  }
  auto* text = ahPageLabel(syncing ? l10n::uiText(l10n::Text::appleHealthImportingData)
                                   : l10n::uiText(l10n::Text::appleHealthReadable),
                           theme.bodyMedium);
  text->setObjectName(QStringLiteral("appleHealthStatus"));
  column->addWidget(text);
  if (status) {
    if (auto* texts = l10n::AppLocalizations::of()) {
      auto* last = ahPageLabel(status->getLastSyncDisplayText(AppleHealthIntegration(), *texts), theme.labelSmall);
      last->setObjectName(QStringLiteral("lastSyncText"));
      column->addWidget(last);
    }
  }
  if (!syncing) {
    auto* import = new ui::VadavuvButton(l10n::uiText(l10n::Text::appleHealthImportLastYear));
    import->setObjectName(QStringLiteral("appleHealthImport"));
    AppleHealthIntegrationInfoController* controller = controller_;
    import->setOnPressed([controller] { controller->startImport(controller->syncRange()); });
    column->addWidget(import, 0, Qt::AlignLeft);
  }
  if (!controller_->importError().isEmpty()) {
    auto* error = ahPageLabel(controller_->importError(), theme.bodySmall);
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
  if (!status) return section;
  const QString text = status->statusText(QStringLiteral("apple_health"));
  if (!text.isEmpty()) column->addWidget(ahPageLabel(text, theme.bodySmall));
  const auto progress = status->getAllSyncProgress();
  if (const auto it = progress.find(QStringLiteral("apple_health")); it != progress.end()) {
    for (const auto& p : it->second) {
      column->addWidget(ahPageLabel(p.getDisplayText(), theme.labelSmall));
    }
  }
  return section;
}

QWidget* AppleHealthIntegrationInfo::buildMetricsSection() {
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* section = new QWidget;
  section->setObjectName(QStringLiteral("metricsSection"));
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(ahPageLabel(l10n::uiText(l10n::Text::integrationsMetricTypes), theme.titleMedium));
  column->addSpacing(8);
  column->addWidget(ahPageLabel(
      l10n::uiText(l10n::Text::appleHealthTypesAbout),
      theme.bodySmall));
  column->addSpacing(12);
  core::QueryableMetricsProvider* provider = controller_->metrics();
  const std::vector<ui::VadavuvQuerableMetric> none;
  const auto& metrics = provider ? provider->appleHealthMetrics() : none;
  if (metrics.empty()) {
    auto* empty = ahPageLabel(l10n::uiText(l10n::Text::appleHealthNoData),
                              theme.bodySmall);
    empty->setObjectName(QStringLiteral("appleHealthNoMetrics"));
    QColor faded = theme.colorScheme.onSurface;
    faded.setAlphaF(0.6);
    empty->setStyleSheet(QStringLiteral("color: %1").arg(faded.name(QColor::HexArgb)));
    column->addWidget(empty);
    getLogger().debug(QStringLiteral("AppleHealthIntegrationInfo: No metrics to display. Provider state: "
                                     "isInitialized=%1, isLoading=%2, totalMetrics=%3, appleHealthMetrics=%4")
                          .arg(provider && provider->isLoaded() ? QStringLiteral("true") : QStringLiteral("false"),
                               provider && provider->isLoading() ? QStringLiteral("true") : QStringLiteral("false"))
                          .arg(provider ? provider->allMetrics().size() : 0)
                          .arg(metrics.size()));
    return section;
  }
  auto* wrap = new QWidget;
  auto* flow = new ui::FlowLayout(wrap, 12, 12);
  flow->setContentsMargins(0, 0, 0, 0);
  const auto brightness = theme.colorScheme.dark ? ui::Brightness::dark : ui::Brightness::light;
  for (const auto& m : metrics) {
    auto* chip = new ui::components::OutlinedText(m.variable, ui::getColorForVariable(m.variable, brightness), wrap);
    chip->setObjectName(QStringLiteral("metricType"));
    flow->addWidget(chip);
  }
  column->addWidget(wrap);
  return section;
}

}  // namespace vadavuv::integrations
