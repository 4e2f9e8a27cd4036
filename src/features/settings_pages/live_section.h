#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

namespace vadavuv::settings {

// A part of a settings screen drawn anew from the notifiers it follows. The rebuild waits for
// the event loop, so the control whose change caused it is not deleted under its own handler;
// a rebuild inside a dialog opened from this part keeps the old content until the dialog is gone.
class LiveSection : public QWidget {
  Q_OBJECT

 public:
  explicit LiveSection(std::function<QWidget*()> build, QWidget* parent = nullptr);

  // Rebuilds on every emission of `signal` by `sender` (coalesced).
  template <class Sender, class Signal>
  void follow(Sender* sender, Signal signal) {
    if (sender) connect(sender, signal, this, &LiveSection::scheduleRebuild);
  }
  void scheduleRebuild();
  // Rebuilds now (tests and the first build).
  void rebuild();
  QWidget* content() const { return content_; }

 private:
  std::function<QWidget*()> build_;
  QVBoxLayout* layout_;
  QWidget* content_ = nullptr;
  std::vector<QPointer<QWidget>> retired_;
  int builtAtLevel_ = 0;
  bool pending_ = false;
};

}  // namespace vadavuv::settings
