#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace vadavuv::navigation {

// Shows one page at a time and builds a page only when it is first selected; built pages stay
// alive (their state survives switching away). Hidden pages keep the size they last had, so a
// window resize lays out only the visible page; a page shown again takes the current size.
class LazyIndexedStack : public QWidget {
  Q_OBJECT

 public:
  using Builder = std::function<QWidget*()>;

  LazyIndexedStack(int index, std::vector<Builder> children, QWidget* parent = nullptr);
  ~LazyIndexedStack() override;

  int index() const { return index_; }
  int count() const { return static_cast<int>(builders_.size()); }
  void setIndex(int index);
  // A new child list: built pages within the new length stay, new places start unbuilt, pages
  // past the new length are deleted.
  void setChildren(std::vector<Builder> children);
  // Every built page is built again from its builder: the current one at once, the others when
  // next shown (a language change, whose texts the pages read when they are built).
  void rebuildBuiltPages();

  // The built page at `index`, null when it has not been built.
  QWidget* page(int index) const;
  QWidget* currentPage() const { return page(index_); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 Q_SIGNALS:
  void pageBuilt(int index, QWidget* page);

 private:
  void activate(int index);
  void showCurrent();

  int index_;
  std::vector<Builder> builders_;
  std::vector<bool> activated_;
  std::vector<QPointer<QWidget>> pages_;
};

}  // namespace vadavuv::navigation
