#include "features/metrics/screens/metrics_explorer_page.h"

#include "features/metrics/screens/metrics_screen_icons.h"

#include "common_components/graph/multidata/graph_with_control_buttons.h"
#include "features/assistant/screens/agent_chat_app.h"
#include "features/metrics/screens/add_widget_to_dashboard_content.h"
#include "features/metrics/screens/controllers/metrics_page_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/metrics_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <algorithm>
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"
#include "vadavuv_ui_library/layout/flow_layout.h"

#include <functional>
#include <QDialog>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QHBoxLayout>
#include <QPainter>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <exception>

namespace vadavuv::metrics {

namespace {

constexpr int kListGraphHeight = 440;
constexpr int kGridGraphHeight = 220;
constexpr int kChatPanelWidth = 720;
constexpr int kChatWidth = 684;
constexpr int kMetricsPageAnimationMs = 300;

// Keeps its content laid out at the full panel width while its own width runs open or shut,
// so the chat is clipped rather than squeezed.
class MetricsChatClip : public QWidget {
 public:
  using QWidget::QWidget;
  QWidget* content = nullptr;
  QWidget* close = nullptr;
  int contentWidth = kChatPanelWidth;

  void place() {
    if (content) content->setGeometry(0, 0, contentWidth, height());
    if (close && !close->isHidden()) {
      close->move(contentWidth - close->width() - 12, 12);
      close->raise();
    }
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    place();
  }
  // Opaque: on a phone the panel lies over the page, which would show through it.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ui::currentTheme().colorScheme.surface);
  }
};
constexpr int kPickerMaxWidth = 380;

}  // namespace

MetricsExplorerPage::MetricsExplorerPage(std::shared_ptr<MetricsPageController> controller,
                                         std::shared_ptr<assistant::AgentChatSessionStore> chats, QWidget* parent,
                                         PagePusher pushPage)
    : QWidget(parent), chats_(std::move(chats)), pushPage_(std::move(pushPage)), controller_(std::move(controller)) {
  setObjectName(QStringLiteral("metricsExplorerPage"));
  controller_->initialize();

  const auto& theme = ui::currentTheme();
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* clip = new MetricsChatClip(this);
  chatPanel_ = clip;
  chatPanel_->setObjectName(QStringLiteral("metricsChatPanel"));
  chatPanel_->setFixedWidth(0);
  chatContent_ = new QWidget(chatPanel_);
  chatContent_->setObjectName(QStringLiteral("metricsChatContent"));
  clip->content = chatContent_;
  auto* chatRow = new QHBoxLayout(chatContent_);
  chatRow->setContentsMargins(0, 8, 0, 8);
  chatRow->setSpacing(0);
  // On a phone-sized window the panel covers the page, so it carries its own close button.
  auto* closeChat = new ui::VadavuvIconButton(ui::LucideIcon::x, 16, true, chatPanel_);
  closeChat->setObjectName(QStringLiteral("metricsChatClose"));
  closeChat->setTooltipText(l10n::uiText(l10n::CommonText::commonClose));
  closeChat->setOnPressed([this] { controller_->isChatOpen.set(false); });
  closeChat->resize(closeChat->sizeHint());
  closeChat->hide();
  clip->close = closeChat;
  chatPanel_->hide();
  outer->addWidget(chatPanel_);
  chatAnimation_ = new QVariantAnimation(this);
  chatAnimation_->setDuration(kMetricsPageAnimationMs);
  chatAnimation_->setEasingCurve(QEasingCurve::InOutCubic);
  connect(chatAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    const int width = v.toInt();
    chatPanel_->setFixedWidth(width);
    chatPanel_->setVisible(width > 0);
  });
  auto* scroll = new QScrollArea(this);
  scroll_ = scroll;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll, 1);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(24, 20, 24, 20);
  column->setSpacing(12);
  auto* title = new QLabel(l10n::uiText(l10n::MetricsText::metricsTitle), content);
  title->setFont(theme.titleLarge.font());
  column->addWidget(title);

  actions_ = new QWidget(content);
  flow_ = new ui::FlowLayout(actions_, 8, 8);
  flow_->setContentsMargins(0, 0, 0, 0);
  column->addWidget(actions_);
  rebuildActions();

  framesHost_ = new QWidget(content);
  framesHost_->setObjectName(QStringLiteral("metricsGraphs"));
  framesLayout_ = new QVBoxLayout(framesHost_);
  framesLayout_->setContentsMargins(0, 0, 0, 0);
  framesLayout_->setSpacing(16);
  column->addWidget(framesHost_);
  layoutFade_ = new QVariantAnimation(this);
  layoutFade_->setDuration(kMetricsPageAnimationMs);
  layoutFade_->setEasingCurve(QEasingCurve::InOutCubic);
  layoutFade_->setStartValue(1.0);
  layoutFade_->setEndValue(0.0);
  connect(layoutFade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    if (!fadeStill_) return;
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(fadeStill_->graphicsEffect())) effect->setOpacity(v.toDouble());
  });
  connect(layoutFade_, &QVariantAnimation::finished, this, [this] {
    if (fadeStill_) fadeStill_->deleteLater();
    fadeStill_ = nullptr;
  });
  column->addStretch(1);
  scroll->setWidget(content);

  subscriptions_.push_back(controller_->graphs.listen([this](const auto&) { queueSync(); }));
  subscriptions_.push_back(controller_->graphData.listen([this](const auto&) { queueSync(); }));
  subscriptions_.push_back(controller_->globalTimeRange.listen([this](const auto&) { queueSync(); }));
  subscriptions_.push_back(controller_->layoutMode.listen([this](const auto&) {
    queueSync();
    rebuildActions();
  }));
  subscriptions_.push_back(controller_->savedViews.listen([this](const auto&) { rebuildActions(); }));
  subscriptions_.push_back(controller_->selectedSavedView.listen([this](const auto&) { rebuildActions(); }));
  subscriptions_.push_back(controller_->savedViewsProblem.listen([this](const auto&) { rebuildActions(); }));
  subscriptions_.push_back(controller_->isChatOpen.listen([this](bool open) { showChat(open); }));
  showChat(controller_->isChatOpen());
  // The page opens as it was left, without running the panel open again.
  chatAnimation_->stop();
  chatPanel_->setFixedWidth(controller_->isChatOpen() && chat_ ? chatPanelWidth() : 0);
  chatPanel_->setVisible(controller_->isChatOpen() && chat_);
  syncFrames();
}

