/*
 * Assembles the home page: optional top actions, the edit banner, the sleep notice and a body that
 * holds the current dashboard view beside the side panel, with the docked composer placed over it.
 * The layout notifier drives the page: each change updates the notices, swaps the view if another
 * type is wanted and refreshes the composer. Resizing goes through the same steps on a later
 * event-loop turn. Dialogs, tiles and composers call back through functions that hold a guarded
 * pointer to the page, so a call arriving after its end does nothing.
 */
#include "features/home/home_page.h"

#include "features/home/assistant/ai_composer_notifier.h"
#include "features/home/assistant/home_composer_cards.h"
#include "features/home/assistant/home_docked_composer.h"
#include "features/home/assistant/home_side_panel_host.h"
#include "features/home/assistant/overlay_manager.h"
#include "features/home/assistant/widget_chat_interfaces.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/grid/dashboard_grid.h"
#include "features/home/lanes/home_lane_dashboard_view.h"
#include "features/home/top_actions/home_page_top_actions.h"
#include "l10n/texts/home_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/layout/layout_builder.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vadavuv::home {
namespace {

// Edit mode on a phone-sized window: what dragging does, and "Done" (which saves).
QWidget* buildEditBanner(const std::shared_ptr<HomePageController>& controller, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* banner = new QWidget(parent);
  banner->setObjectName(QStringLiteral("editBanner"));
  // A plain QWidget paints its palette's window colour only with this set; without it the green
  // tint would not show.
  banner->setAutoFillBackground(true);
  QPalette palette = banner->palette();
  palette.setColor(QPalette::Window, ui::withOpacity(QColor(0x4C, 0xAF, 0x50), 0.12));
  banner->setPalette(palette);
  auto* text = new QLabel(l10n::uiText(l10n::HomeText::homeEditingBanner), banner);
  QFont font = theme.bodySmall.font();
  font.setPointSizeF(12 * 0.75);
  font.setWeight(QFont::Medium);
  text->setFont(font);
  auto* done = new ui::VadavuvTextButton(l10n::uiText(l10n::HomeText::homeDone), banner);
  done->setObjectName(QStringLiteral("editBannerDone"));
  // The button must not keep the controller alive, so both the handler and the delayed call hold
  // it weakly and look again before use.
  std::weak_ptr<HomePageController> weak = controller;
  done->setOnPressed([weak] {
    auto c = weak.lock();
    if (!c) return;
    // The save runs after the button's handler has returned, since leaving edit mode can hide the
    // banner the button sits in. With the controller as context the call is dropped if the
    // controller is gone by then.
    QTimer::singleShot(0, c.get(), [weak] {
      if (auto c2 = weak.lock()) {
        // Edit mode ends only when the save succeeded; after a failure the user stays in it with
        // the changes still on screen.
        if (c2->dashboards().save().isSuccess()) c2->dashboards().setEditMode(false);
      }
    });
  });
  ui::Row{ui::Margins{12, 6, 12, 6}, ui::LayoutItem(text).stretch(1), done}.attachTo(banner);
  return banner;
}

QLabel* buildSleepNotice(QWidget* parent) {
  auto* notice = new QLabel(l10n::uiText(l10n::HomeText::homeWaitingForSleep), parent);
  notice->setTextFormat(Qt::PlainText);
  notice->setObjectName(QStringLiteral("sleepDataNotice"));
  notice->setWordWrap(true);
  notice->setContentsMargins(16, 8, 16, 0);
  notice->setFont(ui::currentTheme().bodyMedium.font());
  return notice;
}

}  // namespace

// True when at least one widget names a data source and every named source is sleep. Widgets with
// neither a query nor an entity selection are passed over, so a dashboard made only of those gives
// false.
bool dashboardReadsOnlySleep(const std::vector<VadavuvWidgetSpecV2>& widgets) {
  bool sleep = false;
  for (const auto& w : widgets) {
    QStringList domains;
    if (const auto* query = w.data.analyticsQuery()) {
      for (const auto& m : query->metrics) {
        // The domain is the part before the first dot: a metric "sleep.duration" counts as
        // "sleep". Empty metric names are left out, otherwise they would count as another domain.
        if (!m.metric.isEmpty()) domains << m.metric.section(QLatin1Char('.'), 0, 0);
      }
      if (query->dataset && !query->dataset->isEmpty()) domains << *query->dataset;
    } else if (const auto* selection = w.data.entitySelection()) {
      domains << selection->source;
    }
    for (const QString& d : domains) {
      // One other domain settles the answer, because such a dashboard has something to show
      // without sleep data.
      if (d != QLatin1String("sleep")) return false;
      sleep = true;
    }
  }
  return sleep;
}

