#pragma once

#include "features/training/screens/components/detail_screens.h"
#include "features/training/screens/components/map/session_map_services.h"
#include "features/training/use_cases/save_trimmed_session/trimmed_session_saver.h"
#include "features/training/model/session_model.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace vadavuv::ui {
class VadavuvButton;
class VadavuvCheckbox;
}  // namespace vadavuv::ui

namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
}

namespace vadavuv::training {

class QuickTrimView;

// What a save stored: the copy under the id it was stored with.
struct SavedTrim {
  TrainingSession session;
  bool asNew = false;
};

// "<id>_trimmed_<milliseconds>".
QString trimmedSessionId(const QString& id, qint64 nowMs);
// Stores the copy over the original or as a new session; raises when the store fails, and
// refuses (std::invalid_argument) to replace the original with a copy that kept nothing of it.
SavedTrim saveTrimmedSession(bool saveAsNew, const TrimmedSessionSaver& saver, const TrainingSession& trimmed,
                             bool keepsAnySubSession);
// The same on the pool, off the window's thread (a long ride's samples and laps take a while to
// store): `onSaved` or `onFailed` (with what the save threw) runs on `owner`'s thread, none once
// `owner` is gone. The save itself runs on regardless.
void saveTrimmedSessionOffThread(QObject* owner, bool saveAsNew, TrimmedSessionSaver saver, TrainingSession trimmed,
                                 bool keepsAnySubSession, std::function<void(SavedTrim)> onSaved,
                                 std::function<void(const QString&)> onFailed);

// The choice between a new session and the original, with its "Save" button. Replacing the
// original is refused, with the reason shown, when the copy kept nothing of the session.
class SaveTrimOptionsView : public QWidget {
  Q_OBJECT

 public:
  SaveTrimOptionsView(bool canOverwrite, std::function<void(bool saveAsNew)> onSave, QWidget* parent = nullptr);

  bool saveAsNew() const { return saveAsNew_; }
  void setSaveAsNew(bool value);
  // While a save runs its choice and button take no input.
  void setSaving(bool saving);
  bool saving() const { return saving_; }
  void showError(const QString& text);

  ui::VadavuvButton* saveButton() const { return save_; }
  QLabel* errorLabel() const { return error_; }

 private:
  void refresh();

  bool canOverwrite_;
  bool saveAsNew_ = true;
  bool saving_ = false;
  std::function<void(bool)> onSave_;
  ui::VadavuvCheckbox* checkbox_;
  ui::VadavuvButton* save_;
  QLabel* refusal_;
  QLabel* error_;
};

// The trim view in a detail window: "Apply Trim" asks where to save the copy; a save, run off the
// window's thread, closes the dialog, reports the save and asks for the view to be closed. A
// failed save keeps both open with the failure's text.
class SessionTrimDetailView : public QWidget {
  Q_OBJECT

 public:
  SessionTrimDetailView(TrainingSession session, TrimmedSessionSaver saver,
                        std::function<void(const SavedTrim&)> onSessionSaved, QWidget* parent = nullptr,
                        std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings = {},
                        SessionMapServices map = {});

 Q_SIGNALS:
  void closeRequested();

 private:
  void showSaveOptionsDialog(TrainingSession trimmed);
  // Tells of the save that ended, once.
  void reportSaved();

  TrainingSession session_;
  TrimmedSessionSaver saver_;
  std::function<void(const SavedTrim&)> onSessionSaved_;
  QuickTrimView* view_;
  bool saving_ = false;
  std::optional<SavedTrim> saved_;
};

// The phone form: a "Quick Trim" page sheet whose header holds a close and a save button; the
// save (disabled until the slider has first rested) stores the copy as a new session off the
// window's thread, reports it and closes the sheet. A failed save keeps the sheet open with the failure in a toast.
// Returns when the sheet has closed.
void showMobileTrimSheet(QWidget* context, const TrainingSession& session, TrimmedSessionSaver saver,
                         std::function<void(const SavedTrim&)> onSessionSaved,
                         std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings = {},
                         SessionMapServices map = {});

// Opens the trim view for `session`: on a window narrower than 850 px (the context's, else the
// active one) the phone sheet; otherwise in detail, titled "Quick Trim - " and the session's
// type, through `screens`, closing itself after a save or "Cancel".
void openTrimView(const TrainingSession& session, TrimmedSessionSaver saver,
                  std::function<void(const SavedTrim&)> onSessionSaved,
                  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings = {},
                  QWidget* context = nullptr, SessionMapServices map = {}, DetailScreens screens = {});

}  // namespace vadavuv::training
