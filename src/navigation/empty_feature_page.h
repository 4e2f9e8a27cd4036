#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace vadavuv::navigation {

// A page whose screen is not built yet: its title and a sentence on what it will show.
class EmptyFeaturePage : public QWidget {
  Q_OBJECT

 public:
  EmptyFeaturePage(const QString& title, const QString& comingText, QWidget* parent = nullptr);

  QString title() const;
  QString comingText() const;
  // A call to action under the text (the home page offers the training-file import).
  void addAction(QWidget* action);

 private:
  void applyTheme();

  QLabel* title_;
  QLabel* text_;
  QVBoxLayout* actions_;
};

}  // namespace vadavuv::navigation
