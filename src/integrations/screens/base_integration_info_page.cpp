/*
 * Lays out an integration's page as a column of sections and keeps two of them current while it is
 * open. rebuild() makes the whole column anew when the layout switches between mobile and desktop,
 * while refreshConnectionSection() replaces only the connection part when the connected flag or
 * the OAuth coordinator reports a change. Import progress goes through importChanged() and
 * showImport() into widgets that already exist, paced by a single-shot timer. Connecting uses the
 * coordinator when there is one and the browser otherwise. Flow and sync callbacks hold the page
 * by QPointer, because an answer may come after it has closed.
 */
#include "integrations/screens/base_integration_info_page.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "common_components/snackbar/app_snackbar.h"
#include "integrations/base_sync.h"
#include "integrations/oauth/oauth_coordinator.h"
#include "integrations/screens/historical_import_dialog.h"
#include "integrations/screens/integration_connection_status_card.h"
#include "integrations/screens/integration_info_controller.h"
#include "integrations/screens/integration_info_sections.h"
#include "integrations/screens/manual_sync_range_dialog.h"
#include "integrations/sync_loading_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/integration_texts.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/info_box/vadavuv_text_info_box.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

namespace vadavuv::integrations {

namespace {

// Empties a layout, nested ones included, but leaves the layout itself in place to be filled
// again. takeAt(0) hands over the item, not the widget inside it, so both are disposed of here.
void clearLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // Out of sight at once: the deletion waits for the event loop.
      widget->hide();
      // A refresh can start inside the press handler of a button in this very layout; deleting the
      // button at once would let that handler return into a destroyed object.
      widget->deleteLater();
    }
    // A nested layout is its own item, so child and item are the same object here. Its contents
    // have to be cleared before the delete below frees it.
    if (QLayout* child = item->layout()) clearLayout(child);
    delete item;
  }
}

}  // namespace