HomePage::HomePage(HomePageEnvironment environment, QWidget* parent) : QWidget(parent), env_(std::move(environment)) {
  setObjectName(QStringLiteral("home_page_scaffold"));
  // The standard dialogs are filled in first, because the actions and buttons created below open
  // them through env_.dialogs.
  fillStandardDashboardDialogs(env_.dialogs, env_.controller);
  actions_ = HomeDashboardActions::create(env_.controller, callbacks());
  notifier_ = new HomeDashboardLayoutNotifier(env_.controller, this);
  cards_ = new HomeComposerCards(env_.controller, env_.assistant, this);
  // The lambdas below are handed to objects that may call late, so they check this guarded pointer
  // rather than capture `this`.
  QPointer<HomePage> self(this);

  QWidget* header = nullptr;
  // When the surrounding shell shows the top actions, no header is made and the null pointer is
  // passed to the column below.
  if (!env_.topActionsInShell) {
    header = new QWidget(this);
    auto* topActions = new HomePageTopActions(env_.controller, env_.dialogs,
                                              [self] {
                                                if (self) openHomeAddWidgetDialog(self->env_.controller, self->env_.dialogs, self->window(), std::nullopt, std::nullopt, false);
                                              },
                                              header);
    ui::Row{ui::Margins{16, 12, 16, 0}, topActions}.attachTo(header);
  }
  banner_ = buildEditBanner(env_.controller, this);
  banner_->hide();
  sleepNotice_ = buildSleepNotice(this);
  sleepNotice_->hide();
  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("homeBody"));
  // The side panel and the composer are positioned by hand, so the page has to see the body's
  // resizes; eventFilter() answers them.
  body_->installEventFilter(this);
  dashColumn_ = ui::Column{ui::Spacing{0}}.build();
  auto* bodyRow = ui::Row{ui::Spacing{0}, ui::LayoutItem(dashColumn_).stretch(1)}.attachTo(body_);
  ui::Column{ui::Spacing{0}, header, banner_, sleepNotice_, ui::Space{12}, ui::LayoutItem(body_).stretch(1)}.attachTo(this);

  // The side panel is made before the docked composer, whose hooks ask it whether it is shown.
  side_ = new HomeSidePanelHost(env_.controller, env_.sidePanel, body_, bodyRow);
  HomeDockedComposer::Hooks hooks;
  // The docked composer is wanted only with an assistant, on a window above phone size, for a
  // loaded dashboard that has widgets, and while the side panel is not shown.
  hooks.wanted = [self] {
    return self && self->env_.assistant && !ui::app_layout::isMobileSize(self.data()) && self->notifier_->dashboard() &&
           !self->notifier_->dashboard()->widgets.empty() && !self->side_->shown();
  };
  hooks.buildCreator = [self](qint64 lane, qint64 section, QWidget* parent) {
    return self ? self->cards_->buildCreator(lane, section, parent, true) : nullptr;
  };
  hooks.attachToChat = [self](const VadavuvWidgetSpecV2& spec) {
    if (self) self->attachWidgetToAiChat(spec);
  };
  // The toggle hook stays empty without a side panel.
  if (env_.sidePanel) {
    hooks.toggleSidePanel = [self] {
      if (self) self->side_->composer()->toggleSidePanel();
    };
  }
  // The composer follows the dashboard view's width, which can be less than the body's when the
  // side panel shares the row. Before the first view exists the body's width stands in.
  hooks.width = [self] { return self ? (self->dashboardView_ ? self->dashboardView_->width() : self->body_->width()) : 0; };
  hooks.heightChanged = [self] {
    if (self) self->applyBottomPadding();
  };
  docked_ = new HomeDockedComposer(env_.controller, std::move(hooks), body_);

  // Connected after docked_ is made, because the handler uses it.
  connect(notifier_, &HomeDashboardLayoutNotifier::changed, this, [this] {
    updateNotices();
    refreshView();
    docked_->update();
  });
  connect(side_->composer(), &AiComposerNotifier::changed, this, &HomePage::updateComposers);
  // While the copy card is shown the composer slides out of its way, and the dashboard no longer
  // reserves room for it.
  copyStateSubscription_ = env_.controller->overlayManager()->copyWithAdditionsState.listen([self](const auto&) {
    if (!self) return;
    self->docked_->slideAway(self->copyCardShown());
    self->applyBottomPadding();
  });
  // The first view is built only now because refreshView() ends in applyBottomPadding() and
  // docked_->place(), which both need the composer.
  refreshView();
  updateNotices();
  docked_->update();
  // The controller's notices (an unreadable file, a failed write) show on this page's window,
  // those raised before the page existed included.
  noticesSubscription_ = env_.controller->notices().pending.listen([self](const auto& notices) {
    // Queued so that the toast is not raised from within the controller's notification, where
    // take() would change the notices being delivered.
    if (!notices.empty() && self) QMetaObject::invokeMethod(self.data(), [self] { if (self) self->showPendingNotices(); }, Qt::QueuedConnection);
  });
  QMetaObject::invokeMethod(this, [self] { if (self) self->showPendingNotices(); }, Qt::QueuedConnection);
}

