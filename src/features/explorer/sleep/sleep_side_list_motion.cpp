/*
 * Runs the side list's animations, keyed by month or by night, and gives the painting the value
 * each one stands at now. A new animation for a key first stops and removes the one still running
 * there, so a key has at most one. Border colours are read from the running fade itself, the other
 * values from maps that the frames update. A missing entry means the state at rest: a month fully
 * shown, a card at scale 1.0, a header without hover colours.
 */
#include "features/explorer/sleep/sleep_side_list_motion.h"

#include "features/explorer/sleep/sleep_explorer_state.h"

#include <QListView>
#include <QVariantAnimation>

namespace vadavuv::explorer {

SleepMonthReveal::SleepMonthReveal(QListView* list, std::function<void()> rebuildRows, QObject* parent)
    : QObject(parent), list_(list), rebuildRows_(std::move(rebuildRows)) {}

// Compares the month with what the last call recorded, so it has to see closed months as well as
// open ones. Before markShown() it only records, which lets the months open at the start appear
// without unfolding.
void SleepMonthReveal::follow(const QString& month, bool open) {
  if (shownOnce_) {
    const bool wasOpen = openShown_.count(month) > 0;
    if (open && !wasOpen) animate(month, true);
    if (!open && wasOpen) animate(month, false);
  }
  if (open) {
    openShown_.insert(month);
  } else {
    openShown_.erase(month);
  }
}

double SleepMonthReveal::reveal(const QString& month) const {
  const auto it = reveal_.find(month);
  return it == reveal_.end() ? 1.0 : it->second;
}

void SleepMonthReveal::animate(const QString& month, bool opening) {
  double from = opening ? 0.0 : 1.0;
  if (auto running = animations_.find(month); running != animations_.end()) {
    // Reversed halfway: go on from where it stands.
    from = reveal(month);
    // Stopping an animation before its end does not emit finished, so a closing that is reversed
    // here never reaches the step that drops the month's rows. deleteLater() leaves the object
    // alive until control is back in the event loop.
    running->second->stop();
    running->second->deleteLater();
    animations_.erase(running);
  }
  if (opening) {
    closing_.erase(month);
  } else {
    closing_.insert(month);
  }
  // Set before the start, so that a layout or paint ahead of the first frame already finds the
  // starting value instead of the 1.0 of a missing entry.
  reveal_[month] = from;
  auto* animation = new QVariantAnimation(this);
  animation->setDuration(200);
  animation->setEasingCurve(QEasingCurve::InOutCubic);
  animation->setStartValue(from);
  animation->setEndValue(opening ? 1.0 : 0.0);
  animations_[month] = animation;
  connect(animation, &QVariantAnimation::valueChanged, this, [this, month](const QVariant& v) {
    reveal_[month] = v.toDouble();
    // Row heights follow the reveal through the delegate's sizeHint, so each frame needs a new
    // layout and not just a repaint.
    list_->doItemsLayout();
    list_->viewport()->update();
  });
  connect(animation, &QVariantAnimation::finished, this, [this, month, animation, opening] {
    animation->deleteLater();
    // These entries go before the rebuild below, so that rebuildRows_ finds the month neither
    // animating nor closing and can leave its rows out.
    animations_.erase(month);
    reveal_.erase(month);
    if (!opening) {
      // Closed: its rows go now.
      closing_.erase(month);
      rebuildRows_();
      return;
    }
    list_->doItemsLayout();
  });
  animation->start();
}

SleepRowMotion::SleepRowMotion(QListView* list, std::function<void(const QString&)> repaintNight, QObject* parent)
    : QObject(parent), list_(list), repaintNight_(std::move(repaintNight)) {}

// A running fade wins over the recorded colour, because lastBorderColor_ already holds the colour
// the fade is heading for, or has no entry when the night has left.
QColor SleepRowMotion::borderColor(const QString& sleepId) const {
  if (const auto fade = borderFades_.find(sleepId); fade != borderFades_.end())
    return fade->second->currentValue().value<QColor>();
  if (const auto last = lastBorderColor_.find(sleepId); last != lastBorderColor_.end()) return last->second;
  return QColor(Qt::transparent);
}

// Compares each night's wanted colour with the one last aimed at and starts a fade only where they
// differ, so repeated calls without a change leave running fades alone. A night that joins, leaves
// or changes colour on the workbench gets a fade.
void SleepRowMotion::followWorkbench(const SleepExplorerState& state) {
  // Only nights whose aim can change: those on the workbench and those that were.
  std::set<QString> ids;
  for (const auto& night : state.workbench()) ids.insert(night.id);
  // Nights that have left the workbench are found only here, through the colour still recorded for
  // them.
  for (const auto& [id, colour] : lastBorderColor_) ids.insert(id);
  for (const QString& id : ids) {
    std::optional<QColor> target;
    if (state.isInWorkbench(id)) target = state.getColorForSleep(id);
    const auto last = lastBorderColor_.find(id);
    const std::optional<QColor> previous = last == lastBorderColor_.end() ? std::nullopt : std::optional<QColor>(last->second);
    if (target == previous) continue;
    // Transparent ends keep the colour's hue, so the fade does not pass through grey.
    QColor from = previous ? *previous : (target ? *target : QColor(Qt::transparent));
    if (!previous) from.setAlpha(0);
    QColor to = target ? *target : from;
    if (!target) to.setAlpha(0);
    // Records the aim and not the colour on screen; the next call compares against it. Erasing the
    // entry of a night that left also keeps it out of later rounds.
    if (target) {
      lastBorderColor_[id] = *target;
    } else {
      lastBorderColor_.erase(id);
    }
    if (const auto running = borderFades_.find(id); running != borderFades_.end()) {
      running->second->stop();
      running->second->deleteLater();
      borderFades_.erase(running);
    }
    auto* fade = new QVariantAnimation(this);
    fade->setObjectName(QStringLiteral("borderFade"));
    fade->setDuration(300);
    fade->setEasingCurve(QEasingCurve::InOutCubic);
    fade->setStartValue(from);
    fade->setEndValue(to);
    borderFades_[id] = fade;
    connect(fade, &QVariantAnimation::valueChanged, list_->viewport(), [this, id] { repaintNight_(id); });
    connect(fade, &QVariantAnimation::finished, this, [this, id, fade] {
      fade->deleteLater();
      // The entry is removed only if it still belongs to this fade, so a newer one for the same
      // night stays registered.
      if (const auto it = borderFades_.find(id); it != borderFades_.end() && it->second == fade) borderFades_.erase(it);
      repaintNight_(id);
    });
    fade->start();
  }
}

double SleepRowMotion::itemScale(const QString& sleepId) const {
  const auto it = itemScale_.find(sleepId);
  return it == itemScale_.end() ? 1.0 : it->second;
}

QVariantAnimation* SleepRowMotion::scaleAnimation(const QString& sleepId) const {
  const auto it = scaleAnimations_.find(sleepId);
  return it == scaleAnimations_.end() ? nullptr : it->second;
}

void SleepRowMotion::setHoveredSleep(const std::optional<QString>& id) {
  // Pointer moves within the same card end here and do not restart its growth. On a change the old
  // card shrinks while the new one grows, each with its own animation.
  if (id == hoveredSleep_) return;
  if (hoveredSleep_) animateScale(*hoveredSleep_, 1.0);
  hoveredSleep_ = id;
  if (id) animateScale(*id, 1.02);
}

void SleepRowMotion::animateScale(const QString& id, double target) {
  // Starts from the scale on screen: a card left at 1.01 shrinks from 1.01 to 1.0 without a jump.
  const double from = itemScale(id);
  if (const auto running = scaleAnimations_.find(id); running != scaleAnimations_.end()) {
    running->second->stop();
    running->second->deleteLater();
    scaleAnimations_.erase(running);
  }
  if (from == target) return;
  auto* grow = new QVariantAnimation(this);
  grow->setDuration(150);
  grow->setEasingCurve(QEasingCurve::OutCubic);
  grow->setStartValue(from);
  grow->setEndValue(target);
  scaleAnimations_[id] = grow;
  itemScale_[id] = from;
  connect(grow, &QVariantAnimation::valueChanged, this, [this, id](const QVariant& v) {
    itemScale_[id] = v.toDouble();
    repaintNight_(id);
  });
  connect(grow, &QVariantAnimation::finished, this, [this, id, grow, target] {
    grow->deleteLater();
    if (const auto it = scaleAnimations_.find(id); it != scaleAnimations_.end() && it->second == grow) scaleAnimations_.erase(it);
    // A card back at 1.0 needs no entry, since itemScale() answers 1.0 without one. A card grown
    // to 1.02 keeps its entry for as long as it is hovered.
    if (target == 1.0) itemScale_.erase(id);
    repaintNight_(id);
  });
  grow->start();
}

double SleepRowMotion::headerHover(const QString& month) const {
  const auto it = headerHover_.find(month);
  return it == headerHover_.end() ? 0.0 : it->second;
}

void SleepRowMotion::setHoveredMonth(const std::optional<QString>& month) {
  if (month == hoveredMonth_) return;
  if (hoveredMonth_) animateHeaderHover(*hoveredMonth_, 0.0);
  hoveredMonth_ = month;
  if (month) animateHeaderHover(*month, 1.0);
}

void SleepRowMotion::animateHeaderHover(const QString& month, double target) {
  const double from = headerHover(month);
  if (const auto running = headerHoverAnimations_.find(month); running != headerHoverAnimations_.end()) {
    running->second->stop();
    running->second->deleteLater();
    headerHoverAnimations_.erase(running);
  }
  if (from == target) return;
  auto* fade = new QVariantAnimation(this);
  fade->setObjectName(QStringLiteral("headerHoverFade"));
  fade->setDuration(150);
  fade->setEasingCurve(QEasingCurve::InOutCubic);
  fade->setStartValue(from);
  fade->setEndValue(target);
  headerHoverAnimations_[month] = fade;
  headerHover_[month] = from;
  connect(fade, &QVariantAnimation::valueChanged, this, [this, month](const QVariant& v) {
    headerHover_[month] = v.toDouble();
    list_->viewport()->update();
  });
  connect(fade, &QVariantAnimation::finished, this, [this, month, fade, target] {
    fade->deleteLater();
    if (const auto it = headerHoverAnimations_.find(month); it != headerHoverAnimations_.end() && it->second == fade)
      headerHoverAnimations_.erase(it);
    if (target == 0.0) headerHover_.erase(month);
    list_->viewport()->update();
  });
  fade->start();
}

}  // namespace vadavuv::explorer

#include "moc_sleep_side_list_motion.cpp"
