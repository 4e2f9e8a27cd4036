#pragma once

#include "features/explorer/training/explorer_controller.h"
#include "features/explorer/training/session_context_menu.h"
#include "features/training/screens/components/graph/graph_time_span_listener.h"
#include "features/training/data/training_services.h"
#include "features/training/screens/components/map/session_map_services.h"
#include "features/training/screens/use_cases/open_training_session/open_training_session.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QStackedWidget;

class QAbstractButton;

namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
}
namespace vadavuv::core {
class VadavuvMetricQuery;
}
namespace vadavuv::db {
class VadavuvDatabase;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::explorer {

class SessionExplorerWorkbenchWidget;

// The explorer's tab: 0 "Sessions", 1 "My Routes". One lives for the process, so returning to
// the explorer shows the tab last chosen.
class ExplorerTabController : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  int index() const { return index_; }
  void setIndex(int index);
  void switchToSessions() { setIndex(0); }
  void switchToMyRoutes() { setIndex(1); }

 Q_SIGNALS:
  void indexChanged(int index);

 private:
  int index_ = 0;
};

// Hands the session graphs' time spans to one explorer page's state; raises once it is gone.
class ExplorerGraphTimeSpans : public training::GraphTimeSpanListener {
 public:
  explicit ExplorerGraphTimeSpans(SessionExplorerState* state);
  void setSessionStartTime(const QString& chartId, const QDateTime& time) override;
  void setSessionEndTime(const QString& chartId, const QDateTime& time) override;

 private:
  QPointer<SessionExplorerState> state_;
};

// The explorer's tab switch, "Sessions" and "My Routes", in the window top bar while the
// explorer is the current page.
class ExplorerTopBarTabs : public QWidget {
  Q_OBJECT

 public:
  explicit ExplorerTopBarTabs(std::shared_ptr<ExplorerTabController> tabs, QWidget* parent = nullptr);

 private:
  std::shared_ptr<ExplorerTabController> tabs_;
  QAbstractButton* sessions_ = nullptr;
  QAbstractButton* routes_ = nullptr;
};

// Builds the "My Routes" tab; its argument switches back to the sessions.
using MyRoutesTabBuilder = std::function<QWidget*(std::function<void()> goToSessions)>;

// The explorer page: the "Sessions" and "My Routes" tabs over their pages. It owns one explorer
// state for its life. Without a routes tab builder there is no "My Routes" tab.
class SessionExplorerPageWithDrawer : public QWidget {
  Q_OBJECT

 public:
  SessionExplorerPageWithDrawer(SessionExplorerServices services, SessionContextMenuServices menuServices,
                                std::shared_ptr<ExplorerTabController> tabs, MyRoutesTabBuilder myRoutes,
                                training::SessionMapServices map = {}, QWidget* parent = nullptr);
  ~SessionExplorerPageWithDrawer() override;

  SessionExplorerState* state() const { return state_; }
  SessionExplorerWorkbenchWidget* workbench() const { return workbench_; }
  // The shell shows the tab switch in its top bar; the page's own row then stays hidden.
  void setOwnTabsShown(bool shown);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void showTab(int index);

  SessionExplorerState* state_ = nullptr;
  SessionExplorerWorkbenchWidget* workbench_ = nullptr;
  std::shared_ptr<ExplorerTabController> tabs_;
  QStackedWidget* stack_ = nullptr;
  QAbstractButton* sessionsButton_ = nullptr;
  QAbstractButton* routesButton_ = nullptr;
  QWidget* tabRow_ = nullptr;
};

// What the explorer page is built on; each may be missing: no engine runs no query, no
// database leaves the table, the tags and the session menu's actions out.
struct SessionExplorerPageServices {
  std::shared_ptr<core::VadavuvMetricQuery> engine;
  std::shared_ptr<core::QueryableMetricsProvider> metrics;
  std::shared_ptr<training::AbstractSessionScriptSource> sessionScripts;
  std::shared_ptr<db::VadavuvDatabase> database;
  training::TrainingServices training;
  std::shared_ptr<duck::DuckDBService> analytical;
  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings;
  std::shared_ptr<ui::ChartHoverBus> hoverBus;
  // The tab chosen last, kept beyond the page.
  std::shared_ptr<ExplorerTabController> tabs;
  training::SessionMapServices map;
  // Opens a session's details page, a trim view and a column's graph.
  training::TrainingSessionScreens sessions;
  // Takes the page's listener, to which the session graphs opened from it report their spans.
  std::function<void(std::shared_ptr<training::GraphTimeSpanListener>)> reportGraphTimeSpans;
};

// The page on its services (the engine, the catalogue, the databases).
QWidget* buildSessionExplorerPage(SessionExplorerPageServices page, MyRoutesTabBuilder myRoutes = {});

}  // namespace vadavuv::explorer
