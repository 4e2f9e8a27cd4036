#pragma once

#include "features/dashboard/screens/templates/premade_dashboards.h"

#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QLabel;
class QVBoxLayout;

namespace vadavuv::ui {
class VadavuvDropdownButton;
}

namespace vadavuv::home {

// "1 widget", "5 widgets", "No widgets" (Finnish "Ei widgettejä", "5 widgettiä").
QString premadeWidgetCountText(std::size_t count, const l10n::AppLocalizations* texts);
// "polar", "oura", "garmin", "intervals", "vadavuv".
QStringList integrationNames();

// The premade part of the add-dashboard and import dialogs: the training and recovery
// integrations and one selectable row per premade dashboard.
class PremadeTemplatePicker : public QWidget {
  Q_OBJECT

 public:
  // `onChanged` runs after every choice (template or integration).
  PremadeTemplatePicker(const l10n::AppLocalizations* texts, bool stacked, std::function<void()> onChanged,
                        QWidget* parent = nullptr);

  std::optional<int> selectedIndex() const { return selected_; }
  void selectTemplate(int index);
  QString trainingIntegration() const { return training_; }
  QString recoveryIntegration() const { return recovery_; }
  void setTrainingIntegration(const QString& name);
  void setRecoveryIntegration(const QString& name);
  void setErrorText(const QString& text);
  QString errorText() const;

  // The chosen dashboard built now for the chosen integrations: its display name and widgets.
  std::optional<std::pair<QString, std::vector<ui::VadavuvWidgetSpecV2>>> chosenDashboard() const;

 private:
  void refreshRows();

  const l10n::AppLocalizations* texts_;
  std::function<void()> onChanged_;
  std::optional<int> selected_;
  QString training_ = QStringLiteral("polar");
  QString recovery_ = QStringLiteral("oura");
  ui::VadavuvDropdownButton* trainingBox_;
  ui::VadavuvDropdownButton* recoveryBox_;
  QLabel* error_;
  QButtonGroup* group_;
  QVBoxLayout* rows_;
};

}  // namespace vadavuv::home
