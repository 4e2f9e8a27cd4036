#pragma once

// QScintilla's headers use the Qt keywords this build turns off.
#define slots Q_SLOTS
#define signals Q_SIGNALS
#include <Qsci/qsciscintilla.h>
#undef slots
#undef signals

namespace vadavuv::custom_scripting {

// The Lua code field of the script editor: line numbers, folding, the a11y colours of the
// window's theme and a gutter marker on the line an error names.
class ScriptCodeField : public QsciScintilla {
 public:
  explicit ScriptCodeField(QWidget* parent);

  // Replaces the characters [from, to) of the text, as an edit of the user's: the caret, the
  // scroll and the undo history stay.
  void replaceInPlace(int from, int to, const QString& text);
  // Line 0 is the first.
  void markErrorLine(int line);
  void clearErrorMarks();
};

}  // namespace vadavuv::custom_scripting
