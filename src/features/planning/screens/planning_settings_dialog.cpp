/*
 * Builds the planning settings form and the two frames it can stand in, a modal dialog for the
 * desktop and a sheet for the phone. The form works from a snapshot of the settings and changes
 * nothing stored until save, which writes to the repository and then tells its frame; cancel only
 * tells the frame. The frame decides what closing means: the dialog accepts or rejects, while the
 * sheet dismisses itself and emits the stored settings. When the settings could not be read, the
 * form shows that problem and a close button in place of the switches.
 */
#include "features/planning/screens/planning_settings_dialog.h"

#include "features/planning/repositories/planning_settings_repository.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace vadavuv::planning {

namespace {

QLabel* label(const QString& text, QWidget* parent, int px = 13, QFont::Weight weight = QFont::Normal) {
  auto* l = new QLabel(text, parent);
  // Plain text, so that a path or an error message containing < or & appears as written and is not
  // taken for markup.
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(true);
  QFont f = l->font();
  f.setPixelSize(px);
  f.setWeight(weight);
  l->setFont(f);
  return l;
}

QFrame* infoBox(const QString& heading, const QString& body, QWidget* parent, bool monospace = false) {
  auto* box = new QFrame(parent);
  box->setObjectName(QStringLiteral("planningInfoBox"));
  // HexArgb keeps the 0.08 opacity in the colour's name; the default form of name() drops alpha
  // and would paint the box in the full primary colour.
  box->setStyleSheet(QStringLiteral("#planningInfoBox { background:%1; border-radius:6px; }")
                         .arg(ui::withOpacity(ui::currentTheme().colorScheme.primary, 0.08).name(QColor::HexArgb)));
  auto* column = new QVBoxLayout(box);
  column->addWidget(label(heading, box, 12, QFont::DemiBold));
  auto* text = label(body, box, 12);
  // The style hint lets Qt pick another fixed-width font where no family has this name. The text
  // can be selected, so a path can be copied.
  if (monospace) {
    QFont f = QFont(QStringLiteral("monospace"));
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(12);
    text->setFont(f);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  column->addWidget(text);
  return box;
}

// The frame is returned and its layout handed out through body, which must not be null; the caller
// adds rows to it below the title. An empty line leaves out the sub-line.
QFrame* card(const QString& title, const QString& line, QWidget* parent, QVBoxLayout** body) {
  auto* c = new QFrame(parent);
  c->setObjectName(QStringLiteral("planningSettingsCard"));
  // The rule names the card itself, because a border on a bare QFrame selector would also be drawn
  // round every label inside, QLabel being a QFrame.
  c->setStyleSheet(QStringLiteral("#planningSettingsCard { border:1px solid %1; border-radius:8px; }")
                       .arg(ui::currentTheme().colorScheme.outlineVariant.name()));
  auto* column = new QVBoxLayout(c);
  column->addWidget(label(title, c, 15, QFont::DemiBold));
  if (!line.isEmpty()) column->addWidget(label(line, c, 12));
  *body = column;
  return c;
}

// The kit's switch at the right of its label and sub-line: its off state reads in both themes,
// where a check box's empty square vanished in the dark one.
QAbstractButton* switchRow(const QString& text, const QString& sub, bool on, QWidget* parent, QVBoxLayout* into) {
  // The row has no parent until it is added to into, so the labels and the switch are given theirs
  // directly. That parent owns the returned switch; the caller keeps the pointer to read its state
  // and to connect to it.
  auto* row = new QHBoxLayout();
  auto* texts = new QVBoxLayout();
  texts->setSpacing(2);
  texts->addWidget(label(text, parent, 13, QFont::Medium));
  texts->addWidget(label(sub, parent, 11));
  row->addLayout(texts, 1);
  auto* toggle = new ui::IosSwitch(parent);
  toggle->setChecked(on);
  // The visible text is a separate label, so a screen reader would find the switch without a name.
  toggle->setAccessibleName(text);
  row->addWidget(toggle, 0, Qt::AlignVCenter);
  into->addLayout(row);
  return toggle;
}


}  // namespace

PlanningSettingsForm::PlanningSettingsForm(PlanningSettings settings, QString readProblem,
                                           std::shared_ptr<PlanningSettingsRepository> repository, QString exportPath,
                                           Form form, QWidget* parent)
    : QWidget(parent), start_(std::move(settings)), repository_(std::move(repository)), exportPath_(std::move(exportPath)),
      form_(form) {
  setObjectName(QStringLiteral("planningSettingsForm"));
  auto* outer = new QVBoxLayout(this);
  // Kept at hand because the phone form puts its save button into this row at the very end.
  auto* header = new QHBoxLayout();
  header->addWidget(label(l10n::uiText(l10n::PlanningText::planningSettingsTitle), this, 18, QFont::Bold), 1);
  outer->addLayout(header);
  if (form_ == Form::desktop) {
    outer->addWidget(label(l10n::uiText(l10n::PlanningText::planningSettingsAbout), this));
  } else {
    outer->setContentsMargins(16, 8, 16, 0);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setObjectName(QStringLiteral("planningSettingsDivider"));
    outer->addWidget(line);
  }
  // This branch returns before the switches exist. save and updateDetails use watch_ and
  // intervals_ without testing them, so no control added here may lead to either.
  if (!readProblem.isEmpty()) {
    // Saving over a file that cannot be read would write every switch off.
    auto* problem = label(readProblem, this);
    problem->setObjectName(QStringLiteral("planningSettingsProblem"));
    problem->setStyleSheet(QStringLiteral("color:%1;").arg(ui::currentTheme().colorScheme.error.name()));
    outer->addWidget(problem);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    auto* close = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::PlanningText::planningSettingsClose), this);
    connect(close, &QAbstractButton::clicked, this, [this] { cancel(); });
    row->addWidget(close);
    outer->addLayout(row);
    return;
  }
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget(scroll);
  auto* column = new QVBoxLayout(body);
  column->setSpacing(12);
  // Points to the column of the card made last. Each card's rows must be added before the next
  // call to card, or they land in the wrong one.
  QVBoxLayout* c = nullptr;
  column->addWidget(card(l10n::uiText(l10n::PlanningText::planningSettingsGarminExport), l10n::uiText(l10n::PlanningText::planningSettingsGarminExportAbout), body, &c));
  // The phone form has no switch for FIT files, so fit_ stays null there. Code that reads it must
  // allow for that and fall back on the stored setting.
  if (form_ == Form::desktop)
    fit_ = switchRow(l10n::uiText(l10n::PlanningText::planningSettingsFitFiles), l10n::uiText(l10n::PlanningText::planningSettingsFitFilesAbout),
                     start_.garminExportEnabled, body, c);
  if (fit_) fit_->setObjectName(QStringLiteral("planningFitSwitch"));
  // The path and the instructions share one widget, so updateDetails can show or hide them
  // together.
  fitDetails_ = new QWidget(body);
  auto* fd = new QVBoxLayout(fitDetails_);
  fd->setContentsMargins(0, 0, 0, 0);
  auto* path = infoBox(l10n::uiText(l10n::PlanningText::planningSettingsFitSavedTo),
                       exportPath_.isEmpty() ? l10n::uiText(l10n::PlanningText::planningSettingsNoExportPath) : exportPath_, fitDetails_, true);
  path->setObjectName(QStringLiteral("planningFitPath"));
  fd->addWidget(path);
  fd->addWidget(infoBox(l10n::uiText(l10n::PlanningText::planningSettingsFitWithGarmin),
                        l10n::uiText(l10n::PlanningText::planningSettingsFitWithGarminHow),
                        fitDetails_));
  c->addWidget(fitDetails_);
  column->addWidget(card(QStringLiteral("Apple Watch"), l10n::uiText(l10n::PlanningText::planningSettingsAppleWatchAbout),
                         body, &c));
  watch_ = switchRow(l10n::uiText(l10n::PlanningText::planningSettingsAppleWatchAuto),
                     l10n::uiText(l10n::PlanningText::planningSettingsAppleWatchAutoAbout), start_.appleWatchAutoExportEnabled,
                     body, c);
  watchDetails_ = infoBox(l10n::uiText(l10n::PlanningText::planningSettingsSyncDetails), l10n::uiText(l10n::PlanningText::planningSettingsWatchDetails), body);
  c->addWidget(watchDetails_);
  column->addWidget(card(form_ == Form::desktop ? l10n::uiText(l10n::PlanningText::planningSettingsIntervalsPlanned) : QStringLiteral("Intervals.icu"),
                         l10n::uiText(l10n::PlanningText::planningSettingsIntervalsAbout), body, &c));
  intervals_ = switchRow(l10n::uiText(l10n::PlanningText::planningSettingsIntervalsSync),
                         l10n::uiText(l10n::PlanningText::planningSettingsIntervalsSyncAbout),
                         start_.intervalsPlannedSessionSyncEnabled, body, c);
  intervals_->setObjectName(QStringLiteral("planningIntervalsSwitch"));
  intervalsDetails_ = infoBox(l10n::uiText(l10n::PlanningText::planningSettingsSyncDetails), l10n::uiText(l10n::PlanningText::planningSettingsIntervalsDetails), body);
  c->addWidget(intervalsDetails_);
  column->addStretch(1);
  scroll->setWidget(body);
  outer->addWidget(scroll, 1);
  // The switches got their starting values before this point, so setting them up does not run
  // updateDetails while some of its widgets are still missing.
  for (QAbstractButton* b : {fit_, watch_, intervals_})
    if (b) connect(b, &QAbstractButton::toggled, this, [this] { updateDetails(); });
  // toggled fires only on a change, so the details must be matched to the starting values once by
  // hand.
  updateDetails();
  // On the phone, saving is a check mark beside the title and there is no cancel button. The
  // desktop form puts both buttons under the scroll area, where they stay in view however long the
  // cards are.
  if (form_ == Form::phoneSheet) {
    auto* saveButton = new ui::VadavuvIconButton(ui::LucideIcon::check, 16, true, this);
    saveButton->setObjectName(QStringLiteral("planningSettingsSave"));
    saveButton->setTooltipText(l10n::uiText(l10n::PlanningText::planningSettingsSave));
    saveButton->setAccessibleName(l10n::uiText(l10n::PlanningText::planningSettingsSave));
    saveButton->setOnPressed([this] { save(); });
    header->addWidget(saveButton);
    return;
  }
  auto* actions = new QHBoxLayout();
  actions->addStretch(1);
  auto* cancel = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::PlanningText::planningSettingsCancel), this);
  // The local button hides the method of the same name, hence this->.
  connect(cancel, &QAbstractButton::clicked, this, [this] { this->cancel(); });
  actions->addWidget(cancel);
  auto* saveButton = new ui::VadavuvButton(l10n::uiText(l10n::PlanningText::planningSettingsSave), this);
  saveButton->setObjectName(QStringLiteral("planningSettingsSave"));
  connect(saveButton, &QAbstractButton::clicked, this, [this] { save(); });
  actions->addWidget(saveButton);
  outer->addLayout(actions);
}

