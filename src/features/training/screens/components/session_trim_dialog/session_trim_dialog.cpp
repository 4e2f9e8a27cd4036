/*
 * Saves a trimmed copy of a session and runs the two forms the user trims it in. openTrimView
 * picks the form by window size: a phone sheet, or a detail view that asks in a dialog how to
 * save. Both hand the copy to saveTrimmedSessionOffThread, which runs saveTrimmedSession on the
 * work pool and returns the stored copy or an error text on the owner's thread. Since a dialog or
 * sheet can close before that answer, the callbacks reach their widgets through QPointer. The
 * detail view parks the result in saved_ until its dialog has closed, then reportSaved passes it
 * on.
 */
#include "features/training/screens/components/session_trim_dialog/session_trim_dialog.h"

#include "features/training/screens/components/quick_trim_view/quick_trim_view.h"
#include "utils/work_pool.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

QLabel* wrappedLabel(const QString& text, const ui::TextStyle& style, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Plain text keeps an error message that holds angle brackets from being rendered as markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(style.font());
  return label;
}

// The application window a trim view opened without a context belongs to: the active one, else
// the largest shown.
QWidget* trimHostWindow() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  QWidget* best = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // Dialogs, popups and tooltips are passed over, so the phone or detail choice is not measured
    // on a small passing window.
    if (!w->isVisible() || qobject_cast<QDialog*>(w) || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
      continue;
    // Windows compare by area, so 1200 x 800 (960000) wins over 400 x 900 (360000). On a tie the
    // first one found stays; with no candidate the result is null.
    if (!best || w->width() * w->height() > best->width() * best->height()) best = w;
  }
  return best;
}

// The search starts at the widget itself and climbs its parents, giving null when none of them is
// a dialog.
QDialog* enclosingDialog(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget())
    if (auto* d = qobject_cast<QDialog*>(w)) return d;
  return nullptr;
}

}  // namespace

void saveTrimmedSessionOffThread(QObject* owner, bool saveAsNew, TrimmedSessionSaver saver, TrainingSession trimmed,
                                 bool keepsAnySubSession, std::function<void(SavedTrim)> onSaved,
                                 std::function<void(const QString&)> onFailed) {
  // Being a child of `owner` is what ties the callbacks to it: deleting the owner deletes the
  // watcher and its connection, while the task on the pool goes on.
  auto* watcher = new QFutureWatcher<SavedTrim>(owner);
  QObject::connect(watcher, &QFutureWatcher<SavedTrim>::finished, watcher,
                   [watcher, onSaved = std::move(onSaved), onFailed = std::move(onFailed)] {
                     // The handler runs inside the watcher's own signal, so the watcher can only
                     // be deleted later, from the event loop.
                     watcher->deleteLater();
                     std::optional<SavedTrim> saved;
                     QString failure;
                     try {
                       // takeResult moves the stored copy out of the future and rethrows here
                       // whatever the worker threw.
                       saved = watcher->future().takeResult();
                     } catch (const QUnhandledException& e) {
                       // This handler has to stand before the std::exception one, from which
                       // QUnhandledException derives; otherwise the wrapper's text would be shown
                       // in place of the real one. The preset text stays when the wrapper is empty
                       // or holds something other than a std::exception.
                       failure = QStringLiteral("unknown error");
                       try {
                         if (e.exception()) std::rethrow_exception(e.exception());
                       } catch (const std::exception& inner) {
                         failure = QString::fromUtf8(inner.what());
                       } catch (...) {
                       }
                     } catch (const std::exception& e) {
                       failure = QString::fromUtf8(e.what());
                     } catch (...) {
                       failure = QStringLiteral("unknown error");
                     }
                     // `saved` is set only when nothing was thrown, so a finished save calls one
                     // of the two callbacks and never both.
                     if (saved) {
                       if (onSaved) onSaved(std::move(*saved));
                     } else if (onFailed) {
                       onFailed(failure);
                     }
                   });
  // Held, not copied, into the worker: a long ride's samples are megabytes.
  auto held = std::make_shared<TrainingSession>(std::move(trimmed));
  // The future is set after `finished` is connected, so a save that ends at once still reaches the
  // handler.
  watcher->setFuture(QtConcurrent::run(workPool(), [saveAsNew, saver = std::move(saver), held, keepsAnySubSession] {
    return saveTrimmedSession(saveAsNew, saver, *held, keepsAnySubSession);
  }));
}

// For example, "ride7" at 1500 gives "ride7_trimmed_1500". Two copies of one session made in the
// same millisecond would get the same id.
QString trimmedSessionId(const QString& id, qint64 nowMs) { return id + QStringLiteral("_trimmed_") + QString::number(nowMs); }

