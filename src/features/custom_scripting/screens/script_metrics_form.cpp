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

ScriptMetricsForm::ScriptMetricsForm(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  addResultMetricsForm(column);
  addPreCalculatedMetricsForm(column);
  render();
}

void ScriptMetricsForm::setMetrics(std::vector<ui::VadavuvQuerableMetric> results, QStringList preCalculated) {
  results_ = std::move(results);
  preCalculated_ = std::move(preCalculated);
  variablesBox_->hide();
  render();
}

void ScriptMetricsForm::addResultMetricsForm(QVBoxLayout* column) {
  auto* resultsTitle = new QHBoxLayout();
  resultsTitle->addWidget(new QLabel(l10n::uiText(l10n::ScriptText::scriptResultMetrics), this), 1);
  auto* addVariable = new QToolButton(this);
  addVariable->setText(QStringLiteral("+"));
  addVariable->setToolTip(l10n::uiText(l10n::ScriptText::scriptAddVariable));
  addVariable->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptAddVariable));
  resultsTitle->addWidget(addVariable);
  column->addLayout(resultsTitle);
  variablesBox_ = new QFrame(this);
  auto* vf = new QVBoxLayout(variablesBox_);
  auto* nameRow = new QHBoxLayout();
  nameRow->addWidget(new QLabel(QStringLiteral("custom."), variablesBox_));
  variableName_ = new QLineEdit(variablesBox_);
  variableName_->setPlaceholderText(l10n::uiText(l10n::ScriptText::scriptVariableName));
  variableName_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptVariableName));
  nameRow->addWidget(variableName_, 1);
  variableDescription_ = new QLineEdit(variablesBox_);
  variableDescription_->setPlaceholderText(l10n::uiText(l10n::ScriptText::scriptVariableDescription));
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
  auto* saveVariable = new QPushButton(l10n::uiText(l10n::ScriptText::scriptSaveVariable), variablesBox_);
  checks->addWidget(cancelVariable);
  checks->addWidget(saveVariable);
  vf->addLayout(checks);
  variableError_ = new QLabel(variablesBox_);
  variableError_->setTextFormat(Qt::PlainText);
  variableError_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  vf->addWidget(variableError_);
  variablesBox_->hide();
  column->addWidget(variablesBox_);
  variablesList_ = new QVBoxLayout();
  column->addLayout(variablesList_);
  connect(addVariable, &QToolButton::clicked, this, [this] {
    variableName_->clear();
    variableDescription_->clear();
    intraDay_->setChecked(false);
    categorizable_->setChecked(false);
    variableError_->clear();
    variablesBox_->show();
  });
  connect(cancelVariable, &QPushButton::clicked, variablesBox_, &QWidget::hide);
  connect(saveVariable, &QPushButton::clicked, this, &ScriptMetricsForm::saveVariable);
}