// The import controller is optional: without it importState_ stays null, neither timer nor import
// listeners are made, and importChanged() is never reached. The integration controller is used
// without a test and must not be null.
BaseIntegrationInfoPage::BaseIntegrationInfoPage(IntegrationInfoController* controller, IntegrationInfoConfig config,
                                                 std::function<void()> onClose, HistoricalImportController* import,
                                                 QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      config_(std::move(config)),
      onClose_(std::move(onClose)),
      import_(import),
      importState_(import ? &import->state : nullptr) {
  setObjectName(QStringLiteral("integrationInfoPage_") + config_.integrationKey);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* body = new QWidget(scroll);
  content_ = new QVBoxLayout(body);
  content_->setContentsMargins(24, 16, 24, 24);
  content_->setSpacing(16);
  scroll->setWidget(body);
  outer->addWidget(scroll);

  // The listener ignores the value it is given. The section reads the controller again when it is
  // built, so it shows the state of that moment.
  subscriptions_.push_back(controller_->connected.listen([this](const bool&) { refreshConnectionSection(); }));
  // The coordinator knows what the connected flag does not carry, such as a flow still waiting or
  // its error message, and both change the buttons of the section.
  if (auto coordinator = controller_->services().coordinator) {
    coordinatorConnection_ =
        connect(coordinator.get(), &OAuthCoordinator::stateChanged, this, [this] { refreshConnectionSection(); });
  }
  if (auto status = controller_->services().syncStatus) {
    // The slot asks the services for the status object again instead of capturing the shared
    // pointer: a connection on that object holding a pointer to it would keep it alive.
    connect(status.get(), &SyncLoadingController::lastSyncChanged, this, [this](const QString& name) {
      auto status = controller_->services().syncStatus;
      auto* texts = l10n::AppLocalizations::of();
      // Runs of other integrations arrive here too and are told apart by name. The label pointer
      // is null once a refresh in the disconnected state has led to the label's deletion.
      if (name != controller_->integration().name() || !lastSyncText_ || !status || !texts) return;
      lastSyncText_->setText(status->getLastSyncDisplayText(controller_->integration(), *texts));
    });
  }
  if (importState_) {
    // The timer marks a frame in which changes are only noted. Its timeout shows them together, or
    // does nothing when none came.
    importFrame_ = new QTimer(this);
    importFrame_->setSingleShot(true);
    connect(importFrame_, &QTimer::timeout, this, [this] {
      if (importChangedSinceShown_) showImport();
    });
    subscriptions_.push_back(importState_->isImporting.listen([this](const bool&) { importChanged(); }));
    subscriptions_.push_back(importState_->importProgress.listen([this](const double&) { importChanged(); }));
    subscriptions_.push_back(importState_->importStatusText.listen([this](const QString&) { importChanged(); }));
  }
  new ui::WindowWidthWatcher(this, [this] {
    // Only crossing the mobile limit rebuilds the page. Other changes of width are left to the
    // layouts, so dragging the window edge does not make the widgets anew at each step.
    if (mobile() != lastMobile_) rebuild();
  });
  rebuild();
}

// Ended by hand before the members go, as the base class would drop the connection only after
// their destruction. Without a coordinator the handle is empty and the call does nothing.
BaseIntegrationInfoPage::~BaseIntegrationInfoPage() { QObject::disconnect(coordinatorConnection_); }

bool BaseIntegrationInfoPage::mobile() const { return ui::app_layout::isMobileSize(this); }

// The constructor has already built the page with the standard section, so the new builder needs a
// rebuild to show. An empty function brings buildConnectionSection() back.
void BaseIntegrationInfoPage::setConnectionSectionBuilder(std::function<QWidget*(BaseIntegrationInfoPage&)> builder) {
  connectionBuilder_ = std::move(builder);
  rebuild();
}

// Replaces the widgets of all sections instead of updating them, so pointers into an earlier build
// must be QPointers or be set again here.
void BaseIntegrationInfoPage::rebuild() {
  // Stored first: the header below depends on it, and the width watcher compares against it to
  // tell whether the present build still fits.
  lastMobile_ = mobile();
  controller_->checkWebIntegrationStatus();
  clearLayout(content_);
  if (!lastMobile_) content_->addWidget(infoPageHeader(config_.title, onClose_));
  connectionHolder_ = new QWidget;
  connectionHolder_->setObjectName(QStringLiteral("connectionSection"));
  auto* holderLayout = new QVBoxLayout(connectionHolder_);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  content_->addWidget(connectionHolder_);
  // The holder needs its layout by now, because the refresh clears and fills that layout.
  refreshConnectionSection();
  // One divider serves the extra content and the import section together, so a page with neither
  // does not show two dividers in a row.
  if (!config_.extraContent.empty() || config_.historicalImport) {
    content_->addWidget(infoPageDivider());
    for (const auto& build : config_.extraContent) content_->addWidget(build());
    if (config_.historicalImport) content_->addWidget(buildHistoricalImportSection());
  }
  content_->addWidget(infoPageDivider());
  content_->addWidget(metricTypesSection(config_.metricVariables));
  content_->addStretch(1);
}

// Swaps the content of the holder and leaves the holder at its place in the column, so the
// sections below, with a running import's progress bar, stay untouched.
void BaseIntegrationInfoPage::refreshConnectionSection() {
  if (!connectionHolder_) return;
  QLayout* layout = connectionHolder_->layout();
  clearLayout(layout);
  layout->addWidget(connectionBuilder_ ? connectionBuilder_(*this) : buildConnectionSection());
}

// Builds the section from the state of this moment. Disconnected, it offers Connect; during this
// integration's flow also Cancel and Try Again; after an error or without a coordinator also the
// web flow. Connected, it offers the manual sync and the time of the last one.
QWidget* BaseIntegrationInfoPage::buildConnectionSection() {
  const bool isMobile = mobile();
  OAuthCoordinator* coordinator = controller_->services().coordinator.get();
  const bool native = coordinator != nullptr;
  // The coordinator may be busy with another integration. Its progress and error count here only
  // when its current service is this page's key, so a flow for one service does not put another's
  // page into the waiting state.
  const bool ownFlow = native && coordinator->currentService() == config_.integrationKey;
  const bool connecting = ownFlow && coordinator->isConnecting();
  const bool error = ownFlow && coordinator->errorMessage().has_value();
  std::optional<QString> note;
  if (!native) {
    note = l10n::uiText(l10n::IntegrationText::integrationsNoNativeFlow);
  } else if (error) {
    note = *coordinator->errorMessage() + QStringLiteral("\n\n") + l10n::uiText(l10n::IntegrationText::integrationsRetryOrWebFlow);
  }
  const bool connected = controller_->connected();

  auto* section = new QWidget;
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // The local names disconnect and, further down, connect hide the QObject functions within their
  // scopes. A signal connection added there needs the QObject:: prefix.
  auto* disconnect = new ui::VadavuvButtonDestructive(l10n::uiText(l10n::IntegrationText::integrationsDisconnect));
  disconnect->setObjectName(QStringLiteral("disconnectButton"));
  if (isMobile) {
    disconnect->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  } else {
    disconnect->setFixedWidth(120);
  }
  QPointer<BaseIntegrationInfoPage> self(this);
  disconnect->setOnPressed([self] {
    if (!self) return;
    // The page is tested again in the callback, since the answer may come after it has closed. An
    // empty failure shows no message.
    self->controller_->disconnectOauth([self](std::optional<QString> failure) {
      if (!self || !failure) return;
      ui::components::showVadavuvErrorSnackbar(self, l10n::uiText(l10n::IntegrationText::integrationsDisconnectFailed),
                                               l10n::uiText(l10n::IntegrationText::integrationsCouldNotDisconnect).arg(self->config_.title, *failure));
    });
  });
  auto* card = new IntegrationConnectionStatusCard(connected, l10n::uiText(l10n::IntegrationText::integrationsConnected),
                                                   l10n::uiText(l10n::IntegrationText::integrationsNotConnected), std::nullopt, disconnect, isMobile);
  column->addWidget(card);
  column->addSpacing(16);

  // On mobile the expanding policy goes with the empty alignment given to addWidget below, which
  // lets a widget fill the column. On desktop AlignLeft keeps it at its own width.
  auto fullWidth = [isMobile](QWidget* w) {
    if (isMobile) w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return w;
  };

  if (!connected) {
    auto* connect = new ui::VadavuvButton(
        connecting ? l10n::uiText(l10n::IntegrationText::integrationsWaitingForCallback)
                   : l10n::uiText(l10n::IntegrationText::integrationsConnectWithAccount).arg(config_.title));
    connect->setObjectName(QStringLiteral("connectButton"));
    connect->setIcon(connecting ? ui::LucideIcon::loaderCircle : ui::LucideIcon::plug);
    if (connecting) {
      // While waiting, the button only shows the state. It has no handler, so a second flow can
      // start only through Try Again, which cancels the first.
      connect->setEnabledInput(false);
    } else {
      connect->setOnPressed([self] {
        if (self) self->startConnectFlow();
      });
    }
    column->addWidget(fullWidth(connect), 0, isMobile ? Qt::Alignment() : Qt::Alignment(Qt::AlignLeft));

    if (connecting) {
      column->addSpacing(12);
      auto* cancel = new ui::VadavuvTextButton(l10n::uiText(l10n::CommonText::cancelLabel));
      cancel->setObjectName(QStringLiteral("cancelFlowButton"));
      cancel->setOnPressed([coordinator] { coordinator->cancelPendingOAuthFlow(); });
      auto* retry = new ui::VadavuvButton(l10n::uiText(l10n::IntegrationText::integrationsTryAgain));
      retry->setObjectName(QStringLiteral("retryFlowButton"));
      retry->setOnPressed([self] {
        if (self) self->retryConnectFlow();
      });
      if (isMobile) {
        column->addWidget(fullWidth(cancel));
        column->addSpacing(8);
        column->addWidget(fullWidth(retry));
      } else {
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        row->addWidget(cancel);
        row->addWidget(retry);
        row->addStretch(1);
        column->addLayout(row);
      }
    }
    // Without a coordinator both buttons end in the browser, as startConnectFlow() then hands over
    // to startWebFallback().
    if (error || !native) {
      column->addSpacing(12);
      auto* web = new ui::VadavuvTextIconButton(ui::LucideIcon::externalLink, l10n::uiText(l10n::IntegrationText::integrationsUseWebFlow));
      web->setObjectName(QStringLiteral("webFlowButton"));
      web->setOnPressed([self] {
        if (self) self->startWebFallback();
      });
      column->addWidget(fullWidth(web), 0, isMobile ? Qt::Alignment() : Qt::Alignment(Qt::AlignLeft));
    }
    column->addSpacing(16);
    QStringList parts;
    // Up to three paragraphs with a blank line between them: the instructions, the note about the
    // flow and the fallback note. Absent ones are not added, so they leave no gap.
    parts << config_.connectionInfo.instructions;
    if (note) parts << *note;
    if (config_.connectionInfo.fallbackNote) parts << *config_.connectionInfo.fallbackNote;
    auto* box = new ui::VadavuvTextInfoBox(QString(), parts.join(QStringLiteral("\n\n")));
    box->setObjectName(QStringLiteral("connectionInfoBox"));
    column->addWidget(box);
  } else {
    auto* sync = new ui::VadavuvButton(l10n::uiText(l10n::IntegrationText::integrationsManualSync));
    sync->setObjectName(QStringLiteral("manualSyncButton"));
    sync->setIcon(ui::LucideIcon::refreshCw);
    sync->setOnPressed([self] {
      if (self) self->showManualSyncDialog();
    });
    column->addWidget(fullWidth(sync), 0, isMobile ? Qt::Alignment() : Qt::Alignment(Qt::AlignLeft));
    if (auto status = controller_->services().syncStatus) {
      if (auto* texts = l10n::AppLocalizations::of()) {
        column->addSpacing(8);
        auto* last = infoPageLabel(status->getLastSyncDisplayText(controller_->integration(), *texts),
                                   ui::currentTheme().labelSmall);
        last->setObjectName(QStringLiteral("lastSyncText"));
        // Remembered so that the lastSyncChanged slot can set the text in place, without a refresh
        // of the section.
        lastSyncText_ = last;
        column->addWidget(last);
      }
    }
  }
  return section;
}

void BaseIntegrationInfoPage::startConnectFlow() {
  OAuthCoordinator* coordinator = controller_->services().coordinator.get();
  if (!coordinator) {
    startWebFallback();
    return;
  }
  QPointer<BaseIntegrationInfoPage> self(this);
  QPointer<IntegrationInfoController> controller(controller_);
  // Copied because the callbacks may run when the page, and config_ with it, no longer exists.
  const QString title = config_.title;
  coordinator->startOAuthFlow(
      config_.integrationKey, false,
      [self, controller, title](const OAuthResult& result) {
        // The controller is tested apart from the page: when the page was closed during the flow,
        // the connection is still recorded and only the snackbar is left out.
        if (!result.success || !controller) return;
        controller->connected.set(true);
        // Not the cached profile, which does not know the connection yet.
        controller->reloadConnections();
        if (self) {
          ui::components::showVadavuvSuccessSnackbar(self, l10n::uiText(l10n::IntegrationText::integrationsConnected),
                                                     l10n::uiText(l10n::IntegrationText::integrationsAccountConnected).arg(title));
        }
      },
      [self, title](std::exception_ptr error) {
        if (!self) return;
        try {
          // Throwing the stored exception again lets the clauses choose by its type. They are
          // tried from the top, so std::exception has to stay below the specific types, or it
          // would take those derived from it. A cancelled flow ends without a message.
          std::rethrow_exception(error);
        } catch (const OAuthFlowCancelledException&) {
        } catch (const OAuthTimeoutException&) {
          ui::components::showVadavuvInfoSnackbar(
              self, l10n::uiText(l10n::IntegrationText::integrationsConnectionTimedOut),
              l10n::uiText(l10n::IntegrationText::integrationsNativeTimedOut));
        } catch (const OAuthStateException& e) {
          ui::components::showVadavuvErrorSnackbar(self, l10n::uiText(l10n::IntegrationText::integrationsConnectionFailed), e.message());
        } catch (const std::exception& e) {
          ui::components::showVadavuvErrorSnackbar(
              self, l10n::uiText(l10n::IntegrationText::integrationsConnectionFailed),
              l10n::uiText(l10n::IntegrationText::integrationsCouldNotConnectReason).arg(title, QString::fromUtf8(e.what())));
        } catch (...) {
          ui::components::showVadavuvErrorSnackbar(self, l10n::uiText(l10n::IntegrationText::integrationsConnectionFailed),
                                                   l10n::uiText(l10n::IntegrationText::integrationsCouldNotConnect).arg(title));
        }
      });
}

// Cancels the pending flow and starts the next on a later turn of the event loop, when the press
// handler of the retry button has returned. Cancelling raises no error message, since
// startConnectFlow() passes over OAuthFlowCancelledException.
void BaseIntegrationInfoPage::retryConnectFlow() {
  if (auto coordinator = controller_->services().coordinator) coordinator->cancelPendingOAuthFlow();
  QPointer<BaseIntegrationInfoPage> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self) self->startConnectFlow();
  });
}

