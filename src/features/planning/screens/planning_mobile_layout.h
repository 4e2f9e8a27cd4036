#pragma once

#include "features/planning/screens/planning_screen_context.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <optional>

class QListWidget;

namespace vadavuv::navigation {
class SpeedDialFab;
}
namespace vadavuv::ui {
class VadavuvIconButton;
}

namespace vadavuv::planning {

// Schedules a template at a picked day and time (the phone's form of the scheduling dialog).
class ScheduleSessionSheet : public QDialog {
  Q_OBJECT

 public:
  ScheduleSessionSheet(const QDateTime& initial, const PlanningScreenContext& ctx, QWidget* parent = nullptr);
  QDateTime selectedDateTime() const { return selectedDateTime_; }
  QListWidget* templateList() const { return list_; }
  void selectTemplate(int index);
  void setDate(const QDate& date);
  void setTime(const QTime& time);
  void scheduleSession();
  int exec() override;

 private:
  void updateTexts();
  PlanningScreenContext ctx_;
  QDateTime selectedDateTime_;
  std::optional<TrainingSessionTemplate> selected_;
  QListWidget* list_ = nullptr;
  ui::VadavuvIconButton* schedule_ = nullptr;
  QWidget* dateText_ = nullptr;
  QWidget* timeText_ = nullptr;
};

// The templates as a sheet: search, each card with Edit and Delete.
class PlanningTemplatesSheet : public QDialog {
  Q_OBJECT

 public:
  PlanningTemplatesSheet(const PlanningScreenContext& ctx, std::function<void()> onCreateTemplate,
                         std::function<void(const TrainingSessionTemplate&)> onEditTemplate, QWidget* parent = nullptr);
  int exec() override;
  void setSearchText(const QString& text);

 private:
  void rebuild();
  PlanningScreenContext ctx_;
  std::function<void()> onCreateTemplate_;
  std::function<void(const TrainingSessionTemplate&)> onEditTemplate_;
  QString query_;
  QWidget* listBody_ = nullptr;
  quint64 templatesRevision_ = 0;
  QWidget* search_ = nullptr;
};

// The planning page below 850 px: a compact header with the templates and settings sheets,
// the month or week calendar, and a speed dial (new template, schedule).
class PlanningMobileLayout : public QWidget {
  Q_OBJECT

 public:
  struct Actions {
    std::function<void()> onCreateTemplate;
    std::function<void(const TrainingSessionTemplate&)> onEditTemplate;
    std::function<void()> onSettingsSaved;
  };
  PlanningMobileLayout(const PlanningScreenContext& ctx, Actions actions, QWidget* parent = nullptr);
  navigation::SpeedDialFab* speedDial() const { return fab_; }
  void showTemplatesSheet();
  void showScheduleSheet();
  void showSettingsSheet();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeFab();
  PlanningScreenContext ctx_;
  Actions actions_;
  navigation::SpeedDialFab* fab_ = nullptr;
};

}  // namespace vadavuv::planning
