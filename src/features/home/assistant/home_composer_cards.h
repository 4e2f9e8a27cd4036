#pragma once

#include "features/home/assistant/widget_assistant.h"

#include <QObject>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace vadavuv::home {

class HomePageController;

// The assistant's creators on the home page: the creator of a lane section (in place, or on a
// card over a scrim) and the copy-with-changes card beside its source widget. Without an
// assistant there are none.
class HomeComposerCards : public QObject {
  Q_OBJECT

 public:
  HomeComposerCards(std::shared_ptr<HomePageController> controller, std::shared_ptr<WidgetAssistant> assistant,
                    QWidget* page);

  bool available() const { return assistant_ != nullptr; }
  // A creator placing its widget at the lane and section; a docked one keeps edit mode as it is
  // and takes its attachments from the side panel. None without an assistant.
  QWidget* buildCreator(qint64 lane, qint64 section, QWidget* parent, bool docked);
  void showCreatorCard(qint64 lane, qint64 section);
  // Beside its source (an anchor in global coordinates), or top right without one.
  void showCopyWithAdditions(const VadavuvWidgetSpecV2& source, std::optional<QRect> anchor);
  void hide();

 private:
  std::shared_ptr<HomePageController> controller_;
  std::shared_ptr<WidgetAssistant> assistant_;
  QWidget* page_;
};

}  // namespace vadavuv::home