// Each callback reads env_ and the members when it is called, not when it is created, so this can
// run in the constructor before cards_, side_ and docked_ exist.
HomePageCallbacks HomePage::callbacks() {
  HomePageCallbacks callbacks;
  QPointer<HomePage> self(this);
  callbacks.openWidgetEditor = [self](const VadavuvWidgetSpecV2& spec, const QString&) {
    if (self) openHomeWidgetEditor(self->env_.controller, self->env_.dialogs, self->window(), spec);
  };
  callbacks.showFullScreen = [self](const VadavuvWidgetSpecV2& spec, QWidget*) {
    if (self) showHomeWidgetFullScreen(self->env_.tileContent, self->window(), spec);
  };
  callbacks.openDataPointInDetail = env_.openDataPointInDetail;
  callbacks.openAddWidgetDialog = [self](std::optional<qint64> lane, std::optional<qint64> section, bool top) {
    if (self) openHomeAddWidgetDialog(self->env_.controller, self->env_.dialogs, self->window(), lane, section, top);
  };
  callbacks.copyWithAdditions = [self](const VadavuvWidgetSpecV2& spec, std::optional<QRect> anchor) {
    if (self) self->cards_->showCopyWithAdditions(spec, anchor);
  };
  callbacks.attachWidgetToAiChat = [self](const VadavuvWidgetSpecV2& spec) {
    if (self) self->attachWidgetToAiChat(spec);
  };
  callbacks.exportWidget = [self](const VadavuvWidgetSpecV2& spec) {
    // Exporting is optional: without a handler in the dialogs the action does nothing.
    if (self && self->env_.dialogs.exportWidget) self->env_.dialogs.exportWidget(self->window(), spec);
  };
  return callbacks;
}

void HomePage::showPendingNotices() {
  const auto notices = env_.controller->notices().take();
  // Several queued calls can arrive for the same notices; those that find none left end here.
  if (notices.empty()) return;
  // One toast at a time shows on a window: several notices share it.
  QStringList messages;
  for (const auto& notice : notices) messages << notice.message;
  // A title shared by all notices is kept; mixed ones get the general "dashboards" title, with the
  // messages one per line.
  const bool sameTitle = std::all_of(notices.begin(), notices.end(), [&](const auto& n) { return n.title == notices.front().title; });
  ui::showVadavuvErrorSnackbar(window(), sameTitle ? notices.front().title : l10n::uiText(l10n::HomeText::homeDashboards),
                               messages.join(QLatin1Char('\n')));
}

// The widget goes to the side panel's composer when that panel is available, and otherwise to the
// docked one.
void HomePage::attachWidgetToAiChat(const VadavuvWidgetSpecV2& spec) {
  if (side_->available()) {
    side_->attach(spec);
  } else {
    docked_->attach(spec);
  }
}

// The side panel is updated first, because whether the docked composer is wanted depends on the
// panel being shown.
void HomePage::updateComposers() {
  side_->update();
  docked_->update();
}

