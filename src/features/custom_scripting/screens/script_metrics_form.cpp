/*
 * Edits the two metric lists of a script: the result variables it defines and the pre-calculated
 * metrics it asks for. Each list has a hidden form that serves both adding and editing; an
 * optional position tells which, with no value meaning add. A save checks the input, writes to the
 * list and closes the form, while bad input leaves the form open with a message. render then
 * rebuilds the rows of both lists from the data. Only a user's change to the result variables
 * emits resultsChanged.
 */
#include "features/custom_scripting/screens/script_metrics_form.h"

#include "features/custom_scripting/screens/custom_script_field_parts.h"
#include "features/metrics/custom_metrics/custom_metric.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/script_texts.h"
#include "widget_spec/vadavuv_variable_string.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vadavuv::custom_scripting {

// Both forms must exist before render, which reads their boxes and fills their list layouts.
ScriptMetricsForm::ScriptMetricsForm(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  addResultMetricsForm(column);
  addPreCalculatedMetricsForm(column);
  render();
}

// Open forms are closed because their positions refer to the lists just replaced. resultsChanged
// is not emitted, so a caller that depends on the new results has to refresh itself.
void ScriptMetricsForm::setMetrics(std::vector<ui::VadavuvQueryableMetric> results, QStringList preCalculated) {
  results_ = std::move(results);
  preCalculated_ = std::move(preCalculated);
  closeVariableForm();
  closePreCalculatedEdit();
  render();
}

// The row layout is made without a parent and is owned by column once added. The button comes back
// unconnected, and the caller gives it its action.
QToolButton* ScriptMetricsForm::addTitleWithPlus(QVBoxLayout* column, const QString& title, const QString& action) {
  auto* row = new QHBoxLayout();
  row->addWidget(new QLabel(title, this), 1);
  auto* plus = new QToolButton(this);
  plus->setText(QStringLiteral("+"));
  plus->setToolTip(action);
  plus->setAccessibleName(action);
  row->addWidget(plus);
  column->addLayout(row);
  return plus;
}

void ScriptMetricsForm::addResultMetricsForm(QVBoxLayout* column) {
  addVariable_ = addTitleWithPlus(column, l10n::uiText(l10n::ScriptText::scriptResultMetrics),
                                  l10n::uiText(l10n::ScriptText::scriptAddVariable));
  variablesBox_ = new QFrame(this);
  auto* vf = new QVBoxLayout(variablesBox_);
  variableFormTitle_ = new QLabel(variablesBox_);
  vf->addWidget(variableFormTitle_);
  auto* nameRow = new QHBoxLayout();
  // The prefix is a fixed label, so the name field holds only the part after it.
  nameRow->addWidget(new QLabel(QStringLiteral("custom."), variablesBox_));
  variableName_ = new QLineEdit(variablesBox_);
  variableName_->setPlaceholderText(l10n::uiText(l10n::ScriptText::scriptVariableNameHint));
  variableName_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptVariableName));
  nameRow->addWidget(variableName_, 1);
  variableDescription_ = new QLineEdit(variablesBox_);
  variableDescription_->setPlaceholderText(l10n::uiText(l10n::ScriptText::scriptVariableDescriptionHint));
  variableDescription_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptVariableDescription));
  nameRow->addWidget(variableDescription_, 2);
  vf->addLayout(nameRow);
  auto* checks = new QHBoxLayout();
  intraDay_ = new QCheckBox(l10n::uiText(l10n::ScriptText::scriptIsIntraDay), variablesBox_);
  categorizable_ = new QCheckBox(l10n::uiText(l10n::ScriptText::scriptIsCategorizable), variablesBox_);
  checks->addWidget(intraDay_);
  checks->addWidget(categorizable_);
  checks->addStretch();
  auto* cancelVariable = new QPushButton(l10n::uiText(l10n::CommonText::cancelLabel), variablesBox_);
  saveVariable_ = new QPushButton(l10n::uiText(l10n::ScriptText::scriptSaveVariable), variablesBox_);
  checks->addWidget(cancelVariable);
  checks->addWidget(saveVariable_);
  vf->addLayout(checks);
  variableError_ = new QLabel(variablesBox_);
  variableError_->setObjectName(QStringLiteral("scriptVariableError"));
  variableError_->setTextFormat(Qt::PlainText);
  variableError_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  vf->addWidget(variableError_);
  variablesBox_->hide();
  column->addWidget(variablesBox_);
  // This layout stays empty here; render fills it and empties it again on each pass.
  variablesList_ = new QVBoxLayout();
  column->addLayout(variablesList_);
  connect(addVariable_, &QToolButton::clicked, this, [this] {
    // Inert while the form changes an entry: that edit is left by its Cancel or its Update.
    if (!editedVariable_) startAddingVariable();
  });
  connect(cancelVariable, &QPushButton::clicked, this, &ScriptMetricsForm::closeVariableForm);
  connect(saveVariable_, &QPushButton::clicked, this, &ScriptMetricsForm::saveVariable);
}