void PlanningSettingsForm::updateDetails() {
  // Without a switch the FIT details follow the stored setting, so on the phone they show exactly
  // when the export is already on.
  fitDetails_->setVisible(fit_ ? fit_->isChecked() : start_.garminExportEnabled);
  watchDetails_->setVisible(watch_->isChecked());
  intervalsDetails_->setVisible(intervals_->isChecked());
}

void PlanningSettingsForm::cancel() {
  // Closing is left to the frame; a form without a callback simply stays as it is.
  if (onCancel_) onCancel_();
}

void PlanningSettingsForm::save() {
  // saving_ turns away a second press that arrives while the first is still being handled, and
  // without a repository there is nowhere to write.
  if (saving_ || !repository_) return;
  saving_ = true;
  // Starting from the snapshot carries over whatever has no switch here. On the phone, for
  // example, a FIT export that was on is written back as on.
  PlanningSettings next = start_;
  if (fit_) next.garminExportEnabled = fit_->isChecked();
  next.appleWatchAutoExportEnabled = watch_->isChecked();
  next.intervalsPlannedSessionSyncEnabled = intervals_->isChecked();
  // True only for a change from off to on in the desktop form; a switch that was already on, or
  // any save from the phone, gives false.
  const bool watchSwitchedOn = form_ == Form::desktop && !start_.appleWatchAutoExportEnabled && next.appleWatchAutoExportEnabled;
  // The notice goes to the page under the dialog, or to the window the sheet stands in.
  QWidget* host = window();
  // Found before the callback runs, because that may close the frame. A dialog with a parent
  // yields the parent, so the notice outlasts the dialog; without one, the dialog itself is used.
  QPointer<QWidget> anchor = qobject_cast<QDialog*>(host) && host->parentWidget() ? host->parentWidget() : host;
  try {
    repository_->savePlanningSettings(next);
    if (watchSwitchedOn) getLogger().debug(QStringLiteral("Apple Watch not available - skipping catch-up sync"));
    // The result is recorded and saving_ released before the frame is told, as the frame may close
    // on the spot. After onSaved_ only local values are used, not the form's members.
    saved_ = next;
    saving_ = false;
    if (onSaved_) onSaved_(next);
    ui::showVadavuvSnackbar(anchor.data(), l10n::uiText(l10n::PlanningText::planningSettingsSaved), QString(), ui::SnackbarType::success);
  } catch (const std::exception& e) {
    // A failed write leaves the form open with its switches as the user set them, and releasing
    // saving_ lets the same button try again. The message goes on the form because that is still
    // in front.
    saving_ = false;
    ui::showVadavuvSnackbar(this, l10n::uiText(l10n::PlanningText::planningSettingsSaveFailed).arg(QString::fromUtf8(e.what())), QString(),
                            ui::SnackbarType::error);
  }
}

