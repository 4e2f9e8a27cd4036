#include "features/home/home_page.h"

#include "features/home/assistant/ai_composer_notifier.h"
#include "vadavuv_ui_library/utils/scale_fade_effect.h"
#include "features/home/assistant/ai_side_panel.h"
#include "features/home/assistant/overlay_manager.h"
#include "features/home/layout/measure_child_size.h"
#include "features/home/assistant/widget_chat_interfaces.h"
#include "features/home/controllers/dashboard_layout_edits.h"
#include "features/home/placement/widget_placement.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/dashboard_widget/widget_kinds.h"
#include "features/home/grid/dashboard_grid.h"
#include "features/home/lanes/home_lane_dashboard_view.h"
#include "features/home/phone/mobile_dashboard_list.h"
#include "features/home/top_actions/home_page_top_actions.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dashboard/empty_dashboard_state.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {
namespace {

// Dims the dashboard under the overlaid side panel; a press closes the panel.
class AiPanelScrim : public QWidget {
 public:
  AiPanelScrim(std::function<void()> onPressed, QWidget* parent) : QWidget(parent), onPressed_(std::move(onPressed)) {
    setObjectName(QStringLiteral("ai_side_panel_scrim"));
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 77)); }
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    if (onPressed_) QTimer::singleShot(0, this, onPressed_);
  }

 private:
  std::function<void()> onPressed_;
};

ui::LucideIcon iconForView(ui::WidgetView view) { return widgetKind(view).icon; }

// Edit mode on a phone-sized window: what dragging does, and "Done" (which saves).
QWidget* buildEditBanner(const std::shared_ptr<HomePageController>& controller, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* banner = new QWidget(parent);
  banner->setObjectName(QStringLiteral("editBanner"));
  banner->setAutoFillBackground(true);
  QPalette palette = banner->palette();
  palette.setColor(QPalette::Window, ui::withOpacity(QColor(0x4C, 0xAF, 0x50), 0.12));
  banner->setPalette(palette);
  auto* row = new QHBoxLayout(banner);
  row->setContentsMargins(12, 6, 12, 6);
  auto* text = new QLabel(l10n::uiText(l10n::HomeText::homeEditingBanner), banner);
  QFont font = theme.bodySmall.font();
  font.setPointSizeF(12 * 0.75);
  font.setWeight(QFont::Medium);
  text->setFont(font);
  row->addWidget(text, 1);
  auto* done = new ui::VadavuvTextButton(l10n::uiText(l10n::HomeText::homeDone), banner);
  done->setObjectName(QStringLiteral("editBannerDone"));
  std::weak_ptr<HomePageController> weak = controller;
  done->setOnPressed([weak] {
    auto c = weak.lock();
    if (!c) return;
    QTimer::singleShot(0, c.get(), [weak] {
      if (auto c2 = weak.lock()) {
        if (c2->dashboards().save().isSuccess()) c2->dashboards().setEditMode(false);
      }
    });
  });
  row->addWidget(done);
  return banner;
}

// The docked composer's buttons on a surface of their own: the composer lies over the tiles, and
// bare icons would stand on the text beneath them.
class ComposerButtonsSurface : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    const auto& scheme = ui::currentTheme().colorScheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(scheme.outlineVariant, 1));
    p.setBrush(scheme.surface);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
  }
};

}  // namespace

bool dashboardReadsOnlySleep(const std::vector<VadavuvWidgetSpecV2>& widgets) {
  bool sleep = false;
  for (const auto& w : widgets) {
    QStringList domains;
    if (const auto* query = w.data.analyticsQuery()) {
      for (const auto& m : query->metrics) {
        if (!m.metric.isEmpty()) domains << m.metric.section(QLatin1Char('.'), 0, 0);
      }
      if (query->dataset && !query->dataset->isEmpty()) domains << *query->dataset;
    } else if (const auto* selection = w.data.entitySelection()) {
      domains << selection->source;
    }
    for (const QString& d : domains) {
      if (d != QLatin1String("sleep")) return false;
      sleep = true;
    }
  }
  return sleep;
}