// Clearing the position makes saveVariable append instead of overwrite. The form must be shown
// before render, which leaves out the "no variables" line while the form is open.
void ScriptMetricsForm::startAddingVariable() {
  editedVariable_.reset();
  variableName_->clear();
  variableDescription_->clear();
  intraDay_->setChecked(false);
  categorizable_->setChecked(false);
  variableError_->clear();
  variableFormTitle_->setText(l10n::uiText(l10n::ScriptText::scriptAddNewVariable));
  saveVariable_->setText(l10n::uiText(l10n::ScriptText::scriptSaveVariable));
  variablesBox_->show();
  render();
}

// The position comes from the row's button, and one past the end is ignored. The name is shown
// without its prefix because the label in front of the field already carries it.
void ScriptMetricsForm::startEditingVariable(std::size_t position) {
  if (position >= results_.size()) return;
  const auto& entry = results_[position];
  editedVariable_ = position;
  variableName_->setText(metrics::withoutCustomPrefix(entry.variable));
  variableDescription_->setText(entry.description);
  intraDay_->setChecked(entry.isIntraDay);
  categorizable_->setChecked(entry.kind == ui::MetricKind::dimension);
  variableError_->clear();
  variableFormTitle_->setText(l10n::uiText(l10n::ScriptText::scriptEditVariable));
  saveVariable_->setText(l10n::uiText(l10n::ScriptText::scriptUpdateVariable));
  variablesBox_->show();
  render();
}

// The fields keep their text here; startAddingVariable and startEditingVariable each set them anew
// before the form is seen again.
void ScriptMetricsForm::closeVariableForm() {
  editedVariable_.reset();
  variableError_->clear();
  variablesBox_->hide();
  render();
}

