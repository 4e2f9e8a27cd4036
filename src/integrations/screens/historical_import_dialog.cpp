/*
 * Builds the import form over a controller that holds the lasting state, so the widgets can go
 * away during a run and be rebuilt from the same values. A control's callback writes to the
 * controller's observables, their listeners call refresh(), and refresh() brings the controls and
 * the visibility of the parts in line with the controller. It also queues a refit of the
 * surrounding dialog when the set of visible parts changes. showHistoricalImportDialog() has the
 * controller prepare its choices before the form reads them, and showAccountExportImport() puts a
 * choice of provider in front of that.
 */
#include "integrations/screens/historical_import_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <cstdint>
#include <iterator>

#include "integrations/screens/historical_import_controller.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/integration_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dialog/kit_style.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/loading_indicator/vadavuv_progress_indicator.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"
#include "vadavuv_ui_library/utils/wrapped_label.h"

namespace vadavuv::integrations {

namespace {

// One line holding the whole path, cut with an ellipsis when it is wider than the line.
class HistoryImportPathLabel : public QLabel {
 public:
  using QLabel::QLabel;
  // A plain label's minimum is as wide as its text, so a long path would force the whole dialog
  // wider. With 40 pixels the layout may squeeze the line and paintEvent() cuts the text to fit.
  QSize minimumSizeHint() const override { return QSize(40, QLabel::minimumSizeHint().height()); }
  // Independent of the text, so choosing another path does not change the width the layout is
  // asked for.
  QSize sizeHint() const override { return QSize(200, QLabel::sizeHint().height()); }

 protected:
  // Draws the cut text itself and leaves text() holding the full string, which refresh() compares
  // against. The cut is worked out from the current width at each paint, so resizing needs no
  // extra step. Cutting in the middle keeps both the start of the path and the file name readable.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    p.setFont(font());
    p.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width()));
  }
};

// The form's fixed texts are drawn once: the panel under the import's progress and toasts is
// repainted again and again, and the description's wrapping took a whole frame's time.
QLabel* historyImportText(const QString& text, const ui::TextStyle& style, const char* name = nullptr,
                          bool fixed = true) {
  // Pass fixed = false for a label whose text is set again later, as filesLabel_ is.
  QLabel* label = fixed ? new ui::PicturedLabel(text) : new ui::WrappedLabel(text);
  // Without this QLabel guesses the format, and text that looks like markup would be rendered as
  // rich text.
  label->setTextFormat(Qt::PlainText);
  label->setFont(style.font());
  if (name) label->setObjectName(QString::fromLatin1(name));
  return label;
}

// Makes an error line in the theme's error colour as it is when the form is built. Whether it
// shows is decided later by refreshValidation().
QLabel* historyImportErrorText(const QString& text, const char* name) {
  auto* label = new ui::WrappedLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setObjectName(QString::fromLatin1(name));
  QFont f = label->font();
  f.setPixelSize(12);
  label->setFont(f);
  label->setStyleSheet(QStringLiteral("color: %1").arg(ui::currentTheme().colorScheme.error.name()));
  return label;
}

// The texts that differ by provider. historyImportTexts() fills them by position and all are
// QString, so a changed field order would compile and show the wrong texts.
struct HistoryImportTexts {
  QString title, description, selectButton, noSelection, sourceError;
};

// Any provider other than garmin gets the Polar texts. refresh() calls this again each time for
// the "no selection" text.
HistoryImportTexts historyImportTexts(HistoryImportProvider provider) {
  using l10n::IntegrationText;
  using l10n::uiText;
  if (provider == HistoryImportProvider::garmin) {
    return {uiText(IntegrationText::historyGarminDialogTitle), uiText(IntegrationText::historyGarminDialogDescription),
            uiText(IntegrationText::historyGarminSelect), uiText(IntegrationText::historyNoFileOrFolder), uiText(IntegrationText::historyGarminSourceError)};
  }
  return {uiText(IntegrationText::historyPolarDialogTitle), uiText(IntegrationText::historyPolarDialogDescription), uiText(IntegrationText::historyPolarSelect),
          uiText(IntegrationText::historyNoFileOrDirectory), uiText(IntegrationText::historyPolarSourceError)};
}

}  // namespace

