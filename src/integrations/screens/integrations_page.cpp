/*
 * Shows the integrations as a list with the chosen one's information page, either beside the list
 * or pushed as a page of its own. A tap on the wide layout sets the selection in the shared
 * controller, whose listener then rebuilds the right-hand side; on the narrow layout the tap goes
 * to the navigator and leaves the selection alone. Crossing the width limit rebuilds the whole
 * page, while a changed Apple Health answer replaces just its row. The layout pointers are cleared
 * before a rebuild, and the methods that may run in between test them for null.
 */
#include "integrations/screens/integrations_page.h"

#include "integrations/screens/apple_health/apple_health_integration_info.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QHideEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

#include "integrations/screens/base_integration_info_page.h"
#include "integrations/screens/integration_connection_status_card.h"
#include "integrations/screens/integration_info_config.h"
#include "integrations/screens/intervals_connection_section.h"
#include "integrations/screens/intervals_integration_info_controller.h"
#include "l10n/texts/integration_texts.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/page_navigator.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/utils/layout_list_tile.h"

namespace vadavuv::integrations {

namespace {

// A method label as a small outlined pill.
class IntegrationMethodPill : public QLabel {
 public:
  explicit IntegrationMethodPill(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {
    setObjectName(QStringLiteral("integrationMethodPill"));
    setFont(ui::currentTheme().labelSmall.font());
    setContentsMargins(8, 2, 8, 2);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = ui::currentTheme().colorScheme.primary;
    border.setAlphaF(0.45);
    painter.setPen(QPen(border, 1));
    // The half-pixel inset keeps the one-pixel pen, which is centred on its path, inside the
    // widget. A pill of 60 by 20 is outlined from 0.5 to 59.5 and from 0.5 to 19.5, with a radius
    // of 10 for round ends.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    // Ended before the base class paints the text, because a widget can have one active painter at
    // a time.
    painter.end();
    QLabel::paintEvent(event);
  }
};

// The row's description in the language in effect; the integration's own text names it in logs.
QString integrationDescription(const AvailableIntegration& integration) {
  using l10n::IntegrationText;
  switch (integration.kind()) {
    case IntegrationKind::polar: return l10n::uiText(IntegrationText::integrationsPolarDescription);
    case IntegrationKind::oura: return l10n::uiText(IntegrationText::integrationsOuraDescription);
    case IntegrationKind::garmin: return l10n::uiText(IntegrationText::integrationsGarminDescription);
    case IntegrationKind::intervals: return l10n::uiText(IntegrationText::integrationsIntervalsDescription);
    case IntegrationKind::appleHealth: return l10n::uiText(IntegrationText::integrationsAppleHealthDescription);
    case IntegrationKind::vadavuv: return l10n::uiText(IntegrationText::integrationsVadavuvDescription);
  }
  // Reached for a kind value outside the cases above; the switch has no default.
  return integration.description();
}

// Matches the exact method strings of the descriptors. A method not listed here is shown
// untranslated, so changing a descriptor's string without changing it here loses the translation.
QString integrationMethodName(const QString& method) {
  if (method == QLatin1String("Web OAuth")) return l10n::uiText(l10n::IntegrationText::integrationsMethodWebOAuth);
  if (method == QLatin1String("Personal Access Token")) return l10n::uiText(l10n::IntegrationText::integrationsMethodToken);
  if (method == QLatin1String("Direct Import")) return l10n::uiText(l10n::IntegrationText::integrationsMethodDirectImport);
  if (method == QLatin1String("Direct")) return l10n::uiText(l10n::IntegrationText::integrationsMethodDirect);
  return method;
}

QLabel* integrationsPageLabel(const QString& text, const ui::TextStyle& style) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(style.font());
  return label;
}

}  // namespace

IntegrationsPageController::IntegrationsPageController(std::shared_ptr<ConnectedIntegrationsSource> signIn)
    : signIn_(std::move(signIn)) {}

// Without a source, or when the source has no answer, the previous list stays and no listener is
// called. An answer that is an empty list does replace it.
void IntegrationsPageController::loadConnectedIntegrations() {
  if (!signIn_) return;
  if (auto active = signIn_->activeIntegrations()) connectedIntegrations.set(*active);
}

// Chooses the page from the integration's kind. The view keeps no share of the controllers and
// hands raw pointers to the pages, so whoever makes the view must keep `controllers` alive for as
// long as the page uses them. `onClose` is moved into the page that is made, and for a kind
// without a page the view stays empty.
IntegrationView::IntegrationView(AvailableIntegration integration, const IntegrationInfoControllers& controllers,
                                 std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), integration_(std::move(integration)) {
  setObjectName(QStringLiteral("integrationView"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  switch (integration_.kind()) {
    case IntegrationKind::oura:
      page_ = new BaseIntegrationInfoPage(controllers.oura.get(), ouraIntegrationInfoConfig(),
                                          std::move(onClose));
      break;
    case IntegrationKind::polar:
      // The import is a member of the controller, so its address is good for as long as the
      // controller is.
      page_ = new BaseIntegrationInfoPage(controllers.polar.get(), polarIntegrationInfoConfig(), std::move(onClose),
                                          &controllers.polar->import);
      break;
    case IntegrationKind::garmin:
      page_ = new BaseIntegrationInfoPage(controllers.garmin.get(), garminIntegrationInfoConfig(), std::move(onClose),
                                          &controllers.garmin->import);
      break;
    case IntegrationKind::intervals: {
      auto* page = new BaseIntegrationInfoPage(controllers.intervals.get(), intervalsIntegrationInfoConfig(),
                                               std::move(onClose));
      IntervalsIntegrationInfoController* intervals = controllers.intervals.get();
      // Replaces the frame's connection section with the API key one. The frame passes itself in
      // when it calls the builder, so the builder need not capture the page.
      page->setConnectionSectionBuilder([intervals](BaseIntegrationInfoPage& frame) -> QWidget* {
        return buildIntervalsConnectionSection(frame, *intervals);
      });
      page_ = page;
      break;
    }
    case IntegrationKind::appleHealth:
      if (controllers.appleHealth) {
        page_ = new AppleHealthIntegrationInfo(controllers.appleHealth.get(), std::move(onClose));
      } else {
        page_ = integrationsPageLabel(l10n::uiText(l10n::IntegrationText::integrationsIosOnly), ui::currentTheme().bodyMedium);
      }
      break;
    case IntegrationKind::vadavuv:
      break;
  }
  if (page_) layout->addWidget(page_);
}

// The listeners are set up before the first build. They may run at once or later, and
// updateWideSelection and refreshAppleHealthRow both return early while their widgets are missing.
IntegrationsPage::IntegrationsPage(std::shared_ptr<IntegrationsPageController> controller,
                                   IntegrationInfoControllers controllers, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)), controllers_(std::move(controllers)) {
  setObjectName(QStringLiteral("integrationsPage"));
  new QVBoxLayout(this);
  layout()->setContentsMargins(0, 0, 0, 0);
  // The narrow list shows no selection, so a change is ignored there; the next wide build reads it
  // from the controller.
  subscriptions_.push_back(controller_->selectedIntegration.listen([this](const auto&) {
    if (!narrow_) updateWideSelection(true);
  }));
  // Rebuilds the open page when the connections change, without animation because the list's width
  // does not depend on them. With nothing selected there is no page to rebuild.
  subscriptions_.push_back(controller_->connectedIntegrations.listen([this](const auto&) {
    if (!narrow_ && controller_->selectedIntegration()) updateWideSelection(false);
  }));
  if (controllers_.appleHealth) {
    subscriptions_.push_back(controllers_.appleHealth->hasPermission.listen([this](const auto&) { refreshAppleHealthRow(); }));
  }
  narrow_ = width() < kNarrowWidth;
  rebuild();
}

IntegrationsPage::~IntegrationsPage() = default;

std::vector<QWidget*> IntegrationsPage::rows() const { return rows_; }

// Rebuilds when the width crosses the limit: 899 is narrow and 900 is wide. Other changes on the
// wide layout just fit the list column to the new width, and not while the animation runs, since
// both would set the same fixed width.
void IntegrationsPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool narrow = event->size().width() < kNarrowWidth;
  if (narrow != narrow_ || !built_) {
    narrow_ = narrow;
    rebuild();
  } else if (!narrow_ && listColumn_ && !(widthAnimation_ && widthAnimation_->state() == QAbstractAnimation::Running)) {
    listColumn_->setFixedWidth(listTargetWidth());
  }
}

void IntegrationsPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The exchange folder may have arrived while another page was shown.
  watchAppleHealthFolder(true);
  if (controllers_.appleHealth) controllers_.appleHealth->refreshAvailability();
}