void BaseIntegrationInfoPage::startWebFallback() {
  QPointer<BaseIntegrationInfoPage> self(this);
  QPointer<IntegrationInfoController> controller(controller_);
  const QString title = config_.title;
  // opened and failed serve both ways below, the direct call and the coordinator's callbacks.
  // Waiting for the web connection belongs to the controller and goes on when the page is closed.
  auto opened = [self, controller, title] {
    if (controller) controller->awaitWebConnection();
    if (self) {
      ui::components::showVadavuvInfoSnackbar(
          self, l10n::uiText(l10n::IntegrationText::integrationsContinueInBrowser),
          l10n::uiText(l10n::IntegrationText::integrationsWebFlowOpened).arg(title));
    }
  };
  auto failed = [self, title](std::exception_ptr error) {
    if (!self) return;
    try {
      std::rethrow_exception(error);
    } catch (const BrowserNotOpened& e) {
      // The flow is not running: the user opens the address by hand.
      const QString address = e.address().toString();
      // The button's handler takes the address by value, because the exception it came from is
      // gone by the time of a press.
      auto* copy = new ui::VadavuvTextButton(l10n::uiText(l10n::IntegrationText::integrationsCopyAddress));
      copy->setObjectName(QStringLiteral("copyWebFlowAddress"));
      copy->setOnPressed([address] { QGuiApplication::clipboard()->setText(address); });
      ui::showVadavuvSnackbar(self, l10n::uiText(l10n::IntegrationText::integrationsNoBrowserOpened),
                              l10n::uiText(l10n::IntegrationText::integrationsNoBrowserForWebFlow).arg(title, address),
                              ui::SnackbarType::error, copy);
    } catch (...) {
      ui::components::showVadavuvErrorSnackbar(
          self, l10n::uiText(l10n::IntegrationText::integrationsConnectionFailed),
          l10n::uiText(l10n::IntegrationText::integrationsCouldNotOpenWebFlow).arg(title, syncErrorText(error)));
    }
  };
  OAuthCoordinator* coordinator = controller_->services().coordinator.get();
  if (!coordinator) {
    // Without a coordinator the call is direct, so what it throws is caught here and passed on in
    // the form the coordinator uses for its errors.
    try {
      if (controller_->services().openWebFlow) controller_->services().openWebFlow(config_.integrationKey);
      opened();
    } catch (...) {
      failed(std::current_exception());
    }
    return;
  }
  // The flag is true here and false in startConnectFlow(). The result is not looked at: the
  // callback only starts the wait for the connection, it does not mark the integration as
  // connected.
  coordinator->startOAuthFlow(
      config_.integrationKey, true, [opened](const OAuthResult&) { opened(); },
      [failed](std::exception_ptr error) { failed(error); });
}

