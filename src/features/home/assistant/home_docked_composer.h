#pragma once

#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QVariantAnimation;
class QWidget;

namespace vadavuv::home {

class HomePageController;
using ui::VadavuvWidgetSpecV2;

// The assistant's creator docked at the dashboard's bottom edge ("bottomAiOverlay"), over the
// tiles: the prompt with its buttons, or collapsed to the "vadavuv.ai" pill. Collapsing or
// opening switches the face: the incoming one fades in and grows from 14 % about its bottom
// centre (420 ms), the outgoing one ("outgoingAiOverlay") shrinks and fades away (340 ms); until
// then both stand stacked at the bottom. It slides down out of the way (340 ms) while the copy
// composer is open.
class HomeDockedComposer : public QObject {
  Q_OBJECT

 public:
  struct Hooks {
    // Whether it shows at all (an assistant, a wide window, widgets, no side panel).
    std::function<bool()> wanted;
    // The creator placing its widget at a lane and section.
    std::function<QWidget*(qint64 lane, qint64 section, QWidget* parent)> buildCreator;
    std::function<void(const VadavuvWidgetSpecV2&)> attachToChat;
    // Opens the side panel; none: no such button.
    std::function<void()> toggleSidePanel;
    // How wide the dashboard under it is.
    std::function<int()> width;
    // The measured height changed: what the dashboard keeps free below its last row.
    std::function<void()> heightChanged;
  };

  HomeDockedComposer(std::shared_ptr<HomePageController> controller, Hooks hooks, QWidget* body);

  // Shown (at the current dashboard's target) or gone, as wanted.
  void update();
  void setCollapsed(bool collapsed);
  // Stands on the body's bottom edge, as far down as it has slid.
  void place();
  // Slides out of the way (taking no input) or back.
  void slideAway(bool away);
  // Hands the widget to the docked creator as context.
  void attach(const VadavuvWidgetSpecV2& spec);
  // What the dashboard keeps free below it: its measured height while it shows.
  double padding() const;

 private:
  // Where the creator puts its widgets: (0, 0) on a grid, else the first widget's lane and
  // section by x, y and z.
  std::pair<qint64, qint64> target() const;
  QWidget* buildCollapsedFace(QWidget* bar);
  QWidget* buildExpandedFace(QWidget* bar, std::pair<qint64, qint64> target);
  QWidget* buildButtons(QWidget* parent);
  void endFaceSwitch();
  static void showFaceAt(QWidget* face, double shown);
  QVariantAnimation* animation(const char* name, int duration, double from, double to);

  std::shared_ptr<HomePageController> controller_;
  Hooks hooks_;
  QWidget* body_;
  bool collapsed_ = false;
  QPointer<QWidget> docked_;
  QPointer<QWidget> face_;
  // The face leaving during a switch, with its bar; gone once the switch ends.
  QPointer<QWidget> outgoing_;
  QPointer<QWidget> outgoingFace_;
  QVariantAnimation* faceIn_ = nullptr;
  QVariantAnimation* faceOut_ = nullptr;
  std::optional<std::pair<qint64, qint64>> target_;
  // The last measured height.
  double height_ = 0;
  // How far it has slid down out of the way, 0 (in place) to 1 (its height).
  QVariantAnimation* slide_ = nullptr;
  double offset_ = 0;
};

}  // namespace vadavuv::home
