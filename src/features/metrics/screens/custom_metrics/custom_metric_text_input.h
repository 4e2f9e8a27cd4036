#pragma once

#include <QPlainTextEdit>
#include <QStringList>

#include <functional>

class QCompleter;
class QLabel;
class QStringListModel;
class QSyntaxHighlighter;

namespace vadavuv::ui {
class VadavuvTextField;
}

namespace vadavuv::metrics {

// The formula field (the kit's outlined field, two to five lines): plain text with the catalogue's names drawn in their domain's colour,
// suggestions for the word being typed (catalogue names, then the custom metrics), and a
// backspace at the end of a drawn name that removes the whole name.
class CustomMetricTextInput : public QWidget {
  Q_OBJECT

 public:
  CustomMetricTextInput(QStringList catalogue, std::function<QStringList()> customNames, const QString& initialValue,
                        QWidget* parent = nullptr);

  QString text() const;
  void setErrorText(const QString& errorText);
  QString errorText() const;
  QPlainTextEdit* editor() const { return edit_; }
  // The suggestions for the field's whole text.
  QStringList suggestionsFor(const QString& text) const;
  static QString noItemsFoundText();
  // Replaces the last word (everything after the last blank) by the name.
  void chooseSuggestion(const QString& name);
  // The catalogue names drawn in the text, as (start, length).
  std::vector<std::pair<int, int>> highlightedNames() const;

 Q_SIGNALS:
  void changed(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refreshSuggestions();

  QStringList catalogue_;
  std::function<QStringList()> customNames_;
  ui::VadavuvTextField* field_ = nullptr;
  QPlainTextEdit* edit_ = nullptr;
  bool noItems_ = false;
  QCompleter* completer_ = nullptr;
  QStringListModel* model_ = nullptr;
  QSyntaxHighlighter* highlighter_ = nullptr;
};

}  // namespace vadavuv::metrics
