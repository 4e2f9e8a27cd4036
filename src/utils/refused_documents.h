#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace vadavuv {

// A stored document that could not be read and was left on disk as it was, so the user can be
// told which one (the readers run before any window exists, and on worker threads).
struct RefusedDocument {
  QString fileName;  // as the user knows it: "config.json", "saved_filters.json"
  QString reason;    // plain words: "nested deeper than 64 levels"

  // "config.json could not be read: nested deeper than 64 levels. It is kept as it is."
  QString text() const;
  bool operator==(const RefusedDocument&) const = default;
};

// Records a refusal for the listener; until one is set, refusals wait for it. Thread-safe.
void reportRefusedDocument(RefusedDocument document);

// Who tells the user; refusals reported before are handed to it at once, in order. The listener
// runs on the reporting thread. An empty function stops the delivery (later refusals wait again).
void setRefusedDocumentListener(std::function<void(const RefusedDocument&)> listener);

// The refusals no listener has heard yet, taken out of the queue.
std::vector<RefusedDocument> takeWaitingRefusedDocuments();

}  // namespace vadavuv
