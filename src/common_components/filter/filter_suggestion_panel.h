#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;

namespace vadavuv::ui {
class VadavuvTextButton;
}

namespace vadavuv::ui::components {

// The list under a filter field: texts in their metric colour, the highlighted one tinted
// blue; optionally a loading line and a "Load more..." button. Hidden while it has nothing.
class FilterSuggestionPanel : public QWidget {
  Q_OBJECT

 public:
  explicit FilterSuggestionPanel(QWidget* parent = nullptr);

  void setOnTapped(std::function<void(const QString&)> f) { onTapped_ = std::move(f); }
  void setOnLoadMore(std::function<void()> f) { onLoadMore_ = std::move(f); }
  // `colorKey` gives an entry's colour (the metric for values, the entry itself otherwise).
  void show(const QStringList& entries, int highlighted, bool loading, bool moreAvailable,
            std::function<QString(const QString&)> colorKey = {});

  const QStringList& entries() const { return entries_; }
  int highlighted() const { return highlighted_; }
  bool isLoading() const { return loading_; }
  QListWidget* list() const { return list_; }
  void tap(int index);

 private:
  QStringList entries_;
  int highlighted_ = -1;
  bool loading_ = false;
  std::function<void(const QString&)> onTapped_;
  std::function<void()> onLoadMore_;
  QListWidget* list_;
  QLabel* loadingLabel_;
  VadavuvTextButton* loadMore_;
};

}  // namespace vadavuv::ui::components
