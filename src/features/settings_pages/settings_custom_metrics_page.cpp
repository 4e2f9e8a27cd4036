/*
 * Lists the user's custom metrics and lets them be added, edited and deleted. The controller holds
 * two separate things: the metric list, kept current by a store subscription, and which form is
 * open. The page draws each in its own live section, the list following metricsChanged and the
 * form panel following formChanged. A wide layout shows the form beside the list through the
 * controller; a narrow one opens it in a sheet and leaves the controller's form state alone.
 * Successful writes end in stored(), which has the application's own list refreshed.
 */
#include "features/settings_pages/settings_custom_metrics_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "features/settings_pages/live_section.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/metrics_texts.h"
#include "l10n/texts/shell_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::settings {

using metrics::CustomMetric;

SettingsMetricsPageController::SettingsMetricsPageController(
    std::shared_ptr<metrics::AbstractCustomMetricRepository> store, QObject* parent)
    : QObject(parent), store_(std::move(store)) {
  // Without a store the controller stays usable: the list is empty, it is not loading, and no
  // subscription is made.
  if (!store_) return;
  loading_ = true;
  // The first list is read directly, so a page drawn right after construction already has it;
  // later lists come through the subscription.
  metrics_ = store_->getCustomMetrics();
  loading_ = false;
  // The store is shared and may outlive this controller, so the callback checks that its target
  // still exists.
  QPointer<SettingsMetricsPageController> self = this;
  subscription_ = store_->subscribe([self](const std::vector<CustomMetric>& list) {
    if (!self) return;
    self->metrics_ = list;
    self->loading_ = false;
    Q_EMIT self->metricsChanged();
  });
}

SettingsMetricsPageController::~SettingsMetricsPageController() {
  // store_ is null when the constructor returned early, and then there is nothing to unsubscribe.
  if (store_ && subscription_ >= 0) store_->unsubscribe(subscription_);
}

// edited_ and adding_ describe one form state and change together: editing sets the metric and
// clears the flag, adding does the reverse, and cancelling clears both. Each change emits
// formChanged so the panel is redrawn.
void SettingsMetricsPageController::startEditing(const CustomMetric& metric) {
  edited_ = metric;
  adding_ = false;
  Q_EMIT formChanged();
}

void SettingsMetricsPageController::startAdding() {
  edited_.reset();
  adding_ = true;
  Q_EMIT formChanged();
}

void SettingsMetricsPageController::cancelEditing() {
  edited_.reset();
  adding_ = false;
  Q_EMIT formChanged();
}

SettingsCustomMetricsPage::SettingsCustomMetricsPage(metrics::CustomMetricScreenServices services,
                                                     std::shared_ptr<SettingsMetricsPageController> controller,
                                                     QWidget* parent)
    : WidthSwitchedPage(QStringLiteral("settingsCustomMetricsPage"), parent),
      services_(std::move(services)),
      controller_(std::move(controller)) {}

// The list and the form follow different signals on purpose: a delivery from the store redraws the
// list without rebuilding the form and losing what is typed in it. The open form is remembered by
// the controller, so a body built again shows the same one.
QWidget* SettingsCustomMetricsPage::buildBody() {
  auto* column = new LiveSection([this] { return buildList(); });
  column->setObjectName(QStringLiteral("customMetricsListSection"));
  column->follow(controller_.get(), &SettingsMetricsPageController::metricsChanged);
  column->setMaximumWidth(600);
  // Stays null in a narrow layout, where openForm() uses a sheet instead.
  LiveSection* panel = nullptr;
  if (isWideLayout()) {
    panel = new LiveSection([this] { return buildPanel(); });
    panel->setObjectName(QStringLiteral("customMetricFormPanel"));
    panel->follow(controller_.get(), &SettingsMetricsPageController::formChanged);
  }
  return listBesideForm(column, Qt::AlignTop, panel);
}