HomePage::HomePage(HomePageEnvironment environment, QWidget* parent) : QWidget(parent), env_(std::move(environment)) {
  setObjectName(QStringLiteral("home_page_scaffold"));
  fillStandardDashboardDialogs(env_.dialogs, env_.controller);
  HomePageCallbacks callbacks;
  QPointer<HomePage> self(this);
  callbacks.openWidgetEditor = [self](const VadavuvWidgetSpecV2& spec, const QString&) {
    if (self) self->openWidgetEditor(spec);
  };
  callbacks.showFullScreen = [self](const VadavuvWidgetSpecV2& spec, QWidget* context) {
    if (self) self->showFullScreen(spec, context);
  };
  callbacks.openDataPointInDetail = env_.openDataPointInDetail;
  callbacks.openAddWidgetDialog = [self](std::optional<qint64> lane, std::optional<qint64> section, bool top) {
    if (self) self->openAddWidgetDialog(lane, section, top);
  };
  callbacks.copyWithAdditions = [self](const VadavuvWidgetSpecV2& spec, std::optional<QRect> anchor) {
    if (self) self->showCopyWithAdditions(spec, anchor);
  };
  callbacks.attachWidgetToAiChat = [self](const VadavuvWidgetSpecV2& spec) {
    if (self) self->attachWidgetToAiChat(spec);
  };
  callbacks.exportWidget = [self](const VadavuvWidgetSpecV2& spec) {
    if (self && self->env_.dialogs.exportWidget) self->env_.dialogs.exportWidget(self->window(), spec);
  };
  actions_ = HomeDashboardActions::create(env_.controller, callbacks);
  notifier_ = new HomeDashboardLayoutNotifier(env_.controller, this);

  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  if (!env_.topActionsInShell) {
    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 16, 0);
    topActions_ = new HomePageTopActions(env_.controller, env_.dialogs,
                                         [self] {
                                           if (self) self->openAddWidgetDialog(std::nullopt, std::nullopt, false);
                                         },
                                         header);
    headerRow->addWidget(topActions_);
    column_->addWidget(header);
  }
  banner_ = buildEditBanner(env_.controller, this);
  banner_->hide();
  column_->addWidget(banner_);
  sleepNotice_ = new QLabel(l10n::uiText(l10n::HomeText::homeWaitingForSleep),
                            this);
  sleepNotice_->setTextFormat(Qt::PlainText);
  sleepNotice_->setObjectName(QStringLiteral("sleepDataNotice"));
  sleepNotice_->setWordWrap(true);
  sleepNotice_->setContentsMargins(16, 8, 16, 0);
  sleepNotice_->setFont(ui::currentTheme().bodyMedium.font());
  sleepNotice_->hide();
  column_->addWidget(sleepNotice_);
  column_->addSpacing(12);
  body_ = new QWidget(this);
  body_->setObjectName(QStringLiteral("homeBody"));
  body_->installEventFilter(this);
  bodyRow_ = new QHBoxLayout(body_);
  bodyRow_->setContentsMargins(0, 0, 0, 0);
  bodyRow_->setSpacing(0);
  dashColumn_ = new QVBoxLayout;
  dashColumn_->setContentsMargins(0, 0, 0, 0);
  dashColumn_->setSpacing(0);
  bodyRow_->addLayout(dashColumn_, 1);
  column_->addWidget(body_, 1);
  composer_ = new AiComposerNotifier(this);
  connect(notifier_, &HomeDashboardLayoutNotifier::changed, this, [this] {
    updateBanner();
    updateSleepNotice();
    refreshView();
    updateDockedComposer();
  });
  connect(composer_, &AiComposerNotifier::changed, this, [this] {
    updateSidePanel();
    updateDockedComposer();
  });
  dockedSlide_ = new QVariantAnimation(this);
  dockedSlide_->setObjectName(QStringLiteral("dockedComposerSlide"));
  dockedSlide_->setDuration(340);
  dockedSlide_->setEasingCurve(QEasingCurve::OutCubic);
  dockedSlide_->setEndValue(0.0);
  connect(dockedSlide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    dockedOffset_ = v.toDouble();
    placeDockedComposer();
  });
  faceIn_ = new QVariantAnimation(this);
  faceIn_->setObjectName(QStringLiteral("dockedComposerFaceIn"));
  faceIn_->setDuration(420);
  faceIn_->setEasingCurve(QEasingCurve::OutCubic);
  faceIn_->setStartValue(0.0);
  faceIn_->setEndValue(1.0);
  connect(faceIn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { showFaceAt(dockedFace_, v.toDouble()); });
  connect(faceIn_, &QVariantAnimation::finished, this, [this] {
    if (dockedFace_) dockedFace_->setGraphicsEffect(nullptr);
  });
  // The leaving face runs an ease-in cubic backwards from full: (1 - t)^3 of it remains.
  faceOut_ = new QVariantAnimation(this);
  faceOut_->setObjectName(QStringLiteral("dockedComposerFaceOut"));
  faceOut_->setDuration(340);
  faceOut_->setEasingCurve(QEasingCurve::OutCubic);
  faceOut_->setStartValue(1.0);
  faceOut_->setEndValue(0.0);
  connect(faceOut_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { showFaceAt(outgoingFace_, v.toDouble()); });
  connect(faceOut_, &QVariantAnimation::finished, this, [this] {
    if (outgoingDocked_) {
      outgoingDocked_->hide();
      outgoingDocked_->deleteLater();
    }
    outgoingDocked_ = nullptr;
    outgoingFace_ = nullptr;
  });
  copyStateSubscription_ = env_.controller->overlayManager()->copyWithAdditionsState.listen([self](const auto&) {
    if (!self) return;
    self->slideDockedComposer();
    self->applyBottomPadding();
  });
  refreshView();
  updateSleepNotice();
  updateDockedComposer();
  // The controller's notices (an unreadable file, a failed write) show on this page's window,
  // those raised before the page existed included.
  noticesSubscription_ = env_.controller->notices().pending.listen([self](const auto& notices) {
    if (!notices.empty() && self) QMetaObject::invokeMethod(self.data(), [self] { if (self) self->showPendingNotices(); }, Qt::QueuedConnection);
  });
  QMetaObject::invokeMethod(this, [self] { if (self) self->showPendingNotices(); }, Qt::QueuedConnection);
}