// The controller must outlive the form, since the callbacks below write straight into it. Widgets
// come first and subscriptions last, because refresh() uses nearly all of the widgets without a
// null check.
HistoricalImportForm::HistoricalImportForm(HistoricalImportController& controller, bool compact, QWidget* parent)
    : QWidget(parent), controller_(controller) {
  setObjectName(QStringLiteral("historicalImportForm"));
  // Within the constructor this affects only spacing and the place of the path line; the
  // provider's texts and options come from elsewhere.
  const bool garmin = controller_.provider() == HistoryImportProvider::garmin;
  const HistoryImportTexts texts = historyImportTexts(controller_.provider());
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* column = new QVBoxLayout(this);
  // The phone dialog has no padding of its own; the desktop panel has its own.
  const int inner = compact ? 16 : 0;
  column->setContentsMargins(inner, inner, inner, inner);
  column->setSpacing(12);

  column->addWidget(historyImportText(texts.title, theme.titleLarge, "historicalImportTitle"));
  column->addWidget(historyImportText(texts.description, theme.bodyMedium));

  // The source field.
  auto* source = new QVBoxLayout;
  source->setSpacing(garmin ? 4 : 8);
  pathLabel_ = new HistoryImportPathLabel;
  pathLabel_->setObjectName(QStringLiteral("historicalImportPath"));
  pathLabel_->setFont(theme.bodyMedium.font());
  // The export is a zip or its unpacked folder: one button for each, each opening its one picker
  // (a zip picker that gave way to a folder picker on cancel hid the folder choice).
  const auto sourceButton = [this, &texts](const QString& label, const char* name, bool folder) {
    auto* button = new ui::VadavuvOutlinedButton(label);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(texts.selectButton);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Captures only `this` and `folder`: `texts` is a local of the constructor and no longer
    // exists when the button is pressed.
    button->setOnPressed([this, folder] {
      if (folder) controller_.selectHistoryFolder(this);
      else controller_.selectHistoryZip(this);
      // Set even when the picker was cancelled, so the missing-source error appears after the
      // first attempt. The refresh() that follows is needed because a cancel changes no observable
      // and sourceTouched_ is not one.
      sourceTouched_ = true;
      refresh();
    });
    return button;
  };
  auto* select = sourceButton(l10n::uiText(l10n::IntegrationText::historySelectZip), "historicalImportSelect", false);
  auto* selectFolder = sourceButton(l10n::uiText(l10n::IntegrationText::historySelectFolder), "historicalImportSelectFolder", true);
  auto* selectRow = new QHBoxLayout;
  selectRow->setSpacing(8);
  selectRow->addWidget(select);
  selectRow->addWidget(selectFolder);
  if (garmin) {
    source->addWidget(pathLabel_);
    source->addLayout(selectRow);
  } else {
    source->addLayout(selectRow);
    source->addWidget(pathLabel_);
  }
  sourceError_ = historyImportErrorText(texts.sourceError, "historicalImportSourceError");
  source->addWidget(sourceError_);
  column->addLayout(source);

  // The data types.
  column->addWidget(historyImportText(l10n::uiText(l10n::IntegrationText::historySelectTypes), theme.titleSmall));
  auto* types = new QVBoxLayout;
  types->setSpacing(garmin ? 8 : 0);
  int index = 0;
  // Boxes are stored in the order of options(), and refresh() pairs the two by index. The options
  // must therefore keep their number and order while a form exists.
  for (HistoryImportOption& option : controller_.options()) {
    auto* box = new ui::VadavuvCheckbox((*option.on)(), option.label());
    box->setObjectName(QStringLiteral("historicalImportOption%1").arg(index++));
    // The observable lives on the heap behind the option's unique_ptr, so this pointer stays good
    // for as long as the controller keeps the option.
    ui::components::Observable<bool>* on = option.on.get();
    box->setOnChanged([on](bool value) { on->set(value); });
    optionBoxes_.push_back(box);
    types->addWidget(box);
  }
  column->addLayout(types);
  typeError_ = historyImportErrorText(l10n::uiText(l10n::IntegrationText::historySelectOneType), "historicalImportTypeError");
  column->addWidget(typeError_);

  overrideBox_ = new ui::VadavuvCheckbox(controller_.overrideExisting(), l10n::uiText(l10n::IntegrationText::historyOverrideExisting));
  overrideBox_->setObjectName(QStringLiteral("historicalImportOverride"));
  overrideBox_->setOnChanged([this](bool value) { controller_.overrideExisting.set(value); });
  column->addWidget(overrideBox_);

  // The date range.
  column->addWidget(historyImportText(l10n::uiText(l10n::IntegrationText::historyDateRange), theme.titleSmall));
  allDatesBox_ = new ui::VadavuvCheckbox(controller_.importAllDates(), l10n::uiText(l10n::IntegrationText::historyAllDates));
  allDatesBox_->setObjectName(QStringLiteral("historicalImportAllDates"));
  allDatesBox_->setOnChanged([this](bool value) { controller_.importAllDates.set(value); });
  column->addWidget(allDatesBox_);
  ui::VadavuvTimeRange shown;
  shown.start = controller_.dateRange().start;
  shown.end = controller_.dateRange().end;
  rangePicker_ = new ui::VadavuvWidgetTimeRangePickerWithSettings(shown, compact, this);
  rangePicker_->setObjectName(QStringLiteral("historicalImportRange"));
  // Hidden for "all dates", the range keeps its room: the panel would otherwise shrink and move
  // under the pointer, and the next click would miss.
  QSizePolicy keep = rangePicker_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  rangePicker_->setSizePolicy(keep);
  // The picker may leave either end open, while the controller's range takes both. A missing end
  // becomes now and a missing start 28 days before now, so a range with neither set becomes the
  // last 28 days.
  rangePicker_->setOnChanged([this](const ui::VadavuvTimeRange& range) {
    const QDateTime now = QDateTime::currentDateTime();
    controller_.dateRange.set(DateTimeRange{range.start.value_or(now.addDays(-28)), range.end.value_or(now)});
  });
  column->addWidget(rangePicker_);

  // Progress, the files done / total and the report.
  progress_ = new ui::VadavuvProgressIndicator(QString(), 0.0);
  progress_->setObjectName(QStringLiteral("historicalImportProgress"));
  column->addWidget(progress_);
  filesLabel_ = historyImportText(QString(), theme.bodySmall, "historicalImportFiles", false);
  column->addWidget(filesLabel_);
  // A long report scrolls inside this box instead of stretching the dialog to its full length.
  report_ = new QPlainTextEdit;
  report_->setObjectName(QStringLiteral("historicalImportReport"));
  report_->setReadOnly(true);
  report_->setMinimumHeight(80);
  report_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  column->addWidget(report_);

  // The buttons, right-aligned.
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addStretch(1);
  cancelButton_ = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::CommonText::cancelLabel));
  cancelButton_->setObjectName(QStringLiteral("historicalImportCancel"));
  // Only asks the controller to stop. The button stays until isImporting turns false and refresh()
  // hides it.
  cancelButton_->setOnPressed([this] { controller_.cancelImport(); });
  row->addWidget(cancelButton_);
  closeButton_ = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::CommonText::commonClose));
  closeButton_->setObjectName(QStringLiteral("historicalImportClose"));
  closeButton_->setOnPressed([this] { close(); });
  row->addWidget(closeButton_);
  startButton_ = new ui::VadavuvButton(l10n::uiText(l10n::IntegrationText::historyStartImport));
  startButton_->setObjectName(QStringLiteral("historicalImportStart"));
  startButton_->setOnPressed([this] { startImport(); });
  row->addWidget(startButton_);
  column->addLayout(row);

  auto& s = controller_.state;
  // Generic because the observables carry different types. The new value is ignored: refresh()
  // reads everything from the controller, so it does not matter which observable fired.
  const auto again = [this](const auto&) { refresh(); };
  subscriptions_.push_back(s.isImporting.listen(again));
  subscriptions_.push_back(s.importProgress.listen(again));
  subscriptions_.push_back(s.importStatusText.listen(again));
  subscriptions_.push_back(s.importFilesText.listen(again));
  subscriptions_.push_back(s.importReport.listen(again));
  subscriptions_.push_back(controller_.selectedPath.listen(again));
  subscriptions_.push_back(controller_.overrideExisting.listen(again));
  subscriptions_.push_back(controller_.importAllDates.listen(again));
  subscriptions_.push_back(controller_.dateRange.listen(again));
  for (HistoryImportOption& option : controller_.options()) subscriptions_.push_back(option.on->listen(again));
  // Sets the first visibility of each part. A form opened while an import runs shows its progress
  // from here, without waiting for the next report.
  refresh();
}

