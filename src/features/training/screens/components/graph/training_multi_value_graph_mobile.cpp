/*
 * Offers the graph's display choices at phone widths in a modal bottom sheet, and makes the button
 * meant to open it. The sheet's rows are discarded and rebuilt from the settings on each change
 * signal, so the settings and the axis map stay the only record of a choice. Check boxes write to
 * the notifier, while axis buttons write straight into the caller's map, which sends no signal,
 * and therefore queue a rebuild themselves. A request to manage thresholds first closes the sheet;
 * the panel opens after the modal run has returned.
 */
#include "features/training/screens/components/graph/training_multi_value_graph_mobile.h"

#include "features/training/screens/components/graph/threshold_lines_panel.h"
#include "features/training/notifiers/graph_settings_notifier.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/metrics_texts.h"
#include "l10n/texts/sleep_texts.h"

namespace vadavuv::training {

namespace {

// The rows of the sheet, rebuilt from the settings whenever they change.
class MetricsSheetContent : public QWidget {
 public:
  // Needs non-null settings, as it connects to them and reads them at once. The axis map is held
  // by reference and must outlive this widget.
  MetricsSheetContent(GraphSettingsNotifier* settings, std::function<void()> onChanged,
                      std::map<QString, YAxisSide>& axisSides, std::function<void()> onManage)
      : settings_(settings), onChanged_(std::move(onChanged)), axisSides_(axisSides), onManage_(std::move(onManage)) {
    setObjectName(QStringLiteral("metricsSheet"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(16, 0, 16, 16);
    column_->setSpacing(4);
    // With this as the context object, the connection ends when the sheet content is destroyed.
    connect(settings_, &GraphSettingsNotifier::changed, this, [this] { rebuild(); });
    rebuild();
  }

 private:
  // Tells the caller about a choice. The notifier's signal alone would not do, because a new axis
  // side never passes through the notifier.
  void changed() {
    if (onChanged_) onChanged_();
  }

  // Empties the column before a rebuild. takeAt hands over the layout item, so it is deleted here,
  // but widgets go through deleteLater because a rebuild can start inside a check box's own
  // handler. Until the event loop deletes them, old and new rows exist side by side under the same
  // object names.
  void clear() {
    while (QLayoutItem* item = column_->takeAt(0)) {
      if (QWidget* w = item->widget()) w->deleteLater();
      // Handles layouts placed directly in the column. An axis row's layout belongs to its row
      // widget and goes with it; the final stretch has neither widget nor layout, so only its item
      // is deleted.
      if (QLayout* l = item->layout()) {
        while (QLayoutItem* inner = l->takeAt(0)) {
          if (inner->widget()) inner->widget()->deleteLater();
          delete inner;
        }
      }
      delete item;
    }
  }

  // The setting is applied before the caller is told, so onChanged_ already sees the new value.
  void addCheck(const QString& text, const QString& name, bool value, std::function<void(bool)> apply) {
    auto* box = new ui::VadavuvCheckbox(value, text, this);
    box->setObjectName(name);
    box->setOnChanged([this, apply = std::move(apply)](bool on) {
      apply(on);
      changed();
    });
    column_->addWidget(box);
  }

  // Adds the left and right buttons for one key. The button group is exclusive by default, so
  // checking one side unchecks the other. Object names contain the translated label, as in
  // "axis_hr_" plus the text, and so vary with the language.
  void addAxisRow(const QString& key) {
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("axis_") + key);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(32, 0, 0, 4);
    h->addWidget(new QLabel(l10n::uiText(l10n::GraphText::graphAxis), row));
    auto* group = new QButtonGroup(row);
    const YAxisSide side = axisSideOf(axisSides_, key);
    for (const auto& [text, value] : {std::pair{l10n::uiText(l10n::SleepText::sleepAxisLeft), YAxisSide::left},
                                      std::pair{l10n::uiText(l10n::SleepText::sleepAxisRight), YAxisSide::right}}) {
      auto* b = new QPushButton(text, row);
      b->setObjectName(QStringLiteral("axis_%1_%2").arg(key, text));
      b->setCheckable(true);
      b->setChecked(side == value);
      group->addButton(b);
      // A plain copy, because lambdas cannot capture structured bindings before C++20.
      const YAxisSide chosen = value;
      connect(b, &QPushButton::clicked, this, [this, key, chosen] {
        axisSides_[key] = chosen;
        changed();
        // Deferred: the button that was clicked goes with the rows.
        QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
      });
      h->addWidget(b);
    }
    h->addStretch(1);
    column_->addWidget(row);
  }

  // Lays out the variables, each visible one followed by its axis row, then the zone switches, the
  // two general switches and the threshold row. Everything is read afresh from the settings, so
  // this is the one place to add a row.
  void rebuild() {
    clear();
    const QStringList available = settings_->availableMetrics();
    const QStringList hidden = settings_->unselectedMetrics();
    // The check box handlers keep this weak pointer and do nothing once the settings are gone.
    QPointer<GraphSettingsNotifier> settings(settings_);
    for (const QString& key : available) {
      const bool visible = !hidden.contains(key);
      addCheck(TrainingMultiValueGraphMobile::variableDisplayName(key), QStringLiteral("metric_") + key, visible,
               [settings, key](bool) {
                 if (settings) settings->toggleVariable(key);
               });
      // Hiding a variable removes its axis row but leaves its side in the map, so the same side is
      // selected when it is shown again.
      if (visible) addAxisRow(key);
    }
    using Toggle = void (GraphSettingsNotifier::*)(bool);
    // Used only during this rebuild, hence the capture by reference; the handler it creates copies
    // the weak pointer and the member pointer.
    auto flagRow = [&](const QString& text, const QString& name, bool value, Toggle toggle) {
      addCheck(text, name, value, [settings, toggle](bool on) {
        if (settings) (settings.data()->*toggle)(on);
      });
    };
    // A zone switch appears only when its variable is available: with "hr" and "pace" but no
    // "power", two rows are added.
    if (available.contains(QStringLiteral("hr")))
      flagRow(l10n::uiText(l10n::GraphText::graphShowHrZones), QStringLiteral("showHrZones"), settings_->showHRZones(),
              &GraphSettingsNotifier::toggleHRZones);
    if (available.contains(QStringLiteral("pace")))
      flagRow(l10n::uiText(l10n::GraphText::graphShowPaceZones), QStringLiteral("showPaceZones"), settings_->showPaceZones(),
              &GraphSettingsNotifier::togglePaceZones);
    if (available.contains(QStringLiteral("power")))
      flagRow(l10n::uiText(l10n::GraphText::graphShowPowerZones), QStringLiteral("showPowerZones"), settings_->showPowerZones(),
              &GraphSettingsNotifier::togglePowerZones);
    // These two switches depend on no variable and are shown even when none is available.
    flagRow(l10n::uiText(l10n::GraphText::graphShowThresholdLines), QStringLiteral("showThresholdLines"),
            settings_->showThresholdLines(), &GraphSettingsNotifier::toggleThresholdLines);
    flagRow(l10n::uiText(l10n::GraphText::graphMultipleGraphs), QStringLiteral("multipleGraphs"), settings_->useMultipleGraphs(),
            &GraphSettingsNotifier::setUseMultipleGraphs);

    auto* manage = new QWidget(this);
    auto* h = new QHBoxLayout(manage);
    h->setContentsMargins(0, 8, 0, 0);
    auto* label = new QLabel(l10n::uiText(l10n::GraphText::graphManageThresholds).arg(settings_->thresholdLines().size()), manage);
    label->setObjectName(QStringLiteral("manageThresholdsLabel"));
    h->addWidget(label, 1);
    auto* edit = new ui::VadavuvIconButton(ui::LucideIcon::pencil, 18, true, manage);
    edit->setObjectName(QStringLiteral("manageThresholds"));
    edit->setTooltipText(l10n::uiText(l10n::GraphText::graphManageThresholdsTip));
    edit->setOnPressed([this] {
      if (onManage_) onManage_();
    });
    h->addWidget(edit);
    column_->addWidget(manage);
    // Takes up spare height, so the rows stay at the top when the sheet is taller than they are.
    column_->addStretch(1);
  }

  GraphSettingsNotifier* settings_;
  std::function<void()> onChanged_;
  std::map<QString, YAxisSide>& axisSides_;
  std::function<void()> onManage_;
  QVBoxLayout* column_ = nullptr;
};

}  // namespace

QWidget* TrainingMultiValueGraphMobile::buildMobileControlButton(std::function<void()> onPressed, QWidget* parent) {
  auto* button = new ui::VadavuvIconButton(ui::LucideIcon::settings, 20, true, parent);
  button->setObjectName(QStringLiteral("graphMobileSettingsButton"));
  button->setTooltipText(l10n::uiText(l10n::MetricsText::metricsTitle));
  button->setOnPressed(std::move(onPressed));
  return button;
}

// Runs the sheet and returns after it has closed; null settings make it do nothing. The axis map
// is changed in place while the sheet is open.
void TrainingMultiValueGraphMobile::openVariableSelectionSheet(QWidget* context, GraphSettingsNotifier* settings,
                                                               std::function<void()> onChanged,
                                                               std::map<QString, YAxisSide>& axisSides) {
  if (!settings) return;
  // Both locals are captured by reference in the manage callback. They are declared before the
  // dialog, so they outlive it, and run() keeps this frame alive while the callback can fire.
  bool manage = false;
  QPointer<ui::VadavuvDialog> sheet;
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("metricsSheetScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(new MetricsSheetContent(settings, std::move(onChanged), axisSides, [&manage, &sheet] {
    // Records the reason for closing, since reject() looks the same as the user dismissing the
    // sheet.
    manage = true;
    if (sheet) sheet->reject();
  }));
  ui::VadavuvDialogConfig config;
  config.title = l10n::uiText(l10n::MetricsText::metricsTitle);
  config.useBottomSheet = true;
  config.forcedForm = ui::VadavuvDialogForm::phoneBottomSheet;
  // Between a third and nine tenths of the screen; it does not fill it by itself.
  const QWidget* window = context ? context->window() : nullptr;
  // For a window 800 pixels high the sheet may grow to 720, and its content is at least 240 high.
  // Without a context neither limit is set.
  if (window) config.maxHeight = static_cast<int>(window->height() * 0.9);
  ui::VadavuvDialog dialog(context, scroll, std::move(config));
  if (window) dialog.content()->setMinimumHeight(static_cast<int>(window->height() * 0.3));
  // The content has to exist before the dialog that shows it, so the callback's pointer can be
  // filled in only here.
  sheet = &dialog;
  dialog.run();
  sheet = nullptr;
  // Opened only after run() has returned, so that the panel does not stack on top of an open
  // sheet.
  if (manage) showThresholdLinesPanel(settings->availableMetrics(), settings, context);
}

// Looks the key up in a small table by exact, case-sensitive match. A key with no entry is
// returned unchanged, so an unknown variable still gets a visible label.
QString TrainingMultiValueGraphMobile::variableDisplayName(const QString& key) {
  // Read at each call: the language may change while the process runs.
  using l10n::TextKey;
  using l10n::HomeText;
  using l10n::GraphText;
  using l10n::MetricsText;
  const std::pair<const char*, TextKey> names[] = {
      {"hr", GraphText::graphVariableHeartRate}, {"speed", GraphText::graphVariableSpeed},
      {"pace", GraphText::graphVariablePace},     {"power", HomeText::homePmcPower},
      {"cadence", GraphText::graphVariableCadence}, {"distance", MetricsText::metricFieldDistance},
      {"altitude", GraphText::graphVariableAltitude}, {"temperature", GraphText::graphVariableTemperature},
      {"elevation", GraphText::graphVariableElevation},
  };
  for (const auto& [id, text] : names) {
    if (key == QLatin1String(id)) return l10n::uiText(text);
  }
  return key;
}

}  // namespace vadavuv::training