void HomePage::showPendingNotices() {
  const auto notices = env_.controller->notices().take();
  if (notices.empty()) return;
  // One toast at a time shows on a window: several notices share it.
  QStringList messages;
  for (const auto& notice : notices) messages << notice.message;
  const bool sameTitle = std::all_of(notices.begin(), notices.end(), [&](const auto& n) { return n.title == notices.front().title; });
  ui::showVadavuvErrorSnackbar(window(), sameTitle ? notices.front().title : l10n::uiText(l10n::HomeText::homeDashboards),
                               messages.join(QLatin1Char('\n')));
}

void HomePage::attachWidgetToAiChat(const VadavuvWidgetSpecV2& spec) {
  if (!env_.sidePanel) {
    if (docked_) {
      if (auto* creator = docked_->findChild<GenerateWidgetChatInterface*>()) creator->attach(spec);
    }
    return;
  }
  composer_->setPendingWidgetAttachment(spec.id);
  if (composer_->position() == AiComposerPosition::bottom) composer_->setPosition(AiComposerPosition::sideSplit);
}

void HomePage::setAiComposerCollapsed(bool collapsed) {
  if (composerCollapsed_ == collapsed) return;
  composerCollapsed_ = collapsed;
  // A switch still running ends where it was going before the next one starts.
  endFaceSwitch();
  QPointer<QWidget> leaving = docked_;
  QPointer<QWidget> leavingFace = dockedFace_;
  docked_ = nullptr;
  dockedFace_ = nullptr;
  dockedTarget_.reset();
  updateDockedComposer();
  if (!leaving) return;
  if (!docked_ || !dockedFace_ || !leavingFace) {
    leaving->deleteLater();
    return;
  }
  // Only the new face is measured and takes input.
  if (auto* measured = qobject_cast<MeasureChildSize*>(leaving.data())) measured->setOnChange({});
  leaving->setObjectName(QStringLiteral("outgoingAiOverlay"));
  leaving->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  outgoingDocked_ = leaving;
  outgoingFace_ = leavingFace;
  dockedFace_->setGraphicsEffect(new ui::ScaleFadeEffect(dockedFace_));
  outgoingFace_->setGraphicsEffect(new ui::ScaleFadeEffect(outgoingFace_));
  showFaceAt(dockedFace_, 0.0);
  showFaceAt(outgoingFace_, 1.0);
  placeDockedComposer();
  faceIn_->start();
  faceOut_->start();
}

void HomePage::showFaceAt(QWidget* face, double shown) {
  auto* effect = face ? qobject_cast<ui::ScaleFadeEffect*>(face->graphicsEffect()) : nullptr;
  if (!effect) return;
  effect->setOpacity(shown);
  effect->setScale(0.14 + 0.86 * shown);
}