SavedTrim saveTrimmedSession(bool saveAsNew, const TrimmedSessionSaver& saver, const TrainingSession& trimmed,
                             bool keepsAnySubSession) {
  // An absent saver is raised like a failed write, so it reaches the user through onFailed.
  if (!saver) throw std::logic_error("no training storage to save the session in");
  SavedTrim saved{trimmed, saveAsNew};
  if (saveAsNew) {
    const qint64 now = saver.nowMs ? saver.nowMs() : QDateTime::currentMSecsSinceEpoch();
    saved.session.id = trimmedSessionId(trimmed.id, now);
    // The store gets the copy under its old id with the new id beside it; only the returned
    // SavedTrim carries the new id inside the session.
    saver.saveAsNew(trimmed, saved.session.id);
    return saved;
  }
  // Checked before the store is called, so a refusal leaves the original untouched. A save as new
  // skips the check because it replaces nothing.
  if (!keepsAnySubSession) throw std::invalid_argument("the trimmed range keeps nothing of the session");
  saver.saveOver(trimmed);
  return saved;
}

SaveTrimOptionsView::SaveTrimOptionsView(bool canOverwrite, std::function<void(bool)> onSave, QWidget* parent)
    : QWidget(parent), canOverwrite_(canOverwrite), onSave_(std::move(onSave)) {
  setObjectName(QStringLiteral("saveTrimOptionsView"));
  const ui::VadavuvThemeData& theme = ui::currentTheme();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(wrappedLabel(
      l10n::uiText(l10n::SessionText::trimSaveChoice),
      theme.bodyMedium, this));
  column->addSpacing(16);

  checkbox_ = new ui::VadavuvCheckbox(saveAsNew_, l10n::uiText(l10n::SessionText::trimSaveAsNew), this);
  checkbox_->setObjectName(QStringLiteral("trimSaveAsNew"));
  checkbox_->setOnChanged([this](bool value) { setSaveAsNew(value); });
  column->addWidget(checkbox_);

  refusal_ = wrappedLabel(l10n::uiText(l10n::SessionText::trimKeepsNothing),
                          theme.bodySmall.withColor(theme.colorScheme.error), this);
  refusal_->setObjectName(QStringLiteral("trimRefusal"));
  column->addSpacing(8);
  column->addWidget(refusal_);

  error_ = wrappedLabel(QString(), theme.bodySmall.withColor(theme.colorScheme.error), this);
  error_->setObjectName(QStringLiteral("trimSaveError"));
  column->addWidget(error_);
  column->addSpacing(24);

  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  save_ = new ui::VadavuvButton(l10n::uiText(l10n::CommonText::saveLabel), this);
  save_->setObjectName(QStringLiteral("saveTrimButton"));
  save_->setIcon(ui::LucideIcon::check);
  save_->setOnPressed([this] {
    // The handler tests the same conditions refresh uses to disable the button, so a press that
    // still gets through cannot start a second or a refused save.
    if (saving_ || (!saveAsNew_ && !canOverwrite_)) return;
    if (onSave_) onSave_(saveAsNew_);
  });
  actions->addWidget(save_);
  column->addLayout(actions);
  // Sets the first state: the error label is empty and hidden, and because the choice starts as
  // "new session", saving is possible even when overwriting is not.
  refresh();
}

// Called by the checkbox and open to other callers; setValue brings the box in line for the
// latter. An error from an earlier try is dropped, as it may not apply to the new choice.
void SaveTrimOptionsView::setSaveAsNew(bool value) {
  saveAsNew_ = value;
  checkbox_->setValue(value);
  error_->clear();
  refresh();
}

void SaveTrimOptionsView::setSaving(bool saving) {
  saving_ = saving;
  // The old error goes when a new save starts but is left alone when one ends, so the text of a
  // failure is not wiped by setSaving(false).
  if (saving) error_->clear();
  checkbox_->setEnabled(!saving);
  refresh();
}

void SaveTrimOptionsView::showError(const QString& text) {
  error_->setText(text);
  error_->setVisible(!text.isEmpty());
}

// Derives the widgets' state from the three flags. With saveAsNew_ and canOverwrite_ both false
// the refusal shows and the button is off; ticking "new session" reverses both, unless a save is
// running.
void SaveTrimOptionsView::refresh() {
  const bool refused = !saveAsNew_ && !canOverwrite_;
  refusal_->setVisible(refused);
  error_->setVisible(!error_->text().isEmpty());
  save_->setEnabledInput(!refused && !saving_);
}

