#pragma once

#include "utils/latest_answer.h"

#include <QFuture>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

class QStackedLayout;

namespace vadavuv::ui {

enum class LoadingState { pending, failed, notFound, loaded };

// What a loader page shows: its state, the view of that state and the failure's text. The
// template below adds the load; the signal lives here as a template cannot declare one.
class LoadingPageBase : public QWidget {
  Q_OBJECT

 public:
  LoadingState state() const { return state_; }
  // The view of the state shown now.
  QWidget* content() const { return content_; }
  QString errorText() const { return error_; }
  int loadsStarted() const { return loadsStarted_; }

 Q_SIGNALS:
  void stateChanged(vadavuv::ui::LoadingState state);

 protected:
  explicit LoadingPageBase(QWidget* parent);
  // Replaces the view shown with `content`, a child of this page.
  void present(LoadingState state, QWidget* content);

  QString error_;
  int loadsStarted_ = 0;

 private:
  QStackedLayout* stack_;
  QWidget* content_ = nullptr;
  LoadingState state_ = LoadingState::pending;
};

// A page of one record loaded off the window's thread: a pending view while the load runs, then
// the record's view, a not-found view (the load answered none) or a failed view with the text of
// what the load threw. Only the newest load shows; a page closed first hears nothing.
template <typename T>
class LoadingPage : public LoadingPageBase {
 public:
  // Starts the load (on the window's thread; the read itself runs on a worker).
  using Load = std::function<QFuture<std::optional<T>>()>;
  struct Views {
    std::function<QWidget*(QWidget* parent)> pending;
    std::function<QWidget*(const QString& error, QWidget* parent)> failed;
    std::function<QWidget*(QWidget* parent)> notFound;
    std::function<QWidget*(const T& value, QWidget* parent)> loaded;
  };

  LoadingPage(Load load, Views views, QWidget* parent = nullptr)
      : LoadingPageBase(parent), load_(std::move(load)), views_(std::move(views)) {}

  // Starts a load (again), replacing one under way.
  void reload() {
    ++loadsStarted_;
    value_.reset();
    presentView(LoadingState::pending, views_.pending);
    QFuture<std::optional<T>> future;
    try {
      if (!load_) throw std::runtime_error("nothing to load from");
      future = load_();
    } catch (const std::exception& e) {
      answer_.drop();
      return fail(QString::fromUtf8(e.what()));
    }
    answer_.await(std::move(future), [this](std::optional<T> value) { showAnswer(std::move(value)); },
                  [this](const QString& error) { fail(error); });
  }

  // The loaded record, none in the other states.
  const std::optional<T>& value() const { return value_; }
  // Waits for a load under way and shows its answer now.
  void settle() { answer_.settle(); }

 protected:
  // For a page whose views need the page made first.
  void setViews(Views views) { views_ = std::move(views); }

 private:
  template <typename Build, typename... Args>
  void presentView(LoadingState state, const Build& build, Args&&... args) {
    QWidget* view = build ? build(std::forward<Args>(args)..., this) : nullptr;
    present(state, view ? view : new QWidget(this));
  }

  void showAnswer(std::optional<T> value) {
    error_.clear();
    value_ = std::move(value);
    if (!value_) return presentView(LoadingState::notFound, views_.notFound);
    presentView(LoadingState::loaded, views_.loaded, *value_);
  }

  void fail(const QString& error) {
    error_ = error;
    presentView(LoadingState::failed, views_.failed, error_);
  }

  Load load_;
  Views views_;
  std::optional<T> value_;
  LatestAnswer<std::optional<T>> answer_;
};

}  // namespace vadavuv::ui