void HomePage::endFaceSwitch() {
  faceIn_->stop();
  faceOut_->stop();
  if (dockedFace_) dockedFace_->setGraphicsEffect(nullptr);
  if (outgoingDocked_) {
    outgoingDocked_->hide();
    outgoingDocked_->deleteLater();
  }
  outgoingDocked_ = nullptr;
  outgoingFace_ = nullptr;
}

bool HomePage::sidePanelShown() const {
  return env_.sidePanel && !ui::app_layout::isMobileSize(this) && composer_->isSidePanel();
}

void HomePage::updateSidePanel() {
  if (!sidePanelShown()) {
    if (sidePanel_) sidePanel_->hide();
    if (scrim_) scrim_->hide();
    return;
  }
  if (!sidePanel_) {
    QPointer<HomePage> self(this);
    sidePanel_ = new AiSidePanel(env_.controller, composer_, *env_.sidePanel,
                                 [self] {
                                   if (self) self->composer_->setPosition(AiComposerPosition::bottom);
                                 },
                                 body_);
  }
  if (composer_->position() == AiComposerPosition::sideSplit) {
    if (scrim_) scrim_->hide();
    if (bodyRow_->indexOf(sidePanel_) < 0) bodyRow_->addWidget(sidePanel_);
    sidePanel_->show();
  } else {
    bodyRow_->removeWidget(sidePanel_);
    if (!scrim_) {
      QPointer<HomePage> self(this);
      scrim_ = new AiPanelScrim(
          [self] {
            if (self) self->composer_->setPosition(AiComposerPosition::bottom);
          },
          body_);
    }
    scrim_->show();
    sidePanel_->show();
    placeOverlay();
  }
  sidePanel_->updateMode();
  sidePanel_->setupInitialAttachments();
}

void HomePage::placeOverlay() {
  if (!sidePanel_ || composer_->position() != AiComposerPosition::sideOverlay || !sidePanelShown()) return;
  if (scrim_) {
    scrim_->setGeometry(body_->rect());
    scrim_->raise();
  }
  sidePanel_->setGeometry(body_->width() - 380, 0, 380, body_->height());
  sidePanel_->raise();
}

bool HomePage::eventFilter(QObject* watched, QEvent* event) {
  // The dashboard's own resize too: a view just made is laid out after the composer was placed.
  if ((watched == body_ || (dashboardView_ && watched == dashboardView_.data())) && event->type() == QEvent::Resize) {
    placeOverlay();
    placeDockedComposer();
  }
  return QWidget::eventFilter(watched, event);
}

QWidget* HomePage::buildComposerButtons(QWidget* parent) {
  auto* box = new ComposerButtonsSurface(parent);
  box->setObjectName(QStringLiteral("ai_composer_buttons"));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(6, 2, 6, 2);
  row->setSpacing(2);
  QPointer<HomePage> self(this);
  const Widgets widgets = env_.controller->currentDashboardWidgets();
  auto* attach = new ui::VadavuvIconButton(ui::LucideIcon::link, 16, true, box);
  attach->setObjectName(QStringLiteral("ai_composer_attach_widget_button"));
  attach->setTooltipText(widgets.empty() ? l10n::uiText(l10n::HomeText::homeNoWidgetsToAttach) : l10n::uiText(l10n::HomeText::homeAttachWidgetToChat));
  attach->setOnPressed([self, attach, widgets] {
    if (!self || widgets.empty()) return;
    std::vector<ui::VadavuvMenuItem> items;
    for (const auto& spec : widgets) {
      ui::VadavuvMenuItem item;
      item.icon = iconForView(spec.view());
      item.label = (spec.title.isEmpty() ? l10n::uiText(l10n::HomeText::homeUntitled) : spec.title) + QStringLiteral("  ·  ") +
                   ui::enumTexts(spec.view()).name(spec.view());
      item.onTap = [self, spec] {
        if (self) QTimer::singleShot(0, self, [self, spec] { if (self) self->attachWidgetToAiChat(spec); });
      };
      items.push_back(std::move(item));
    }
    QMenu* menu = ui::convertMenuItemsToContextMenu(items, attach);
    menu->setObjectName(QStringLiteral("ai_composer_attach_menu"));
    ui::VadavuvMenuPlacement placement;
    placement.minWidth = 420;
    placement.maxWidth = 420;
    const QPoint at = attach->mapTo(attach->window(), QPoint(0, attach->height() + 4));
    ui::showMenu(attach, menu, at, placement);
    menu->deleteLater();
  });
  row->addWidget(attach);
  if (env_.sidePanel) {
    auto* open = new ui::VadavuvIconButton(ui::LucideIcon::panelLeftOpen, 16, true, box);
    open->setObjectName(QStringLiteral("ai_composer_expand_button"));
    open->setTooltipText(l10n::uiText(l10n::HomeText::homeOpenSidePanel));
    open->setOnPressed([self] {
      if (self) QTimer::singleShot(0, self, [self] { if (self) self->composer_->toggleSidePanel(); });
    });
    row->addWidget(open);
  }
  auto* hide = new ui::VadavuvIconButton(ui::LucideIcon::chevronDown, 16, true, box);
  hide->setObjectName(QStringLiteral("ai_composer_hide_button"));
  hide->setTooltipText(l10n::uiText(l10n::HomeText::homeHideComposer));
  hide->setOnPressed([self] {
    if (self) QTimer::singleShot(0, self, [self] { if (self) self->setAiComposerCollapsed(true); });
  });
  row->addWidget(hide);
  return box;
}

