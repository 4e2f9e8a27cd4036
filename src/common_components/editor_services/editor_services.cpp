/*
 * Finds the editor services that apply to a widget and supplies value suggestions without blocking
 * the caller. A scope object placed under a holder widget carries the services, and the lookup
 * climbs the parent chain to find it. Suggestions are fetched on the work pool and delivered back
 * through a callback tied to a context object.
 */
#include "common_components/editor_services/editor_services.h"

#include "core/metric_value_suggestions_provider.h"
#include "utils/work_pool.h"

#include <QFutureWatcher>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QWidget>
#include <QtConcurrent/QtConcurrent>

namespace vadavuv::ui::components {
namespace {

const char* const kScopeName = "editorServicesScope";

class ThreadedValueSuggestions : public ValueSuggestionSource {
 public:
  explicit ThreadedValueSuggestions(std::shared_ptr<core::MetricValueSuggestionsProvider> provider)
      : provider_(std::move(provider)), mutex_(std::make_shared<QMutex>()) {}

  void distinctValues(const QString& metric, QObject* context,
                      std::function<void(std::optional<QStringList>)> done) override {
    // Without a context the callback is never called; without a provider it is called at once,
    // before this method returns.
    if (!provider_ || !context) {
      if (context) done(std::nullopt);
      return;
    }
    auto* watcher = new QFutureWatcher<std::optional<QStringList>>(context);
    // Connected before the future is set, so a quick result cannot be missed. The context owns the
    // watcher and bounds the connection, so if it is destroyed first the callback does not run.
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)] {
      const auto values = watcher->result();
      watcher->deleteLater();
      done(values);
    });
    // The task holds its own shares of provider and mutex, so it can finish after this source is
    // gone. The mutex lets one request at a time into the provider.
    watcher->setFuture(QtConcurrent::run(workPool(), [provider = provider_, mutex = mutex_, metric]() -> std::optional<QStringList> {
      QMutexLocker lock(mutex.get());
      try {
        return provider->getDistinctValues(metric);
      } catch (...) {
        return std::nullopt;
      }
    }));
  }

 private:
  std::shared_ptr<core::MetricValueSuggestionsProvider> provider_;
  std::shared_ptr<QMutex> mutex_;
};

}  // namespace

std::shared_ptr<ValueSuggestionSource> makeValueSuggestionSource(
    std::shared_ptr<core::MetricValueSuggestionsProvider> provider) {
  return std::make_shared<ThreadedValueSuggestions>(std::move(provider));
}

EditorServicesScope::EditorServicesScope(QWidget* holder, EditorServices services)
    : QObject(holder), services_(std::move(services)) {
  // The holder owns the scope, and the lookup finds it by this name.
  setObjectName(QString::fromLatin1(kScopeName));
}

const EditorServices& EditorServicesScope::of(const QWidget* widget) {
  static const EditorServices none;
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    // Only direct children count, so the nearest ancestor's scope wins and one in a sibling branch
    // is not picked up.
    if (auto* scope = w->findChild<EditorServicesScope*>(QString::fromLatin1(kScopeName), Qt::FindDirectChildrenOnly)) {
      return scope->services_;
    }
  }
  // A dialog over the main window sits beside the widget holding the scope, not below it: the
  // services of the window it belongs to then serve it.
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    // The parent chain continues past a dialog to the window that owns it. There the search covers
    // the whole subtree, since the scope may sit deeper.
    if (!w->isWindow() || w == widget->window()) continue;
    if (auto* scope = w->findChild<EditorServicesScope*>(QString::fromLatin1(kScopeName))) return scope->services_;
  }
  return none;
}

}  // namespace vadavuv::ui::components

#include "moc_editor_services.cpp"