void ScriptMetricsForm::addPreCalculatedMetricsForm(QVBoxLayout* column) {
  column->addWidget(new QLabel(l10n::uiText(l10n::ScriptText::scriptPreCalculatedMetrics), this));
  auto* preRow = new QHBoxLayout();
  preName_ = new QLineEdit(this);
  preName_->setPlaceholderText(l10n::uiText(l10n::ScriptText::scriptMetricNameHint));
  preName_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptMetricName));
  preDays_ = new QLineEdit(QStringLiteral("1"), this);
  preDays_->setPlaceholderText(l10n::uiText(l10n::ScriptText::scriptLookbackDaysHint));
  preDays_->setAccessibleName(l10n::uiText(l10n::ScriptText::scriptLookbackDays));
  auto* savePre = new QPushButton(l10n::uiText(l10n::ScriptText::scriptSaveMetric), this);
  // The name field gives up width first, so the button's text stays whole.
  preName_->setMinimumWidth(60);
  savePre->setMinimumWidth(savePre->sizeHint().width());
  preRow->addWidget(preName_, 3);
  preRow->addWidget(preDays_, 1);
  preRow->addWidget(savePre);
  column->addLayout(preRow);
  preError_ = new QLabel(this);
  preError_->setTextFormat(Qt::PlainText);
  preError_->setStyleSheet(QStringLiteral("color: #d32f2f;"));
  column->addWidget(preError_);
  preList_ = new QVBoxLayout();
  column->addLayout(preList_);
  connect(savePre, &QPushButton::clicked, this, &ScriptMetricsForm::savePreCalculated);
}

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
  if (name.startsWith(metrics::kCustomPrefix)) name = name.mid(7);
  if (std::any_of(results_.begin(), results_.end(), [&](const auto& r) { return r.variable == name; })) {
    variableError_->setText(l10n::uiText(l10n::ScriptText::scriptVariableExists));
    return;
  }
  ui::VadavuvQuerableMetric v;
  v.variable = name;
  v.description = description;
  v.isIntraDay = intraDay_->isChecked();
  v.kind = categorizable_->isChecked() ? ui::MetricKind::dimension : ui::MetricKind::measure;
  results_.push_back(v);
  variablesBox_->hide();
  variableError_->clear();
  Q_EMIT resultsChanged();
  render();
}

void ScriptMetricsForm::savePreCalculated() {
  const QString name = preName_->text().trimmed();
  bool ok = false;
  const int days = preDays_->text().trimmed().toInt(&ok);
  if (!ok || days < 1) {
    preError_->setText(l10n::uiText(l10n::ScriptText::scriptLookbackPositive));
    return;
  }
  const QString entry = QStringLiteral("%1.lookback(%2)").arg(name).arg(days);
  try {
    (void)ui::VadavuvVariableString::fromString(entry);
  } catch (const std::exception& e) {
    preError_->setText(QString::fromUtf8(e.what()));
    return;
  }
  if (!preCalculated_.contains(entry)) preCalculated_ << entry;
  preError_->clear();
  preName_->clear();
  render();
}

void ScriptMetricsForm::render() {
  script_field_parts::clearLayout(variablesList_);
  if (results_.empty()) {
    variablesList_->addWidget(script_field_parts::wrapped(l10n::uiText(l10n::ScriptText::scriptNoResultVariables)));
  }
  for (std::size_t i = 0; i < results_.size(); ++i) {
    auto* row = new QWidget();
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(script_field_parts::wrapped(QStringLiteral("custom.%1 — %2").arg(results_[i].variable, results_[i].description), row), 1);
    auto* remove = new QToolButton(row);
    remove->setText(QStringLiteral("✕"));
    remove->setToolTip(l10n::uiText(l10n::ScriptText::scriptRemoveVariable));
    const QString variable = results_[i].variable;
    connect(remove, &QToolButton::clicked, this, [this, variable] {
      results_.erase(std::remove_if(results_.begin(), results_.end(), [&](const auto& r) { return r.variable == variable; }),
                     results_.end());
      Q_EMIT resultsChanged();
      render();
    });
    l->addWidget(remove);
    variablesList_->addWidget(row);
  }
  script_field_parts::clearLayout(preList_);
  if (preCalculated_.isEmpty()) {
    preList_->addWidget(script_field_parts::wrapped(l10n::uiText(l10n::ScriptText::scriptNoPreCalculated)));
  }
  for (const QString& entry : preCalculated_) {
    auto* row = new QWidget();
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new QLabel(entry, row), 1);
    auto* remove = new QToolButton(row);
    remove->setText(QStringLiteral("✕"));
    remove->setToolTip(l10n::uiText(l10n::ScriptText::scriptRemoveMetric));
    connect(remove, &QToolButton::clicked, this, [this, entry] {
      preCalculated_.removeAll(entry);
      render();
    });
    l->addWidget(remove);
    preList_->addWidget(row);
  }
}

}  // namespace vadavuv::custom_scripting
