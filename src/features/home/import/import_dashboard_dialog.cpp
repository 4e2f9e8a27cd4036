/*
 * Lets the user import a dashboard from JSON, pasted or read from a file, or from a ready-made
 * template. ImportDashboardDialog::show() puts the content into a modal dialog and hands the
 * result on after it has closed. A picked file only fills the editor; parsing waits until the
 * import button is pressed, and both tabs deliver through the same onDone_ callback. Failures end
 * in setError(), which keeps one message for both tabs and shows it on the open one.
 */
#include "features/home/import/import_dashboard_dialog.h"

#include "common_components/json_highlighted_widget/json_highlighted_widget.h"
#include "features/dashboard/screens/templates/premade_dashboards.h"
#include "features/home/import/premade_template_picker.h"
#include "features/home/dashboard_widget/widgets/segmented_choice.h"
#include "features/training/screens/components/details_text.h"
#include "l10n/app_localizations.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QVBoxLayout>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {

// The callbacks wired up here use members that are set further down: selectTab() needs tabs_, and
// setError() needs jsonError_ and picker_. None of them may fire before the constructor has
// finished.
ImportDashboardDialogContent::ImportDashboardDialogContent(const l10n::AppLocalizations* texts,
                                                           DashboardFileAccess files, bool phone,
                                                           std::function<void(const DashboardImport&)> onDone,
                                                           QWidget* parent)
    : QWidget(parent), texts_(texts), files_(std::move(files)), onDone_(std::move(onDone)) {
  setObjectName(QStringLiteral("importDashboardContent"));
  // On a phone the width is left to the bottom sheet that show() asks for.
  if (!phone) setFixedWidth(600);
  const auto& theme = ui::currentTheme();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(12);
  auto* tabBar = new SegmentedChoice({l10n::uiText(l10n::HomeText::homeImportJson), l10n::uiText(l10n::HomeText::homePremade)}, 0,
                                     [this](int i) { selectTab(i); }, this);
  tabBar->setObjectName(QStringLiteral("importTabs"));
  layout->addWidget(tabBar, 0, Qt::AlignHCenter);
  tabs_ = new QStackedWidget(this);
  layout->addWidget(tabs_);

  // "Import JSON".
  auto* jsonTab = new QWidget;
  auto* jsonColumn = new QVBoxLayout(jsonTab);
  jsonColumn->setContentsMargins(0, 0, 0, 0);
  jsonColumn->addWidget(training::styledLabel(l10n::uiText(l10n::HomeText::homePasteDashboardJson), theme.bodyMedium, jsonTab));
  auto* box = new QWidget(jsonTab);
  // The fixed height keeps the dialog's size steady when the user switches between editing and
  // preview, and when the error label appears and takes its space from the editor.
  box->setFixedHeight(phone ? 300 : 400);
  auto* boxColumn = new QVBoxLayout(box);
  boxColumn->setContentsMargins(0, 0, 0, 0);
  auto* mode = new SegmentedChoice({l10n::uiText(l10n::CommonText::editLabel), l10n::uiText(l10n::HomeText::homePreview)}, 0,
                                   [this](int i) { setPreview(i == 1); }, box);
  boxColumn->addWidget(mode, 0, Qt::AlignLeft);
  editorStack_ = new QStackedWidget(box);
  auto* editorPage = new QWidget;
  auto* editorColumn = new QVBoxLayout(editorPage);
  editorColumn->setContentsMargins(0, 0, 0, 0);
  editor_ = new QPlainTextEdit(editorPage);
  editor_->setObjectName(QStringLiteral("importJsonEditor"));
  editor_->setPlaceholderText(l10n::uiText(l10n::HomeText::homeImportJsonExample));
  jsonError_ = training::styledLabel(QString(), theme.bodySmall, editorPage, theme.colorScheme.error);
  jsonError_->setObjectName(QStringLiteral("importError"));
  jsonError_->setWordWrap(true);
  jsonError_->hide();
  editorColumn->addWidget(editor_, 1);
  editorColumn->addWidget(jsonError_);
  editorStack_->addWidget(editorPage);
  previewHost_ = new QWidget;
  // The layout has to exist from the start, because refreshPreview() uses previewHost_->layout()
  // without a check.
  new QVBoxLayout(previewHost_);
  previewHost_->layout()->setContentsMargins(0, 0, 0, 0);
  editorStack_->addWidget(previewHost_);
  boxColumn->addWidget(editorStack_, 1);
  jsonColumn->addWidget(box);
  auto* jsonButtons = new QHBoxLayout;
  jsonButtons->addStretch();
  auto* select = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::HomeText::homeSelectFile), jsonTab);
  select->setObjectName(QStringLiteral("selectFile"));
  select->setOnPressed([this] { pickFile(); });
  auto* import = new ui::VadavuvButton(l10n::uiText(l10n::HomeText::homeImport), jsonTab);
  import->setObjectName(QStringLiteral("importJson"));
  import->setOnPressed([this] { tryImportJson(); });
  jsonButtons->addWidget(select);
  jsonButtons->addWidget(import);
  jsonColumn->addLayout(jsonButtons);
  tabs_->addWidget(jsonTab);
  // Editing the text clears the message.
  connect(editor_, &QPlainTextEdit::textChanged, this, [this] { setError({}); });

  // "Pre-made".
  auto* premadeTab = new QWidget;
  auto* premadeColumn = new QVBoxLayout(premadeTab);
  premadeColumn->setContentsMargins(0, 0, 0, 0);
  picker_ = new PremadeTemplatePicker(texts_, phone, [this] { setError({}); }, premadeTab);
  premadeColumn->addWidget(picker_);
  auto* importSelected = new ui::VadavuvButton(l10n::uiText(l10n::HomeText::homeImportSelected), premadeTab);
  importSelected->setObjectName(QStringLiteral("importSelected"));
  importSelected->setOnPressed([this] { importPremadeDashboard(); });
  // An empty alignment lets the layout give the button the whole width on a phone; otherwise it
  // keeps its own size at the right.
  premadeColumn->addWidget(importSelected, 0, phone ? Qt::Alignment() : Qt::AlignRight);
  tabs_->addWidget(premadeTab);
}