// The controller outlives the page (the registry keeps it).
MetricsExplorerPage::~MetricsExplorerPage() { controller_->setShown(false); }

std::vector<ui::components::DataGraphWithControlButtons*> MetricsExplorerPage::frames() const {
  std::vector<ui::components::DataGraphWithControlButtons*> out;
  std::function<void(QLayout*)> collect = [&](QLayout* layout) {
    for (int i = 0; i < layout->count(); ++i) {
      QLayoutItem* item = layout->itemAt(i);
      if (auto* frame = qobject_cast<ui::components::DataGraphWithControlButtons*>(item->widget())) out.push_back(frame);
      else if (item->layout()) collect(item->layout());
    }
  };
  collect(framesLayout_);
  return out;
}

void MetricsExplorerPage::rebuildActions() {
  while (QLayoutItem* item = flow_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  chatButton_ = nullptr;
  viewPicker_ = nullptr;
  deleteView_ = saveView_ = updateView_ = layoutSwitch_ = nullptr;
  auto c = controller_;
  if (chats_) {
    auto* chat = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::sparkles, QStringLiteral("vadavuv.ai"), actions_);
    chat->setObjectName(QStringLiteral("metricsAssistant"));
    connect(chat, &QAbstractButton::clicked, this, [c] { c->toggleChat(); });
    flow_->addWidget(chat);
    chatButton_ = chat;
  }
  auto* add = new ui::VadavuvButton(l10n::uiText(l10n::MetricsText::metricsAddGraph), actions_);
  add->setObjectName(QStringLiteral("metricsAddGraph"));
  add->setIcon(ui::LucideIcon::plus);
  add->setOnPressed([c] { c->addGraph(); });
  flow_->addWidget(add);
  const auto views = controller_->savedViews();
  const auto selected = controller_->selectedSavedView();
  // Where the views would be, the reason there are none.
  if (const QString problem = controller_->savedViewsProblem(); !problem.isEmpty()) {
    auto* notice = new QLabel(problem, actions_);
    notice->setObjectName(QStringLiteral("metricsSavedViewsProblem"));
    notice->setWordWrap(true);
    flow_->addWidget(notice);
  }
  if (!views.empty()) {
    QStringList labels{l10n::uiText(l10n::MetricsText::metricsCurrentView)};
    int current = selected ? -1 : 0;
    for (std::size_t i = 0; i < views.size(); ++i) {
      labels << views[i].name;
      if (selected && selected->name == views[i].name) current = static_cast<int>(i) + 1;
    }
    viewPicker_ = new ui::VadavuvDropdownButton(labels, current, l10n::uiText(l10n::MetricsText::metricsSelectView), std::nullopt, 200, actions_);
    viewPicker_->setObjectName(QStringLiteral("metricsViewPicker"));
    viewPicker_->setOnChanged([this, c, views](int index) {
      // Rebuilding the row inside the picker's own handler would delete it under its feet.
      QMetaObject::invokeMethod(this, [c, views, index] {
        if (index <= 0) c->clearSelectedSavedView();
        else if (index - 1 < static_cast<int>(views.size())) c->loadSavedView(views[static_cast<std::size_t>(index - 1)]);
      }, Qt::QueuedConnection);
    });
    flow_->addWidget(viewPicker_);
    if (selected) {
      auto* remove = new ui::VadavuvIconButton(ui::LucideIcon::trash, 16, true, actions_);
      remove->setObjectName(QStringLiteral("metricsDeleteView"));
      remove->setTooltipText(l10n::uiText(l10n::MetricsText::metricsDeleteSelectedView));
      const SavedView view = *selected;
      connect(remove, &QAbstractButton::clicked, this, [this, view] {
        QMetaObject::invokeMethod(this, [this, view] { showDeleteViewDialog(view); }, Qt::QueuedConnection);
      });
      flow_->addWidget(remove);
      deleteView_ = remove;
    }
  }
  if (controller_->canSaveViews()) {
    auto* save = new ui::VadavuvButton(l10n::uiText(l10n::MetricsText::metricsSaveView), actions_);
    save->setObjectName(QStringLiteral("metricsSaveView"));
    save->setIcon(ui::LucideIcon::save);
    save->setOnPressed([this] { QMetaObject::invokeMethod(this, [this] { showSaveViewDialog(); }, Qt::QueuedConnection); });
    flow_->addWidget(save);
    saveView_ = save;
  }
  if (selected) {
    auto* update = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::refreshCw, l10n::uiText(l10n::MetricsText::metricsUpdateView), actions_);
    update->setObjectName(QStringLiteral("metricsUpdateView"));
    connect(update, &QAbstractButton::clicked, this, [this] {
      QMetaObject::invokeMethod(this, [this] { pressUpdateView(); }, Qt::QueuedConnection);
    });
    flow_->addWidget(update);
    updateView_ = update;
  }
  mobile_ = ui::isMobileSize(this);
  if (!mobile_) {
    const bool grid = controller_->layoutMode() == GraphLayoutMode::grid;
    auto* toggle = new ui::VadavuvIconButton(grid ? kLayoutGridIcon : kListIcon, 16, true, actions_);
    toggle->setObjectName(QStringLiteral("metricsLayoutSwitch"));
    toggle->setTooltipText(grid ? l10n::uiText(l10n::MetricsText::metricsListLayout) : l10n::uiText(l10n::MetricsText::metricsGridLayout));
    connect(toggle, &QAbstractButton::clicked, this, [this, c] {
      QMetaObject::invokeMethod(this, [c] { c->toggleLayoutMode(); }, Qt::QueuedConnection);
    });
    flow_->addWidget(toggle);
    layoutSwitch_ = toggle;
  }
  picker_ = new ui::VadavuvWidgetTimeRangePickerWithSettings(
      controller_->globalTimeRange().value_or(ui::VadavuvTimeRange::defaultTimeRange(QDateTime::currentDateTime())),
      true, actions_);
  picker_->setObjectName(QStringLiteral("metricsPageTimeRange"));
  picker_->setMaximumWidth(mobile_ ? QWIDGETSIZE_MAX : kPickerMaxWidth);
  picker_->setOnChanged([c](const ui::VadavuvTimeRange& range) { c->setDashboardWidgetTimeRange(range); });
  flow_->addWidget(picker_);
}