void BaseIntegrationInfoPage::showManualSyncDialog() {
  QPointer<IntegrationInfoController> controller(controller_);
  const auto now = controller_->services().now;
  const auto chosen = runManualSyncRangeDialog(
      this, {l10n::uiText(l10n::PlanningText::manualSyncRangeTitle), l10n::uiText(l10n::PlanningText::manualSyncSelectRange)},
      controller_->syncRange(), mobile(), now);
  // No choice means no sync, and the stored range stays as it was.
  if (!chosen || !controller) return;
  // Kept in the controller, so the next dialog opens with the range chosen last.
  controller->syncRange.set(*chosen);
  QPointer<BaseIntegrationInfoPage> self(this);
  const QString title = config_.title;
  controller->startSync(controller->syncRange(), [self, title](std::optional<QString> error) {
    // The reason of a failed run, where the user asked for it.
    if (self && error) {
      ui::components::showVadavuvErrorSnackbar(self, l10n::uiText(l10n::IntegrationText::integrationsSyncFailed),
                                               l10n::uiText(l10n::IntegrationText::integrationsCouldNotSync).arg(title, *error));
    }
  });
}

void BaseIntegrationInfoPage::importChanged() {
  importChangedSinceShown_ = true;
  // While the timer runs, the flag set above is enough: the timeout will show the newest state.
  if (importFrame_->isActive()) return;
  // An example with the 16 ms frame: a first change is shown at once and starts the timer; changes
  // at 4 and 9 ms are shown together at 16 ms. A change at 21 ms finds the timer idle and 5 ms
  // gone, so it waits the remaining 11 ms. Before anything was shown, a full frame counts as past.
  const qint64 since = importShownAt_.isValid() ? importShownAt_.elapsed() : kImportFrameMs;
  if (since >= kImportFrameMs) {
    showImport();
    importFrame_->start(kImportFrameMs);
  } else {
    importFrame_->start(static_cast<int>(kImportFrameMs - since));
  }
}

