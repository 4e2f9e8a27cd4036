#pragma once

#include "features/planning/screens/planning_screen_context.h"

#include "vadavuv_ui_library/dialog/window_sheet.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QListWidget;
class QScrollArea;

namespace vadavuv::navigation {
class SpeedDialFab;
}
namespace vadavuv::ui {
class VadavuvIconButton;
class VadavuvPickerField;
}

namespace vadavuv::planning {

class TemplateCardSlot;

// Schedules a template at a picked day and time (the phone's form of the scheduling dialog), as
// a sheet inside the window: the day from a calendar popup, the time from an hours and minutes
// picker.
class ScheduleSessionSheet : public ui::WindowSheet {
  Q_OBJECT

 public:
  ScheduleSessionSheet(const QDateTime& initial, const PlanningScreenContext& ctx, QWidget* context = nullptr);
  QDateTime selectedDateTime() const { return selectedDateTime_; }
  QListWidget* templateList() const { return list_; }
  ui::VadavuvPickerField* dateField() const { return dateField_; }
  ui::VadavuvPickerField* timeField() const { return timeField_; }
  void selectTemplate(int index);
  void setDate(const QDate& date);
  void setTime(const QTime& time);
  void scheduleSession();

 private:
  void updateTexts();
  PlanningScreenContext ctx_;
  QDateTime selectedDateTime_;
  std::optional<TrainingSessionTemplate> selected_;
  QListWidget* list_ = nullptr;
  ui::VadavuvIconButton* schedule_ = nullptr;
  ui::VadavuvPickerField* dateField_ = nullptr;
  ui::VadavuvPickerField* timeField_ = nullptr;
};

// The templates as a sheet inside the window: search, each card with Edit and Delete.
class PlanningTemplatesSheet : public ui::WindowSheet {
  Q_OBJECT

 public:
  PlanningTemplatesSheet(const PlanningScreenContext& ctx, std::function<void()> onCreateTemplate,
                         std::function<void(const TrainingSessionTemplate&)> onEditTemplate, QWidget* context = nullptr);
  void setSearchText(const QString& text);
  // How many cards exist: they are built as they come into view.
  int builtCards() const;
  QScrollArea* list() const { return scroll_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuild();
  // Closes the sheet, then runs `action` (the editor opens over the page, not under the sheet).
  void closeThen(const std::function<void()>& action);
  QWidget* makeCard(const TrainingSessionTemplate& t, QWidget* parent);
  void scheduleBuildInView();
  PlanningScreenContext ctx_;
  std::vector<TemplateCardSlot*> places_;
  QScrollArea* scroll_ = nullptr;
  bool buildScheduled_ = false;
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
  // An open sheet goes with the layout: it works on the page's states.
  ~PlanningMobileLayout() override;
  void showTemplatesSheet();
  void showScheduleSheet();
  void showSettingsSheet();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Another page shown in its place: the sheet goes too.
  void hideEvent(QHideEvent* event) override;

 private:
  void placeFab();
  // While a sheet is open the speed dial is hidden: its "+" would stand over the sheet.
  void openSheetWithoutDial(ui::WindowSheet* sheet);
  PlanningScreenContext ctx_;
  QPointer<ui::WindowSheet> sheet_;
  Actions actions_;
  navigation::SpeedDialFab* fab_ = nullptr;
};

}  // namespace vadavuv::planning