int MetricsExplorerPage::chatPanelWidth() const {
  return ui::app_layout::isMobileSize(this) ? std::max(1, std::min(kChatPanelWidth, width())) : kChatPanelWidth;
}

void MetricsExplorerPage::fitChatToWidth() {
  auto* clip = static_cast<MetricsChatClip*>(chatPanel_);
  const bool phone = ui::app_layout::isMobileSize(this);
  const int width = chatPanelWidth();
  // On a phone the panel lies over the page rather than beside it, so it never widens the page.
  auto* row = static_cast<QHBoxLayout*>(layout());
  if (phone != chatFloating_) {
    chatFloating_ = phone;
    if (phone) {
      row->removeWidget(chatPanel_);
    } else {
      chatPanel_->setMinimumHeight(0);
      chatPanel_->setMaximumHeight(QWIDGETSIZE_MAX);
      row->insertWidget(0, chatPanel_);
    }
  }
  if (chatFloating_) {
    chatPanel_->setFixedHeight(height());
    chatPanel_->move(0, 0);
    chatPanel_->raise();
  }
  clip->contentWidth = width;
  if (chat_) chat_->setFixedWidth(std::max(1, width - (kChatPanelWidth - kChatWidth)));
  if (clip->close) clip->close->setVisible(phone);
  if (controller_->isChatOpen() && chat_ && chatAnimation_->state() != QAbstractAnimation::Running) {
    chatPanel_->setFixedWidth(width);
  }
  clip->place();
}

void MetricsExplorerPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // What changed in the store while hidden is fetched now; then, before the first paint, the
  // frames are brought in line, so the page never shows what it had when it was hidden.
  controller_->setShown(true);
  if (stale_ || syncQueued_) syncFrames();
}

void MetricsExplorerPage::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A minimized window's page stays the page in view.
  if (!event->spontaneous()) controller_->setShown(false);
}

void MetricsExplorerPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  fitChatToWidth();
  if (ui::isMobileSize(this) != mobile_) QMetaObject::invokeMethod(this, [this] { rebuildActions(); }, Qt::QueuedConnection);
}

void MetricsExplorerPage::showChat(bool open) {
  if (open && !chat_) {
    if (auto chats = chats_) {
      assistant::AgentChatAppOptions options;
      options.chatInstanceKey = QStringLiteral("agent_chat_global");
      options.showAppBar = true;
      options.showSuggestionChips = true;
      options.inputAtBottomWhenEmpty = false;
      options.widgetMode = QStringLiteral("embed");
      // A widget the assistant proposes can go straight to a dashboard.
      if (controller_->canAddToDashboard()) {
        auto c = controller_;
        QPointer<MetricsExplorerPage> self = this;
        options.widgetActions.push_back({QStringLiteral("add_to_dashboard"), l10n::uiText(l10n::MetricsText::metricsAddToDashboard), [c, self](const Json& widget) {
          if (!self) return;
          QStringList names;
          for (const auto& n : c->getAvailableDashboards()) names << n;
          showAddWidgetToDashboardDialog(self, widget, names, [c, self](const Json& w, const QString& name) {
            try {
              c->addWidgetJsonToDashboard(w, name);
              if (self) ui::showVadavuvSuccessSnackbar(self, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::MetricsText::metricsAddedToDashboard));
            } catch (const std::exception& e) {
              if (self) ui::showVadavuvErrorSnackbar(self, l10n::uiText(l10n::CommonText::errorTitle), QString::fromUtf8(e.what()));
            }
          });
        }});
      }
      auto* chat = new assistant::AgentChatApp(chats, std::move(options), chatContent_);
      chat->setObjectName(QStringLiteral("metricsChat"));
      chat->setFixedWidth(kChatWidth);
      auto* row = static_cast<QHBoxLayout*>(chatContent_->layout());
      row->addWidget(chat);
      row->addSpacing(16);
      auto* divider = new QFrame(chatContent_);
      divider->setFrameShape(QFrame::VLine);
      divider->setObjectName(QStringLiteral("metricsChatDivider"));
      row->addWidget(divider);
      chat_ = chat;
    }
  }
  fitChatToWidth();
  const int target = open && chat_ ? chatPanelWidth() : 0;
  if (chatAnimation_->state() == QAbstractAnimation::Running) chatAnimation_->stop();
  if (chatPanel_->width() == target && chatPanel_->isHidden() == (target == 0)) return;
  chatAnimation_->setStartValue(chatPanel_->isHidden() ? 0 : chatPanel_->width());
  chatAnimation_->setEndValue(target);
  chatAnimation_->start();
}