void IntegrationsPage::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  watchAppleHealthFolder(false);
}

bool IntegrationsPage::appleHealthReadable() const {
  return controllers_.appleHealth && controllers_.appleHealth->hasPermission();
}

// Swaps the Apple Health row in place when the present answer differs from the one the row was
// built with. Returning on an equal answer spares the row a needless replacement when the folder
// changes without altering the result.
void IntegrationsPage::refreshAppleHealthRow() {
  if (!appleRow_ || !listLayout_) return;
  const bool readable = appleHealthReadable();
  if (readable == appleRowReadable_) return;
  const int index = listLayout_->indexOf(appleRow_);
  if (index < 0) return;
  QWidget* fresh = buildRow(AppleHealthIntegration(), !narrow_);
  // The new row goes in before the old one leaves, so the index found above still holds. With the
  // old row at index 4, the new one takes 4 and the old one moves to 5 until it is removed.
  listLayout_->insertWidget(index, fresh);
  listLayout_->removeWidget(appleRow_);
  // Hidden at once, because the deferred deletion would otherwise leave it painted outside the
  // layout until the event loop runs.
  appleRow_->hide();
  appleRow_->deleteLater();
  // Keeps rows() in the same order and free of the pointer that is about to be deleted.
  std::replace(rows_.begin(), rows_.end(), appleRow_, fresh);
  appleRow_ = fresh;
  appleRowReadable_ = readable;
}