// Marks the source as touched first, so that starting without a path shows the error under the
// source field instead of doing nothing visible.
void HistoricalImportForm::startImport() {
  sourceTouched_ = true;
  refresh();
  if (controller_.selectedPath().isEmpty()) return;  // the field's check fails
  // The parent serves as the context for the toasts when there is one, otherwise the form itself.
  controller_.importHistoricalData(parentWidget() ? parentWidget() : this);
}

// Hides QWidget::close(), which would close just this widget; this one rejects the dialog around
// it and does nothing outside a QDialog. It does not cancel an import.
void HistoricalImportForm::close() {
  if (auto* dialog = qobject_cast<QDialog*>(window())) dialog->reject();
}

// The two checks differ in timing: a missing source is reported only once the user has touched the
// field or pressed start, while having no data type ticked is reported at once.
void HistoricalImportForm::refreshValidation() {
  sourceError_->setVisible(sourceTouched_ && controller_.selectedPath().isEmpty());
  bool anyType = false;
  for (HistoryImportOption& option : controller_.options()) anyType = anyType || (*option.on)();
  typeError_->setVisible(!anyType);
}

// Runs for each change of the import's state, several times per progress report: only what
// changed is set, as each kit control repaints (and asks its layout again) on every set, and
// that repaints the panel and the backdrop under it.
void HistoricalImportForm::refresh() {
  const HistoryImportTexts texts = historyImportTexts(controller_.provider());
  const QString path = controller_.selectedPath();
  // The line shows a placeholder when nothing is chosen, but the tooltip takes the real path and
  // so stays empty then.
  const QString shownPath = path.isEmpty() ? texts.noSelection : path;
  if (pathLabel_->text() != shownPath || pathLabel_->toolTip() != path) {
    pathLabel_->setText(shownPath);
    pathLabel_->setToolTip(path);
    pathLabel_->update();
  }
  const auto check = [](ui::VadavuvCheckbox* box, bool on) {
    if (box->value() != on) box->setValue(on);
  };
  std::size_t i = 0;
  for (HistoryImportOption& option : controller_.options()) check(optionBoxes_[i++], (*option.on)());
  check(overrideBox_, controller_.overrideExisting());
  check(allDatesBox_, controller_.importAllDates());
  rangePicker_->setVisible(!controller_.importAllDates());
  ui::VadavuvTimeRange shown;
  shown.start = controller_.dateRange().start;
  shown.end = controller_.dateRange().end;
  rangePicker_->setTimeRange(shown);
  refreshValidation();

  const auto& s = controller_.state;
  const double p = s.importProgress();
  const bool importing = s.isImporting();
  // Shown during a run even at 0, and afterwards while a fraction remains: 0.4 left by a stopped
  // run still shows. At 1 it needs a status text, so a finished run whose text was cleared hides
  // it. An idle form at 0 shows nothing.
  progress_->setVisible(importing || (p > 0 && p < 1) || (p >= 1 && !s.importStatusText().isEmpty()));
  progress_->setLabel(s.importStatusText());
  progress_->setValue(p);
  filesLabel_->setText(s.importFilesText());
  filesLabel_->setVisible(!s.importFilesText().isEmpty());
  // setPlainText() resets the scroll position and selection, so the report is replaced only when
  // it differs from the one last shown. Otherwise any refresh would throw the reader back to the
  // top.
  if (shownReport_ != s.importReport()) {
    shownReport_ = s.importReport();
    report_->setPlainText(shownReport_);
  }
  report_->setVisible(!s.importReport().isEmpty());

  const QString closeLabel = importing ? l10n::uiText(l10n::IntegrationText::integrationsImporting) : l10n::uiText(l10n::CommonText::commonClose);
  if (closeButton_->label() != closeLabel) closeButton_->setLabel(closeLabel);
  closeButton_->setEnabled(!importing);
  cancelButton_->setVisible(importing);
  // Start needs a progress of exactly 0, not merely the absence of a run. After an import that
  // ended at 1 it stays hidden until the controller's progress is set back to 0.
  startButton_->setVisible(!importing && p == 0.0);
  if (const bool valid = controller_.isFormValid(); startButton_->enabledInput() != valid) startButton_->setEnabledInput(valid);
  // The panel follows the form's height as parts show and hide: placed once per turn of the
  // event loop, however many reports came in it, and not for a report that only changed texts
  // (the panel's own layout request places it then).
  auto* dialog = qobject_cast<ui::VadavuvDialog*>(window());
  if (!dialog) return;
  const std::uint32_t shownParts = shownPartsMask();
  if (shownParts == shownParts_) return;
  shownParts_ = shownParts;
  if (!fitQueued_) {
    fitQueued_ = true;
    // The form may be gone when the queued call runs, hence the guarded pointer. The dialog can be
    // captured raw because it is the call's context object: Qt drops the call when the dialog is
    // destroyed.
    QPointer<HistoricalImportForm> self(this);
    QMetaObject::invokeMethod(
        dialog, [self, dialog] {
          // Cleared before the fit, so that a change of parts caused by the fit itself can queue
          // another one.
          if (self) self->fitQueued_ = false;
          dialog->fitToContent();
        },
        Qt::QueuedConnection);
  }
}