void MetricsExplorerPage::fadeOutArrangement() {
  if (!framesHost_->isVisible() || framesHost_->width() <= 0 || framesHost_->height() <= 0) return;
  if (layoutFade_->state() == QAbstractAnimation::Running) layoutFade_->stop();
  if (fadeStill_) fadeStill_->deleteLater();
  auto* still = new QLabel(framesHost_);
  still->setObjectName(QStringLiteral("metricsLayoutFadeStill"));
  still->setPixmap(framesHost_->grab());
  still->setGeometry(0, 0, framesHost_->width(), framesHost_->height());
  still->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* effect = new QGraphicsOpacityEffect(still);
  effect->setOpacity(1.0);
  still->setGraphicsEffect(effect);
  still->show();
  still->raise();
  fadeStill_ = still;
  layoutFade_->start();
}

void MetricsExplorerPage::pressUpdateView() {
  const auto selected = controller_->selectedSavedView();
  if (!selected) return;
  QPointer<MetricsExplorerPage> self = this;
  QString error;
  const bool ok = controller_->updateSavedView(*selected, &error);
  if (!self) return;
  if (ok) ui::showVadavuvSuccessSnackbar(this, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::MetricsText::metricsViewUpdated).arg(selected->name));
  else ui::showVadavuvErrorSnackbar(this, l10n::uiText(l10n::MetricsText::metricsUpdateViewFailed), error);
}

void MetricsExplorerPage::showSaveViewDialog() {
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("saveViewContent"));
  body->setFixedWidth(300);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new QLabel(l10n::uiText(l10n::MetricsText::metricsEnterViewName), body));
  column->addSpacing(16);
  ui::TextFieldOptions fieldOptions;
  auto* field = new ui::VadavuvDenseTextField(fieldOptions, body);
  field->setObjectName(QStringLiteral("viewName"));
  field->setLabel(l10n::uiText(l10n::MetricsText::metricsViewName));
  column->addWidget(field);
  QPointer<MetricsExplorerPage> self = this;
  ui::VadavuvDialog dialog(this, body,
                           ui::VadavuvDialogConfig{std::vector<ui::VadavuvDialogButtonSpec>{
                                                       {l10n::uiText(l10n::CommonText::cancelLabel), ui::VadavuvDialogActionStyle::cancel},
                                                       {l10n::uiText(l10n::CommonText::saveLabel), ui::VadavuvDialogActionStyle::primary}},
                                                   std::nullopt, true, std::nullopt, std::nullopt, std::nullopt,
                                                   l10n::uiText(l10n::MetricsText::metricsSaveView)});
  QString error;
  bool saved = false;
  QString name;
  dialog.setActionValidator([&](int index) {
    if (index != 1) return true;
    name = field->text().trimmed();
    if (name.isEmpty()) return false;  // nothing typed: the dialog stays
    saved = controller_->saveCurrentView(name, &error);
    return true;
  });
  dialog.run();
  if (!self || name.isEmpty()) return;
  if (saved) ui::showVadavuvSuccessSnackbar(this, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::MetricsText::metricsViewSavedAs).arg(name));
  else if (!error.isEmpty()) ui::showVadavuvErrorSnackbar(this, l10n::uiText(l10n::MetricsText::metricsSaveViewFailed), error);
}

