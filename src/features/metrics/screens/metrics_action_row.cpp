/*
 * Builds the row of commands above the metrics from the controller's current state and hands each
 * press back to it. rebuild() throws the whole row away and creates it anew, so no widget here has
 * to be updated in place. Commands that can lead to a rebuild or open a dialog are queued on the
 * row, so the pressed widget's handler has returned before they run. The saved-view commands end
 * in a snackbar on this row, and after a dialog or an update they first check through a QPointer
 * that the row still exists.
 */
#include "features/metrics/screens/metrics_action_row.h"

#include "features/metrics/screens/controllers/metrics_page_controller.h"
#include "features/metrics/screens/metrics_screen_icons.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/metrics_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/layout/layout_builder.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace vadavuv::metrics {
namespace {

// Upper bound for the time range picker on wide screens; on a phone it may take the full width.
constexpr int kPickerMaxWidth = 380;

}  // namespace

MetricsActionRow::MetricsActionRow(std::shared_ptr<MetricsPageController> controller, bool withAssistant, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)), withAssistant_(withAssistant), flow_(new ui::FlowLayout(this, 8, 8)) {
  setObjectName(QStringLiteral("metricsActions"));
  flow_->setContentsMargins(0, 0, 0, 0);
  rebuild();
}

void MetricsActionRow::rebuild() {
  // takeAt hands over the layout item but not its widget, so the two are disposed of separately.
  while (QLayoutItem* item = flow_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // deleteLater waits for the event loop; until then an old button would stay visible among
      // the new ones.
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  // The handlers hold their own shared pointer, so the controller lives at least as long as the
  // buttons that call it.
  auto c = controller_;
  if (withAssistant_) {
    auto* chat = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::sparkles, QStringLiteral("vadavuv.ai"), this);
    chat->setObjectName(QStringLiteral("metricsAssistant"));
    connect(chat, &QAbstractButton::clicked, this, [c] { c->toggleChat(); });
    flow_->addWidget(chat);
  }
  auto* add = new ui::VadavuvButton(l10n::uiText(l10n::MetricsText::metricsAddGraph), this);
  add->setObjectName(QStringLiteral("metricsAddGraph"));
  add->setIcon(ui::LucideIcon::plus);
  add->setOnPressed([c] { c->addGraph(); });
  flow_->addWidget(add);
  // Adds to the same flow layout, so the place of this call decides where the view commands stand
  // in the row.
  addViewCommands();
  // Measured anew on each rebuild. It decides both whether the layout switch exists and how wide
  // the picker may grow.
  phone_ = ui::isMobileSize(this);
  if (!phone_) {
    const bool grid = controller_->layoutMode() == GraphLayoutMode::grid;
    // The icon shows the layout in use while the tooltip names the one a press leads to.
    auto* toggle = new ui::VadavuvIconButton(grid ? kLayoutGridIcon : kListIcon, 16, true, this);
    toggle->setObjectName(QStringLiteral("metricsLayoutSwitch"));
    toggle->setTooltipText(grid ? l10n::uiText(l10n::MetricsText::metricsListLayout) : l10n::uiText(l10n::MetricsText::metricsGridLayout));
    connect(toggle, &QAbstractButton::clicked, this, [this, c] {
      // With the row as context, Qt drops the queued call if the row is destroyed first.
      QMetaObject::invokeMethod(this, [c] { c->toggleLayoutMode(); }, Qt::QueuedConnection);
    });
    flow_->addWidget(toggle);
  }
  // Without a page-wide range the picker starts from the default one, reckoned from the present
  // moment.
  picker_ = new ui::VadavuvWidgetTimeRangePickerWithSettings(
      controller_->globalTimeRange().value_or(ui::VadavuvTimeRange::defaultTimeRange(QDateTime::currentDateTime())),
      true, this);
  picker_->setObjectName(QStringLiteral("metricsPageTimeRange"));
  picker_->setMaximumWidth(phone_ ? QWIDGETSIZE_MAX : kPickerMaxWidth);
  picker_->setOnChanged([c](const ui::VadavuvTimeRange& range) { c->setDashboardWidgetTimeRange(range); });
  flow_->addWidget(picker_);
}

