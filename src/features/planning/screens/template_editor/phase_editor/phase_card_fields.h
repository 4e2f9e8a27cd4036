#pragma once

#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QTimer;
class QWidget;

namespace vadavuv::athlete {
class AthleteSettings;
class AthleteSettingsNotifier;
}
namespace vadavuv::ui {
class VadavuvDenseTextField;
class VadavuvTimeField;
}

namespace vadavuv::planning {

// A one-shot delay that a flush can end early: the report runs at once instead of being lost.
class DebouncedAction : public QObject {
  Q_OBJECT

 public:
  DebouncedAction(int milliseconds, QObject* parent);
  void start(std::function<void()> action);
  void stop();
  // Runs a waiting action now; false when none waits.
  bool flush();
  bool isWaiting() const;
  QTimer* timer() const { return timer_; }

 private:
  QTimer* timer_;
  std::function<void()> action_;
};

// What the sections of one phase card share: the held reports of their typed fields, and which
// of those fields the user is typing in (a card holds its changes while one has the focus).
class PhaseCardFields : public QObject {
  Q_OBJECT

 public:
  static constexpr int kFieldDelayMs = 300;

  explicit PhaseCardFields(QObject* parent);
  // A held report of a field; it goes with `owner`.
  DebouncedAction* delayFor(QObject* owner);
  // A typed field whose focus counts as editing; forgotten when its section drops it.
  void watch(ui::VadavuvDenseTextField* field);
  void forget(ui::VadavuvDenseTextField* field);
  // Runs every waiting report now; true when one ran.
  bool flush();
  bool isWaiting() const;
  bool anyHasEditorFocus() const;

 Q_SIGNALS:
  void focusMoved();

 private:
  std::vector<DebouncedAction*> delays_;
  std::vector<QPointer<ui::VadavuvDenseTextField>> watched_;
};

// The settings a card reads zones and units from: the athlete's, or the defaults without one.
const athlete::AthleteSettings& phaseCardSettings(athlete::AthleteSettingsNotifier* athlete);
bool phaseCardMiles(athlete::AthleteSettingsNotifier* athlete);

// The card's captions: 12 px, or a 14 px section title.
QLabel* phaseCaption(const QString& text, QWidget* parent, bool title = false);
// A decimal field of the card that says when its number is negative.
ui::VadavuvDenseTextField* phaseNumberField(const QString& label, const QString& text, int width, QWidget* parent);
void showNegativeError(ui::VadavuvDenseTextField* field);
// A time field's parts named in the language in effect.
void namePhaseTimeParts(ui::VadavuvTimeField* field);

// A select of the card keyed for tests and screen readers; a choice is shown and reported.
template <class T>
ui::VadavuvDropdownButton* phaseSelect(const std::vector<T>& items, const T& value,
                                       std::function<QString(const T&)> label, int width, const QString& key,
                                       std::function<void(const T&)> onChosen, QWidget* parent,
                                       const QString& placeholder = {}) {
  auto* s = ui::makeVadavuvDropdownButton<T>(items, value, {}, placeholder, std::move(label), {}, width, parent);
  s->setOnChanged([s, items, onChosen = std::move(onChosen)](int index) {
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    s->setCurrentIndex(index);
    if (onChosen) onChosen(items[static_cast<std::size_t>(index)]);
  });
  s->setObjectName(key);
  s->setAccessibleName(key);
  return s;
}

// Cuts the signals of a widget's children to it: they may still fire while it is destroyed.
void disconnectChildrenFrom(QObject* receiver);

}  // namespace vadavuv::planning