// Brings the watched paths in line with those wanted now. With `watch` false the wanted list stays
// empty, so whatever is watched is dropped. It can be called repeatedly: paths already watched are
// left as they are.
void IntegrationsPage::watchAppleHealthFolder(bool watch) {
  if (!controllers_.appleHealth) return;
  const auto& exchangeFolder = controllers_.appleHealth->services().appleHealthExchangeFolder;
  if (!exchangeFolder) return;
  QStringList wanted;
  if (watch) {
    const QString folder = exchangeFolder();
    if (!folder.isEmpty()) {
      const QFileInfo exchange(folder);
      const QFileInfo parent(exchange.absolutePath());
      // The parent is watched so that the making of the exchange folder is noticed, which a folder
      // not yet there cannot report itself.
      if (parent.isDir()) wanted << parent.absoluteFilePath();
      // A link may lead out of the app folder: it is looked through when the page is shown, not watched.
      if (exchange.isDir() && !exchange.isSymLink()) wanted << exchange.absoluteFilePath();
    }
  }
  // The watcher is made on first need; with nothing wanted and no watcher yet there is nothing to
  // undo.
  if (!folderWatcher_) {
    if (wanted.isEmpty()) return;
    folderWatcher_ = new QFileSystemWatcher(this);
    connect(folderWatcher_, &QFileSystemWatcher::directoryChanged, this, [this] { onAppleHealthFolderChanged(); });
  }
  // Qt drops a directory from this list once it is removed from disk. A folder deleted and made
  // again is therefore missing here and is added anew below.
  const QStringList watched = folderWatcher_->directories();
  for (const QString& path : watched)
    if (!wanted.contains(path)) folderWatcher_->removePath(path);
  for (const QString& path : wanted)
    if (!watched.contains(path)) folderWatcher_->addPath(path);
}

void IntegrationsPage::onAppleHealthFolderChanged() {
  // A change signalled while the page is hidden must not start the watch again; showEvent looks
  // afresh.
  if (!isVisible()) return;
  // The exchange folder made just now is watched from here on, so its filling is heard too.
  watchAppleHealthFolder(true);
  if (controllers_.appleHealth) controllers_.appleHealth->refreshAvailability();
}