SessionTrimDetailView::SessionTrimDetailView(TrainingSession session, TrimmedSessionSaver saver,
                                             std::function<void(const SavedTrim&)> onSessionSaved, QWidget* parent,
                                             std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings,
                                             SessionMapServices map)
    : QWidget(parent), session_(std::move(session)), saver_(std::move(saver)), onSessionSaved_(std::move(onSessionSaved)) {
  setObjectName(QStringLiteral("sessionTrimDetailView"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The view is given session_ and not the parameter, which the initialiser list has already moved
  // from.
  view_ = new QuickTrimView(session_, [this](const TrainingSession& trimmed) { showSaveOptionsDialog(trimmed); }, false,
                            this, std::move(athleteSettings), std::move(map));
  connect(view_, &QuickTrimView::cancelled, this, &SessionTrimDetailView::closeRequested);
  layout->addWidget(view_);
}

// The copy is taken by value because the save handler keeps it until the user decides.
void SessionTrimDetailView::showSaveOptionsDialog(TrainingSession trimmed) {
  // Read once, while the view's state still belongs to this copy, and used both for the offered
  // choice and for the check at saving.
  const bool canOverwrite = view_->trimmedKeepsAnySubSession();
  // The handler is passed to the constructor of the very view it needs to reach, so it captures
  // this shared holder, which is filled once the view exists. It reads null after the view is
  // deleted.
  auto options = std::make_shared<QPointer<SaveTrimOptionsView>>();
  *options = new SaveTrimOptionsView(canOverwrite, [this, options, trimmed, canOverwrite](bool asNew) {
    // The flag belongs to the detail view and not to the dialog, so a second dialog opened while
    // the first one's save still runs cannot start another.
    if (saving_) return;
    saving_ = true;
    if (*options) (*options)->setSaving(true);
    // The store's write runs off the window's thread; the dialog waits for its answer.
    saveTrimmedSessionOffThread(
        this, asNew, saver_, trimmed, canOverwrite,
        [this, options](SavedTrim saved) {
          saving_ = false;
          saved_ = std::move(saved);
          if (*options) (*options)->setSaving(false);
          QDialog* dialog = *options ? enclosingDialog(*options) : nullptr;
          // Accepting the open dialog lets show() return, and the code after it reports the save.
          // If the dialog is already closed, show() has returned with nothing to report, so the
          // report is made here.
          if (dialog && dialog->isVisible()) dialog->accept();
          else reportSaved();  // the dialog was dismissed while the save ran
        },
        [this, options](const QString& error) {
          saving_ = false;
          if (!*options) return;
          (*options)->setSaving(false);
          (*options)->showError(l10n::uiText(l10n::SessionText::trimSaveFailed) + error);
        });
  });
  (*options)->setMinimumWidth(360);
  ui::VadavuvDialogOptions<int> dialogOptions;
  dialogOptions.title = l10n::uiText(l10n::SessionText::trimSaveTitle);
  dialogOptions.barrierDismissible = true;
  dialogOptions.maxWidth = 480;
  // The detail view can be deleted while the dialog is up, so it is checked before its members are
  // used again.
  QPointer<SessionTrimDetailView> self(this);
  ui::VadavuvDialog::show<int>(this, *options, dialogOptions);
  // Does nothing when the dialog was closed without a save or with one still running, since saved_
  // is empty then.
  if (self) reportSaved();
}

void SessionTrimDetailView::reportSaved() {
  if (!saved_) return;
  // The result moves to a local and saved_ is cleared before the callback, so a nested call
  // reports nothing and the value outlives the view if the callback deletes it.
  const SavedTrim saved = std::move(*saved_);
  saved_.reset();
  QPointer<SessionTrimDetailView> self(this);
  if (onSessionSaved_) onSessionSaved_(saved);
  if (self) Q_EMIT closeRequested();
}

void showMobileTrimSheet(QWidget* context, const TrainingSession& session, TrimmedSessionSaver saver,
                         std::function<void(const SavedTrim&)> onSessionSaved,
                         std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings,
                         SessionMapServices map) {
  // The latest copy the slider made; the header's save stores it.
  auto trimmed = std::make_shared<std::optional<TrainingSession>>();
  auto keepsAny = std::make_shared<bool>(false);
  // Filled by the builder below, as the sheet does not exist yet. The close button can hold it by
  // reference because this function returns only after the sheet has closed.
  QPointer<QDialog> sheetRef;
  auto* header = new QWidget;
  header->setObjectName(QStringLiteral("quickTrimSheetActions"));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  auto* close = new ui::VadavuvIconButton(ui::LucideIcon::x, 20, false, header);
  close->setObjectName(QStringLiteral("quickTrimSheetClose"));
  close->setTooltipText(l10n::uiText(l10n::CommonText::commonClose));
  close->setOnPressed([&sheetRef] {
    if (sheetRef) sheetRef->reject();
  });
  row->addWidget(close);
  auto* save = new ui::VadavuvIconButton(ui::LucideIcon::save, 20, false, header);
  save->setObjectName(QStringLiteral("quickTrimSheetSave"));
  save->setTooltipText(l10n::uiText(l10n::CommonText::saveLabel));
  save->setEnabled(false);
  // The sheet's own pointer, for the save's answer that may come once the sheet is gone.
  auto sheetLive = std::make_shared<QPointer<QDialog>>();
  // Shared because the press handler and both answers use it, and an answer may come after this
  // function has returned.
  auto saving = std::make_shared<bool>(false);
  QPointer<ui::VadavuvIconButton> saveRef(save);
  // Everything is captured by value for the same reason. The save is owned by `context` and not by
  // the sheet, so a sheet closed early still leaves onSessionSaved to be called.
  save->setOnPressed([context, sheetLive, trimmed, keepsAny, saver, onSessionSaved, saveRef, saving] {
    if (!trimmed->has_value() || *saving) return;
    *saving = true;
    saveRef->setEnabled(false);
    // The store's write runs off the window's thread; the sheet stays until its answer.
    saveTrimmedSessionOffThread(
        context, true, saver, **trimmed, *keepsAny,
        [sheetLive, onSessionSaved, saving](SavedTrim saved) {
          *saving = false;
          // The report comes before the close, and the sheet is looked up only afterwards, since
          // the callback may have closed it.
          if (onSessionSaved) onSessionSaved(saved);
          if (*sheetLive) ui::VadavuvDialog::closeSheetWith(*sheetLive, QVariant(true));
        },
        [saveRef, saving](const QString& error) {
          *saving = false;
          if (!saveRef) return;
          // Turned on again so the user can retry; the next press takes the newest copy.
          saveRef->setEnabled(true);
          ui::showVadavuvSnackbar(saveRef, l10n::uiText(l10n::CommonText::errorTitle),
                                  l10n::uiText(l10n::SessionText::trimSaveFailed) + error, ui::SnackbarType::error);
        });
  });
  row->addWidget(save);

  ui::VadavuvPageSheetOptions options;
  options.title = l10n::uiText(l10n::SessionText::trimQuickTrim);
  options.showCloseButton = false;
  options.trailing = header;
  ui::VadavuvDialog::showPageSheet(
      context,
      [&](QDialog* sheet, QScrollArea*) -> QWidget* {
        sheetRef = sheet;
        *sheetLive = sheet;
        // `keep` goes into the constructor of the view it asks, so it looks through this holder. A
        // call during construction finds it null and records false.
        auto view = std::make_shared<QPointer<QuickTrimView>>();
        const auto keep = [trimmed, keepsAny, save, view](const TrainingSession& copy) {
          *trimmed = copy;
          *keepsAny = *view && (*view)->trimmedKeepsAnySubSession();
          // A slider move turns the button on even while a save runs; the `saving` flag in its
          // handler is what turns the press away.
          save->setEnabled(true);
        };
        auto* content = new QuickTrimView(session, keep, true, nullptr, athleteSettings, map);
        *view = content;
        content->setObjectName(QStringLiteral("mobileTrimSheetContent"));
        content->setOnTrimChanged(keep);
        return content;
      },
      std::move(options));
}

void openTrimView(const TrainingSession& session, TrimmedSessionSaver saver,
                  std::function<void(const SavedTrim&)> onSessionSaved,
                  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings, QWidget* context,
                  SessionMapServices map, DetailScreens screens) {
  // With neither a context nor a shown window the detail form is used.
  QWidget* window = context ? context : trimHostWindow();
  if (window && ui::app_layout::isMobileSize(window)) {
    showMobileTrimSheet(window, session, std::move(saver), std::move(onSessionSaved), std::move(athleteSettings),
                        std::move(map));
    return;
  }
  auto* view = new SessionTrimDetailView(session, std::move(saver), std::move(onSessionSaved), nullptr,
                                         std::move(athleteSettings), std::move(map));
  QPointer<SessionTrimDetailView> guard(view);
  // `screens` is copied into the handler because the request to close comes later, after a save or
  // a cancel.
  QObject::connect(view, &SessionTrimDetailView::closeRequested, view, [guard, screens] {
    if (guard) closeInDetail(screens, guard);
  });
  openInDetail(screens, view, l10n::uiText(l10n::SessionText::trimQuickTrimPrefix) + session.type);
}

}  // namespace vadavuv::training

#include "moc_session_trim_dialog.cpp"
