/*
 * Runs the planning page around planning, calendar and hover states it creates once and hands to
 * whichever view is showing: sidebar and calendar on a wide window, the phone layout on a narrow
 * one. Construction makes the states only; the first show event builds the view, and a resize
 * across the width limit replaces it while the states and an open editor live on. The views report
 * back through callbacks that hold the page by QPointer. Opening the editor from a view and
 * deleting a template go through the event queue, so the widget that asked has returned first.
 */
#include "features/planning/screens/planning_page.h"

#include "features/planning/calendar/calendar_state.h"
#include "features/planning/repositories/planning_settings_repository.h"
#include "features/planning/screens/multi_level_calendar_widget.h"
#include "features/planning/screens/planning_mobile_layout.h"
#include "features/planning/screens/planning_settings_dialog.h"
#include "features/planning/screens/template_editor/complex_template_editor.h"
#include "features/planning/state/template_editor_updates.h"
#include "features/athlete_settings/providers/athlete_settings_notifier.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/page_navigator.h"
#include "features/planning/screens/template_sidebar.h"
#include "features/planning/state/planning_page_hover_state.h"
#include "features/planning/screens/planning_screen_context.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/planning_texts.h"

namespace vadavuv::planning {

// Without its template, planned-session and linking services the page shows just a waiting label.
// The states are assigned nowhere else, so planning_ stays null for such a page, and the show and
// resize handlers and openTemplateEditor build nothing.
PlanningPage::PlanningPage(PlanningPageServices services, QWidget* parent) : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("planningPage"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  if (!services_.ready()) {
    column->addStretch(1);
    auto* waiting = new QLabel(l10n::uiText(l10n::PlanningText::planningInitializing), this);
    waiting->setAlignment(Qt::AlignCenter);
    column->addWidget(waiting);
    column->addStretch(1);
    return;
  }
  QPointer<PlanningPage> self = this;
  // A copy, because it is moved into the planning state below while services_.state is still read
  // for the calendar's sources, the editor and the settings dialog.
  PlanningStateServices state = services_.state;
  if (!state.notify) {
    // Only a caller that gave no notify of its own gets snackbars. The QPointer matters because
    // the planning state may finish exports after the page has gone, and a notice sent then has no
    // page to stand on.
    state.notify = [self](const QString& title, const QString& message, PlanningNoticeType type) {
      if (!self) return;
      ui::showVadavuvSnackbar(self.data(), title, message,
                              type == PlanningNoticeType::error     ? ui::SnackbarType::error
                              : type == PlanningNoticeType::success ? ui::SnackbarType::success
                                                                    : ui::SnackbarType::info);
    };
  }
  planning_ = new PlanningState(std::move(state), this);
  CalendarState::Sources sources;
  sources.plannedSessions = services_.state.plannedSessions;
  sources.linking = services_.state.linking.get();
  sources.trainingRange = services_.trainingRange;
  calendar_ = new CalendarState(std::move(sources), this);
  hover_ = new PlanningPageHoverState(services_.hoverClock, services_.hoverRegistration, this);
}

ComplexTemplateEditor* PlanningPage::templateEditor() const { return qobject_cast<ComplexTemplateEditor*>(editor_.data()); }

void PlanningPage::openTemplateEditor(const std::optional<TrainingSessionTemplate>& t) {
  // One editor at a time: a second request while one is open is dropped, so unsaved input is not
  // replaced.
  if (!planning_ || editor_) return;
  TemplateEditorServices services;
  services.planning = planning_;
  services.appDirectory = services_.state.appDirectory;
  services.database = services_.database.get();
  services.athlete = services_.athleteSettings.get();
  services.chats = services_.chats;
  services.updates = services_.templateUpdates.get();
  services.now = services_.editorClock;
  QPointer<PlanningPage> self = this;
  // Decided once, at opening. An editor placed inside the page stays there if the window narrows
  // later; layoutFor then keeps the new view hidden behind it.
  const bool phone = wantsPhone();
  const QString title = t ? l10n::uiText(l10n::PlanningText::planningEditTemplate) : l10n::uiText(l10n::PlanningText::planningCreateTemplate);
  auto* editor = new ComplexTemplateEditor(std::move(services), t, [self] {
    // Clearing editor_ before anything else makes a repeated call stop at this guard. A pushed
    // editor leaves through its navigator; one inside the page is hidden, deleted once control is
    // back in the event loop, and the view it covered is shown again.
    if (!self || !self->editor_) return;
    QPointer<QWidget> editor = self->editor_;
    self->editor_ = nullptr;
    if (auto* navigator = navigation::PageNavigator::of(editor); navigator && navigator->pageHolding(editor)) {
      navigator->removePage(navigator->pageHolding(editor));
    } else if (editor) {
      editor->hide();
      editor->deleteLater();
      if (self->body_) self->body_->show();
    }
  });
  editor_ = editor;
  if (phone) {
    editor->showUnderAppBar();
    navigation::MobileNavigationHelper::push(navigation::PageNavigator::ofWindow(this), editor, title);
    return;
  }
  if (body_) body_->hide();
  layout()->addWidget(editor);
  editor->show();
}

PlanningPage::~PlanningPage() {
  // A pushed editor goes with its page (the navigator may be on its way out itself: not asked).
  if (editor_ && editor_->parentWidget() == this) delete editor_.data();
  else if (editor_) editor_->deleteLater();
  // The hover ends while the views still exist. The view is then deleted by hand, because the
  // states are children of the page too and QWidget's own teardown could take them first.
  if (hover_) {
    hover_->clearHover();
    hover_->dispose();
  }
  // The views go before the states they read.
  delete body_;
  // QPointers to the page stay set until QWidget's destructor runs, so a callback arriving during
  // this one must find null here, not a deleted view.
  body_ = nullptr;
  // A session scheduled just before the page went still gets its Garmin schedule and FIT file.
  if (planning_) planning_->releaseAfterExports();
}

// The top-level window is measured, not the page, so room taken by widgets around the page does
// not count. A window 849 px wide gets the phone layout, one of 850 px the desktop one.
bool PlanningPage::wantsPhone() const {
  const QWidget* w = window();
  const int width = w && w != this ? w->width() : this->width();
  return width < kPhoneWidth;
}

void PlanningPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The first build waits for the first show, when the page stands in its window and wantsPhone
  // can measure it. laidOut_ keeps later shows from building again.
  if (planning_ && !laidOut_) layoutFor(wantsPhone());
}

void PlanningPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Only crossing the limit rebuilds: 900 to 860 px keeps the view, 860 to 840 px replaces it.
  // Resizes before the first show are left to showEvent.
  if (planning_ && laidOut_ && wantsPhone() != phone_) layoutFor(wantsPhone());
}

void PlanningPage::layoutFor(bool phone) {
  laidOut_ = true;
  phone_ = phone;
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  // These point into the old view, which is deleted later, and only the ones for the chosen layout
  // are set again below.
  sidebar_ = nullptr;
  calendarWidget_ = nullptr;
  mobile_ = nullptr;
  PlanningScreenContext ctx{planning_, calendar_, hover_, services_.database.get(), services_.state.appDirectory};
  QPointer<PlanningPage> self = this;
  // The queued call holds its own copy of the template, since the reference passed in need not
  // outlive the press.
  const auto openEditor = [self](const std::optional<TrainingSessionTemplate>& t) {
    // After the press that asked for it has returned: the view it stands in may go.
    QMetaObject::invokeMethod(self, [self, t] {
      if (self) self->openTemplateEditor(t);
    }, Qt::QueuedConnection);
  };
  if (phone) {
    PlanningMobileLayout::Actions actions;
    actions.onCreateTemplate = [openEditor] { openEditor(std::nullopt); };
    actions.onEditTemplate = [openEditor](const TrainingSessionTemplate& t) { openEditor(t); };
    actions.onSettingsSaved = [self] {
      if (self) self->planning_->reloadSettings();
    };
    mobile_ = new PlanningMobileLayout(ctx, std::move(actions), this);
    body_ = mobile_;
  } else {
    body_ = new QWidget(this);
    auto* row = new QHBoxLayout(body_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    TemplateSidebar::Actions actions;
    actions.onCreateTemplate = [openEditor] { openEditor(std::nullopt); };
    actions.onRefresh = [self] {
      if (self) self->planning_->refresh();
    };
    actions.onOpenSettings = [self] {
      if (self) self->showSettingsDialog();
    };
    actions.onTemplateContextMenu = [self](QWidget* at, const TrainingSessionTemplate& t) {
      if (self) self->showTemplateContextMenu(at, t);
    };
    sidebar_ = new TemplateSidebar(ctx, std::move(actions), body_);
    row->addWidget(sidebar_);
    calendarWidget_ = new MultiLevelCalendarWidget(ctx, false, body_);
    row->addWidget(calendarWidget_, 1);
  }
  layout()->addWidget(body_);
  // An editor shown in place of the view stays in front of the new one.
  if (editor_ && editor_->parentWidget() == this) body_->hide();
  // A hover begun over the old view has no widget left there to end it.
  if (hover_) hover_->clearHover();
}

void PlanningPage::showSettingsDialog() {
  auto repository = services_.state.settings;
  if (!repository) return;
  const QString dir = services_.state.appDirectory ? services_.state.appDirectory() : QString();
  // An empty export path makes the form show its no-path text, and a non-empty problem makes it
  // offer nothing but closing.
  PlanningSettingsDialog dialog(planning_->settings(), repository->problem(), repository,
                                dir.isEmpty() ? QString() : PlanningSettings::getGarminExportPath(dir), window());
  if (dialog.exec() == QDialog::Accepted && dialog.savedSettings()) planning_->reloadSettings();
}

void PlanningPage::showTemplateContextMenu(QWidget* at, const TrainingSessionTemplate& t) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("templateMenu"));
  QPointer<PlanningPage> self = this;
  // Both actions capture the template by value and queue their work, so menu.exec below has
  // unwound before the sidebar is hidden or rebuilt.
  menu.addAction(planningMenuIcon(static_cast<int>(ui::LucideIcon::pencil)), l10n::uiText(l10n::CommonText::editLabel), this, [self, t] {
    QMetaObject::invokeMethod(self, [self, t] {
      if (self) self->openTemplateEditor(t);
    }, Qt::QueuedConnection);
  });
  menu.addAction(planningMenuIcon(static_cast<int>(ui::LucideIcon::trash)), l10n::uiText(l10n::CommonText::commonDelete), this, [self, t] {
    // After the menu has closed: the sidebar is rebuilt by the delete.
    QMetaObject::invokeMethod(self, [self, t] {
      if (self) confirmTemplateDelete(self, *self->planning_, t);
    }, Qt::QueuedConnection);
  });
  // Opens at the lower left corner of the given widget, or at the pointer when there is none.
  menu.exec(at ? at->mapToGlobal(QPoint(0, at->height())) : QCursor::pos());
}

}  // namespace vadavuv::planning

#include "moc_planning_page.cpp"