// The list takes 400 pixels beside an open page and 640 alone, but no more than the page has: 300
// available gives 300. The inner max keeps the upper bound from falling below the lower, which
// std::clamp does not allow.
int IntegrationsPage::listTargetWidth() const {
  const int wanted = controller_->selectedIntegration() ? 400 : 640;
  return std::clamp(wanted, 0, std::max(0, width()));
}

// Makes a row without adding it to a layout, so rebuild and refreshAppleHealthRow can place it
// themselves. The `wide` flag adds the heading above the method pills. The vadavuv kind gets an
// empty widget.
QWidget* IntegrationsPage::buildRow(const AvailableIntegration& integration, bool wide) {
  if (integration.kind() == IntegrationKind::vadavuv) return new QWidget;
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* subtitle = new QWidget;
  auto* column = new QVBoxLayout(subtitle);
  column->setContentsMargins(0, 4, 0, 0);
  column->setSpacing(6);
  // Apple Health's row is inactive where its data cannot be read here.
  const bool apple = integration.kind() == IntegrationKind::appleHealth && !appleHealthReadable();
  column->addWidget(integrationsPageLabel(apple ? l10n::uiText(l10n::IntegrationText::integrationsIosOnly)
                                                : integrationDescription(integration),
                                          theme.bodyMedium));
  if (!apple) {
    if (wide) column->addWidget(integrationsPageLabel(l10n::uiText(l10n::IntegrationText::integrationsMethods), theme.labelMedium));
    auto* pills = new QWidget;
    auto* flow = new ui::FlowLayout(pills, 4, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& method : integration.methods()) flow->addWidget(new IntegrationMethodPill(integrationMethodName(method), pills));
    column->addWidget(pills);
  }
  auto* title = integrationsPageLabel(integration.displayName(), theme.titleMedium);
  auto* tile = new ui::VadavuvListTile(title, subtitle);
  tile->setObjectName(QStringLiteral("integrationRow_") + integration.name());
  tile->setContentPadding(QMargins(12, 8, 12, 8));
  if (!apple) {
    // The descriptor is captured by value, because callers pass loop variables and temporaries
    // that are gone by the time of the tap.
    tile->setOnTap([this, integration] { activate(integration); });
  }
  return tile;
}

void IntegrationsPage::activate(const AvailableIntegration& integration) {
  if (!narrow_) {
    controller_->setSelectedIntegration(integration);
    return;
  }
  navigation::PageNavigator* navigator = navigation::PageNavigator::ofWindow(this);
  // The close callback may outlive the navigator, so it holds a guarded pointer and does nothing
  // once the navigator is gone.
  QPointer<navigation::PageNavigator> guard(navigator);
  auto close = [guard] {
    if (guard) guard->pop();
  };
  auto* view = new IntegrationView(integration, controllers_, close);
  if (ui::app_layout::isMobileSize(this)) {
    navigation::MobileNavigationHelper::to(navigator, view, integration.displayName());
  } else if (navigator) {
    navigator->push(view);
  } else {
    // The view was made without a parent and there is no navigator to take it, so it is deleted
    // here.
    view->deleteLater();
  }
}

