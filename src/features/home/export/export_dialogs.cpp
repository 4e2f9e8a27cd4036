/*
 * Turns a dashboard or a single widget into JSON text and offers it for copying or saving in a
 * dialog. The two show() functions compute the text and hand it to an ExportContent, which keeps
 * it unchanged, so later edits to the dashboard don't reach an open dialog. Clipboard and file
 * work goes through the DashboardFileAccess passed in. Failures while saving end up in the error
 * line under the JSON.
 */
#include "features/home/export/export_dialogs.h"

#include "common_components/json_highlighted_widget/json_highlighted_widget.h"
#include "features/training/screens/components/details_text.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {

// The widgets keep their order in the array. A dashboard "Week" with two widgets gives {"Week":
// [{...}, {...}]}, and one without widgets gives an empty array, not null, because the list starts
// as an explicit array.
QString exportDashboardJson(const QString& name, const std::vector<ui::VadavuvWidgetSpecV2>& widgets) {
  Json list = Json::array();
  for (const auto& widget : widgets) list.push_back(widget.toMap());
  Json out = Json::object();
  out[name.toStdString()] = std::move(list);
  return QString::fromStdString(out.dump(2));
}

QString exportWidgetJson(const ui::VadavuvWidgetSpecV2& widget) { return QString::fromStdString(widget.toMap().dump(2)); }