// One bit per part that refresh() shows or hides, by position in the array. Range picker (bit 2)
// and start button (bit 7) give 4 + 128 = 132; once a run starts, range picker, progress (bit 3)
// and cancel (bit 6) give 4 + 8 + 64 = 76, and the difference triggers a refit. A new part that
// comes and goes must be added here to be noticed.
std::uint32_t HistoricalImportForm::shownPartsMask() const {
  const QWidget* parts[] = {sourceError_, typeError_, rangePicker_, progress_, filesLabel_, report_,
                            cancelButton_, startButton_};
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < std::size(parts); ++i) {
    // isHidden() tells what setVisible() last asked for. isVisible() would be false for every part
    // while the window itself is not on screen.
    if (!parts[i]->isHidden()) mask |= 1u << i;
  }
  return mask;
}

void showHistoricalImportDialog(QWidget* context, HistoricalImportController& controller) {
  // Must come before the form is built, because its constructor copies the controller's current
  // choices into the check boxes and the range picker.
  controller.prepareForDialog();
  auto* form = new HistoricalImportForm(controller, ui::kit::isCompactWindow(context));
  ui::VadavuvDialogConfig config;
  config.maxWidth = 500;
  config.barrierDismissible = true;
  ui::VadavuvDialog dialog(context, form, config);
  dialog.setObjectName(QStringLiteral("historicalImportDialog"));
  // Blocks until the dialog is closed. The controller is not owned here, so an import still
  // running carries on after this returns.
  dialog.run();
}

