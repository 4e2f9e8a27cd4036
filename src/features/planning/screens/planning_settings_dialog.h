#pragma once

#include "features/planning/model/planning_settings.h"

#include "vadavuv_ui_library/dialog/window_sheet.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;

namespace vadavuv::planning {

class PlanningSettingsRepository;

// The planning switches. The desktop form offers the FIT export, Apple Watch and Intervals.icu
// switches; the phone form (its Save in the header) offers the last two and only names the FIT
// folder. Both save the whole record; a switch not offered keeps its stored value. Settings that
// could not be read show why and offer no Save.
class PlanningSettingsForm : public QWidget {
  Q_OBJECT

 public:
  enum class Form { desktop, phoneSheet };
  PlanningSettingsForm(PlanningSettings settings, QString readProblem, std::shared_ptr<PlanningSettingsRepository> repository,
                       QString exportPath, Form form, QWidget* parent = nullptr);

  // What closes the host: after a save with the record saved, or on Cancel / Close.
  void setOnSaved(std::function<void(const PlanningSettings&)> onSaved) { onSaved_ = std::move(onSaved); }
  void setOnCancel(std::function<void()> onCancel) { onCancel_ = std::move(onCancel); }

  // The record saved, once a save succeeded.
  const std::optional<PlanningSettings>& savedSettings() const { return saved_; }
  void save();

 private:
  void updateDetails();
  void cancel();
  PlanningSettings start_;
  std::shared_ptr<PlanningSettingsRepository> repository_;
  QString exportPath_;
  Form form_;
  std::optional<PlanningSettings> saved_;
  std::function<void(const PlanningSettings&)> onSaved_;
  std::function<void()> onCancel_;
  QAbstractButton* fit_ = nullptr;
  QAbstractButton* watch_ = nullptr;
  QAbstractButton* intervals_ = nullptr;
  QWidget* fitDetails_ = nullptr;
  QWidget* watchDetails_ = nullptr;
  QWidget* intervalsDetails_ = nullptr;
  bool saving_ = false;
};

// The desktop's modal settings dialog around the desktop form.
class PlanningSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  PlanningSettingsDialog(PlanningSettings settings, QString readProblem, std::shared_ptr<PlanningSettingsRepository> repository,
                         QString exportPath, QWidget* parent = nullptr);
  PlanningSettingsForm* form() const { return form_; }
  const std::optional<PlanningSettings>& savedSettings() const { return form_->savedSettings(); }
  int exec() override;

 private:
  PlanningSettingsForm* form_ = nullptr;
};

// The phone's settings: the phone form in a sheet inside the window, as its templates and
// schedule sheets. It closes itself after a save (then emits saved) or on Close.
class PlanningSettingsSheet : public ui::WindowSheet {
  Q_OBJECT

 public:
  PlanningSettingsSheet(PlanningSettings settings, QString readProblem, std::shared_ptr<PlanningSettingsRepository> repository,
                        QString exportPath, QWidget* context = nullptr);
  PlanningSettingsForm* form() const { return form_; }

 Q_SIGNALS:
  void saved(const vadavuv::planning::PlanningSettings& settings);

 private:
  PlanningSettingsForm* form_ = nullptr;
};

}  // namespace vadavuv::planning