// tab_ is set before setError(), which reads it to decide where a message belongs. Clearing the
// message here keeps an error of one tab from turning up on the other.
void ImportDashboardDialogContent::selectTab(int index) {
  tab_ = index;
  tabs_->setCurrentIndex(index);
  setError({});
}

void ImportDashboardDialogContent::setPreview(bool preview) {
  preview_ = preview;
  // The preview is built from the editor's text before its page is shown, so the user does not see
  // the one from the previous visit.
  if (preview_) refreshPreview();
  editorStack_->setCurrentIndex(preview_ ? 1 : 0);
}

void ImportDashboardDialogContent::refreshPreview() {
  QLayout* layout = previewHost_->layout();
  // takeAt() takes the item out of the layout and passes its ownership to the caller, so both the
  // widget and the item are deleted here. It returns null once the layout is empty, which ends the
  // loop.
  while (QLayoutItem* item = layout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // A blank editor, even one holding only spaces or line breaks, is previewed as an empty object.
  // Other text is passed on as typed, not trimmed.
  const QString text = editor_->toPlainText().trimmed().isEmpty() ? QStringLiteral("{}") : editor_->toPlainText();
  layout->addWidget(new ui::components::JsonHighlightedWidget(QVariant(text), 360, previewHost_));
}

QString ImportDashboardDialogContent::errorText() const { return error_; }

void ImportDashboardDialogContent::setError(const QString& text) {
  error_ = text;
  jsonError_->setText(text);
  // The message is visible on one tab only: with tab_ 1 this label stays hidden and the picker
  // shows the text, with tab_ 0 the picker gets an empty text. An empty message hides both.
  jsonError_->setVisible(!text.isEmpty() && tab_ == 0);
  picker_->setErrorText(tab_ == 1 ? text : QString());
}

void ImportDashboardDialogContent::tryImportJson() {
  // A failure leaves the dialog open and the text as it was, so the user can correct it and try
  // again. On success nothing is closed here; that is up to onDone_.
  try {
    const DashboardImport result = parseDashboardJson(editor_->toPlainText());
    if (onDone_) onDone_(result);
  } catch (const DashboardImportError& e) {
    // Read as the format error it is, as a widget's refusal is read by its own text.
    setError(l10n::uiText(l10n::HomeText::homeInvalidJson) + QStringLiteral("FormatException: ") + QString::fromUtf8(e.what()));
  } catch (const std::exception& e) {
    // The widget reader's refusal names the field in its own words; Finnish leads into it.
    setError(l10n::uiText(l10n::HomeText::homeInvalidJson) +
             l10n::uiText(l10n::HomeText::homeImportWidgetUnreadable).arg(QString::fromUtf8(e.what())));
  }
}

void ImportDashboardDialogContent::pickFile() {
  try {
    // Thrown and caught within this method, so that a missing picker, an oversized file and bad
    // encoding all get the same reading-error prefix.
    if (!files_.pickJsonFile) throw std::runtime_error(l10n::uiText(l10n::HomeText::homeImportNoFilePicker).toStdString());
    const std::optional<QByteArray> bytes = files_.pickJsonFile(this);
    if (!bytes) {
      setError(l10n::uiText(l10n::HomeText::homeNoFileReceived));
      return;
    }
    // Checked before decoding, so an oversized file is never converted to text. A file of exactly
    // kMaxDashboardImportBytes still passes.
    if (bytes->size() > kMaxDashboardImportBytes) throw std::runtime_error(l10n::uiText(l10n::HomeText::homeImportFileTooLarge).toStdString());
    auto decode = QStringDecoder(QStringDecoder::Utf8);
    // The decoder does its work only when its result is converted to QString, so the explicit type
    // matters: with auto, hasError() below would be asked before any byte had been decoded.
    const QString text = decode(*bytes);
    if (decode.hasError()) throw std::runtime_error(l10n::uiText(l10n::HomeText::homeImportFileNotUtf8).toStdString());
    // Reached only after all checks, so a failed pick leaves the text already in the editor
    // untouched.
    editor_->setPlainText(text);  // clears the message; importing is the user's next step
  } catch (const std::exception& e) {
    setError(l10n::uiText(l10n::HomeText::homeErrorReadingFile) + QString::fromUtf8(e.what()));
  }
}

void ImportDashboardDialogContent::importPremadeDashboard() {
  const auto chosen = picker_->chosenDashboard();
  // Pressing the button with no template chosen only shows a message; the dialog stays open.
  if (!chosen) {
    setError(dashboard::textOf(texts_, l10n::HomeText::dashboardPleaseSelect));
    return;
  }
  if (onDone_) onDone_(DashboardImport{*chosen});
}

void ImportDashboardDialog::show(QWidget* parent, std::function<void(const DashboardImport&)> onImport,
                                 DashboardFileAccess files) {
  const bool phone = ui::app_layout::isMobileSize(parent);
  std::optional<DashboardImport> result;
  // Created without a callback, because the one set below needs the pointer to this content.
  auto* content = new ImportDashboardDialogContent(l10n::AppLocalizations::of(parent), std::move(files), phone, {});
  // The content closes its dialog with the dashboards; the callback runs after it closed.
  content->setOnDone([content, &result](const DashboardImport& imported) {
    // Writes into a local of show(), which is still there because VadavuvDialog::show() blocks
    // until the dialog has closed.
    result = imported;
    if (auto* dialog = qobject_cast<QDialog*>(content->window())) dialog->accept();
  });
  ui::VadavuvDialogOptions<bool> options;
  options.barrierDismissible = true;
  options.useBottomSheet = phone;
  options.useStyledDialog = !phone;
  if (!phone) options.maxHeight = 600;
  // The returned bool is ignored: `result` alone tells whether something was imported. A dialog
  // that is dismissed leaves it empty, and onImport is not called.
  ui::VadavuvDialog::show<bool>(parent, content, std::move(options));
  if (result && onImport) onImport(*result);
}

}  // namespace vadavuv::home

#include "moc_import_dashboard_dialog.cpp"