void ScriptMetricsForm::addPreCalculatedMetricsForm(QVBoxLayout* column) {
  addPre_ = addTitleWithPlus(column, l10n::uiText(l10n::ScriptText::scriptPreCalculatedMetrics),
                             l10n::uiText(l10n::ScriptText::scriptAddPreCalculated));
  preBox_ = new QFrame(this);
  auto* pf = new QVBoxLayout(preBox_);
  preTitle_ = new QLabel(l10n::uiText(l10n::ScriptText::scriptAddPreCalculated), preBox_);
  pf->addWidget(preTitle_);
  pf->addWidget(script_field_parts::wrapped(l10n::uiText(l10n::ScriptText::scriptPreCalculatedKinds), preBox_));
  auto* preRow = new QHBoxLayout();
  preName_ = new QLineEdit(preBox_);
  preName_->setPlaceholderText(l10n::uiText(l10n::ScriptText::scriptMetricNameHint));
  preName_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptMetricName));
  // The lookback starts at 1 day, the same value that startAddingPreCalculated and
  // closePreCalculatedEdit put back.
  preDays_ = new QLineEdit(QStringLiteral("1"), preBox_);
  preDays_->setPlaceholderText(l10n::uiText(l10n::ScriptText::scriptLookbackDaysHint));
  preDays_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptLookbackDays));
  savePre_ = new QPushButton(l10n::uiText(l10n::ScriptText::scriptSaveMetric), preBox_);
  cancelPre_ = new QPushButton(l10n::uiText(l10n::CommonText::cancelLabel), preBox_);
  // The name field gives up width first, so the button's text stays whole.
  preName_->setMinimumWidth(60);
  // The button's text switches between save and update, so its minimum width is the larger of the
  // two, measured on a temporary button. With 90 px and 110 px it is 110, and neither text is cut
  // off.
  savePre_->setMinimumWidth(std::max(savePre_->sizeHint().width(),
                                     QPushButton(l10n::uiText(l10n::ScriptText::scriptUpdateMetric)).sizeHint().width()));
  preRow->addWidget(preName_, 3);
  preRow->addWidget(preDays_, 1);
  preRow->addWidget(cancelPre_);
  preRow->addWidget(savePre_);
  pf->addLayout(preRow);
  preError_ = new QLabel(preBox_);
  preError_->setObjectName(QStringLiteral("scriptPreCalculatedError"));
  preError_->setTextFormat(Qt::PlainText);
  preError_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  pf->addWidget(preError_);
  preBox_->hide();
  column->addWidget(preBox_);
  preList_ = new QVBoxLayout();
  column->addLayout(preList_);
  connect(addPre_, &QToolButton::clicked, this, [this] {
    // Inert while the form changes an entry: that edit is left by its Cancel or its Update.
    if (!editedPre_) startAddingPreCalculated();
  });
  connect(savePre_, &QPushButton::clicked, this, &ScriptMetricsForm::savePreCalculated);
  connect(cancelPre_, &QPushButton::clicked, this, &ScriptMetricsForm::closePreCalculatedEdit);
}

// With the position cleared, savePreCalculated appends a new entry.
void ScriptMetricsForm::startAddingPreCalculated() {
  editedPre_.reset();
  preName_->clear();
  preDays_->setText(QStringLiteral("1"));
  preError_->clear();
  preTitle_->setText(l10n::uiText(l10n::ScriptText::scriptAddPreCalculated));
  savePre_->setText(l10n::uiText(l10n::ScriptText::scriptSaveMetric));
  preBox_->show();
  render();
}

// The name field gets the whole stored entry, and the lookback is read out of it into its own
// field. An entry without a lookback shows 1.
void ScriptMetricsForm::startEditingPreCalculated(int position) {
  if (position < 0 || position >= preCalculated_.size()) return;
  editedPre_ = position;
  const QString entry = preCalculated_[position];
  preName_->setText(entry);
  QString days = QStringLiteral("1");
  try {
    if (const auto lookback = ui::VadavuvVariableString::fromString(entry).lookbackDays) days = QString::number(*lookback);
  } catch (const std::exception&) {
    // A stored entry that no longer reads keeps the default.
  }
  preDays_->setText(days);
  preError_->clear();
  preTitle_->setText(l10n::uiText(l10n::ScriptText::scriptEditPreCalculated));
  savePre_->setText(l10n::uiText(l10n::ScriptText::scriptUpdateMetric));
  preBox_->show();
  render();
}

// Besides hiding the form, this puts its fields, title and button text back to those for adding,
// so no trace of an edit is left.
void ScriptMetricsForm::closePreCalculatedEdit() {
  editedPre_.reset();
  preName_->clear();
  preDays_->setText(QStringLiteral("1"));
  preError_->clear();
  preTitle_->setText(l10n::uiText(l10n::ScriptText::scriptAddPreCalculated));
  savePre_->setText(l10n::uiText(l10n::ScriptText::scriptSaveMetric));
  preBox_->hide();
  render();
}

