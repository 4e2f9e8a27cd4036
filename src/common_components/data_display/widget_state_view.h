#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QStackedLayout;

namespace vadavuv::ui::components {

// The line a widget shows above its content about what it could not read: shown with the text,
// hidden for an empty text.
void showWidgetNotice(QLabel* label, const QString& text);

// Lays out `owner` as that notice line (hidden, named `noticeName`) over a page stack that
// fills the rest; the caller adds its pages to `stack`, whose widgets are children of `pages`.
struct NoticedPages {
  QLabel* notice;
  QWidget* pages;
  QStackedLayout* stack;
};
NoticedPages layOutNoticeOverPages(QWidget* owner, const QString& noticeName);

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
  // The line above the content naming what could not be read (empty when hidden).
  QString notice() const;

 protected:
  // The content page; set once by the subclass.
  void setContent(QWidget* content);
  void showLoading();
  void showError(const QString& text);
  void showEmpty(const QString& text);
  void showData();
  // Shown above the data or empty state while not empty; the error and loading states hide it.
  void setNotice(const QString& text);
  // The steps a query view's refresh starts with: the loading indicator while loading, else
  // the error the query ended in; true when one of them is shown and the refresh is done.
  bool showLoadingOrError(bool loading, bool failed, const QString& error);
  // The same over a query controller's `isLoading`, `hasError` and `errorMessage`.
  template <class Query>
  bool showLoadingOrError(const Query& query) {
    return showLoadingOrError(query.isLoading(), query.hasError(), query.errorMessage());
  }

 private:
  void showMessage(State state, const QString& text);
  void updateNotice();

  QStackedLayout* stack_;
  QWidget* loading_;
  QLabel* message_;
  QLabel* notice_;
  QString noticeText_;
  QWidget* content_ = nullptr;
  State state_ = State::loading;
};

}  // namespace vadavuv::ui::components
