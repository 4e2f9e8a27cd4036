/*
 * Passes refusals from any thread to one listener through a queue guarded by a mutex. A report
 * goes straight to the listener when one is set and is stored otherwise; setting a listener drains
 * what was stored.
 */
#include "utils/refused_documents.h"

#include <mutex>

namespace vadavuv {
namespace {

struct RefusedDocumentQueue {
  std::mutex mutex;
  std::vector<RefusedDocument> waiting;
  std::function<void(const RefusedDocument&)> listener;
};

RefusedDocumentQueue& refusedDocumentQueue() {
  static RefusedDocumentQueue queue;
  return queue;
}

}  // namespace

QString RefusedDocument::text() const {
  return fileName + QStringLiteral(" could not be read: ") + reason + QStringLiteral(". It is kept as it is.");
}

void reportRefusedDocument(RefusedDocument document) {
  auto& queue = refusedDocumentQueue();
  std::function<void(const RefusedDocument&)> listener;
  {
    std::lock_guard lock(queue.mutex);
    if (!queue.listener) {
      queue.waiting.push_back(std::move(document));
      return;
    }
    // Copied under the lock and called after it is released, because a listener that reports or
    // replaces the listener itself would otherwise deadlock on the mutex.
    listener = queue.listener;
  }
  listener(document);
}

void setRefusedDocumentListener(std::function<void(const RefusedDocument&)> listener) {
  auto& queue = refusedDocumentQueue();
  std::vector<RefusedDocument> waiting;
  {
    std::lock_guard lock(queue.mutex);
    queue.listener = listener;
    if (!listener) return;
    // Taking the whole list in the same locked section that sets the listener means no refusal is
    // delivered twice or left behind.
    waiting.swap(queue.waiting);
  }
  for (const RefusedDocument& d : waiting) listener(d);
}

std::vector<RefusedDocument> takeWaitingRefusedDocuments() {
  auto& queue = refusedDocumentQueue();
  std::lock_guard lock(queue.mutex);
  std::vector<RefusedDocument> out;
  out.swap(queue.waiting);
  return out;
}

}  // namespace vadavuv