void MetricsExplorerPage::showDeleteViewDialog(const SavedView& view) {
  QPointer<MetricsExplorerPage> self = this;
  ui::VadavuvDialogOptions<bool> options;
  options.title = l10n::uiText(l10n::MetricsText::metricsDeleteView);
  options.message = l10n::uiText(l10n::MetricsText::metricsDeleteViewConfirm).arg(view.name);
  options.actions = std::vector<ui::VadavuvDialogAction<bool>>{
      {l10n::uiText(l10n::CommonText::cancelLabel), false, ui::VadavuvDialogActionStyle::cancel},
      {l10n::uiText(l10n::CommonText::commonDelete), true, ui::VadavuvDialogActionStyle::destructive}};
  const auto answer = ui::VadavuvDialog::show<bool>(this, nullptr, options);
  if (!self || !answer.value_or(false)) return;
  QString error;
  if (controller_->deleteSavedView(view, &error))
    ui::showVadavuvSuccessSnackbar(this, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::MetricsText::metricsViewDeleted).arg(view.name));
  else
    ui::showVadavuvErrorSnackbar(this, l10n::uiText(l10n::MetricsText::metricsDeleteViewFailed), error);
}

// The frames are brought in line one event later, so a frame is never rebuilt inside the
// handler of its own control.
void MetricsExplorerPage::queueSync() {
  // A page out of view is brought in line when it is shown: an import's stream of stored
  // batches would otherwise rebuild every frame of a page nobody sees.
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  if (syncQueued_) return;
  syncQueued_ = true;
  QMetaObject::invokeMethod(this, [this] {
    if (syncQueued_) syncFrames();
  }, Qt::QueuedConnection);
}

void MetricsExplorerPage::syncFrames() {
  syncQueued_ = false;
  stale_ = false;
  // Rebuilt frames change the page's height for a moment; the page stays where the user is.
  const int scrolled = scroll_->verticalScrollBar()->value();
  using ui::components::DataGraphWithControlButtons;
  using ui::components::GraphFrameInputs;
  const auto graphs = controller_->graphs();
  std::map<QString, Shown> kept;
  std::function<void(QLayout*)> empty = [&](QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
      if (item->layout()) empty(item->layout());
      delete item;
    }
  };
  const bool grid = controller_->layoutMode() == GraphLayoutMode::grid;
  if (everSynced_ && grid != shownGrid_) fadeOutArrangement();
  everSynced_ = true;
  empty(framesLayout_);
  shownGrid_ = grid;
  QHBoxLayout* gridRow = nullptr;
  for (const auto& g : graphs) {
    const QString id = g.id;
    GraphFrameInputs in;
    in.configuration = g;
    in.variables = g.metrics;
    const auto& data = controller_->graphData();
    if (const auto it = data.find(id); it != data.end()) in.data = it->second;
    in.graphHeight = shownGrid_ ? kGridGraphHeight : kListGraphHeight;
    in.controller = controller_->frameController(id);
    in.globalFilters = controller_->globalFilters();
    in.globalTimeRange = controller_->globalTimeRange();
    in.shownRange = controller_->shownRange(id);
    auto c = controller_;
    in.handlers.onGraphChanged = [c](const GraphConfiguration& changed) { c->onChangeGraphChanged(changed); };
    in.handlers.onVariablesChanged = [c, id](const std::vector<ui::VadavuvVariable>& v) { c->saveVariables(id, v); };
    in.handlers.onRemoveGraph = [c, id] { c->removeGraph(id); };
    if (c->canAddToDashboard()) in.handlers.onAddToDashboard = [this, id] { showAddToDashboardDialog(id); };
    in.handlers.onClearVariableTimeRange = [c, id](const QString& key) { c->onClearVariableTimeRange(id, key); };
    in.handlers.onGraphFiltersChanged = [c, id](const std::vector<ui::VadavuvFilter>& f) {
      c->setGraphSpecificFilters(id, f);
    };
    in.handlers.onClearGraphFilters = [c, id] { c->clearGraphSpecificFilters(id); };
    in.handlers.onGraphTimeRangeChanged = [c, id](const ui::VadavuvTimeRange& r) { c->setGraphSpecificTimeRange(id, r); };
    in.handlers.onClearGraphTimeRange = [c, id] { c->clearGraphSpecificTimeRange(id); };
    in.pushPage = pushPage_;

    Shown shown;
    if (const auto it = shown_.find(id); it != shown_.end() && it->second.frame) {
      shown = it->second;
      const auto& before = shown.frame->inputs();
      const bool same = before.configuration == g && shown.dataVersion == controller_->dataVersion(id) &&
                        before.globalTimeRange == in.globalTimeRange && before.globalFilters == in.globalFilters &&
                        before.shownRange == in.shownRange;
      if (!same) shown.frame->setInputs(std::move(in));
    } else {
      shown.frame = new DataGraphWithControlButtons(std::move(in), framesHost_);
      shown.frame->setObjectName(QStringLiteral("metricsGraph_") + id);
    }
    shown.dataVersion = controller_->dataVersion(id);
    if (shownGrid_) {
      // Two cells share a row.
      if (!gridRow || gridRow->count() == 2) {
        gridRow = new QHBoxLayout;
        gridRow->setSpacing(16);
        framesLayout_->addLayout(gridRow);
      }
      gridRow->addWidget(shown.frame, 1);
    } else {
      framesLayout_->addWidget(shown.frame);
    }
    kept[id] = shown;
  }
  for (auto& [id, shown] : shown_) {
    if (!kept.count(id) && shown.frame) ui::components::retireWidget(shown.frame);
  }
  shown_ = std::move(kept);
  if (fadeStill_) fadeStill_->raise();
  if (picker_ && controller_->globalTimeRange()) picker_->setTimeRange(*controller_->globalTimeRange());
  QPointer<QScrollArea> scroll = scroll_;
  QMetaObject::invokeMethod(this, [scroll, scrolled] {
    if (scroll) scroll->verticalScrollBar()->setValue(scrolled);
  }, Qt::QueuedConnection);
}

