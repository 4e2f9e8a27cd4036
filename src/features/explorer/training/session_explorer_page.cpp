/*
 * Builds the explorer page and connects its state, table menu and graphs to the engine, the
 * database and the preferences. buildSessionExplorerPage turns the services it is given into
 * callbacks and leaves the callbacks of a missing service empty. The page creates the explorer
 * state, hands it to the workbench, shows the current tab and starts the state last. The tab index
 * lives in a shared controller: tab buttons write to it, and its indexChanged signal reaches both
 * the page and the top bar. Callbacks capture shared pointers, so the engine and the database last
 * as long as the callbacks that use them.
 */
#include "features/explorer/training/session_explorer_page.h"

#include <QHideEvent>
#include <QShowEvent>

#include "features/training/data/queries/session_script_source.h"

#include "common_components/graph/simple_graph/simple_graph_with_query.h"
#include "core/queryable_metrics_provider.h"
#include "core/vadavuv_metric_query.h"
#include "data/duckdb/duckdb_service.h"
#include "data/vadavuv_database.h"
#include "utils/work_pool.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"
#include "features/explorer/training/explorer_workbench_widget.h"
#include "features/explorer/training/session_workbench_data.h"
#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/screens/components/session_trim_dialog/session_trim_dialog.h"
#include "features/training/screens/components/similar_sessions/assign_session_tags.h"
#include "features/training/screens/components/similar_sessions/similar_sessions_dialog.h"
#include "features/training/screens/table_row_menu/table_row_menu.h"
#include "features/training/data/similarity/database_candidate_source.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "features/training/model/session_model.h"
#include "features/training/screens/use_cases/open_training_session/open_training_session.h"
#include "features/training/use_cases/save_trimmed_session/trimmed_session_storage.h"
#include "platform/preferences_store.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <QtConcurrent>
#include "l10n/texts/explorer_texts.h"

namespace vadavuv::explorer {
namespace {

// One tab of the explorer's tab switch: filled, bold and dotted while selected.
class ExplorerTabButton : public QAbstractButton {
 public:
  ExplorerTabButton(const QString& title, ui::LucideIcon icon, QWidget* parent)
      : QAbstractButton(parent), icon_(icon), fade_(new QVariantAnimation(this)) {
    setText(title);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
    // The selection's fill comes and goes over 160 ms.
    fade_->setObjectName(QStringLiteral("explorerTabFade"));
    fade_->setDuration(160);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
      level_ = v.toDouble();
      update();
    });
    // The fade starts from the level reached so far: a tab deselected at 0.4 runs from 0.4 to 0
    // without jumping to 1 first. Setting the checked state a button already has emits no toggled
    // signal, so it does not restart the fade.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
      fade_->stop();
      fade_->setStartValue(level_);
      fade_->setEndValue(on ? 1.0 : 0.0);
      fade_->start();
    });
  }
  // Measures in bold even while unselected, so that selecting a tab does not change its width. For
  // a bold text 60 wide the hint is 118: the text starts at 32, the dot's centre lies at 32 + 60 +
  // 9 = 101, and its right edge at 103.5 leaves 14.5 free.
  QSize sizeHint() const override {
    QFont bold = font();
    bold.setBold(true);
    return {QFontMetrics(bold).horizontalAdvance(text()) + 58, 32};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& scheme = ui::currentTheme().colorScheme;
    const bool on = isChecked();
    // A theme may leave the container colours unset; the fill and the text colour each fall back
    // on their own to the primary pair.
    QColor fill = scheme.primaryContainer.isValid() ? scheme.primaryContainer : scheme.primary;
    const QColor fg = on ? (scheme.onPrimaryContainer.isValid() ? scheme.onPrimaryContainer : scheme.onPrimary)
                         : scheme.onSurfaceVariant;
    // level_ scales the fill's own alpha, so only the background fades. The text colour, the bold
    // font and the dot follow isChecked() and change at once.
    if (level_ > 0.0) {
      QPainterPath path;
      path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
      fill.setAlphaF(fill.alphaF() * level_);
      p.fillPath(path, fill);
    }
    ui::paintLucideIcon(p, QRectF(10, (height() - 16) / 2.0, 16, 16), icon_, fg, 15);
    QFont f = font();
    f.setBold(on);
    p.setFont(f);
    p.setPen(fg);
    const int textLeft = 32;
    const int textWidth = QFontMetrics(f).horizontalAdvance(text());
    p.drawText(QRect(textLeft, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (on) {
      p.setBrush(fg);
      p.setPen(Qt::NoPen);
      p.drawEllipse(QPointF(textLeft + textWidth + 9, height() / 2.0), 2.5, 2.5);
    }
  }

 private:
  ui::LucideIcon icon_;
  QVariantAnimation* fade_;
  double level_ = 0.0;
};

// A column's values day by day, on a page of their own.
void openMetricGraph(const training::TrainingSessionScreens& screens, std::shared_ptr<const core::VadavuvMetricQuery> engine,
                     const QString& metric, const QString& title, const DateTimeRange& range,
                     const std::vector<ui::VadavuvFilter>& filters) {
  ui::components::SimpleGraphQueryInputs inputs;
  inputs.metric = metric;
  inputs.range = range;
  inputs.title = title;
  inputs.type = ui::components::SimpleGraphType::bar;
  // The filters arrive by reference and are copied into a shared list here, because the graph
  // lives on after this call returns.
  inputs.filters = std::make_shared<const std::vector<ui::VadavuvFilter>>(filters);
  auto* graph = new ui::components::SimpleGraphWithQuery(std::move(engine), std::move(inputs));
  graph->setMinimumSize(640, 440);
  screens.openInDetail(graph, l10n::uiText(l10n::ExplorerText::explorerGraphPrefix) + title);
}

}  // namespace

