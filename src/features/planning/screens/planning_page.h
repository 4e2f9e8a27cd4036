#pragma once

#include "features/planning/state/planning_page_hover_state.h"
#include "features/planning/state/planning_state.h"
#include "features/training/data/queries/range_map_query.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace vadavuv::db {
class Database;
}
namespace vadavuv::assistant {
class AgentChatSessionStore;
}
namespace vadavuv::athlete {
class AthleteSettingsNotifier;
}

namespace vadavuv::planning {

class CalendarState;
class PlanningPageHoverState;
class MultiLevelCalendarWidget;
class PlanningMobileLayout;
class TemplateSidebar;
class ComplexTemplateEditor;
class TemplateEditorUpdates;

struct PlanningPageServices {
  PlanningStateServices state;
  std::shared_ptr<db::Database> database;
  training::TrainingRangeMapReader trainingRange;
  // The template editor's zones, assistant chats and assistant proposals.
  std::shared_ptr<athlete::AthleteSettingsNotifier> athleteSettings;
  std::shared_ptr<assistant::AgentChatSessionStore> chats;
  std::shared_ptr<TemplateEditorUpdates> templateUpdates;
  // The editor's clock (tests fix it); none: the system clock.
  std::function<QDateTime()> editorClock;
  // The hover state's clock (tests fix it).
  std::function<QDateTime()> hoverClock;
  // Where the hover state registers itself.
  PlanningHoverRegistration hoverRegistration;
  bool ready() const { return state.templates && state.plannedSessions && state.linking; }
};

// The shell's planning destination: the template sidebar beside the month/week calendar, or
// below 850 px the phone layout. It owns the page's planning, calendar and hover states.
class PlanningPage : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPhoneWidth = 850;
  explicit PlanningPage(PlanningPageServices services, QWidget* parent = nullptr);
  ~PlanningPage() override;

  bool isPhoneLayout() const { return phone_; }
  TemplateSidebar* sidebar() const { return sidebar_; }

  void showSettingsDialog();
  void showTemplateContextMenu(QWidget* at, const TrainingSessionTemplate& t);
  // The template editor in place of the planning view from 850 px, a pushed page below.
  void openTemplateEditor(const std::optional<TrainingSessionTemplate>& t);
  ComplexTemplateEditor* templateEditor() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void layoutFor(bool phone);
  bool wantsPhone() const;
  PlanningPageServices services_;
  PlanningState* planning_ = nullptr;
  CalendarState* calendar_ = nullptr;
  PlanningPageHoverState* hover_ = nullptr;
  QWidget* body_ = nullptr;
  TemplateSidebar* sidebar_ = nullptr;
  QWidget* calendarWidget_ = nullptr;
  PlanningMobileLayout* mobile_ = nullptr;
  bool phone_ = false;
  bool laidOut_ = false;
  QPointer<QWidget> editor_;
};

}  // namespace vadavuv::planning