// Sets only what changed: each set of a label's text or a bar's value lays out and repaints it.
void BaseIntegrationInfoPage::showImport() {
  // Flag and time are set before the test for the widgets, so a change with no section to show it
  // still counts as handled.
  importChangedSinceShown_ = false;
  importShownAt_.start();
  if (!importProgress_ || !importText_ || !importBar_) return;
  const bool importing = importState_->isImporting();
  // isHidden() tells what was set on this widget itself. isVisible() would also be false while a
  // parent is hidden and would make the comparison fail.
  if (importProgress_->isHidden() == importing) importProgress_->setVisible(importing);
  if (!importing) return;
  const QString text = importState_->importStatusText().isEmpty() ? l10n::uiText(l10n::IntegrationText::integrationsImporting)
                                                                  : importState_->importStatusText();
  if (importText_->text() != text) importText_->setText(text);
  // The bar counts in thousandths, as its range is 0 to 1000: a progress of 0.3756 gives 375.
  // Smaller steps leave the value equal and cause no repaint.
  const int value = static_cast<int>(importState_->importProgress() * 1000);
  if (importBar_->value() != value) importBar_->setValue(value);
}

void BaseIntegrationInfoPage::showHistoricalDataImportDialog() {
  if (import_) showHistoricalImportDialog(this, *import_);
}

