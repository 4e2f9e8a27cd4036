/*
 * Lets the user pick one premade dashboard and the two integrations it is built for. The picker
 * stores only the row index and the integration names; the widgets themselves are built again on
 * request by chosenDashboard(). User clicks and the setters end in the same change callback, so
 * the owner can react to either. The rows are built once, at the end of construction, from the
 * default integrations.
 */
#include "features/home/import/premade_template_picker.h"

#include "features/training/screens/components/details_text.h"
#include "l10n/texts/home_texts.h"
#include "vadavuv_ui_library/checkbox/radio_style.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vadavuv::home {

QString premadeWidgetCountText(std::size_t count, const l10n::AppLocalizations* texts) {
  using l10n::HomeText;
  // Zero and one have texts of their own; only the last text takes the number, so 5 fills its
  // placeholder.
  if (count == 0) return dashboard::textOf(texts, HomeText::premadeNoWidgets);
  if (count == 1) return dashboard::textOf(texts, HomeText::premadeOneWidget);
  return dashboard::textOf(texts, HomeText::premadeWidgetCount).arg(count);
}

QStringList integrationNames() {
  return {QStringLiteral("polar"), QStringLiteral("oura"), QStringLiteral("garmin"), QStringLiteral("intervals"),
          QStringLiteral("vadavuv")};
}

namespace {

// Puts a small bold caption above a field. The box starts without a parent and gets one when its
// layout is added to the picker; the field moves under the box in the same way.
QWidget* captioned(const QString& caption, QWidget* field) {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(training::styledLabel(caption, ui::currentTheme().labelSmall.withWeight(700), box));
  column->addWidget(field);
  return box;
}

}  // namespace

PremadeTemplatePicker::PremadeTemplatePicker(const l10n::AppLocalizations* texts, bool stacked,
                                             std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), texts_(texts), onChanged_(std::move(onChanged)) {
  const auto& theme = ui::currentTheme();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  layout->addWidget(training::styledLabel(dashboard::textOf(texts, l10n::HomeText::premadeSelectDashboard),
                                          theme.bodyMedium, this));

  const QStringList names = integrationNames();
  const QString placeholder = dashboard::textOf(texts, l10n::HomeText::premadeSelectIntegration);
  trainingBox_ = new ui::VadavuvDropdownButton(names, static_cast<int>(names.indexOf(training_)), placeholder);
  trainingBox_->setObjectName(QStringLiteral("trainingIntegration"));
  // The list is captured by value because the callback outlives the constructor. A negative index
  // means no entry and must not reach names[i].
  trainingBox_->setOnChanged([this, names](int i) { if (i >= 0) setTrainingIntegration(names[i]); });
  recoveryBox_ = new ui::VadavuvDropdownButton(names, static_cast<int>(names.indexOf(recovery_)), placeholder);
  recoveryBox_->setObjectName(QStringLiteral("recoveryIntegration"));
  recoveryBox_->setOnChanged([this, names](int i) { if (i >= 0) setRecoveryIntegration(names[i]); });
  // The cast gives both branches a common type, as the vertical and horizontal layouts don't
  // convert to each other.
  QBoxLayout* selectors = stacked ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
  selectors->setSpacing(16);
  selectors->addWidget(captioned(dashboard::textOf(texts, l10n::HomeText::premadeTrainingIntegration),
                                 trainingBox_), 1);
  selectors->addWidget(captioned(dashboard::textOf(texts, l10n::HomeText::premadeRecoveryIntegration),
                                 recoveryBox_), 1);
  layout->addLayout(selectors);

  error_ = training::styledLabel(QString(), theme.bodySmall, this, ui::getRed());
  error_->setObjectName(QStringLiteral("premadeError"));
  error_->hide();
  layout->addWidget(error_);

  auto* list = new QWidget;
  rows_ = new QVBoxLayout(list);
  rows_->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(list);
  scroll->setFixedHeight(stacked ? 150 : 200);
  layout->addWidget(scroll);
  // The group must exist before refreshRows() uses it. idClicked reports user clicks only, so the
  // setChecked() in selectTemplate() doesn't call back into it.
  group_ = new QButtonGroup(this);
  connect(group_, &QButtonGroup::idClicked, this, [this](int id) { selectTemplate(id); });
  refreshRows();
}

void PremadeTemplatePicker::refreshRows() {
  const auto dashboards = dashboard::getPremadeDashboards(texts_, training_, recovery_);
  // buttons() returns a list of its own, so removing from the group inside the loop is fine.
  // deleteLater() puts off the deletion until control is back in the event loop.
  for (QAbstractButton* b : group_->buttons()) {
    group_->removeButton(b);
    b->deleteLater();
  }
  for (int i = 0; i < static_cast<int>(dashboards.size()); ++i) {
    const QString title = dashboard::premadeTemplateDisplayName(dashboards[static_cast<std::size_t>(i)].first, texts_);
    const QString subtitle = premadeWidgetCountText(dashboards[static_cast<std::size_t>(i)].second.size(), texts_);
    auto* row = new QRadioButton(title + QStringLiteral("\n") + subtitle);
    ui::styleRadioButton(row);
    row->setObjectName(QStringLiteral("premadeRow%1").arg(i));
    // An empty selection equals no index, so no row starts out checked.
    row->setChecked(selected_ == i);
    // The button id is the position in the dashboard list, which chosenDashboard() later uses as
    // its index.
    group_->addButton(row, i);
    rows_->addWidget(row);
  }
  rows_->addStretch();
}

void PremadeTemplatePicker::selectTemplate(int index) {
  // The index is stored unchecked; an index without a row checks no button, and chosenDashboard()
  // tests the range.
  selected_ = index;
  if (auto* b = group_->button(index)) b->setChecked(true);
  if (onChanged_) onChanged_();
}

void PremadeTemplatePicker::setTrainingIntegration(const QString& name) {
  // The name takes effect when chosenDashboard() builds the widgets; the selected row stays as it
  // is. A name outside integrationNames() gives the box index -1.
  training_ = name;
  trainingBox_->setCurrentIndex(static_cast<int>(integrationNames().indexOf(name)));
  if (onChanged_) onChanged_();
}

void PremadeTemplatePicker::setRecoveryIntegration(const QString& name) {
  recovery_ = name;
  recoveryBox_->setCurrentIndex(static_cast<int>(integrationNames().indexOf(name)));
  if (onChanged_) onChanged_();
}

void PremadeTemplatePicker::setErrorText(const QString& text) {
  error_->setText(text);
  error_->setVisible(!text.isEmpty());
}

// isHidden() tells whether the label itself was hidden, so the text can be read even before the
// dialog is on screen.
QString PremadeTemplatePicker::errorText() const { return error_->isHidden() ? QString() : error_->text(); }

std::optional<std::pair<QString, std::vector<ui::VadavuvWidgetSpecV2>>> PremadeTemplatePicker::chosenDashboard() const {
  if (!selected_) return std::nullopt;
  auto dashboards = dashboard::getPremadeDashboards(texts_, training_, recovery_);
  // The list is built anew here, so the stored index is tested against its present size: with 3
  // dashboards, 0 to 2 pass.
  if (*selected_ < 0 || *selected_ >= static_cast<int>(dashboards.size())) return std::nullopt;
  auto& chosen = dashboards[static_cast<std::size_t>(*selected_)];
  // The widgets can be moved out because the list is local to this call.
  return std::make_pair(dashboard::premadeTemplateDisplayName(chosen.first, texts_), std::move(chosen.second));
}

}  // namespace vadavuv::home

#include "moc_premade_template_picker.cpp"