std::pair<qint64, qint64> HomePage::dockedComposerTarget() const {
  const auto& dashboard = env_.controller->selectedDashboard();
  if (dashboard && dashboard->layoutType == DashboardLayoutType::grid) return {0, 0};
  Widgets widgets = env_.controller->currentDashboardWidgets();
  if (widgets.empty()) return {0, 0};
  std::stable_sort(widgets.begin(), widgets.end(), [](const auto& a, const auto& b) {
    return std::tie(a.layout.x, a.layout.y, a.layout.z) < std::tie(b.layout.x, b.layout.y, b.layout.z);
  });
  return {widgets.front().layout.x, widgets.front().layout.y};
}

QWidget* HomePage::buildCreator(qint64 lane, qint64 section, QWidget* parent, bool docked) {
  if (!env_.assistant) return nullptr;
  std::weak_ptr<HomePageController> weak = env_.controller;
  QPointer<HomePage> self(this);
  GenerateWidgetChatInterface::Options options;
  options.assistant = env_.assistant;
  options.laneIndex = lane;
  options.sectionIndex = section;
  options.getPosition = [weak, lane, section]() -> std::optional<qint64> {
    auto c = weak.lock();
    return c ? std::optional<qint64>(c->placement().nextZInSection(lane, section)) : std::nullopt;
  };
  if (!docked) {
    options.onEnterEditMode = [weak] {
      if (auto c = weak.lock()) c->dashboards().setEditMode(true);
    };
  }
  options.onWidgetGenerated = [weak, self, lane, section](const VadavuvWidgetSpecV2& spec) {
    // The creator may be part of what the new widget replaces (the empty state, a card).
    QTimer::singleShot(0, qApp, [weak, self, spec, lane, section] {
      if (auto c = weak.lock()) c->widgetEdits().placeGeneratedWidget(spec, lane, section);
      if (self) self->hideComposerCard();
    });
  };
  options.availableWidgets = env_.controller->currentDashboardWidgets();
  options.showAttachButton = !docked;
  auto* creator = new GenerateWidgetChatInterface(std::move(options), parent);
  creator->setMinimumHeight(44);
  return creator;
}

