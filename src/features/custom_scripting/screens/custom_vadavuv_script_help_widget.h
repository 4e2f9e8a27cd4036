#pragma once

#include <QFrame>
#include <QScrollArea>
#include <QString>

#include <vector>

namespace vadavuv::custom_scripting {

// One piece of the help text: prose (markdown) or a fenced code block.
struct HelpBlock {
  bool code = false;
  QString text;
};
// The help text cut at its code fences, in reading order; an unclosed fence runs to the end.
std::vector<HelpBlock> splitHelpMarkdown(const QString& markdown);

// A code example: selectable monospaced text with a "Copy code" button at its top right.
class CustomCodeBlock : public QFrame {
  Q_OBJECT

 public:
  explicit CustomCodeBlock(QString code, QWidget* parent = nullptr);
  const QString& code() const { return code_; }

 private:
  QString code_;
};

// The scripting help: the help text in selectable blocks, each example a CustomCodeBlock.
class CustomVadavuvScriptHelpWidget : public QScrollArea {
  Q_OBJECT

 public:
  explicit CustomVadavuvScriptHelpWidget(QWidget* parent = nullptr);
};

// A new help widget, for the field's help button.
QWidget* createCustomScriptHelpWidget();

}  // namespace vadavuv::custom_scripting
