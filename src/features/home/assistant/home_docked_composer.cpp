/*
 * Keeps a composer bar on the bottom edge of the dashboard body and animates its changes. update()
 * decides whether a bar stands and for which lane and section, builds its collapsed or expanded
 * face, and wraps it in a measuring widget that reports the height to the dashboard.
 * setCollapsed() lets update() build the other face while the old bar lives on as the outgoing one
 * until its animation ends. place() sets the geometry of both bars from the slide offset, and the
 * button handlers defer their work so that a bar is not replaced during its own press.
 */
#include "features/home/assistant/home_docked_composer.h"

#include "features/home/assistant/widget_chat_interfaces.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/home/dashboard_widget/widget_kinds.h"
#include "features/home/layout/measure_child_size.h"
#include "features/home/tile/home_widget_tile.h"
#include "l10n/texts/home_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/context_menu/vadavuv_context_menu.h"
#include "vadavuv_ui_library/layout/layout_builder.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/scale_fade_effect.h"

#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace vadavuv::home {
namespace {

// The buttons on a surface of their own: the composer lies over the tiles, and bare icons would
// stand on the text beneath them.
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
    // The half pixel inset keeps the 1 px outline inside the widget and on whole pixels. A radius
    // of half the height makes the ends round.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
  }
};

// A bar on its way out is no longer the docked composer, for whoever looks for it.
void discard(QWidget* bar) {
  if (!bar) return;
  bar->setObjectName(QString());
  bar->hide();
  bar->deleteLater();
}

}  // namespace

HomeDockedComposer::HomeDockedComposer(std::shared_ptr<HomePageController> controller, Hooks hooks, QWidget* body)
    : QObject(body), controller_(std::move(controller)), hooks_(std::move(hooks)), body_(body) {
  setObjectName(QStringLiteral("homeDockedComposer"));
  // Equal ends leave the start value unset here; slideAway() sets it from the current offset
  // before each run.
  slide_ = animation("dockedComposerSlide", 340, 0.0, 0.0);
  connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    offset_ = v.toDouble();
    place();
  });
  faceIn_ = animation("dockedComposerFaceIn", 420, 0.0, 1.0);
  connect(faceIn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { showFaceAt(face_, v.toDouble()); });
  // At full size the effect has nothing left to do, so the face goes back to being painted
  // directly.
  connect(faceIn_, &QVariantAnimation::finished, this, [this] {
    if (face_) face_->setGraphicsEffect(nullptr);
  });
  // The leaving face runs an ease-in cubic backwards from full: (1 - t)^3 of it remains.
  faceOut_ = animation("dockedComposerFaceOut", 340, 1.0, 0.0);
  connect(faceOut_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { showFaceAt(outgoingFace_, v.toDouble()); });
  connect(faceOut_, &QVariantAnimation::finished, this, [this] {
    discard(outgoing_);
    outgoing_ = nullptr;
    outgoingFace_ = nullptr;
  });
}

QVariantAnimation* HomeDockedComposer::animation(const char* name, int duration, double from, double to) {
  auto* a = new QVariantAnimation(this);
  a->setObjectName(QString::fromLatin1(name));
  a->setDuration(duration);
  a->setEasingCurve(QEasingCurve::OutCubic);
  if (from != to) a->setStartValue(from);
  a->setEndValue(to);
  return a;
}

std::pair<qint64, qint64> HomeDockedComposer::target() const {
  const auto& dashboard = controller_->selectedDashboard();
  if (dashboard && dashboard->layoutType == DashboardLayoutType::grid) return {0, 0};
  // A copy, so sorting it leaves the dashboard's own order alone. Widgets at (x, y, z) of (1, 0,
  // 0), (0, 2, 1) and (0, 2, 0) give lane 0, section 2.
  Widgets widgets = controller_->currentDashboardWidgets();
  if (widgets.empty()) return {0, 0};
  std::stable_sort(widgets.begin(), widgets.end(), [](const auto& a, const auto& b) {
    return std::tie(a.layout.x, a.layout.y, a.layout.z) < std::tie(b.layout.x, b.layout.y, b.layout.z);
  });
  return {widgets.front().layout.x, widgets.front().layout.y};
}