void MetricsExplorerPage::showAddToDashboardDialog(const QString& graphId) {
  QPointer<MetricsExplorerPage> self = this;
  const auto names = controller_->getAvailableDashboards();
  if (!self) return;
  if (names.empty()) {
    ui::showVadavuvErrorSnackbar(this, l10n::uiText(l10n::CommonText::errorTitle), l10n::uiText(l10n::MetricsText::metricsNoDashboards));
    return;
  }
  const QString widgetTitle = l10n::uiText(l10n::MetricsText::metricsNewGraph);
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("addToDashboardContent"));
  body->setFixedWidth(300);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(new QLabel(l10n::uiText(l10n::MetricsText::metricsSelectDashboard), body));
  column->addSpacing(8);
  for (const auto& name : names) {
    auto* button = new ui::VadavuvButton(name, body);
    button->setObjectName(QStringLiteral("addToDashboard_") + name);
    button->setOnPressed([this, self, body, name, graphId, widgetTitle] {
      try {
        controller_->addToDashboard(name, graphId, widgetTitle);
      } catch (const std::exception& e) {
        // The dialog stays open: the user can pick another dashboard or cancel.
        ui::showVadavuvErrorSnackbar(this, l10n::uiText(l10n::CommonText::errorTitle), QString::fromUtf8(e.what()));
        return;
      }
      if (auto* dialog = qobject_cast<QDialog*>(body->window())) dialog->reject();
      if (self) ui::showVadavuvSuccessSnackbar(this, l10n::uiText(l10n::CommonText::successTitle), l10n::uiText(l10n::MetricsText::metricsAddedToDashboard));
    });
    column->addWidget(button);
  }
  ui::VadavuvDialogOptions<int> options;
  options.title = l10n::uiText(l10n::MetricsText::metricsAddToDashboardTitle);
  options.actions = std::vector<ui::VadavuvDialogAction<int>>{
      {l10n::uiText(l10n::CommonText::cancelLabel), std::nullopt, ui::VadavuvDialogActionStyle::cancel}};
  ui::VadavuvDialog::show<int>(this, body, options);
}

}  // namespace vadavuv::metrics