// The checks run in order and the first failure shows its message and returns, with results_
// untouched and the form still open.
void ScriptMetricsForm::saveVariable() {
  QString name = variableName_->text().trimmed();
  const QString description = variableDescription_->text().trimmed();
  if (name.isEmpty()) {
    variableError_->setText(l10n::uiText(l10n::ScriptText::scriptVariableNameEmpty));
    return;
  }
  if (description.isEmpty()) {
    variableError_->setText(l10n::uiText(l10n::ScriptText::scriptVariableDescriptionEmpty));
    return;
  }
  // Both sides of the comparison below go through withoutCustomPrefix, so a name counts as the
  // same whether or not it is written with the prefix.
  name = metrics::withoutCustomPrefix(name);
  for (std::size_t i = 0; i < results_.size(); ++i) {
    // An edited entry may keep its own name.
    if (editedVariable_ && *editedVariable_ == i) continue;
    if (metrics::withoutCustomPrefix(results_[i].variable) == name) {
      variableError_->setText(l10n::uiText(l10n::ScriptText::scriptVariableExists));
      return;
    }
  }
  // Only the four fields set below come from the form. An update replaces the whole entry, so
  // anything else in it falls back to its default.
  ui::VadavuvQueryableMetric v;
  v.variable = name;
  v.description = description;
  v.isIntraDay = intraDay_->isChecked();
  v.kind = categorizable_->isChecked() ? ui::MetricKind::dimension : ui::MetricKind::measure;
  if (editedVariable_ && *editedVariable_ < results_.size()) {
    results_[*editedVariable_] = v;
  } else {
    results_.push_back(v);
  }
  // The list is already changed and the form closed when the signal goes out, so a listener that
  // reads the results sees the new state.
  closeVariableForm();
  Q_EMIT resultsChanged();
  render();
}

// Reads the name and the lookback, joins them into one entry and stores its text form. Nothing
// changes in the list until the checks have passed, and no signal is emitted, as the result
// variables are not affected.
void ScriptMetricsForm::savePreCalculated() {
  const QString name = preName_->text().trimmed();
  const QString daysText = preDays_->text().trimmed();
  if (name.isEmpty()) {
    preError_->setText(l10n::uiText(l10n::ScriptText::scriptMetricNameEmpty));
    return;
  }
  // An empty lookback keeps the one written in the name, if any.
  std::optional<int> days;
  if (!daysText.isEmpty()) {
    bool ok = false;
    // toInt also fails on a number too large for an int, so "abc", "0", "-3" and an overflowing
    // number all get the same message.
    const int n = daysText.toInt(&ok);
    if (!ok || n < 1) {
      preError_->setText(l10n::uiText(l10n::ScriptText::scriptLookbackPositive));
      return;
    }
    days = n;
  }
  ui::VadavuvVariableString parsed;
  // fromString reports a name it cannot read by throwing; the reason is shown to the user and the
  // form stays open.
  try {
    parsed = ui::VadavuvVariableString::fromString(name);
  } catch (const std::exception& e) {
    preError_->setText(l10n::uiText(l10n::ScriptText::scriptInvalidMetricFormat) + QString::fromUtf8(e.what()));
    return;
  }
  // A number in the field wins over a lookback written in the name. Only the domain and the metric
  // are carried over from the parsed name.
  if (days) {
    ui::VadavuvVariableString overridden;
    overridden.domain = parsed.domain;
    overridden.metric = parsed.metric;
    overridden.lookbackDays = *days;
    parsed = overridden;
  }
  // Duplicates are sought by the text that toString produces, not by what was typed, so two
  // spellings that parse to the same metric count as one.
  const QString entry = parsed.toString();
  for (int i = 0; i < preCalculated_.size(); ++i) {
    // The entry being edited is skipped, so saving it unchanged is not refused as a duplicate.
    if (editedPre_ && *editedPre_ == i) continue;
    if (preCalculated_[i] == entry) {
      preError_->setText(l10n::uiText(l10n::ScriptText::scriptMetricAlreadyAdded));
      return;
    }
  }
  if (editedPre_) {
    if (*editedPre_ < preCalculated_.size()) preCalculated_[*editedPre_] = entry;
  } else {
    preCalculated_ << entry;
  }
  closePreCalculatedEdit();
}

