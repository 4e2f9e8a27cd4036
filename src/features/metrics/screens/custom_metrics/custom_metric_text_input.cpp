/*
 * Puts a formula editor inside the kit's outlined field and keeps its colours, its suggestion
 * popup and the changed signal in step with the text. One pattern, built from the catalogue, both
 * draws the names and finds the one a backspace removes, so what looks like one name is deleted as
 * one. Each edit goes through refreshSuggestions, which refills the completer's model and opens
 * the popup at the cursor. A picked row comes back through chooseSuggestion, which writes the text
 * and so sets off the same path once more.
 */
#include "features/metrics/screens/custom_metrics/custom_metric_text_input.h"

#include <algorithm>
#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QStringListModel>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include "l10n/texts/metrics_texts.h"
#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/input/vadavuv_text_field.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

namespace vadavuv::metrics {

namespace {

// Chosen by the prefix with its point: "sleep.x" gets the first colour, "sleepx" none. The empty
// result is an invalid QColor, which the highlighter reads as "keep the text colour".
QColor formulaNameColor(const QString& name) {
  if (name.startsWith(QLatin1String("sleep."))) return QColor(0, 160, 200);
  if (name.startsWith(QLatin1String("activity."))) return QColor(200, 160, 0);
  if (name.startsWith(QLatin1String("training."))) return QColor(220, 60, 60);
  return {};
}

// All catalogue names as whole words, longest first so "a.b_c" wins over "a.b".
QRegularExpression formulaNamesPattern(QStringList names) {
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
  QStringList escaped;
  // Escaping makes the point literal; unescaped, "sleep.x" would also match "sleepax".
  for (const auto& n : names) escaped << QRegularExpression::escape(n);
  // A name is bounded by anything but a word character or a point.
  return QRegularExpression(QStringLiteral("(?<![\\w.])(?:") + escaped.join(QLatin1Char('|')) + QStringLiteral(")(?![\\w.])"));
}

class FormulaHighlighter : public QSyntaxHighlighter {
 public:
  // The document becomes the highlighter's parent and deletes it, so the input only keeps a plain
  // pointer.
  FormulaHighlighter(QTextDocument* doc, QRegularExpression pattern) : QSyntaxHighlighter(doc), pattern_(std::move(pattern)) {}

 protected:
  // Runs per text block, so these offsets count from the block's start, unlike those of
  // highlightedNames, which count from the start of the whole text.
  void highlightBlock(const QString& text) override {
    auto it = pattern_.globalMatch(text);
    while (it.hasNext()) {
      const auto m = it.next();
      QTextCharFormat format;
      const QColor c = formulaNameColor(m.captured());
      if (c.isValid()) format.setForeground(c);
      format.setFontWeight(QFont::DemiBold);
      setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), format);
    }
  }

 private:
  QRegularExpression pattern_;
};

}  // namespace

QString CustomMetricTextInput::noItemsFoundText() { return l10n::uiText(l10n::MetricsText::metricsNoSuggestions); }

CustomMetricTextInput::CustomMetricTextInput(QStringList catalogue, std::function<QStringList()> customNames,
                                             const QString& initialValue, QWidget* parent)
    : QWidget(parent), customNames_(std::move(customNames)) {
  // Drops duplicates but keeps the given order, which is also the order of the suggestions.
  for (const auto& n : catalogue)
    if (!catalogue_.contains(n)) catalogue_ << n;
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  // The kit's outlined field: its label on the outline, its error under it, two to five lines.
  ui::TextFieldOptions options;
  options.label = l10n::uiText(l10n::MetricsText::customMetricExpressionLabel);
  options.minLines = 2;
  options.maxLines = 5;
  field_ = new ui::VadavuvTextField(options, this);
  field_->setObjectName(QStringLiteral("metricExpressionField"));
  // The kit's field hides its editor behind a focus target. It must be a QPlainTextEdit, since the
  // rest of the class uses edit_ without checking it.
  edit_ = qobject_cast<QPlainTextEdit*>(field_->editor()->focusTarget());
  Q_ASSERT(edit_);
  edit_->setObjectName(QStringLiteral("metricExpression"));
  edit_->setPlainText(initialValue);
  layout->addWidget(field_);
  auto* help = new QLabel(l10n::uiText(l10n::MetricsText::customMetricExpressionHelp),
                          this);
  help->setObjectName(QStringLiteral("metricExpressionHelp"));
  help->setWordWrap(true);
  help->setFont(ui::currentTheme().labelSmall.font());
  layout->addWidget(help);

  highlighter_ = new FormulaHighlighter(edit_->document(), formulaNamesPattern(catalogue_));
  model_ = new QStringListModel(this);
  completer_ = new QCompleter(model_, this);
  // QPlainTextEdit has no setCompleter, so the completer is tied to it by hand and opened from
  // refreshSuggestions.
  completer_->setWidget(edit_);
  // suggestionsFor has already done the matching. A filtering mode would match the rows again
  // against the completer's own prefix, which is never set here.
  completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  completer_->setMaxVisibleItems(8);
  completer_->popup()->setObjectName(QStringLiteral("metricExpressionSuggestions"));
  connect(completer_, qOverload<const QString&>(&QCompleter::activated), this, &CustomMetricTextInput::chooseSuggestion);
  edit_->installEventFilter(this);
  // Set after the initial text: creating the field reports nothing.
  connect(edit_, &QPlainTextEdit::textChanged, this, [this] {
    refreshSuggestions();
    Q_EMIT changed(text());
  });
  // Cursor moves report too, so a listener can get the same text several times and must not take
  // the signal as proof of an edit.
  connect(edit_, &QPlainTextEdit::cursorPositionChanged, this, [this] { Q_EMIT changed(text()); });
}