void HomeDockedComposer::update() {
  // Without a wanted hook the composer counts as not wanted. The hook for the height is called
  // after docked_ is cleared, so padding() already answers 0 when the dashboard asks.
  if (!hooks_.wanted || !hooks_.wanted()) {
    endFaceSwitch();
    discard(docked_);
    docked_ = nullptr;
    face_ = nullptr;
    target_.reset();
    if (hooks_.heightChanged) hooks_.heightChanged();
    return;
  }
  const auto at = target();
  // An unchanged target keeps the standing bar, and with it whatever has been typed there. A new
  // target needs a new bar, since the creator is given its lane and section when it is built.
  if (docked_ && target_ == at) return;
  if (docked_) {
    endFaceSwitch();
    discard(docked_);
  }
  target_ = at;
  auto* bar = new QWidget;
  if (collapsed_) {
    bar->setObjectName(QStringLiteral("collapsed-ai-composer"));
    // The pill stands 20 px above the bottom edge; the room around it holds its glow.
    face_ = buildCollapsedFace(bar);
    ui::Row{ui::Margins{16, 0, 16, 0}, ui::Stretch{1}, face_.data(), ui::Stretch{1}}.attachTo(bar);
  } else {
    bar->setObjectName(QStringLiteral("expanded-ai-composer"));
    face_ = buildExpandedFace(bar, at);
    ui::Row{ui::Margins{16, 8, 16, 16}, ui::Stretch{1}, ui::LayoutItem(face_.data()).stretch(4), ui::Stretch{1}}.attachTo(bar);
  }
  // It lies over the dashboard's bottom edge; the dashboard keeps its measured height free.
  QPointer<HomeDockedComposer> self(this);
  // The measuring widget can outlive this object, hence the guarded pointer. A report of the
  // height already known is dropped, so it does not make the dashboard lay itself out again.
  docked_ = new MeasureChildSize(bar, [self](QSize size) {
    if (!self || std::abs(size.height() - self->height_) < 0.5) return;
    self->height_ = size.height();
    if (self->hooks_.heightChanged) self->hooks_.heightChanged();
  }, body_);
  docked_->setObjectName(QStringLiteral("bottomAiOverlay"));
  // A bar built while the composer is slid away must not take input either.
  docked_->setAttribute(Qt::WA_TransparentForMouseEvents, offset_ > 0.0);
  place();
  docked_->show();
}

QWidget* HomeDockedComposer::buildCollapsedFace(QWidget* bar) {
  auto* face = new QWidget(bar);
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
  QPointer<HomeDockedComposer> self(this);
  // Opening replaces the bar this pill belongs to, so it waits until the press handler has
  // returned. The second check covers the composer going away in between.
  pill->setOnPressed([self] {
    if (self) QTimer::singleShot(0, self, [self] { if (self) self->setCollapsed(false); });
  });
  ui::Row{ui::Margins{24, 8, 24, 20}, pill}.attachTo(face);
  return face;
}

QWidget* HomeDockedComposer::buildExpandedFace(QWidget* bar, std::pair<qint64, qint64> at) {
  auto* holder = new QWidget(bar);
  QWidget* creator = hooks_.buildCreator ? hooks_.buildCreator(at.first, at.second, holder) : nullptr;
  ui::Row{ui::Spacing{6}, ui::LayoutItem(creator).stretch(1), buildButtons(holder)}.attachTo(holder);
  // The creator and its buttons together stay between 320 and 640 px wide, however wide the
  // dashboard is.
  holder->setMaximumWidth(640);
  holder->setMinimumWidth(320);
  return holder;
}

