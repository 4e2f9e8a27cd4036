/*
 * Lets the user pick a dashboard for a widget and hands both to a callback. The content brings its
 * own Add and Cancel buttons, which close the surrounding dialog themselves. Both close it with
 * reject(), so the choice reaches the caller only through the callback, not through the dialog's
 * result.
 */
#include "features/metrics/screens/add_widget_to_dashboard_content.h"

#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/metrics_texts.h"

namespace vadavuv::metrics {

AddWidgetToDashboardContent::AddWidgetToDashboardContent(Json widgetJson, std::function<void(const Json&, const QString&)> onAdd,
                                                         QStringList dashboards, QWidget* parent)
    : QWidget(parent), widget_(std::move(widgetJson)), onAdd_(std::move(onAdd)) {
  // The combo box is connected only after its first index is set, so choose() does not run for the
  // preselected entry. Without this line, adding at once would pass an empty name.
  if (!dashboards.isEmpty()) selected_ = dashboards.front();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new QLabel(l10n::uiText(l10n::MetricsText::metricsDashboardLabel), this));
  choice_ = new QComboBox(this);
  choice_->setObjectName(QStringLiteral("dashboardChoice"));
  choice_->setPlaceholderText(l10n::uiText(l10n::MetricsText::metricsSelectADashboard));
  choice_->addItems(dashboards);
  // Index -1 selects nothing, which makes the combo box show its placeholder when there are no
  // dashboards.
  choice_->setCurrentIndex(dashboards.isEmpty() ? -1 : 0);
  connect(choice_, &QComboBox::currentTextChanged, this, [this](const QString& t) { choose(t); });
  column->addWidget(choice_);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(16, 16, 16, 16);
  row->addStretch(1);
  auto* cancelButton = new ui::VadavuvTextButton(l10n::uiText(l10n::CommonText::cancelLabel), this);
  auto* addButton = new ui::VadavuvButton(l10n::uiText(l10n::GraphText::graphAdd), this);
  addButton->setObjectName(QStringLiteral("addToDashboard"));
  // Without a dashboard there is nowhere to add to.
  addButton->setEnabledInput(!dashboards.isEmpty());
  connect(cancelButton, &QAbstractButton::clicked, this, &AddWidgetToDashboardContent::cancel);
  connect(addButton, &QAbstractButton::clicked, this, &AddWidgetToDashboardContent::add);
  row->addWidget(cancelButton);
  row->addSpacing(8);
  row->addWidget(addButton);
  column->addLayout(row);
}

void AddWidgetToDashboardContent::choose(const QString& dashboard) {
  // An empty text, as when the selection is cleared, keeps the last real choice.
  if (!dashboard.isEmpty()) selected_ = dashboard;
}

void AddWidgetToDashboardContent::add() {
  // The target, the widget and the callback are copied first, because closing the dialog may
  // destroy this object; after reject() only the locals are used.
  const QString target = selected_;
  const Json widget = widget_;
  auto onAdd = onAdd_;
  if (auto* dialog = qobject_cast<QDialog*>(window())) dialog->reject();
  if (onAdd) onAdd(widget, target);
}

void AddWidgetToDashboardContent::cancel() {
  if (auto* dialog = qobject_cast<QDialog*>(window())) dialog->reject();
}

void showAddWidgetToDashboardDialog(QWidget* context, const Json& widget, const QStringList& dashboards,
                                    std::function<void(const Json&, const QString&)> onAdd) {
  auto* content = new AddWidgetToDashboardContent(widget, std::move(onAdd), dashboards);
  ui::VadavuvDialogOptions<bool> options;
  options.title = l10n::uiText(l10n::MetricsText::metricsAddToDashboard);
  // An explicit empty list of actions, since the content already has its buttons.
  options.actions = std::vector<ui::VadavuvDialogAction<bool>>{};
  ui::VadavuvDialog::show<bool>(context, content, options);
}

}  // namespace vadavuv::metrics

#include "moc_add_widget_to_dashboard_content.cpp"