ExplorerGraphTimeSpans::ExplorerGraphTimeSpans(SessionExplorerState* state) : state_(state) {}

void ExplorerGraphTimeSpans::setSessionStartTime(const QString& chartId, const QDateTime& time) {
  // The QPointer turns null when the page deletes its state. A session graph can hold this
  // listener longer than that, and its report then raises instead of writing to a deleted object.
  if (!state_) throw std::runtime_error("the sessions explorer is closed");
  state_->setSessionStartTime(chartId, time);
}

void ExplorerGraphTimeSpans::setSessionEndTime(const QString& chartId, const QDateTime& time) {
  if (!state_) throw std::runtime_error("the sessions explorer is closed");
  state_->setSessionEndTime(chartId, time);
}

void ExplorerTabController::setIndex(int index) {
  if (index == index_) return;
  // Stored before the signal, so a slot that reads index() sees the new tab. Setting the current
  // index again emits nothing. The range is not checked here; showTab deals with an index that has
  // no page.
  index_ = index;
  Q_EMIT indexChanged(index);
}

SessionExplorerPageWithDrawer::SessionExplorerPageWithDrawer(SessionExplorerServices services,
                                                             SessionContextMenuServices menuServices,
                                                             std::shared_ptr<ExplorerTabController> tabs,
                                                             MyRoutesTabBuilder myRoutes, training::SessionMapServices map,
                                                             QWidget* parent)
    : QWidget(parent), tabs_(tabs ? std::move(tabs) : std::make_shared<ExplorerTabController>()) {
  setObjectName(QStringLiteral("sessionExplorerPage"));
  // A child of the page, so Qt deletes it with the page. It has to exist before the workbench,
  // which takes the pointer.
  state_ = new SessionExplorerState(std::move(services), this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  stack_ = new QStackedWidget(this);
  workbench_ = new SessionExplorerWorkbenchWidget(state_, std::move(menuServices), std::move(map), stack_);
  // Positions in the stack are the controller's indices, so the workbench must be added first to
  // be 0 and the routes page second to be 1.
  stack_->addWidget(workbench_);
  if (myRoutes) {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 0);
    row->setSpacing(8);
    sessionsButton_ = new ExplorerTabButton(l10n::uiText(l10n::ExplorerText::explorerSessions), ui::LucideIcon::activity, bar);
    sessionsButton_->setObjectName(QStringLiteral("explorerSessionsTab"));
    connect(sessionsButton_, &QAbstractButton::clicked, this, [this] { tabs_->switchToSessions(); });
    routesButton_ = new ExplorerTabButton(l10n::uiText(l10n::ExplorerText::explorerMyRoutes), ui::LucideIcon::route, bar);
    routesButton_->setObjectName(QStringLiteral("explorerRoutesTab"));
    connect(routesButton_, &QAbstractButton::clicked, this, [this] { tabs_->switchToMyRoutes(); });
    row->addWidget(sessionsButton_);
    row->addWidget(routesButton_);
    row->addStretch(1);
    layout->addWidget(bar);
    tabRow_ = bar;
    // The routes page gets a weak pointer: holding the callback does not keep the controller
    // alive, and calling it after the controller is gone does nothing.
    std::weak_ptr<ExplorerTabController> weakTabs = tabs_;
    QWidget* routes = myRoutes([weakTabs] {
      if (auto t = weakTabs.lock()) t->switchToSessions();
    });
    // A builder may return null. The stack then holds one page, and showTab(1) falls back to the
    // sessions.
    if (routes) stack_->addWidget(routes);
  }
  layout->addWidget(stack_, 1);
  connect(tabs_.get(), &ExplorerTabController::indexChanged, this, [this](int index) { showTab(index); });
  // A shared controller may already stand at 1 from an earlier page and emits no signal for that,
  // so the first tab is shown by a direct call.
  showTab(tabs_->index());
  // Started after the workbench is built, so whatever the state reports from here on finds the
  // workbench in place.
  state_->start();
}

