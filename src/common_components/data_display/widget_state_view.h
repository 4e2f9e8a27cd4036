#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QStackedLayout;

namespace vadavuv::ui::components {

// The frame every dashboard widget view draws its states in: a loading indicator, a message
// (an error or "nothing to show") or the view's own content.
class WidgetStateView : public QWidget {
  Q_OBJECT

 public:
  enum class State { loading, error, empty, data };

  explicit WidgetStateView(QWidget* parent = nullptr);

  State state() const { return state_; }
  // The error or empty text shown; empty in the other states.
  QString message() const;

 protected:
  // The content page; set once by the subclass.
  void setContent(QWidget* content);
  void showLoading();
  void showError(const QString& text);
  void showEmpty(const QString& text);
  void showData();

 private:
  void showMessage(State state, const QString& text);

  QStackedLayout* stack_;
  QWidget* loading_;
  QLabel* message_;
  QWidget* content_ = nullptr;
  State state_ = State::loading;
};

}  // namespace vadavuv::ui::components
