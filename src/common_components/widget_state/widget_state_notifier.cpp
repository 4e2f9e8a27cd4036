/*
 * Holds a widget document and the subscriptions to its observables; dispose(), which the
 * destructor also runs, cancels them once and disconnects the listeners of changed, and repeated
 * calls do nothing.
 */
#include "common_components/widget_state/widget_state_notifier.h"

namespace vadavuv::ui::components {

WidgetStateNotifier::WidgetStateNotifier(ui::VadavuvWidgetSpecV2 spec, QObject* parent)
    : QObject(parent), spec_(std::move(spec)) {}

WidgetStateNotifier::~WidgetStateNotifier() { dispose(); }

void WidgetStateNotifier::dispose() {
  if (disposed_) return;
  disposed_ = true;
  for (auto& subscription : subscriptions_) subscription.cancel();
  subscriptions_.clear();
  disconnect(this, &WidgetStateNotifier::changed, nullptr, nullptr);
}

}  // namespace vadavuv::ui::components

#include "moc_widget_state_notifier.cpp"