void HomePage::updateDockedComposer() {
  const bool wanted = env_.assistant && !ui::app_layout::isMobileSize(this) && notifier_->dashboard() &&
                      !notifier_->dashboard()->widgets.empty() && !sidePanelShown();
  const auto target = dockedComposerTarget();
  if (!wanted) {
    endFaceSwitch();
    if (docked_) docked_->deleteLater();
    docked_ = nullptr;
    dockedFace_ = nullptr;
    dockedTarget_.reset();
    applyBottomPadding();
    return;
  }
  if (docked_ && dockedTarget_ == target) return;
  if (docked_) {
    endFaceSwitch();
    docked_->deleteLater();
  }
  dockedTarget_ = target;
  auto* bar = new QWidget;
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(16, 8, 16, 16);
  row->addStretch(1);
  QPointer<HomePage> self(this);
  if (composerCollapsed_) {
    bar->setObjectName(QStringLiteral("collapsed-ai-composer"));
    // The pill stands 20 px above the bottom edge; the room around it holds its glow.
    row->setContentsMargins(16, 0, 16, 0);
    auto* face = new QWidget(bar);
    auto* faceRow = new QHBoxLayout(face);
    faceRow->setContentsMargins(24, 8, 24, 20);
    auto* pill = new ui::VadavuvButton(QStringLiteral("vadavuv.ai"), face);
    pill->setObjectName(QStringLiteral("ai_composer_pill"));
    pill->setIcon(ui::LucideIcon::sparkles);
    const QColor accent = aiAccentColor(ui::currentTheme().isDark());
    pill->setBackgroundColor(accent);
    auto* glow = new QGraphicsDropShadowEffect(pill);
    QColor glowColor = accent;
    glowColor.setAlphaF(0.24f);
    glow->setColor(glowColor);
    glow->setOffset(0, 10);
    glow->setBlurRadius(24);
    pill->setGraphicsEffect(glow);
    pill->setOnPressed([self] {
      if (self) QTimer::singleShot(0, self, [self] { if (self) self->setAiComposerCollapsed(false); });
    });
    faceRow->addWidget(pill);
    row->addWidget(face);
    dockedFace_ = face;
  } else {
    bar->setObjectName(QStringLiteral("expanded-ai-composer"));
    auto* holder = new QWidget(bar);
    auto* holderRow = new QHBoxLayout(holder);
    holderRow->setContentsMargins(0, 0, 0, 0);
    holderRow->setSpacing(6);
    QWidget* creator = buildCreator(target.first, target.second, holder, true);
    holderRow->addWidget(creator, 1);
    holderRow->addWidget(buildComposerButtons(holder));
    holder->setMaximumWidth(640);
    holder->setMinimumWidth(320);
    row->addWidget(holder, 4);
    dockedFace_ = holder;
  }
  row->addStretch(1);
  // It lies over the dashboard's bottom edge; the dashboard keeps its measured height free.
  bar->setParent(nullptr);
  docked_ = new MeasureChildSize(bar, [self](QSize size) {
    if (self) self->onBottomAiOverlayLayout(size);
  }, body_);
  docked_->setObjectName(QStringLiteral("bottomAiOverlay"));
  docked_->setAttribute(Qt::WA_TransparentForMouseEvents, dockedOffset_ > 0.0);
  placeDockedComposer();
  docked_->show();
}

bool HomePage::copyCardShown() const {
  // Narrower windows show no copy card (only the state is set), so nothing makes room for one.
  return env_.controller->overlayManager()->copyWithAdditionsState().has_value() &&
         window()->width() >= BaseAiChatOverlay::kMinWindowWidth;
}

void HomePage::slideDockedComposer() {
  // While the copy composer is open the docked one slides down out of the way and takes no input.
  const bool copying = copyCardShown();
  const double target = copying ? 1.0 : 0.0;
  if (docked_) docked_->setAttribute(Qt::WA_TransparentForMouseEvents, copying);
  if (dockedSlide_->endValue().toDouble() == target && (dockedSlide_->state() == QAbstractAnimation::Running ||
                                                        dockedOffset_ == target)) {
    return;
  }
  dockedSlide_->stop();
  dockedSlide_->setStartValue(dockedOffset_);
  dockedSlide_->setEndValue(target);
  dockedSlide_->start();
}

void HomePage::placeDockedComposer() {
  const int width = dashboardView_ ? dashboardView_->width() : body_->width();
  // Both faces of a switch stand on the bottom edge, the new one over the old.
  for (QWidget* bar : {outgoingDocked_.data(), docked_.data()}) {
    if (!bar) continue;
    const int height = bar->sizeHint().height();
    bar->setGeometry(0, body_->height() - height + int(std::lround(height * dockedOffset_)), width, height);
    bar->raise();
  }
}

void HomePage::onBottomAiOverlayLayout(QSize size) {
  if (std::abs(size.height() - bottomAiOverlayHeight_) < 0.5) return;
  bottomAiOverlayHeight_ = size.height();
  applyBottomPadding();
}

void HomePage::applyBottomPadding() {
  const bool copying = copyCardShown();
  const double padding = docked_ && !copying ? bottomAiOverlayHeight_ : 0.0;
  if (auto* grid = qobject_cast<DashboardGrid*>(dashboardView_)) grid->setBottomPadding(padding);
  if (auto* lanes = qobject_cast<HomeLaneDashboardView*>(dashboardView_)) lanes->setBottomPadding(padding);
}

