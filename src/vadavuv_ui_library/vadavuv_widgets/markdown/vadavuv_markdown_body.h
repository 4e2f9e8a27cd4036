#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QTextBrowser>
#include <QUrl>

#include <functional>
#include <map>

namespace vadavuv::ui {

// How assistant text and the dashboard's markdown card look.
struct VadavuvMarkdownStyleSheet {
  QFont body;
  QFont code;
  QColor text;
  QColor link;
  QColor codeBackground;
  QColor quoteBar;
};

VadavuvMarkdownStyleSheet createVadavuvMarkdownStyleSheet();

// Only web addresses are followed; file:, vadavuv:// and the rest are shown, not opened.
bool isFollowableLink(const QUrl& url);

// Markdown (GitHub dialect) with formulas, read-only and selectable, as tall as its text. Formulas
// the typesetter knows sit in the text as images; others show their source.
class VadavuvMarkdownBody : public QTextBrowser {
  Q_OBJECT

 public:
  explicit VadavuvMarkdownBody(QWidget* parent = nullptr);

  void setMarkdownText(const QString& text);
  const QString& markdownText() const { return text_; }
  void setStyleSheetData(const VadavuvMarkdownStyleSheet& style);
  // The text as shown, formulas as their source.
  QString plainText() const;

  // Where followed links go (the desktop's browser unless set).
  static void setLinkOpener(std::function<void(const QUrl&)> opener);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The body fixes its own height to its text at the width it gets (on every resize): a layout
  // asking heights at other widths would make it lay its text out at each of them.
  bool hasHeightForWidth() const override { return false; }
  int heightForWidth(int width) const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // Only the formulas' own images: a markdown image never reads a file or the network.
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  void rebuild();
  void fitHeight();

  QString text_;
  std::map<QString, QImage> images_;
  VadavuvMarkdownStyleSheet style_;
  int lastHeight_ = -1;
  // Heights of the current document by width: a layout asks the same few widths again and again.
  mutable std::map<int, int> heights_;
};

}  // namespace vadavuv::ui
