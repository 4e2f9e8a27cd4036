#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <set>

class QListView;
class QVariantAnimation;

namespace vadavuv::explorer {

class SleepExplorerState;

// How much of a month's nights shows while it opens or closes (200 ms): 0 to 1 opening, 1 to 0
// closing, 1 otherwise. A closing month keeps its rows until its animation ends; then the list
// rebuilds without them.
class SleepMonthReveal : public QObject {
  Q_OBJECT

 public:
  SleepMonthReveal(QListView* list, std::function<void()> rebuildRows, QObject* parent);

  // A month as a rebuild shows it: once the rows were shown, a month that opened or closed since
  // the last rebuild animates.
  void follow(const QString& month, bool open);
  void markShown() { shownOnce_ = true; }
  double reveal(const QString& month) const;
  bool isAnimating(const QString& month) const { return animations_.count(month) > 0; }
  bool isClosing(const QString& month) const { return closing_.count(month) > 0; }

 private:
  void animate(const QString& month, bool opening);

  QListView* list_;
  std::function<void()> rebuildRows_;
  std::map<QString, QVariantAnimation*> animations_;
  std::map<QString, double> reveal_;
  std::set<QString> closing_;
  std::set<QString> openShown_;
  bool shownOnce_ = false;
};

// The night cards' and month headers' motion: a card's border fades to its workbench colour over
// 300 ms when it joins and out when it leaves; a card grows to 1.02 under the pointer and back
// over 150 ms; a header takes its hover colours over 150 ms. Each frame repaints only the rows it
// changes.
class SleepRowMotion : public QObject {
  Q_OBJECT

 public:
  SleepRowMotion(QListView* list, std::function<void(const QString& sleepId)> repaintNight, QObject* parent);

  // The border a night's card shows now; transparent out of the workbench.
  QColor borderColor(const QString& sleepId) const;
  // Fades the borders of the nights that joined or left the workbench.
  void followWorkbench(const SleepExplorerState& state);

  double itemScale(const QString& sleepId) const;
  QVariantAnimation* scaleAnimation(const QString& sleepId) const;
  void setHoveredSleep(const std::optional<QString>& id);

  // How far a month header has taken its hover colours (0 to 1).
  double headerHover(const QString& month) const;
  void setHoveredMonth(const std::optional<QString>& month);

 private:
  void animateScale(const QString& id, double target);
  void animateHeaderHover(const QString& month, double target);

  QListView* list_;
  std::function<void(const QString&)> repaintNight_;
  // The colour each night's border last aimed at; absent is transparent.
  std::map<QString, QColor> lastBorderColor_;
  std::map<QString, QVariantAnimation*> borderFades_;
  std::optional<QString> hoveredSleep_;
  std::map<QString, double> itemScale_;
  std::map<QString, QVariantAnimation*> scaleAnimations_;
  std::optional<QString> hoveredMonth_;
  std::map<QString, double> headerHover_;
  std::map<QString, QVariantAnimation*> headerHoverAnimations_;
};

}  // namespace vadavuv::explorer
