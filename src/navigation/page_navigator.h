#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "l10n/text_key.h"

class QLabel;
class QStackedLayout;
class QHBoxLayout;

namespace vadavuv::ui {
class VadavuvIconButton;
}

namespace vadavuv::navigation {

class DetailViewOpener;

// A pushed full-screen page: a title bar with a back button, the title and optional actions,
// above the content.
class MaterialPageWithActions : public QWidget {
  Q_OBJECT

 public:
  using ActionsBuilder = std::function<std::optional<std::vector<QWidget*>>(QWidget* context)>;
  using ActionWidgetBuilder = std::function<QWidget*(QWidget* context)>;

  MaterialPageWithActions(const QString& title, QWidget* child, std::vector<QWidget*> actions = {},
                          ActionsBuilder actionsBuilder = {}, ActionWidgetBuilder actionsWidgetBuilder = {},
                          QWidget* parent = nullptr);

  QString title() const;
  QWidget* child() const { return child_; }
  // Detaches the content (the page is then empty), for a page that moves into a detail window.
  QWidget* takeChild();
  // A screen opened in detail on a phone-sized window: it becomes a detail window again once the
  // window is wide.
  void setDetailScreen(bool on) { detailScreen_ = on; }
  bool isDetailScreen() const { return detailScreen_; }
  ui::VadavuvIconButton* backButton() const { return back_; }
  // The actions shown in the title bar, in order.
  std::vector<QWidget*> actions() const;
  // The title is this text, read again when the language changes.
  void setTitleText(l10n::TextKey title);

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* title_;
  QWidget* child_;
  ui::VadavuvIconButton* back_;
  QHBoxLayout* actionsLayout_;
  std::optional<l10n::TextKey> titleText_;
  bool detailScreen_ = false;
};

// The application's page navigator: the home screen with pages pushed over it.
class PageNavigator : public QWidget {
  Q_OBJECT

 public:
  explicit PageNavigator(QWidget* home, QWidget* parent = nullptr);
  ~PageNavigator() override;

  QWidget* home() const { return home_; }
  // Shows `page` over everything pushed so far; takes ownership.
  void push(QWidget* page);
  // Removes the top page; the home screen stays.
  void pop();
  // Removes one pushed page wherever it is in the stack; false when it is not pushed here.
  bool removePage(QWidget* page);
  // The pushed page that holds `widget` (or is it), or null.
  QWidget* pageHolding(const QWidget* widget) const;
  int depth() const;
  QWidget* topPage() const;

  // Where screens opened in detail go on a wide window (the shell's detail windows), and detail
  // screens pushed on a phone-sized one once the navigator is wide again; without one they are
  // pushed pages.
  void setDetailViewOpener(std::shared_ptr<DetailViewOpener> opener) { opener_ = std::move(opener); }
  DetailViewOpener* detailViewOpener() const { return opener_.get(); }

  // The nearest navigator above `widget`, or null.
  static PageNavigator* of(const QWidget* widget);
  // The navigator of `widget`'s window: the nearest above it, else the one its window holds (a
  // sheet over the window sits beside the navigator), or null.
  static PageNavigator* ofWindow(const QWidget* widget);

 Q_SIGNALS:
  void pagesChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void moveDetailScreensOut();

  QWidget* home_;
  QStackedLayout* stack_;
  std::vector<QPointer<QWidget>> pushed_;
  std::shared_ptr<DetailViewOpener> opener_;
};

}  // namespace vadavuv::navigation
