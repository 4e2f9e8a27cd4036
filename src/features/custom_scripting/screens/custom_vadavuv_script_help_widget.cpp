/*
 * Turns the scripting help from markdown into a scrolling page of widgets. The page is built once,
 * in the constructor: splitHelpMarkdown cuts the text at its fences, and each block becomes either
 * a wrapped markdown label or a CustomCodeBlock, added in reading order.
 */
#include "features/custom_scripting/screens/custom_vadavuv_script_help_widget.h"

#include "features/custom_scripting/screens/custom_script_help.h"
#include "l10n/texts/script_texts.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vadavuv::custom_scripting {

// A line that starts with three backticks switches between prose and code and is itself dropped,
// language tag included. The lines "Intro", "```lua", "return 1", "```", "End" give prose "Intro",
// code "return 1" and prose "End".
std::vector<HelpBlock> splitHelpMarkdown(const QString& markdown) {
  std::vector<HelpBlock> blocks;
  QStringList current;
  bool inCode = false;
  // Reads inCode as the kind of the lines gathered so far, so it has to run before the fence flips
  // it. Prose is trimmed, code keeps its indentation, and a blank piece of either kind is left
  // out.
  const auto flush = [&] {
    QString text = current.join(QLatin1Char('\n'));
    if (!inCode) text = text.trimmed();
    if (!text.trimmed().isEmpty()) blocks.push_back({inCode, text});
    current.clear();
  };
  for (const QString& line : markdown.split(QLatin1Char('\n'))) {
    if (line.trimmed().startsWith(QStringLiteral("```"))) {
      flush();
      inCode = !inCode;
      continue;
    }
    current << line;
  }
  flush();
  return blocks;
}

CustomCodeBlock::CustomCodeBlock(QString code, QWidget* parent) : QFrame(parent), code_(std::move(code)) {
  setObjectName(QStringLiteral("customCodeBlock"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, p.color(QPalette::AlternateBase));
  setPalette(p);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(10, 8, 6, 8);
  auto* text = new QLabel(code_, this);
  text->setTextFormat(Qt::PlainText);
  text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Long lines scroll inside their block; the page itself never grows wider than its window.
  auto* lines = new QScrollArea(this);
  lines->setFrameShape(QFrame::NoFrame);
  lines->setWidget(text);
  lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The ignored width hint keeps a long line from widening the page, which has no horizontal
  // scroll bar.
  lines->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // With the vertical bar off, the full text height must fit, and room for the horizontal bar is
  // reserved even when it is not shown: 60 px of text and a 14 px bar give 78.
  lines->setFixedHeight(text->sizeHint().height() + lines->horizontalScrollBar()->sizeHint().height() + 4);
  lines->viewport()->setAutoFillBackground(false);
  // Has to follow setWidget, which turns the label's background fill on.
  text->setAutoFillBackground(false);
  grid->addWidget(lines, 0, 0, 2, 1);
  auto* copy = new ui::VadavuvIconButton(ui::LucideIcon::copy, 16, true, this);
  copy->setTooltipText(l10n::uiText(l10n::ScriptText::scriptCopyCode));
  copy->setOnPressed([this] { QGuiApplication::clipboard()->setText(code_); });
  grid->addWidget(copy, 0, 1, Qt::AlignTop | Qt::AlignRight);
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(1, 1);
}

CustomVadavuvScriptHelpWidget::CustomVadavuvScriptHelpWidget(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("customScriptHelp"));
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* page = new QWidget(this);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(20, 16, 20, 20);
  column->setSpacing(10);
  for (const HelpBlock& block : splitHelpMarkdown(customScriptHelpMarkdown())) {
    if (block.code) {
      column->addWidget(new CustomCodeBlock(block.text, page));
      continue;
    }
    auto* prose = new QLabel(page);
    prose->setTextFormat(Qt::MarkdownText);
    prose->setText(block.text);
    prose->setWordWrap(true);
    prose->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    prose->setOpenExternalLinks(false);
    column->addWidget(prose);
  }
  column->addStretch();
  setWidget(page);
}

// The widget has no parent, so the caller must take ownership of it.
QWidget* createCustomScriptHelpWidget() { return new CustomVadavuvScriptHelpWidget(); }

}  // namespace vadavuv::custom_scripting

#include "moc_custom_vadavuv_script_help_widget.cpp"
