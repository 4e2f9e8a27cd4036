#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QPushButton;

namespace vadavuv::home {

// A row of joined segments, exactly one selected; choosing a segment reports its index.
class SegmentedChoice : public QWidget {
  Q_OBJECT

 public:
  SegmentedChoice(const QStringList& labels, int selected, std::function<void(int)> onChanged,
                  QWidget* parent = nullptr);

  int selectedIndex() const { return selected_; }
  // As a click on the segment: a change is reported.
  void choose(int index);
  // Shows a selection without reporting it.
  void setSelectedIndex(int index);
  QPushButton* segment(int index) const;
  int count() const;

 private:
  void restyle();

  QButtonGroup* group_;
  int selected_;
  std::function<void(int)> onChanged_;
};

}  // namespace vadavuv::home
