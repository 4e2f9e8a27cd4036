/*
 * Shows a template controller's state as a scrollable view. The constructor sets up the page and
 * then listens to the loading flag, the error flag and the data; a change in one of them leads to
 * refresh, which decides what to show from the controller's present state. The error message is
 * not listened to, so the controller has to set it before its last flag change.
 */
#include "features/home/dashboard_widget/training_session_template/training_session_template_with_query.h"

#include "features/home/dashboard_widget/training_session_template/training_session_template_with_query_controller.h"
#include "vadavuv_ui_library/vadavuv_widgets/training_session_template/training_session_template_widget.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace vadavuv::home {

TrainingSessionTemplateWithQuery::TrainingSessionTemplateWithQuery(
    std::shared_ptr<TrainingSessionTemplateWithQueryController> controller, QWidget* parent, ViewBuilder builder)
    : WidgetStateView(parent), controller_(std::move(controller)), builder_(std::move(builder)) {
  setObjectName(QStringLiteral("trainingSessionTemplateWidgetContent"));
  // The default builder reads templateData without a check; that holds because refresh calls the
  // builder only after it found data there.
  if (!builder_) {
    builder_ = [](TrainingSessionTemplateWithQueryController& c, QWidget* p) -> QWidget* {
      return new ui::TrainingSessionTemplateWidget(c.spec().id, *c.templateData(), p);
    };
  }
  // The expanded flow can be taller than the tile.
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  page_ = new QWidget(scroll);
  auto* layout = new QVBoxLayout(page_);
  layout->setContentsMargins(0, 0, 0, 0);
  scroll->setWidget(page_);
  setContent(scroll);
  const auto again = [this](const auto&) { refresh(); };
  subscriptions_.push_back(controller_->isLoading.listen(again));
  subscriptions_.push_back(controller_->hasError.listen(again));
  subscriptions_.push_back(controller_->templateData.listen(again));
  // Draws the state the controller already has, which may have been reached before the
  // subscriptions began.
  refresh();
}

TrainingSessionTemplateWithQuery::~TrainingSessionTemplateWithQuery() = default;

void TrainingSessionTemplateWithQuery::refresh() {
  const auto& c = *controller_;
  if (showLoadingOrError(c)) return;
  if (!c.templateData()) {
    showEmpty(QString::fromLatin1(kNoTemplateDataText));
    return;
  }
  // The old view is deleted later rather than at once, since a refresh may start from within it.
  if (view_) {
    page_->layout()->removeWidget(view_);
    view_->deleteLater();
  }
  view_ = builder_(*controller_, page_);
  static_cast<QVBoxLayout*>(page_->layout())->insertWidget(0, view_);
  // The count is 1 only after the first view. The stretch added then stays below every later view,
  // inserted at 0, so stretches do not pile up.
  if (page_->layout()->count() == 1) static_cast<QVBoxLayout*>(page_->layout())->addStretch(1);
  showData();
}

}  // namespace vadavuv::home

#include "moc_training_session_template_with_query.cpp"