SessionExplorerPageWithDrawer::~SessionExplorerPageWithDrawer() = default;

void SessionExplorerPageWithDrawer::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Restoring a minimised window also arrives here although hideEvent skipped the minimising, so
  // setShown(true) can come twice with no false between.
  if (state_) state_->setShown(true);
}

void SessionExplorerPageWithDrawer::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A minimised window keeps its page: only another page in its place hides it.
  if (state_ && !event->spontaneous()) state_->setShown(false);
}

void SessionExplorerPageWithDrawer::setOwnTabsShown(bool shown) {
  // There is no row when the page was built without a routes tab; the call then does nothing.
  if (tabRow_) tabRow_->setVisible(shown);
}

// The controller must not be null here: the page makes its own when given none, but this widget
// uses the pointer as it is.
ExplorerTopBarTabs::ExplorerTopBarTabs(std::shared_ptr<ExplorerTabController> tabs, QWidget* parent)
    : QWidget(parent), tabs_(std::move(tabs)) {
  setObjectName(QStringLiteral("explorerTopBarTabs"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  sessions_ = new ExplorerTabButton(l10n::uiText(l10n::ExplorerText::explorerSessions), ui::LucideIcon::activity, this);
  sessions_->setObjectName(QStringLiteral("topBarSessionsTab"));
  routes_ = new ExplorerTabButton(l10n::uiText(l10n::ExplorerText::explorerMyRoutes), ui::LucideIcon::route, this);
  routes_->setObjectName(QStringLiteral("topBarRoutesTab"));
  row->addWidget(sessions_);
  row->addWidget(routes_);
  const auto show = [this](int index) {
    sessions_->setChecked(index == 0);
    routes_->setChecked(index == 1);
  };
  // Clicking the selected tab has already unchecked it, and the controller stays silent because
  // the index is unchanged. Calling show again puts the check back.
  connect(sessions_, &QAbstractButton::clicked, this, [this, show] {
    tabs_->switchToSessions();
    show(tabs_->index());
  });
  connect(routes_, &QAbstractButton::clicked, this, [this, show] {
    tabs_->switchToMyRoutes();
    show(tabs_->index());
  });
  connect(tabs_.get(), &ExplorerTabController::indexChanged, this, show);
  show(tabs_->index());
}

void SessionExplorerPageWithDrawer::showTab(int index) {
  // With the workbench as the only page, count() is 1 and index 1 becomes 0. Only the display
  // falls back: the controller keeps 1, so a later page that has a routes tab opens on it.
  const int shown = index >= 0 && index < stack_->count() ? index : 0;
  stack_->setCurrentIndex(shown);
  if (sessionsButton_) sessionsButton_->setChecked(shown == 0);
  if (routesButton_) routesButton_->setChecked(shown == 1);
}

// The page is returned without a parent, so the caller has to place it in a parent or delete it.
QWidget* buildSessionExplorerPage(SessionExplorerPageServices page, MyRoutesTabBuilder myRoutes) {
  SessionExplorerServices services;
  if (auto engine = page.engine) {
    services.runQuery = [engine](const QStringList& metrics, const DateTimeRange& range,
                                 const core::MetricQueryOptions& options) {
      return engine->queryAsync(metrics, range, options);
    };
  }
  services.metrics = page.metrics;
  // The explorer opens on the range the user last chose.
  if (auto preferences = platform::preferencesStore()) {
    // Static, so both lambdas can use the key without capturing it and after this function has
    // returned.
    static const QString key = QStringLiteral("sessionExplorer.timeRange");
    services.loadTimeRange = [preferences]() -> std::optional<Json> {
      const auto text = preferences->getString(key);
      if (!text) return std::nullopt;
      // Parses without exceptions. Broken text yields a discarded value and is treated like a
      // range that was never saved.
      Json map = Json::parse(text->toStdString(), nullptr, false);
      if (map.is_discarded()) return std::nullopt;
      return map;
    };
    services.saveTimeRange = [preferences](const Json& map) {
      preferences->setString(key, QString::fromStdString(map.dump()));
    };
  }
  services.sessionScripts = page.sessionScripts;
  SessionContextMenuServices menu;
  const training::TrainingSessionScreens sessions = page.sessions;
  menu.openSession = sessions.sessionOpener();
  if (auto database = page.database) {
    const training::TrainingServices training = page.training;
    auto* store = new training::DatabaseSessionTagStore(*database);
    // The store is built on a plain reference to the database. The deleter captures the shared
    // pointer, so the database outlives the store even when the last holder of the tags is a menu
    // callback that runs after the page's services are gone.
    auto tags = std::shared_ptr<training::SessionTagStore>(store, [database](training::SessionTagStore* s) { delete s; });
    services.tags = tags;
    menu.tags = tags;
    auto remove = training::deleteTrainingSession(*database, training);
    // remove was made from a reference to the database; capturing the shared pointer beside it
    // keeps that reference valid while the callback exists.
    services.deleteSession = [database, remove](const QString& id) { remove(id); };
    services.watchSessions = [database](QObject* context, std::function<void()> onChange) {
      // A tag placed or removed elsewhere (the session's page, the palette) is the rows' too.
      database->watch({QStringLiteral("training_sessions"), QStringLiteral("tags")}, context, std::move(onChange));
    };
    services.oldestSessionStart = [database]() -> std::optional<QDateTime> {
      // MIN over an empty table still gives one row, holding null. The check for qint64 below
      // catches that case, which rows.empty() alone would let through. The stored value is in
      // seconds.
      const auto rows = database->select(QStringLiteral("SELECT MIN(start_time) AS oldest FROM training_sessions"));
      const auto* oldest = rows.empty() ? nullptr : rows.front().find(QStringLiteral("oldest"));
      if (!oldest || !std::holds_alternative<qint64>(*oldest)) return std::nullopt;
      return QDateTime::fromSecsSinceEpoch(std::get<qint64>(*oldest));
    };
    auto analytical = page.analytical;
    services.loadWorkbench = [database, analytical](const QStringList& ids) {
      // Runs on the work pool, so the caller's thread does not wait for the queries. The ids are
      // captured by value because the caller's list may be gone by then.
      return QtConcurrent::run(workPool(), [database, analytical, ids] {
        WorkbenchLoadResult result;
        try {
          result.records = getTrainingSessionsForWorkbench(*database, analytical.get(), ids);
          attachWorkbenchSamples(analytical.get(), result.records);
        } catch (const std::exception& e) {
          // The sessions may already be loaded when reading their samples throws. Clearing them
          // means a failed result carries an error and no half-filled records.
          result.records.clear();
          result.error = QString::fromUtf8(e.what());
        }
        return result;
      });
    };
    auto athlete = page.athleteSettings;
    const training::TrimmedSessionSaver saver = training::trimmedSessionStorage(*database, training);
    menu.findSimilar = [flow = training::similarSessionsFlow(database, training, tags)](const QString& id, QWidget* screen) {
      flow(screen, id);
    };
    menu.assignTags = [database, training, tags](const QString& id, QWidget* screen) {
      // The dialog needs the session's start, which the menu passes no value for. A session
      // deleted in the meantime gives no row, and nothing opens.
      const auto rows = database->select(QStringLiteral("SELECT start_time FROM training_sessions WHERE id = ?"), {id});
      const auto* start = rows.empty() ? nullptr : rows.front().find(QStringLiteral("start_time"));
      if (!start || !std::holds_alternative<qint64>(*start)) return;
      training::assignSessionTags(screen, database, training, tags, id,
                                  QDateTime::fromSecsSinceEpoch(std::get<qint64>(*start)));
    };
    menu.clipSession = [database, training, saver, athlete, sessions](const QString& id) {
      // The call returns a loader, and the trailing parentheses run it at once. A session that no
      // longer exists gives an empty list and no trim view.
      const auto found = training::getTrainingSessionsByIds(*database, training, {id})();
      if (found.empty()) return;
      training::openTrimView(found.front(), saver, [](const training::SavedTrim&) {}, athlete, nullptr, {},
                             sessions.screens());
    };
  }
  if (auto engine = page.engine) {
    // Set outside the database block because a graph needs the engine alone, so it is offered
    // without a database too.
    menu.showMetricGraph = [sessions, engine](const QString& metric, const QString& title, const DateTimeRange& range,
                                              const std::vector<ui::VadavuvFilter>& filters) {
      openMetricGraph(sessions, engine, metric, title, range, filters);
    };
  }
  services.hoverBus = page.hoverBus;
  // The state is created inside this constructor, so the time span listener below can be made only
  // afterwards. It watches the state without owning it.
  auto* built = new SessionExplorerPageWithDrawer(std::move(services), std::move(menu), page.tabs, std::move(myRoutes),
                                                  std::move(page.map));
  // Session graphs opened from here report their time spans to this page's state.
  if (page.reportGraphTimeSpans)
    page.reportGraphTimeSpans(std::make_shared<ExplorerGraphTimeSpans>(built->state()));
  return built;
}

}  // namespace vadavuv::explorer

#include "moc_session_explorer_page.cpp"
