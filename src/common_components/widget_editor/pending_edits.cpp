/*
 * Commits waiting edits in two passes, timers before text fields, each pass collecting its targets
 * before it runs any of them.
 */
#include "common_components/widget_editor/pending_edits.h"

#include "common_components/graph/graph_limit_widget/debouncer.h"
#include "vadavuv_ui_library/input/vadavuv_text_field_with_save.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace vadavuv::ui::components {

void commitPendingEdits(QWidget* root) {
  if (!root) return;
  // A committed edit may rebuild editors: hold each by a guard.
  std::vector<QPointer<Debouncer>> debouncers;
  for (Debouncer* d : root->findChildren<Debouncer*>()) debouncers.emplace_back(d);
  for (const auto& d : debouncers) {
    if (d) d->flush();
  }
  // Searched only after the flushes, so fields rebuilt by a flush are included. Unchanged fields
  // are skipped.
  std::vector<QPointer<VadavuvTextFieldWithSave>> fields;
  for (VadavuvTextFieldWithSave* f : root->findChildren<VadavuvTextFieldWithSave*>()) fields.emplace_back(f);
  for (const auto& f : fields) {
    if (f && f->isChanged()) f->save();
  }
}

}  // namespace vadavuv::ui::components