bool HomePage::eventFilter(QObject* watched, QEvent* event) {
  // The dashboard's own resize too: a view just made is laid out after the composer was placed.
  if ((watched == body_ || (dashboardView_ && watched == dashboardView_.data())) && event->type() == QEvent::Resize) {
    side_->place();
    docked_->place();
  }
  // The event is only observed: passing it to the base class lets the body and the view handle
  // their resize as usual.
  return QWidget::eventFilter(watched, event);
}

bool HomePage::copyCardShown() const {
  // Narrower windows show no copy card (only the state is set), so nothing makes room for one.
  return env_.controller->overlayManager()->copyWithAdditionsState().has_value() &&
         window()->width() >= BaseAiChatOverlay::kMinWindowWidth;
}

// The padding keeps the last tiles clear of the composer. The view is either a grid, a lane view
// or something else, so at most one cast succeeds; qobject_cast gives null for a null view as
// well.
void HomePage::applyBottomPadding() {
  const double padding = copyCardShown() ? 0.0 : docked_->padding();
  if (auto* grid = qobject_cast<DashboardGrid*>(dashboardView_)) grid->setBottomPadding(padding);
  if (auto* lanes = qobject_cast<HomeLaneDashboardView*>(dashboardView_)) lanes->setBottomPadding(padding);
}

HomePage::~HomePage() = default;

// The order matters: the size is tested before the layout type, so a lane dashboard on a
// phone-sized window gets the phone list and not the lanes.
HomePage::View HomePage::chooseView() const {
  if (!notifier_->dashboard()) return View::loading;
  if (ui::app_layout::isMobileSize(this)) return View::phoneList;
  if (notifier_->dashboard()->layoutType == DashboardLayoutType::lane) return View::lanes;
  return View::grid;
}

void HomePage::updateNotices() {
  // The banner belongs to phone-sized windows, so it needs both the size and edit mode.
  banner_->setVisible(ui::app_layout::isMobileSize(this) && notifier_->isEditMode());
  const auto& d = notifier_->dashboard();
  // The sleep check is an optional function: it is tested first and called last, so it runs only
  // for a dashboard that reads nothing but sleep.
  const bool waiting = env_.hasSleepData && d && dashboardReadsOnlySleep(d->widgets) && !env_.hasSleepData();
  sleepNotice_->setVisible(waiting);
}

void HomePage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The data refresh is told whether the page is on screen; showEvent() and hideEvent() must stay
  // a pair, or it would go on with the wrong state.
  if (env_.controller) env_.controller->dataRefresh().setPageShown(true);
}

void HomePage::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (env_.controller) env_.controller->dataRefresh().setPageShown(false);
}

void HomePage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  banner_->setVisible(ui::app_layout::isMobileSize(this) && notifier_->isEditMode());
  // The view swap and the placement wait until this resize has been handled. With the page as
  // context the call is dropped if the page is destroyed first.
  QTimer::singleShot(0, this, [this] {
    // The view is replaced only when the new size calls for another type, such as crossing the
    // phone limit; otherwise its tiles survive the resize.
    if (chooseView() != view_) refreshView();
    updateComposers();
    docked_->slideAway(copyCardShown());
    applyBottomPadding();
  });
}

void HomePage::refreshView() {
  const View wanted = chooseView();
  // A view of the right type is kept, since it follows dashboard changes by itself.
  if (wanted == view_ && dashboardView_) return;
  if (dashboardView_) {
    dashColumn_->removeWidget(dashboardView_);
    dashboardView_->hide();
    // Deleted later because this can run inside the notifier's change signal, to which the old
    // grid is connected too. It is taken out of the layout and hidden at once, so the two views
    // never show together.
    dashboardView_->deleteLater();
  }
  view_ = wanted;
  dashboardView_ = buildView(wanted);
  // The new view's own resizes must reach eventFilter(), because its final width is known only
  // after it has been laid out.
  if (dashboardView_) dashboardView_->installEventFilter(this);
  dashColumn_->addWidget(dashboardView_, 1);
  // A new view starts without the composer's padding, so it is set again here, and the composer is
  // then placed for the new view.
  applyBottomPadding();
  docked_->place();
}

}  // namespace vadavuv::home

#include "moc_home_page.cpp"