void MetricsActionRow::addViewCommands() {
  auto c = controller_;
  // Both are copies, so the handlers below keep working on the state this row was built from.
  const auto views = controller_->savedViews();
  const auto selected = controller_->selectedSavedView();
  // Where the views would be, the reason there are none.
  if (const QString problem = controller_->savedViewsProblem(); !problem.isEmpty()) {
    auto* notice = new QLabel(problem, this);
    notice->setObjectName(QStringLiteral("metricsSavedViewsProblem"));
    notice->setWordWrap(true);
    flow_->addWidget(notice);
  }
  if (!views.empty()) {
    // Entry 0 stands for "no saved view", which moves every view up by one: with views A and B and
    // B selected, current is 2, and picking 2 loads views[1].
    QStringList labels{l10n::uiText(l10n::MetricsText::metricsCurrentView)};
    // With a view selected this stays -1 unless its name is found in the list, so no entry is
    // marked rather than a wrong one.
    int current = selected ? -1 : 0;
    for (std::size_t i = 0; i < views.size(); ++i) {
      labels << views[i].name;
      if (selected && selected->name == views[i].name) current = static_cast<int>(i) + 1;
    }
    auto* picker = new ui::VadavuvDropdownButton(labels, current, l10n::uiText(l10n::MetricsText::metricsSelectView), std::nullopt, 200, this);
    picker->setObjectName(QStringLiteral("metricsViewPicker"));
    // The list is captured by value: the index refers to these labels, even if the controller's
    // views change before the queued call runs.
    picker->setOnChanged([this, c, views](int index) {
      // Rebuilding the row inside the picker's own handler would delete it under its feet.
      QMetaObject::invokeMethod(this, [c, views, index] {
        if (index <= 0) c->clearSelectedSavedView();
        else if (index - 1 < static_cast<int>(views.size())) c->loadSavedView(views[static_cast<std::size_t>(index - 1)]);
      }, Qt::QueuedConnection);
    });
    flow_->addWidget(picker);
    if (selected) {
      auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::trash, 16, true, this);
      remove->setObjectName(QStringLiteral("metricsDeleteView"));
      remove->setTooltipText(l10n::uiText(l10n::MetricsText::metricsDeleteSelectedView));
      // The dialog opens after this click has ended, so the handler carries its own copy of the
      // view.
      const SavedView view = *selected;
      connect(remove, &QAbstractButton::clicked, this, [this, view] {
        QMetaObject::invokeMethod(this, [this, view] { showDeleteViewDialog(view); }, Qt::QueuedConnection);
      });
      flow_->addWidget(remove);
    }
  }
  if (controller_->canSaveViews()) {
    auto* save = new ui::VadavuvButton(l10n::uiText(l10n::MetricsText::metricsSaveView), this);
    save->setObjectName(QStringLiteral("metricsSaveView"));
    save->setIcon(ui::LucideIcon::save);
    save->setOnPressed([this] { QMetaObject::invokeMethod(this, [this] { showSaveViewDialog(); }, Qt::QueuedConnection); });
    flow_->addWidget(save);
  }
  // Depends on the selection alone, so it stands outside the block for a non-empty list.
  if (selected) {
    auto* update = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::refreshCw, l10n::uiText(l10n::MetricsText::metricsUpdateView), this);
    update->setObjectName(QStringLiteral("metricsUpdateView"));
    connect(update, &QAbstractButton::clicked, this, [this] {
      QMetaObject::invokeMethod(this, [this] { pressUpdateView(); }, Qt::QueuedConnection);
    });
    flow_->addWidget(update);
  }
}

void MetricsActionRow::pressUpdateView() {
  // Read again instead of captured, because the selection may have been cleared between the press
  // and this queued call.
  const auto selected = controller_->selectedSavedView();
  if (!selected) return;
  // The update may cause the row to be destroyed. The snackbars need a living row, while the name
  // they show comes from the local copy.
  QPointer<MetricsActionRow> self = this;
  QString error;
  const bool ok = controller_->updateSavedView(*selected, &error);
  if (!self) return;
  if (ok) ui::showVadavuvSuccessSnackbar(this, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::MetricsText::metricsViewUpdated).arg(selected->name));
  else ui::showVadavuvErrorSnackbar(this, l10n::uiText(l10n::MetricsText::metricsUpdateViewFailed), error);
}