// The kind and `phone` together decide the button style and where the buttons go. Both handlers
// capture `this`, which holds because the buttons are children of this widget.
ExportContent::ExportContent(Kind kind, QString name, QString json, DashboardFileAccess files, bool phone,
                             QWidget* parent)
    : QWidget(parent), kind_(kind), name_(std::move(name)), json_(std::move(json)), files_(std::move(files)) {
  setObjectName(QStringLiteral("exportContent"));
  const auto& theme = ui::currentTheme();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(phone ? 16 : 0, phone ? 16 : 0, phone ? 16 : 0, phone ? 16 : 0);
  layout->setSpacing(12);
  layout->addWidget(training::styledLabel(l10n::uiText(l10n::HomeText::homeCopyJsonHint), theme.bodyMedium, this));

  const auto copyLabel = l10n::uiText(l10n::HomeText::homeCopyToClipboard);
  const auto saveLabel = l10n::uiText(l10n::HomeText::homeSaveToFile);
  // The two button classes are separate types, so the handlers are set on the concrete pointers,
  // and only the plain QWidget pointers are kept for naming and layout.
  QWidget* copy = nullptr;
  QWidget* save = nullptr;
  if (kind_ == Kind::dashboard) {
    auto* c = new ui::VadavuvButton(copyLabel, this);
    c->setOnPressed([this] { copyToClipboard(); });
    auto* s = new ui::VadavuvButton(saveLabel, this);
    s->setOnPressed([this] { saveToFile(); });
    copy = c;
    save = s;
  } else {
    auto* c = new ui::VadavuvOutlinedButton(copyLabel, this);
    c->setOnPressed([this] { copyToClipboard(); });
    auto* s = new ui::VadavuvOutlinedButton(saveLabel, this);
    s->setOnPressed([this] { saveToFile(); });
    copy = c;
    save = s;
  }
  copy->setObjectName(QStringLiteral("copyToClipboard"));
  save->setObjectName(QStringLiteral("saveToFile"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(copy);
  buttons->addWidget(save);

  auto* jsonView = new ui::components::JsonHighlightedWidget(QVariant(json_), kind_ == Kind::dashboard ? 400 : 200, this);
  error_ = training::styledLabel(QString(), theme.bodySmall, this, theme.colorScheme.error);
  error_->setObjectName(QStringLiteral("exportError"));
  error_->setWordWrap(true);
  // Box layouts skip hidden widgets, so the error line takes no room until setError() gives it
  // text.
  error_->hide();
  // The order of these calls is the order on screen. A widget export on a wide window has its
  // buttons above the JSON, a dashboard export has them below the error line, and a widget export
  // on a phone has them stacked at the very bottom.
  if (kind_ == Kind::widget && !phone) layout->addLayout(buttons);
  layout->addWidget(jsonView);
  layout->addWidget(error_);
  if (kind_ == Kind::dashboard) layout->addLayout(buttons);
  if (kind_ == Kind::widget && phone) {
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    column->addWidget(copy);
    column->addWidget(save);
    layout->addLayout(column);
    // In this branch the row was never added to the page's layout, so nothing else would free it.
    // Deleting a layout leaves its widgets alive, and both buttons are now in the column.
    delete buttons;
  }
}

// isHidden() tells whether the label itself was hidden, so the error can be read even while the
// dialog is not on screen; isVisible() would be false then.
QString ExportContent::errorText() const { return error_->isHidden() ? QString() : error_->text(); }

// An empty text hides the line again, which is how a successful save clears an earlier error.
void ExportContent::setError(const QString& text) {
  error_->setText(text);
  error_->setVisible(!text.isEmpty());
}

// A dashboard named "My Sleep" suggests "my_sleep_dashboard.json"; a widget of that title suggests
// "my_sleep_widget.json".
QString ExportContent::suggestedFileName() const {
  return sanitizeFileName(name_.toLower()) +
         (kind_ == Kind::dashboard ? QStringLiteral("_dashboard.json") : QStringLiteral("_widget.json"));
}

// A dashboard copy leaves its dialog open and shows the notice on it; a widget copy closes the
// dialog, so its notice needs another place.
void ExportContent::copyToClipboard() {
  if (files_.setClipboardText) files_.setClipboardText(json_);
  if (kind_ == Kind::dashboard) {
    ui::showVadavuvSuccessSnackbar(this, l10n::uiText(l10n::HomeText::homeCopied),
                                   l10n::uiText(l10n::HomeText::homeDashboardConfigCopied).arg(name_));
    return;
  }
  // The notice goes to the window the export was opened over: the dialog's own closes with it.
  QWidget* shownOn = this;
  if (auto* dialog = qobject_cast<QDialog*>(window())) {
    // The parent is read before accept() closes the dialog. Without a parent the notice stays on
    // this content.
    if (dialog->parentWidget()) shownOn = dialog->parentWidget();
    dialog->accept();
  }
  ui::showVadavuvSnackbar(shownOn, QString(), l10n::uiText(l10n::HomeText::homeWidgetConfigCopied),
                          ui::SnackbarType::success);
}

// Everything runs inside the try block, so a missing save function, a failing dialog and a failed
// write all end as text in the error line instead of leaving the button's handler as an exception.
void ExportContent::saveToFile() {
  try {
    const QString title = kind_ == Kind::dashboard ? l10n::uiText(l10n::HomeText::homeSaveDashboardConfig)
                                                   : l10n::uiText(l10n::HomeText::homeSaveWidgetConfig);
    if (!files_.savePath) throw std::runtime_error("saving files is not available");
    const std::optional<QString> path = files_.savePath(this, title, suggestedFileName());
    // Cancelling changes nothing: an error from an earlier attempt stays visible.
    if (!path) return;
    files_.writeFile(*path, json_.toUtf8());
    setError({});
  } catch (const std::exception& e) {
    setError(l10n::uiText(l10n::HomeText::homeErrorSavingFile) + QString::fromUtf8(e.what()));
  }
}

void ExportDashboardDialog::show(QWidget* parent, const QString& dashboardName,
                                 const std::vector<ui::VadavuvWidgetSpecV2>& widgets, DashboardFileAccess files) {
  // The content is made without a parent and handed to the dialog. A dashboard export always uses
  // the wide layout, so `phone` is false.
  auto* content = new ExportContent(ExportContent::Kind::dashboard, dashboardName,
                                    exportDashboardJson(dashboardName, widgets), std::move(files), false);
  ui::VadavuvDialogOptions<bool> options;
  options.title = l10n::uiText(l10n::HomeText::homeExportDashboardPrefix) + dashboardName;
  options.maxWidth = 720;
  ui::VadavuvDialog::show<bool>(parent, content, std::move(options));
}

void ExportWidgetDialog::show(QWidget* parent, const ui::VadavuvWidgetSpecV2& widget, DashboardFileAccess files) {
  const bool phone = ui::app_layout::isMobileSize(parent);
  auto* content = new ExportContent(ExportContent::Kind::widget, widget.title, exportWidgetJson(widget),
                                    std::move(files), phone);
  ui::VadavuvDialogOptions<bool> options;
  // On a phone the export opens as a bottom sheet and goes without the title.
  if (!phone) options.title = l10n::uiText(l10n::HomeText::homeExportWidget);
  options.useBottomSheet = phone;
  options.maxHeight = 800;
  options.maxWidth = 720;
  ui::VadavuvDialog::show<bool>(parent, content, std::move(options));
}

}  // namespace vadavuv::home

#include "moc_export_dialogs.cpp"
