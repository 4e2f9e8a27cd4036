/*
 * Provides controllable versions of the suggestion and saved-filter services, plus helpers that
 * send key events straight to a widget. A test sets the tables and flags first, then drives the
 * widget, then reads what the services recorded. Answers can come at once or be held back until
 * the test asks for them.
 */
#pragma once

#include "common_components/editor_services/editor_services.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace vadavuv::ui::components::test_support {

// Answers from a table; with `deferred` the answers wait until release().
class FakeValueSuggestions : public ValueSuggestionSource {
 public:
  QHash<QString, QStringList> values;
  bool fail = false;
  bool deferred = false;
  QStringList asked;

  void distinctValues(const QString& metric, QObject* context,
                      std::function<void(std::optional<QStringList>)> done) override {
    asked << metric;
    std::optional<QStringList> answer;
    // A metric missing from the table gives an empty list, while a failure gives no list at all,
    // so the two cases stay distinct.
    if (!fail) answer = values.value(metric);
    if (!deferred) {
      done(answer);
      return;
    }
    // The answer is fixed at the time of asking, so later changes to `values` or `fail` do not
    // affect it. The context is checked again on release, because it may have been destroyed in
    // between.
    pending_.push_back([ctx = QPointer<QObject>(context), done, answer] {
      if (ctx) done(answer);
    });
  }
  void release() {
    // Moved out before the loop, so a callback that asks again adds to the member and not to the
    // vector being walked through.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) p();
  }

 private:
  std::vector<std::function<void()>> pending_;
};

// One press and release of a key, as the keyboard delivers it.
inline void pressKey(QObject* target, Qt::Key key, const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
}

inline void typeText(QObject* target, const QString& text) {
  // Qt's codes for Latin letters equal their upper-case characters, so 'a' is sent as Qt::Key_A
  // with the text "a".
  for (const QChar c : text) pressKey(target, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c));
}

class FakeSavedFilters : public SavedFilterServices {
 public:
  std::vector<std::vector<VadavuvFilter>> saved;
  std::optional<std::vector<VadavuvFilter>> chosen;
  void showSaveDialog(QWidget*, const std::vector<VadavuvFilter>& filters) override { saved.push_back(filters); }
  // No value stands for a list the user closed without choosing.
  std::optional<std::vector<VadavuvFilter>> showSavedFilterList(QWidget*) override { return chosen; }
};

}  // namespace vadavuv::ui::components::test_support