void HomePage::hideComposerCard() {
  env_.controller->overlayManager()->hideAiWidgetCreatorOverlay();
  env_.controller->overlayManager()->hideCopyWithAdditionsOverlay();
}

void HomePage::showCreatorCard(qint64 lane, qint64 section) {
  if (!env_.assistant) return;
  QWidget* creator = buildCreator(lane, section, nullptr, false);
  env_.controller->overlayManager()->showAiWidgetCreatorOverlay(this, creator);
}

void HomePage::showCopyWithAdditions(const VadavuvWidgetSpecV2& source, std::optional<QRect> anchor) {
  if (!env_.assistant) return;
  std::weak_ptr<HomePageController> weak = env_.controller;
  const qint64 lane = source.layout.x;
  const qint64 section = source.layout.y;
  CopyWithAdditionsChatInterface::Options options;
  options.assistant = env_.assistant;
  options.widget = source;
  options.laneIndex = lane;
  options.sectionIndex = section;
  options.getPosition = [weak, lane, section]() -> std::optional<qint64> {
    auto c = weak.lock();
    return c ? std::optional<qint64>(c->placement().nextZInSection(lane, section)) : std::nullopt;
  };
  options.onWidgetCreated = [weak, lane, section](const VadavuvWidgetSpecV2& spec) {
    QTimer::singleShot(0, qApp, [weak, spec, lane, section] {
      if (auto c = weak.lock()) c->widgetEdits().addAiGeneratedWidgetToLayout(spec, lane, section);
    });
  };
  options.onClose = [weak] {
    QTimer::singleShot(0, qApp, [weak] {
      if (auto c = weak.lock()) c->overlayManager()->hideCopyWithAdditionsOverlay();
    });
  };
  std::optional<OverlayAnchor> distances;
  QWidget* window = this->window();
  if (anchor && window) {
    const QPoint topLeft = window->mapFromGlobal(anchor->topLeft());
    distances = OverlayAnchor{double(topLeft.x()), double(topLeft.y()),
                              double(window->width() - topLeft.x() - anchor->width()),
                              double(window->height() - topLeft.y() - anchor->height())};
  }
  auto* composer = new CopyWithAdditionsChatInterface(std::move(options));
  env_.controller->showCopyWithAdditionsOverlay(this, composer, lane, section, source, distances);
}

HomePage::~HomePage() = default;

HomePage::View HomePage::chooseView() const {
  if (!notifier_->dashboard()) return View::loading;
  if (ui::app_layout::isMobileSize(this)) return View::phoneList;
  if (notifier_->dashboard()->layoutType == DashboardLayoutType::lane) return View::lanes;
  return View::grid;
}

void HomePage::updateBanner() {
  banner_->setVisible(ui::app_layout::isMobileSize(this) && notifier_->isEditMode());
}

void HomePage::updateSleepNotice() {
  const auto& d = notifier_->dashboard();
  const bool waiting = env_.hasSleepData && d && dashboardReadsOnlySleep(d->widgets) && !env_.hasSleepData();
  sleepNotice_->setVisible(waiting);
}

void HomePage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (env_.controller) env_.controller->dataRefresh().setPageShown(true);
}

void HomePage::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (env_.controller) env_.controller->dataRefresh().setPageShown(false);
}

void HomePage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  updateBanner();
  QTimer::singleShot(0, this, [this] {
    if (chooseView() != view_) refreshView();
    updateSidePanel();
    updateDockedComposer();
    slideDockedComposer();
    applyBottomPadding();
  });
}

void HomePage::refreshView() {
  const View wanted = chooseView();
  if (wanted == view_ && dashboardView_) return;
  if (dashboardView_) {
    dashColumn_->removeWidget(dashboardView_);
    dashboardView_->deleteLater();
  }
  view_ = wanted;
  dashboardView_ = buildView(wanted);
  if (dashboardView_) dashboardView_->installEventFilter(this);
  // The docked composer stays below the dashboard.
  const int at = docked_ ? dashColumn_->indexOf(docked_) : -1;
  if (at >= 0) {
    dashColumn_->insertWidget(at, dashboardView_, 1);
  } else {
    dashColumn_->addWidget(dashboardView_, 1);
  }
  applyBottomPadding();
  placeDockedComposer();
}

}  // namespace vadavuv::home
