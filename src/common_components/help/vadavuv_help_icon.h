#pragma once

#include <QWidget>

namespace vadavuv::ui::components {

// A help glyph beside an input. Phone layouts (the application's test): 24 px, a tap opens
// an alert with the text; desktop: 16 px with the text as tooltip and no tap action.
class VadavuvHelpIcon : public QWidget {
  Q_OBJECT

 public:
  explicit VadavuvHelpIcon(const QString& helpText, QWidget* parent = nullptr);

  QString helpText() const { return helpText_; }
  bool isTappable() const;
  int glyphSize() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void refresh();

  QString helpText_;
};

// The help text of the filter editor's input.
QString filterSyntaxHelpText();

}  // namespace vadavuv::ui::components