// Drops all rows and makes them again, so it must run after each change to a list or to a form's
// visibility. It can be called from a click on a button in one of those rows, so clearLayout has
// to leave that button alive until its handler returns.
void ScriptMetricsForm::render() {
  script_field_parts::clearLayout(variablesList_);
  // isHidden reads the box's own flag, so the answer does not depend on whether the surrounding
  // window is on screen yet.
  if (results_.empty() && variablesBox_->isHidden()) {
    variablesList_->addWidget(script_field_parts::wrapped(l10n::uiText(l10n::ScriptText::scriptNoResultVariables)));
  }
  for (std::size_t i = 0; i < results_.size(); ++i) {
    auto* row = new QWidget();
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    // Both values go in through one arg call, so a "%2" inside a variable's name is not taken for
    // a placeholder.
    l->addWidget(script_field_parts::wrapped(QStringLiteral("custom.%1 — %2").arg(results_[i].variable, results_[i].description), row), 1);
    auto* edit = new QToolButton(row);
    edit->setText(QStringLiteral("✎"));
    edit->setToolTip(l10n::uiText(l10n::ScriptText::scriptEditVariable));
    edit->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptEditVariable));
    // The row keeps its position by value, which holds because rows are rebuilt whenever the list
    // changes.
    connect(edit, &QToolButton::clicked, this, [this, i] { startEditingVariable(i); });
    l->addWidget(edit);
    auto* remove = new QToolButton(row);
    remove->setText(QStringLiteral("✕"));
    remove->setToolTip(l10n::uiText(l10n::ScriptText::scriptRemoveVariable));
    const QString variable = results_[i].variable;
    // Removal goes by name rather than position, so should the list hold the same name twice, both
    // entries go.
    connect(remove, &QToolButton::clicked, this, [this, variable] {
      results_.erase(std::remove_if(results_.begin(), results_.end(), [&](const auto& r) { return r.variable == variable; }),
                     results_.end());
      // Positions move with the removal: an open edit would land on another entry.
      if (editedVariable_) closeVariableForm();
      Q_EMIT resultsChanged();
      render();
    });
    l->addWidget(remove);
    variablesList_->addWidget(row);
  }
  script_field_parts::clearLayout(preList_);
  if (preCalculated_.isEmpty() && preBox_->isHidden()) {
    preList_->addWidget(script_field_parts::wrapped(l10n::uiText(l10n::ScriptText::scriptNoPreCalculated)));
  }
  for (int i = 0; i < preCalculated_.size(); ++i) {
    const QString entry = preCalculated_[i];
    auto* row = new QWidget();
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(entry, row), 1);
    auto* edit = new QToolButton(row);
    edit->setText(QStringLiteral("✎"));
    edit->setToolTip(l10n::uiText(l10n::ScriptText::scriptEditMetric));
    edit->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptEditMetric));
    connect(edit, &QToolButton::clicked, this, [this, i] { startEditingPreCalculated(i); });
    l->addWidget(edit);
    auto* remove = new QToolButton(row);
    remove->setText(QStringLiteral("✕"));
    remove->setToolTip(l10n::uiText(l10n::ScriptText::scriptRemoveMetric));
    // Works by the entry's text, and equal entries go together. An open edit is closed since its
    // position may now belong to another entry; resultsChanged is not emitted for this list.
    connect(remove, &QToolButton::clicked, this, [this, entry] {
      preCalculated_.removeAll(entry);
      if (editedPre_) closePreCalculatedEdit();
      render();
    });
    l->addWidget(remove);
    preList_->addWidget(row);
  }
}

}  // namespace vadavuv::custom_scripting

#include "moc_script_metrics_form.cpp"
