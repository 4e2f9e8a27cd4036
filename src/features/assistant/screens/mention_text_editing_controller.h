#pragma once

#include "features/search/domain/domain_search.h"

#include <QPlainTextEdit>
#include <QString>

class QRegularExpression;

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vadavuv::assistant {

// One mention in the composer's text: "@", the domain key, "/" and the item id.
struct MentionToken {
  QString text;
  int start = 0;
  int end = 0;  // exclusive
  QString domain;
  QString itemId;
  std::optional<search::SearchResult> data;
};

// "@([a-zA-Z0-9_]+)/([a-zA-Z0-9_-]+)"
const QRegularExpression& mentionTokenPattern();

// The results chosen for mention tokens, by token text. Tokens without one (typed by hand) stay
// plain text.
class MentionTokenCache {
 public:
  void registerTokenData(const QString& domain, const QString& itemId, const search::SearchResult& result);
  void removeTokenFromCache(const QString& domain, const QString& itemId);
  // Every match of the pattern in `text`, in order, with its registered result.
  std::vector<MentionToken> getMentionTokens(const QString& text) const;
  bool empty() const { return data_.empty(); }

 private:
  std::map<QString, search::SearchResult> data_;
};

// Drops the tokens of `tokens` (by attachment id) whose recorded characters no longer stand in
// `text` where they were inserted, and gives their attachment ids in map order.
std::vector<QString> dropBrokenMentionTokens(std::map<QString, MentionToken>& tokens, const QString& text);

// The composer's text field: plain text in which registered mention tokens show as small chips
// (their characters stay in the text). Enter goes to the owner, Shift+Enter breaks the line.
class MentionTextEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit MentionTextEdit(QWidget* parent = nullptr);

  MentionTokenCache& cache() { return cache_; }
  // A key the field passes to its owner first; true when the owner took it.
  void setKeyHandler(std::function<bool(QKeyEvent*)> handler) { keyHandler_ = std::move(handler); }
  QString text() const { return toPlainText(); }
  void setText(const QString& text) { setPlainText(text); }
  int cursorPosition() const;
  void setCursorPosition(int position);
  // The chips as drawn: each token's rectangle and label.
  struct Chip {
    QRect rect;
    QString label;
  };
  std::vector<Chip> chips() const;
  // Grows from one line to `maxLines`, then scrolls.
  void setMaxLines(int lines);
  int maxLines() const { return maxLines_; }

 Q_SIGNALS:
  void focusChanged(bool focused);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitHeight();

  MentionTokenCache cache_;
  std::function<bool(QKeyEvent*)> keyHandler_;
  int maxLines_ = 4;
};

}  // namespace vadavuv::assistant
