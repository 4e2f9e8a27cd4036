#pragma once

#include "features/planning/model/planning_settings.h"

#include <QDialog>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;

namespace vadavuv::planning {

class PlanningSettingsRepository;

// The planning switches. The desktop form offers the FIT export, Apple Watch and Intervals.icu
// switches; the phone form (a sheet across the window with a grab handle and its Save in the
// header) offers the last two and only names the FIT folder. Both
// save the whole record; a switch not offered keeps its stored value. Settings that could not be
// read show why and offer no Save.
class PlanningSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  enum class Form { desktop, phoneSheet };
  PlanningSettingsDialog(PlanningSettings settings, QString readProblem, std::shared_ptr<PlanningSettingsRepository> repository,
                         QString exportPath, Form form, QWidget* parent = nullptr);

  // The record saved, once a save succeeded.
  const std::optional<PlanningSettings>& savedSettings() const { return saved_; }
  QAbstractButton* fitExportSwitch() const { return fit_; }
  QAbstractButton* appleWatchSwitch() const { return watch_; }
  QAbstractButton* intervalsSwitch() const { return intervals_; }
  void save();
  int exec() override;

 private:
  void updateDetails();
  PlanningSettings start_;
  std::shared_ptr<PlanningSettingsRepository> repository_;
  QString exportPath_;
  Form form_;
  std::optional<PlanningSettings> saved_;
  QAbstractButton* fit_ = nullptr;
  QAbstractButton* watch_ = nullptr;
  QAbstractButton* intervals_ = nullptr;
  QWidget* fitDetails_ = nullptr;
  QWidget* watchDetails_ = nullptr;
  QWidget* intervalsDetails_ = nullptr;
  bool saving_ = false;
};

}  // namespace vadavuv::planning
