#pragma once

#include "features/home/assistant/widget_assistant.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLineEdit;

namespace vadavuv::ui {
class VadavuvIconButton;
}
namespace vadavuv::ui::components {
class AiSweepBorderBurst;
}

namespace vadavuv::home {

class WidgetAttachmentChips;

// The assistant's widget creator: a prompt field whose text becomes a widget at the given lane
// and section (the page places it); disabled while a request runs. Widgets attached as context
// show as chips above the field; its attach button picks them from `availableWidgets`. A failure
// shows "Failed to generate widget" with its message and keeps the attachments.
class GenerateWidgetChatInterface : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    std::shared_ptr<WidgetAssistant> assistant;
    qint64 laneIndex = 0;
    qint64 sectionIndex = 0;
    std::function<void(const VadavuvWidgetSpecV2&)> onWidgetGenerated;
    std::function<std::optional<qint64>()> getPosition;
    std::function<void()> onEnterEditMode;
    std::vector<VadavuvWidgetSpecV2> availableWidgets;
    // The docked composer brings its own attach button beside the creator.
    bool showAttachButton = true;
  };

  explicit GenerateWidgetChatInterface(Options options, QWidget* parent = nullptr);

  void submit(const QString& text);
  // Attaches a dashboard widget as context (once per widget).
  void attach(const VadavuvWidgetSpecV2& spec);
  void removeAttachment(const QString& widgetId);
  const std::vector<WidgetAttachment>& attachments() const { return attachments_; }
  // The attach button's press: the picker, or a notice when the dashboard has no widgets.
  void pickAttachment();
  bool isLoading() const { return loading_; }
  QLineEdit* field() const { return field_; }
  // The arc that runs round the composer after a prompt is sent.

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void setLoading(bool loading);
  void showAttachments();
  ui::components::AiSweepBorderBurst* burst_ = nullptr;
  WidgetAttachmentChips* chips_ = nullptr;

  Options options_;
  QLineEdit* field_ = nullptr;
  ui::VadavuvIconButton* send_ = nullptr;
  std::vector<WidgetAttachment> attachments_;
  bool loading_ = false;
};

// The copy-with-changes composer: the described changes applied to a copy of the source
// widget, which lands in the source's section; closes itself on success.
class CopyWithAdditionsChatInterface : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    std::shared_ptr<WidgetAssistant> assistant;
    VadavuvWidgetSpecV2 widget;
    qint64 laneIndex = 0;
    qint64 sectionIndex = 0;
    std::function<void(const VadavuvWidgetSpecV2&)> onWidgetCreated;
    std::function<std::optional<qint64>()> getPosition;
    std::function<void()> onClose;
  };

  explicit CopyWithAdditionsChatInterface(Options options, QWidget* parent = nullptr);

  void submit(const QString& text);
  bool isLoading() const { return loading_; }
  QLineEdit* field() const { return field_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  ui::components::AiSweepBorderBurst* burst_ = nullptr;
  Options options_;
  QLineEdit* field_ = nullptr;
  bool loading_ = false;
};

}  // namespace vadavuv::home