void MetricsActionRow::showSaveViewDialog() {
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("saveViewContent"));
  body->setFixedWidth(300);
  ui::TextFieldOptions fieldOptions;
  auto* field = new ui::VadavuvDenseTextField(fieldOptions, body);
  field->setObjectName(QStringLiteral("viewName"));
  field->setLabel(l10n::uiText(l10n::MetricsText::metricsViewName));
  ui::Column{new QLabel(l10n::uiText(l10n::MetricsText::metricsEnterViewName), body), ui::Space{16}, field}.attachTo(body);
  QPointer<MetricsActionRow> self = this;
  ui::VadavuvDialog dialog(this, body,
                           ui::VadavuvDialogConfig{std::vector<ui::VadavuvDialogButtonSpec>{
                                                       {l10n::uiText(l10n::CommonText::cancelLabel), ui::VadavuvDialogActionStyle::cancel},
                                                       {l10n::uiText(l10n::CommonText::saveLabel), ui::VadavuvDialogActionStyle::primary}},
                                                   std::nullopt, true, std::nullopt, std::nullopt, std::nullopt,
                                                   l10n::uiText(l10n::MetricsText::metricsSaveView)});
  QString error;
  bool saved = false;
  QString name;
  auto c = controller_;
  // Runs while the dialog is still open; true lets it close. Capturing locals by reference works
  // because run() returns only after the dialog is done.
  dialog.setActionValidator([&](int index) {
    // Button 1 is save, by its place in the list above; cancel passes unchecked.
    if (index != 1) return true;
    name = field->text().trimmed();
    if (name.isEmpty()) return false;  // nothing typed: the dialog stays
    saved = c->saveCurrentView(name, &error);
    // A failed save closes the dialog too; its reason is kept in error and shown afterwards.
    return true;
  });
  dialog.run();
  // The name is filled in only by the save button, so an empty one means the dialog was cancelled
  // or closed, even after a try with nothing but blanks.
  if (!self || name.isEmpty()) return;
  if (saved) ui::showVadavuvSuccessSnackbar(this, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::MetricsText::metricsViewSavedAs).arg(name));
  else if (!error.isEmpty()) ui::showVadavuvErrorSnackbar(this, l10n::uiText(l10n::MetricsText::metricsSaveViewFailed), error);
}

// The view is read again after the dialog closes, so the reference must outlive it; the delete
// button's queued handler holds the copy that ensures this.
void MetricsActionRow::showDeleteViewDialog(const SavedView& view) {
  QPointer<MetricsActionRow> self = this;
  ui::VadavuvDialogOptions<bool> options;
  options.title = l10n::uiText(l10n::MetricsText::metricsDeleteView);
  options.message = l10n::uiText(l10n::MetricsText::metricsDeleteViewConfirm).arg(view.name);
  // The bool in each action is the answer that show() returns for it.
  options.actions = std::vector<ui::VadavuvDialogAction<bool>>{
      {l10n::uiText(l10n::CommonText::cancelLabel), false, ui::VadavuvDialogActionStyle::cancel},
      {l10n::uiText(l10n::CommonText::commonDelete), true, ui::VadavuvDialogActionStyle::destructive}};
  const auto answer = ui::VadavuvDialog::show<bool>(this, nullptr, options);
  // Closing the dialog without a choice gives no answer, which counts as cancel.
  if (!self || !answer.value_or(false)) return;
  QString error;
  if (controller_->deleteSavedView(view, &error))
    ui::showVadavuvSuccessSnackbar(this, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::MetricsText::metricsViewDeleted).arg(view.name));
  else
    ui::showVadavuvErrorSnackbar(this, l10n::uiText(l10n::MetricsText::metricsDeleteViewFailed), error);
}

}  // namespace vadavuv::metrics

#include "moc_metrics_action_row.cpp"