// Throws away the current layout and builds the one that `narrow_` asks for. The selection lives
// in the controller, so it survives and is applied again at the end of a wide build.
void IntegrationsPage::rebuild() {
  built_ = true;
  // Stopped first, so that no further step sets an old animated width on the new list column.
  if (widthAnimation_) widthAnimation_->stop();
  QLayout* outer = layout();
  // takeAt hands over the layout item but not its widget, so the two are deleted separately. The
  // widget goes later, as this may run from an event of one of its children.
  while (QLayoutItem* item = outer->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  rows_.clear();
  // Cleared before the permission check below. If that check changes the answer,
  // refreshAppleHealthRow finds no row and returns instead of touching the one being discarded.
  appleRow_ = nullptr;
  listColumn_ = nullptr;
  divider_ = nullptr;
  view_ = nullptr;
  row_ = nullptr;

  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* list = new QWidget;
  listLayout_ = new QVBoxLayout(list);
  listLayout_->setContentsMargins(16, 16, 16, 16);
  listLayout_->setSpacing(narrow_ ? 8 : 4);
  // Whether Apple Health can be read is looked at again: its data may have arrived since.
  if (controllers_.appleHealth) controllers_.appleHealth->checkPermissions();
  std::vector<AvailableIntegration> listed = getAvailableIntegrations();
  listed.push_back(AppleHealthIntegration());
  for (const AvailableIntegration& integration : listed) {
    QWidget* row = buildRow(integration, !narrow_);
    if (integration.kind() == IntegrationKind::appleHealth) {
      appleRow_ = row;
      // Remembers the answer this row was built from, for refreshAppleHealthRow to compare with.
      appleRowReadable_ = appleHealthReadable();
    }
    rows_.push_back(row);
    listLayout_->addWidget(row);
  }
  listLayout_->addStretch(1);
  scroll->setWidget(list);

  // The narrow layout leaves `row_` and `listColumn_` null, which makes updateWideSelection return
  // at once.
  if (narrow_) {
    scroll->setObjectName(QStringLiteral("integrationsNarrowList"));
    outer->addWidget(scroll);
    return;
  }
  auto* wide = new QWidget;
  wide->setObjectName(QStringLiteral("integrationsWideLayout"));
  row_ = new QHBoxLayout(wide);
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(0);
  listColumn_ = scroll;
  listColumn_->setObjectName(QStringLiteral("integrationsListColumn"));
  outer->addWidget(wide);
  updateWideSelection(false);
}

// Lays out the wide row for the present selection: the list alone in the middle, or the list, a
// divider and the integration's page. The list column is reused, so its scroll position and rows
// are kept; the divider and the page are made anew.
void IntegrationsPage::updateWideSelection(bool animate) {
  if (!row_ || !listColumn_) return;
  // Take the row apart, keeping the list column.
  while (QLayoutItem* item = row_->takeAt(0)) {
    // Deferred because the page's own close callback leads here: it clears the selection, the
    // listener runs this method, and the page must still exist when its handler returns.
    if (QWidget* w = item->widget(); w && w != listColumn_) w->deleteLater();
    delete item;
  }
  divider_ = nullptr;
  view_ = nullptr;
  const auto& selected = controller_->selectedIntegration();
  // With nothing selected, this stretch and the one added after the list share the spare width and
  // centre it.
  if (!selected) row_->addStretch(1);
  row_->addWidget(listColumn_);
  if (selected) {
    auto* divider = new QFrame;
    divider->setObjectName(QStringLiteral("integrationsDivider"));
    divider->setFrameShape(QFrame::VLine);
    divider->setStyleSheet(QStringLiteral("color: rgba(128,128,128,80)"));
    divider_ = divider;
    row_->addWidget(divider_);
    QPointer<IntegrationsPage> self(this);
    view_ = new IntegrationView(*selected, controllers_, [self] {
      if (self) self->controller_->setSelectedIntegration(std::nullopt);
    });
    row_->addWidget(view_, 1);
  } else {
    row_->addStretch(1);
  }
  const int target = listTargetWidth();
  // setFixedWidth also sets the minimum width, so the minimum tells the width last given. Before
  // the first one it is 0, `from` equals `target` and nothing is animated. Opening a page on a
  // window 1000 wide goes from 640 to 400.
  const int from = listColumn_->width() > 0 && listColumn_->minimumWidth() > 0 ? listColumn_->minimumWidth() : target;
  if (!animate || from == target) {
    listColumn_->setFixedWidth(target);
    return;
  }
  if (!widthAnimation_) {
    widthAnimation_ = new QVariantAnimation(this);
    widthAnimation_->setDuration(300);
    widthAnimation_->setEasingCurve(QEasingCurve::InOutCubic);
    // Connected once, and reads `listColumn_` at each step, so it follows a column made by a later
    // rebuild.
    connect(widthAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
      if (listColumn_) listColumn_->setFixedWidth(value.toInt());
    });
  }
  // A selection changed midway restarts from the width reached: stopped at 520, the new run goes
  // from 520 to its target.
  widthAnimation_->stop();
  widthAnimation_->setStartValue(from);
  widthAnimation_->setEndValue(target);
  widthAnimation_->start();
}

}  // namespace vadavuv::integrations

#include "moc_integrations_page.cpp"