// Needs config_.historicalImport to be set; rebuild() tests that before the call. The section is
// built even without an import controller, and its button then does nothing.
QWidget* BaseIntegrationInfoPage::buildHistoricalImportSection() {
  const HistoricalImportConfig& import = *config_.historicalImport;
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* section = new QWidget;
  section->setObjectName(QStringLiteral("historicalImportSection"));
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(infoPageLabel(import.title, theme.titleMedium));
  column->addWidget(infoPageLabel(import.description, theme.bodySmall));
  // URL and link text are escaped, since they go into markup. Giving both to one arg() call keeps
  // a percent sequence in the URL from being read as a placeholder.
  const QString anchor = QStringLiteral("<a href=\"%1\" style=\"color:#1e88e5; text-decoration: underline\">%2</a>")
                             .arg(import.instructionsUrl.toHtmlEscaped(), import.linkText.toHtmlEscaped());
  // The sentence is escaped before its placeholders are filled, which leaves %1 and %2 intact. The
  // anchor goes in unescaped, or its tags would show as text.
  auto* link = new QLabel(l10n::uiText(l10n::IntegrationText::historyInstructionsLink).toHtmlEscaped().arg(config_.title.toHtmlEscaped(), anchor));
  link->setObjectName(QStringLiteral("importInstructionsLink"));
  link->setWordWrap(true);
  link->setTextFormat(Qt::RichText);
  link->setFont(theme.bodySmall.font());
  QPointer<IntegrationInfoController> controller(controller_);
  // The label is the context object, so the connection ends with it at the next rebuild. QLabel
  // emits this signal instead of opening the link, as setOpenExternalLinks is not switched on.
  connect(link, &QLabel::linkActivated, link, [controller](const QString& url) {
    if (controller && controller->services().openUrl) controller->services().openUrl(QUrl(url));
  });
  column->addWidget(link);
  for (const QString& note : import.notes) column->addWidget(infoPageLabel(note, theme.bodySmall));
  importProgress_ = new QWidget;
  importProgress_->setObjectName(QStringLiteral("importProgress"));
  auto* progressLayout = new QVBoxLayout(importProgress_);
  progressLayout->setContentsMargins(0, 8, 0, 0);
  importText_ = infoPageLabel(QString(), theme.bodySmall);
  importText_->setObjectName(QStringLiteral("importProgressText"));
  progressLayout->addWidget(importText_);
  importBar_ = new QProgressBar;
  importBar_->setObjectName(QStringLiteral("importProgressBar"));
  importBar_->setRange(0, 1000);
  importBar_->setTextVisible(false);
  progressLayout->addWidget(importBar_);
  importProgress_->setVisible(false);
  column->addWidget(importProgress_);
  // Comes after the progress widget has joined the column and so has a parent; shown without one,
  // it would open as a window of its own. The call brings a rebuilt page up to date during a
  // running import.
  if (importState_) showImport();
  auto* button = new ui::VadavuvButton(import.buttonLabel);
  button->setObjectName(QStringLiteral("importHistoryButton"));
  button->setIcon(ui::LucideIcon::fileInput);
  if (mobile()) button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QPointer<BaseIntegrationInfoPage> self(this);
  button->setOnPressed([self] {
    if (self) self->showHistoricalDataImportDialog();
  });
  column->addWidget(button, 0, mobile() ? Qt::Alignment() : Qt::Alignment(Qt::AlignLeft));
  return section;
}

}  // namespace vadavuv::integrations

#include "moc_base_integration_info_page.cpp"