QWidget* SettingsCustomMetricsPage::buildList() {
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  const auto& list = controller_->metrics();
  // The header button appears when there are metrics to list; an empty list gets its own centred
  // button further down, so the two are not shown together.
  if (!list.empty()) {
    auto* header = new QHBoxLayout;
    auto* add = new ui::VadavuvTextIconButton(ui::LucideIcon::plus, l10n::uiText(l10n::MetricsText::customMetricsAddMetric));
    add->setObjectName(QStringLiteral("addMetricButton"));
    add->setOnPressed([this] { openForm(std::nullopt); });
    header->addWidget(add);
    header->addStretch(1);
    layout->addLayout(header);
    layout->addSpacing(16);
  }
  // Loading is tested before emptiness, so a list that has not arrived yet is not reported as
  // having no metrics.
  if (controller_->isLoading()) {
    auto* loading = new QLabel(l10n::uiText(l10n::CommonText::commonLoading));
    layout->addWidget(loading, 0, Qt::AlignHCenter);
  } else if (list.empty()) {
    auto* none = new QLabel(l10n::uiText(l10n::MetricsText::customMetricsNone));
    none->setObjectName(QStringLiteral("noCustomMetrics"));
    layout->addWidget(none, 0, Qt::AlignHCenter);
    auto* add = new ui::VadavuvButton(l10n::uiText(l10n::MetricsText::customMetricsAddMetric));
    add->setObjectName(QStringLiteral("addFirstMetricButton"));
    add->setIcon(ui::LucideIcon::plus);
    connect(add, &QAbstractButton::clicked, this, [this] { openForm(std::nullopt); });
    layout->addWidget(add, 0, Qt::AlignHCenter);
  } else {
    metrics::CustomMetricList::Callbacks callbacks;
    // The callbacks are handed to the list widget, so they hold the page through a QPointer and do
    // nothing once it is gone.
    QPointer<SettingsCustomMetricsPage> self = this;
    // The list is drawn anew when the store delivers; the row must not go under its own press.
    callbacks.onEdit = [self](const CustomMetric& m) {
      // Queued, so openForm() runs after the row's press handler has returned. The metric is
      // captured by value, because the reference passed to the callback need not last until then.
      QMetaObject::invokeMethod(self, [self, m] { if (self) self->openForm(m); }, Qt::QueuedConnection);
    };
    callbacks.onDelete = [self](const CustomMetric& m) {
      if (self) self->deleteMetric(m);
    };
    callbacks.onAddManualInputValue = [self](const CustomMetric& m) {
      if (self) metrics::showCustomMetricValueDialog(self, self->services_, m);
    };
    callbacks.onViewManualInputValues = [self](const CustomMetric& m) {
      if (self) metrics::showManualInputValuesDialog(self, self->services_, m);
    };
    layout->addWidget(new metrics::CustomMetricList(list, std::move(callbacks)));
  }
  layout->addStretch(1);
  return body;
}

// Draws the form the controller asks for. With none open it returns an empty widget, so the live
// section still has something to hold.
QWidget* SettingsCustomMetricsPage::buildPanel() {
  if (!controller_->formShown()) return new QWidget;
  // The form's handlers outlive this call; a weak pointer keeps them from extending the
  // controller's life.
  std::weak_ptr<SettingsMetricsPageController> weak(controller_);
  // One way out for the close button, a cancelled form and a finished save: cancelEditing() clears
  // the state, and its signal redraws the panel without the form.
  const auto done = [weak] {
    if (auto c = weak.lock()) c->cancelEditing();
  };
  return formCard(QStringLiteral("customMetricFormClose"), done,
                  new metrics::AddOrUpdateCustomMetricView(
                      services_, controller_->editedMetric(),
                      [this, done](const CustomMetric&) {
                        // The application's list is refreshed first; done() comes last because it
                        // sets off the redraw that replaces this form.
                        stored();
                        done();
                      },
                      done, nullptr, metrics::AddOrUpdateCustomMetricView::Variant::page));
}

// An empty `metric` opens the form for adding, a set one for editing. The wide branch just changes
// the controller's state, and the panel section does the drawing.
void SettingsCustomMetricsPage::openForm(std::optional<CustomMetric> metric) {
  if (isWideLayout()) {
    if (metric) controller_->startEditing(*metric);
    else controller_->startAdding();
    return;
  }
  showFormSheet({metric ? l10n::uiText(l10n::MetricsText::customMetricsEdit) : l10n::uiText(l10n::MetricsText::customMetricsAdd), 0.7, 0.95},
                [this, metric](std::function<void()> close) -> QWidget* {
                  // Saving and cancelling both end in `close`, but a save first goes through
                  // stored(), as it does in the panel.
                  return new metrics::AddOrUpdateCustomMetricView(services_, metric,
                                                                  [this, close](const CustomMetric&) {
                                                                    stored();
                                                                    close();
                                                                  },
                                                                  close, nullptr,
                                                                  metrics::AddOrUpdateCustomMetricView::Variant::page);
                });
}

void SettingsCustomMetricsPage::stored() {
  // The application's list (pickers, charts) reads the store again; this page follows it already.
  if (services_.notifier) services_.notifier->refreshCustomMetrics();
}

// Deletes through the use case when there is one, otherwise directly through the notifier's
// repository. A failed result, an exception and the lack of both services all end up in `failure`,
// so logging and the error message are handled in one place. Returns true when the metric was
// deleted.
bool SettingsCustomMetricsPage::deleteMetric(const CustomMetric& metric) {
  QString failure;
  // The two ways of deleting can report trouble differently, as a result value or as an exception,
  // so both are caught here.
  try {
    if (services_.useCases.remove) {
      const auto result = services_.useCases.remove->call(metric);
      if (result.isFailure()) failure = result.error().message;
    } else if (services_.notifier) {
      services_.notifier->repository()->deleteCustomMetric(metric);
    } else {
      failure = QStringLiteral("no store");
    }
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  if (failure.isEmpty()) {
    // The refresh is left out after a failure, when the application's list has no deletion to pick
    // up.
    stored();
    return true;
  }
  getLogger().error(QStringLiteral("Failed to delete metric: ") + failure);
  ui::showVadavuvErrorSnackbar(this, l10n::uiText(l10n::MetricsText::customMetricsDeleteFailed), failure);
  return false;
}

}  // namespace vadavuv::settings

#include "moc_settings_custom_metrics_page.cpp"