QWidget* HomeDockedComposer::buildButtons(QWidget* parent) {
  auto* box = new ComposerButtonsSurface(parent);
  box->setObjectName(QStringLiteral("ai_composer_buttons"));
  QPointer<HomeDockedComposer> self(this);
  const Widgets widgets = controller_->currentDashboardWidgets();
  auto* attach = new ui::VadavuvIconButton(ui::LucideIcon::link, 16, true, box);
  attach->setObjectName(QStringLiteral("ai_composer_attach_widget_button"));
  attach->setTooltipText(widgets.empty() ? l10n::uiText(l10n::HomeText::homeNoWidgetsToAttach) : l10n::uiText(l10n::HomeText::homeAttachWidgetToChat));
  attach->setOnPressed([self, attach, widgets] {
    if (!self || widgets.empty()) return;
    std::vector<ui::VadavuvMenuItem> items;
    for (const auto& spec : widgets) {
      ui::VadavuvMenuItem item;
      item.icon = widgetKind(spec.view()).icon;
      item.label = (spec.title.isEmpty() ? l10n::uiText(l10n::HomeText::homeUntitled) : spec.title) + QStringLiteral("  ·  ") +
                   ui::enumTexts(spec.view()).name(spec.view());
      // The spec is captured by value because the action runs after the loop. The deferred call
      // then checks both the composer and the hook again.
      item.onTap = [self, spec] {
        if (self) QTimer::singleShot(0, self, [self, spec] { if (self && self->hooks_.attachToChat) self->hooks_.attachToChat(spec); });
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
  // Stays null when there is no side panel hook, and the row then has no such button.
  ui::VadavuvIconButton* open = nullptr;
  if (hooks_.toggleSidePanel) {
    open = new ui::VadavuvIconButton(ui::LucideIcon::panelLeftOpen, 16, true, box);
    open->setObjectName(QStringLiteral("ai_composer_expand_button"));
    open->setTooltipText(l10n::uiText(l10n::HomeText::homeOpenSidePanel));
    open->setOnPressed([self] {
      if (self) QTimer::singleShot(0, self, [self] { if (self && self->hooks_.toggleSidePanel) self->hooks_.toggleSidePanel(); });
    });
  }
  auto* hide = new ui::VadavuvIconButton(ui::LucideIcon::chevronDown, 16, true, box);
  hide->setObjectName(QStringLiteral("ai_composer_hide_button"));
  hide->setTooltipText(l10n::uiText(l10n::HomeText::homeHideComposer));
  hide->setOnPressed([self] {
    if (self) QTimer::singleShot(0, self, [self] { if (self) self->setCollapsed(true); });
  });
  ui::Row{ui::Margins{6, 2, 6, 2}, ui::Spacing{2}, attach, open, hide}.attachTo(box);
  return box;
}

void HomeDockedComposer::setCollapsed(bool collapsed) {
  if (collapsed_ == collapsed) return;
  collapsed_ = collapsed;
  // A switch still running ends where it was going before the next one starts.
  endFaceSwitch();
  // The old bar must be taken out of docked_ before update(), which would otherwise discard it.
  // Clearing the target as well makes update() build the new face even though the lane and section
  // are the same.
  QPointer<QWidget> leaving = docked_;
  QPointer<QWidget> leavingFace = face_;
  docked_ = nullptr;
  face_ = nullptr;
  target_.reset();
  update();
  if (!leaving) return;
  // With no new bar, or a face missing on either side, there is nothing to animate between, so the
  // old bar goes at once.
  if (!docked_ || !face_ || !leavingFace) {
    discard(leaving);
    return;
  }
  // Only the new face is measured and takes input.
  if (auto* measured = qobject_cast<MeasureChildSize*>(leaving.data())) measured->setOnChange({});
  leaving->setObjectName(QStringLiteral("outgoingAiOverlay"));
  leaving->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  outgoing_ = leaving;
  outgoingFace_ = leavingFace;
  // The effects come first, since showFaceAt() does nothing to a face without one. Setting the
  // first values before the animations start keeps the new face from flashing up at full size.
  face_->setGraphicsEffect(new ui::ScaleFadeEffect(face_));
  outgoingFace_->setGraphicsEffect(new ui::ScaleFadeEffect(outgoingFace_));
  showFaceAt(face_, 0.0);
  showFaceAt(outgoingFace_, 1.0);
  place();
  faceIn_->start();
  faceOut_->start();
}

// The one value drives both opacity and size: 0 gives a scale of 0.14, 0.5 gives 0.57 and 1 gives
// full size. A null face or one without the effect is left alone, so a late animation step does no
// harm.
void HomeDockedComposer::showFaceAt(QWidget* face, double shown) {
  auto* effect = face ? qobject_cast<ui::ScaleFadeEffect*>(face->graphicsEffect()) : nullptr;
  if (!effect) return;
  effect->setOpacity(shown);
  effect->setScale(0.14 + 0.86 * shown);
}

// Stopping an animation by hand does not emit finished, so the clean-up of both finished handlers
// is repeated here. Calling it with no switch running is harmless.
void HomeDockedComposer::endFaceSwitch() {
  faceIn_->stop();
  faceOut_->stop();
  if (face_) face_->setGraphicsEffect(nullptr);
  discard(outgoing_);
  outgoing_ = nullptr;
  outgoingFace_ = nullptr;
}

void HomeDockedComposer::slideAway(bool away) {
  const double to = away ? 1.0 : 0.0;
  if (docked_) docked_->setAttribute(Qt::WA_TransparentForMouseEvents, away);
  // Nothing to do when the slide is already heading there or has arrived, so a repeated call does
  // not restart a running slide.
  if (slide_->endValue().toDouble() == to && (slide_->state() == QAbstractAnimation::Running || offset_ == to)) return;
  slide_->stop();
  // Starting from the present offset lets a slide turn round without a jump: reversed at 0.4, it
  // runs from 0.4 back to 0.
  slide_->setStartValue(offset_);
  slide_->setEndValue(to);
  slide_->start();
}

void HomeDockedComposer::place() {
  const int width = hooks_.width ? hooks_.width() : body_->width();
  // Both faces of a switch stand on the bottom edge, the new one over the old.
  for (QWidget* bar : {outgoing_.data(), docked_.data()}) {
    if (!bar) continue;
    const int height = bar->sizeHint().height();
    // In a body 800 px high, a bar of 90 px stands at 710 with offset 0, at 755 with offset 0.5,
    // and at 800, just below the edge, with offset 1.
    bar->setGeometry(0, body_->height() - height + int(std::lround(height * offset_)), width, height);
    bar->raise();
  }
}

void HomeDockedComposer::attach(const VadavuvWidgetSpecV2& spec) {
  if (!docked_) return;
  // The collapsed pill has no creator inside, so a widget handed over then is dropped, as it is
  // when no bar stands.
  if (auto* creator = docked_->findChild<GenerateWidgetChatInterface*>()) creator->attach(spec);
}

// height_ keeps the last measurement after the bar is gone, so the bar itself decides whether it
// counts.
double HomeDockedComposer::padding() const { return docked_ ? height_ : 0.0; }

}  // namespace vadavuv::home

#include "moc_home_docked_composer.cpp"
