#pragma once

#include <QWidget>

#include <memory>

class QVariantAnimation;

namespace vadavuv::assistant {
class AgentChatSessionStore;
}

namespace vadavuv::metrics {

class MetricsPageController;

// The metrics page's assistant panel ("metricsChatPanel") at the page's left. Its width runs to
// 720 (open) or 0 (closed) over 300 ms ("metricsChatSlide"); its content stays 720 wide and is
// clipped meanwhile. On a phone-sized window it lies over the page at the page's width, with a
// close button of its own. The chat is made the first time it opens, and kept.
class MetricsChatPanel : public QWidget {
  Q_OBJECT

 public:
  MetricsChatPanel(std::shared_ptr<MetricsPageController> controller,
                   std::shared_ptr<assistant::AgentChatSessionStore> chats, QWidget* page);

  void setOpen(bool open);
  // As it was left, without running open again.
  void settle(bool open);
  // Beside the page's content or over it, as wide as the page allows.
  void fitToPage();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Opaque: on a phone the panel lies over the page, which would show through it.
  void paintEvent(QPaintEvent* event) override;

 private:
  int openWidth() const;
  void place();
  void buildChat();

  std::shared_ptr<MetricsPageController> controller_;
  std::shared_ptr<assistant::AgentChatSessionStore> chats_;
  QWidget* page_;
  QWidget* content_ = nullptr;
  QWidget* close_ = nullptr;
  QWidget* chat_ = nullptr;
  QVariantAnimation* slide_ = nullptr;
  int contentWidth_;
  bool floating_ = false;
};

}  // namespace vadavuv::metrics
