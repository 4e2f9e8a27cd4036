/*
 * Lets the user pick the stored session a samples widget shows, and reports each pick as a changed
 * spec. The dropdown's rows and sessions_ share their indexes, so a row number is enough to find
 * its session. A pick goes through chooseSession, which writes the session's span into spec_ and
 * hands the result to onChanged_. setSpec goes the other way: it brings an outside spec into the
 * dropdown and does not call onChanged_ itself.
 */
#include "features/home/dashboard_widget/training_session_samples/training_session_samples_editor.h"

#include "features/home/dashboard_widget/training_session_samples/training_session_samples_choice.h"
#include "l10n/texts/graph_texts.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"

#include <QLabel>
#include <QTimer>

namespace vadavuv::home {

namespace {
// Wide enough for a date, a sport and a duration; fits the phone's form.
constexpr int kChoiceWidth = 330;
}  // namespace

TrainingSessionSamplesEditor::TrainingSessionSamplesEditor(ui::VadavuvWidgetSpecV2 spec,
                                                           std::vector<training::TrainingSession> sessions,
                                                           ui::components::OnWidgetChanged onChanged, QWidget* parent)
    : WidgetEditorFrame(true, parent), spec_(std::move(spec)), sessions_(std::move(sessions)), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("trainingSessionSamplesEditor"));
  const QString section = l10n::uiText(l10n::GraphText::samplesWidgetSession);
  // With nothing to choose, dropdown_ stays null, which setSpec and chooseSession check for.
  if (sessions_.empty()) {
    auto* none = new QLabel(l10n::uiText(l10n::GraphText::samplesWidgetNoSessions), content());
    none->setObjectName(QStringLiteral("samplesWidgetNoSessions"));
    addSection(section, {none});
    return;
  }
  QStringList labels;
  for (const auto& s : sessions_) labels << sessionChoiceLabel(s);
  dropdown_ = new ui::VadavuvDropdownButton(labels, shownIndex(), l10n::uiText(l10n::GraphText::samplesWidgetChooseSession),
                                            section, kChoiceWidth, content());
  dropdown_->setObjectName(QStringLiteral("samplesWidgetSession"));
  dropdown_->setOnChanged([this](int i) {
    // A negative row, such as the -1 that shownIndex uses for no session, is dropped before the
    // cast to an unsigned index.
    if (i >= 0 && i < static_cast<int>(sessions_.size())) chooseSession(static_cast<std::size_t>(i));
  });
  addSection(section, {dropdown_});
  // A new widget shows the newest session; told once the dialog has its editor in place.
  if (queryHasNoTimeRange(spec_)) QTimer::singleShot(0, this, [this] { chooseSession(0); });
}

// Gives -1 when the spec's range is not the span of a listed session.
int TrainingSessionSamplesEditor::shownIndex() const {
  const auto chosen = chosenSessionIndex(spec_, sessions_);
  return chosen ? static_cast<int>(*chosen) : -1;
}

void TrainingSessionSamplesEditor::setSpec(const ui::VadavuvWidgetSpecV2& spec) {
  spec_ = spec;
  if (dropdown_) dropdown_->setCurrentIndex(shownIndex());
}

void TrainingSessionSamplesEditor::chooseSession(std::size_t index) {
  if (index >= sessions_.size()) return;
  // spec_ is replaced before the callback runs, so onChanged_ gets the new range and a later pick
  // builds on it.
  spec_ = withChosenSession(spec_, sessions_[index]);
  if (dropdown_) dropdown_->setCurrentIndex(static_cast<int>(index));
  if (onChanged_) onChanged_(spec_);
}

}  // namespace vadavuv::home

#include "moc_training_session_samples_editor.cpp"
