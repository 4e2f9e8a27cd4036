/*
 * Sets up a QScintilla field for Lua and gives the editor two things on top: replacing a range of
 * text as an ordinary edit, and marking lines in the gutter. The constructor picks the colours
 * once from the window's palette. Callers count in characters, while Scintilla counts in UTF-8
 * bytes, and replaceInPlace converts between the two.
 */
#include "features/custom_scripting/screens/script_code_field.h"

#include "features/custom_scripting/screens/custom_script_field_parts.h"
#include "l10n/texts/script_texts.h"

// The field's own header undefines both macros again after its include, so they are needed once
// more for the lexer's header.
#define slots Q_SLOTS
#define signals Q_SIGNALS
#include <Qsci/qscilexerlua.h>
#undef slots
#undef signals

namespace vadavuv::custom_scripting {

ScriptCodeField::ScriptCodeField(QWidget* parent) : QsciScintilla(parent) {
  setObjectName(QStringLiteral("scriptCode"));
  setAccessibleName(l10n::uiText(l10n::ScriptText::scriptCode));
  auto* lexer = new QsciLexerLua(this);
  lexer->setDefaultFont(script_field_parts::monospace());
  lexer->setFont(script_field_parts::monospace());
  // The a11y themes: dark on a dark window, light otherwise.
  const bool dark = palette().color(QPalette::Window).lightness() < 128;
  const QColor paper = dark ? QColor(0x2b, 0x2b, 0x2b) : QColor(0xfe, 0xfe, 0xfe);
  const QColor text = dark ? QColor(0xf8, 0xf8, 0xf2) : QColor(0x54, 0x54, 0x54);
  lexer->setDefaultPaper(paper);
  lexer->setDefaultColor(text);
  // Style -1 means every style, so these two calls must come before the colours of single styles
  // or they would overwrite them.
  lexer->setPaper(paper, -1);
  lexer->setColor(text, -1);
  const QColor comment = dark ? QColor(0xd4, 0xd0, 0xab) : QColor(0x69, 0x69, 0x69);
  const QColor keyword = dark ? QColor(0xdc, 0xc6, 0xe0) : QColor(0x72, 0x00, 0x72);
  const QColor string = dark ? QColor(0xab, 0xe3, 0x38) : QColor(0x00, 0x80, 0x00);
  const QColor number = dark ? QColor(0xf5, 0xab, 0x35) : QColor(0xaa, 0x5d, 0x00);
  for (int style : {QsciLexerLua::Comment, QsciLexerLua::LineComment}) lexer->setColor(comment, style);
  lexer->setColor(keyword, QsciLexerLua::Keyword);
  lexer->setColor(keyword, QsciLexerLua::BasicFunctions);
  for (int style : {QsciLexerLua::String, QsciLexerLua::Character, QsciLexerLua::LiteralString}) lexer->setColor(string, style);
  lexer->setColor(number, QsciLexerLua::Number);
  setLexer(lexer);
  setCaretForegroundColor(text);
  setMarginsBackgroundColor(dark ? QColor(0x22, 0x22, 0x22) : QColor(0xf0, 0xf0, 0xf0));
  setMarginsForegroundColor(dark ? QColor(0x99, 0x99, 0x99) : QColor(0x66, 0x66, 0x66));
  setFoldMarginColors(paper, paper);
  setUtf8(true);
  setMarginType(0, QsciScintilla::NumberMargin);
  setMarginWidth(0, QStringLiteral("00000"));
  setMarginLineNumbers(0, true);
  setFolding(QsciScintilla::BoxedTreeFoldStyle);
  setAutoIndent(true);
  setIndentationsUseTabs(false);
  setIndentationWidth(2);
  setBraceMatching(QsciScintilla::SloppyBraceMatch);
  markerDefine(QsciScintilla::Circle, script_field_parts::kErrorMarker);
  setMarkerBackgroundColor(QColor(0xd3, 0x2f, 0x2f), script_field_parts::kErrorMarker);
  setMinimumHeight(420);
}

// Needs 0 <= from <= to <= the text's length; nothing is checked here. In "é = x", replacing x is
// from 4 to 5: the four characters before it take 5 bytes, so the byte range is 5 to 6.
void ScriptCodeField::replaceInPlace(int from, int to, const QString& replacement) {
  const QString all = text();
  const int fromByte = static_cast<int>(all.left(from).toUtf8().size());
  const int toByte = fromByte + static_cast<int>(all.mid(from, to - from).toUtf8().size());
  int fromLine = 0, fromIndex = 0, toLine = 0, toIndex = 0;
  lineIndexFromPosition(fromByte, &fromLine, &fromIndex);
  lineIndexFromPosition(toByte, &toLine, &toIndex);
  int line = 0, index = 0;
  getCursorPosition(&line, &index);
  // Replacing a selection is an undoable edit, whereas setText would drop the undo history. The
  // selection moves the caret, so its line and index are saved before and put back after.
  setSelection(fromLine, fromIndex, toLine, toIndex);
  replaceSelectedText(replacement);
  setCursorPosition(line, index);
}

// Marks add up over calls until clearErrorMarks takes them off every line.
void ScriptCodeField::markErrorLine(int line) { markerAdd(line, script_field_parts::kErrorMarker); }

void ScriptCodeField::clearErrorMarks() { markerDeleteAll(script_field_parts::kErrorMarker); }

}  // namespace vadavuv::custom_scripting