QString CustomMetricTextInput::text() const { return edit_->toPlainText(); }

void CustomMetricTextInput::setErrorText(const QString& errorText) { field_->setErrorText(errorText); }

QString CustomMetricTextInput::errorText() const { return field_->errorText(); }

// Only blanks split words. In "2 * (sle" the last blank is at 3, so the word is "(sle"; it matches
// nothing with its bracket, and the second pass with "sle" finds the "sleep." names. After a
// trailing blank the word is empty, and every catalogue and custom name matches.
QStringList CustomMetricTextInput::suggestionsFor(const QString& text) const {
  if (text.isEmpty()) return catalogue_;
  // Asked again on each call, so the answer follows whatever the callback returns at that moment.
  const QStringList custom = customNames_ ? customNames_() : QStringList();
  const auto matches = [&](const QString& word) {
    QStringList out;
    const QString w = word.toLower();
    for (const auto& n : catalogue_)
      if (n.toLower().startsWith(w)) out << n;
    for (const auto& n : custom)
      if (n.toLower().startsWith(w)) out << n;
    return out;
  };
  const int blank = static_cast<int>(text.lastIndexOf(QRegularExpression(QStringLiteral("\\s"))));
  const QString word = blank < 0 ? text : text.mid(blank + 1);
  QString bare = word;
  bare.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
  QStringList out = matches(word);
  for (const auto& n : matches(bare))
    if (!out.contains(n)) out << n;
  return out;
}

void CustomMetricTextInput::refreshSuggestions() {
  const QStringList list = suggestionsFor(text());
  // An empty answer says so in the box rather than closing it.
  noItems_ = list.isEmpty();
  model_->setStringList(noItems_ ? QStringList{noItemsFoundText()} : list);
  // Text can also be set while the user is elsewhere; the popup must not open then.
  if (!edit_->hasFocus()) {
    completer_->popup()->hide();
    return;
  }
  // The popup takes its width from this rectangle, and the cursor's own is only a sliver.
  QRect r = edit_->cursorRect();
  r.setWidth(320);
  completer_->complete(r);
}

void CustomMetricTextInput::chooseSuggestion(const QString& name) {
  // The "nothing found" row is an ordinary model row and can be picked. The flag is tested too, so
  // a metric that happens to bear that text can still be chosen.
  if (noItems_ && name == noItemsFoundText()) {
    completer_->popup()->hide();
    return;
  }
  const QString t = text();
  const int blank = static_cast<int>(t.lastIndexOf(QRegularExpression(QStringLiteral("\\s"))));
  // The blank itself is kept: in "a + sle" it is at 3, so "a + " stays and the name follows.
  const QString next = blank < 0 ? name : t.left(blank + 1) + name;
  edit_->setPlainText(next);
  // setPlainText puts the cursor at the start; typing has to go on after the name.
  QTextCursor c = edit_->textCursor();
  c.movePosition(QTextCursor::End);
  edit_->setTextCursor(c);
  // Must come last: setPlainText above has run refreshSuggestions, which may have opened the popup
  // again.
  completer_->popup()->hide();
}

std::vector<std::pair<int, int>> CustomMetricTextInput::highlightedNames() const {
  std::vector<std::pair<int, int>> out;
  auto it = formulaNamesPattern(catalogue_).globalMatch(text());
  while (it.hasNext()) {
    const auto m = it.next();
    out.emplace_back(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()));
  }
  return out;
}

bool CustomMetricTextInput::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backspace && !edit_->textCursor().hasSelection()) {
      const int pos = edit_->textCursor().position();
      for (const auto& [start, length] : highlightedNames()) {
        // Only a cursor right behind a name counts. In "2 + sleep.x" the name starts at 4 with
        // length 7, so it goes as a whole at position 11; at 10 the editor deletes one character
        // as usual.
        if (start + length != pos) continue;
        QTextCursor c = edit_->textCursor();
        c.setPosition(start);
        c.setPosition(pos, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        edit_->setTextCursor(c);
        // Swallows the key, or the editor would delete one more character before the name.
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vadavuv::metrics

#include "moc_custom_metric_text_input.cpp"