namespace {

// The provider of the export: a bottom sheet on a phone, a small centred dialog on the desktop.
int chooseAccountExportProvider(QWidget* context, const QStringList& labels) {
  const QString title = l10n::uiText(l10n::IntegrationText::historyAccountExportTitle);
  if (ui::kit::isCompactWindow(context)) return ui::VadavuvDialog::showLabelPickerIndex(context, labels, -1, title);
  auto* list = new QWidget;
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  ui::VadavuvDialogConfig config;
  config.title = title;
  config.maxWidth = 360;
  config.barrierDismissible = true;
  config.forcedForm = ui::VadavuvDialogForm::desktopStyled;
  // Created before the rows, since their callbacks hold it by reference; it stays alive through
  // run(), during which they can be pressed.
  ui::VadavuvDialog dialog(context, list, config);
  for (int i = 0; i < labels.size(); ++i) {
    auto* row = new ui::VadavuvOutlinedButton(labels[i], list);
    row->setObjectName(QStringLiteral("pickerRow"));
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A tap outside or Escape cancels.
    row->setOnPressed([&dialog, i] { dialog.pick(i); });
    column->addWidget(row);
  }
  return dialog.run();
}

}  // namespace

// A null controller means its provider is not offered. Labels and controllers are added in pairs
// so the picked index fits both: with only Polar given, index 0 is the "Polar" row and also the
// polar controller. A single provider is still put to the user.
void showAccountExportImport(QWidget* context, HistoricalImportController* garmin, HistoricalImportController* polar) {
  QStringList labels;
  std::vector<HistoricalImportController*> choices;
  if (garmin) {
    labels << QStringLiteral("Garmin Connect");
    choices.push_back(garmin);
  }
  if (polar) {
    labels << QStringLiteral("Polar");
    choices.push_back(polar);
  }
  if (choices.empty()) return;
  const int chosen = chooseAccountExportProvider(context, labels);
  // Covers a dismissed picker as well as any result that is not a row, before the value is used as
  // an index.
  if (chosen < 0 || chosen >= static_cast<int>(choices.size())) return;
  showHistoricalImportDialog(context, *choices[static_cast<std::size_t>(chosen)]);
}

}  // namespace vadavuv::integrations

#include "moc_historical_import_dialog.cpp"