PlanningSettingsDialog::PlanningSettingsDialog(PlanningSettings settings, QString readProblem,
                                               std::shared_ptr<PlanningSettingsRepository> repository, QString exportPath,
                                               QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("planningSettingsDialog"));
  setWindowTitle(l10n::uiText(l10n::PlanningText::planningSettingsTitle));
  setModal(true);
  resize(560, 640);
  auto* outer = new QVBoxLayout(this);
  // The form's layout brings its own margins; keeping the dialog's as well would double them.
  outer->setContentsMargins(0, 0, 0, 0);
  form_ = new PlanningSettingsForm(std::move(settings), std::move(readProblem), std::move(repository), std::move(exportPath),
                                   PlanningSettingsForm::Form::desktop, this);
  // accept is reached only after the repository has taken the settings, so a failed save never
  // closes the dialog as accepted.
  form_->setOnSaved([this](const PlanningSettings&) { accept(); });
  form_->setOnCancel([this] { reject(); });
  outer->addWidget(form_);
}

int PlanningSettingsDialog::exec() {
  // The hook has to run first, because QDialog::exec does not return until the dialog is closed.
  ui::VadavuvDialog::runOpenHook(this);
  return QDialog::exec();
}

PlanningSettingsSheet::PlanningSettingsSheet(PlanningSettings settings, QString readProblem,
                                             std::shared_ptr<PlanningSettingsRepository> repository, QString exportPath,
                                             QWidget* context)
    : ui::WindowSheet(context, {0.9, 0.5, 0.95}) {
  setObjectName(QStringLiteral("planningSettingsSheet"));
  setAccessibleName(l10n::uiText(l10n::PlanningText::planningSettingsTitle));
  form_ = new PlanningSettingsForm(std::move(settings), std::move(readProblem), std::move(repository), std::move(exportPath),
                                   PlanningSettingsForm::Form::phoneSheet, panel());
  // The sheet has no blocking exec to return a result, so the stored settings travel with the
  // signal. It is dismissed before the signal, so receivers run with the sheet already on its way
  // out. stored refers to a local in save, which lives until this callback returns.
  form_->setOnSaved([this](const PlanningSettings& stored) {
    dismiss();
    Q_EMIT saved(stored);
  });
  form_->setOnCancel([this] { dismiss(); });
  column()->addWidget(form_, 1);
}

}  // namespace vadavuv::planning

#include "moc_planning_settings_dialog.cpp"
