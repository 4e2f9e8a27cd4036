/*
 * Scores readiness on a worker pool and shows the outcome as a single child view that is swapped
 * on each change of state. The constructor puts up the loading view, connects the watcher and
 * starts the load; the worker returns a result holding a score or a failure text, and finish, back
 * on the widget's thread, keeps it and chooses the view. Views take their colours from the theme
 * while they are built, so a theme change rebuilds the current one from the stored score without
 * calculating again. The helpers in the unnamed namespace supply the labels, the ring and the
 * factor rows those views are made of.
 */
#include "features/home/dashboard_widget/readiness/readiness_widget_content.h"

#include "features/assistant/screens/agent_chat_parts.h"
#include "features/wellness/readiness/readiness_data_source.h"
#include "utils/work_pool.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/theme/contrast.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <stdexcept>
#include "l10n/made_texts.h"
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {
namespace {

// The alpha byte of the packed colour is kept, so a value without one would come out transparent.
QColor readinessArgb(unsigned argb) { return QColor::fromRgba(argb); }

// The dimmed texts: white at reduced opacity on the dark theme; on the light one the theme's text
// colour, kept at a body text's contrast on the tile (white there was all but invisible).
QColor dimmedText(double opacity) {
  const auto& theme = ui::currentTheme();
  QColor c = theme.isDark() ? QColor(Qt::white) : theme.colorScheme.onSurface;
  c.setAlphaF(static_cast<float>(opacity));
  // Below 0.3 the colour serves as a faint fill, such as the bar's track at 0.1, and raising it to
  // text contrast would make it heavy. An opacity of exactly 0.3, used for the missing-value dash,
  // still gets the adjustment on the light theme.
  if (theme.isDark() || opacity < 0.3) return c;
  return ui::readableOn(c, theme.colorScheme.surfaceContainerLow);
}

// A level's colour for text and the score: as it is on the dark theme, darkened to read on the
// light one (a yellow "Good" on white could not be read).
QColor levelInk(const QColor& level) {
  const auto& theme = ui::currentTheme();
  return theme.isDark() ? level : ui::readableOn(level, theme.colorScheme.surfaceContainerLow);
}

QLabel* readinessLabel(const QString& text, const ui::TextStyle& style, const QColor& color, QWidget* parent,
                       bool bold = false) {
  auto* label = new QLabel(text, parent);
  // Plain text keeps Qt from detecting markup in the string and rendering it as rich text.
  label->setTextFormat(Qt::PlainText);
  QFont font = style.font();
  if (bold) font.setBold(true);
  label->setFont(font);
  // The palette is copied, changed and set back, so the roles other than the text colour stay as
  // they were.
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, color);
  label->setPalette(p);
  return label;
}

// At most two wrapped lines, the rest cut with an ellipsis at the width the tile gives: a height
// capped at two lines cut a third line through the middle, and a narrow tile wrapped it so.
QLabel* twoLines(const QString& text, const ui::TextStyle& style, const QColor& color, QWidget* parent) {
  auto* label = new assistant::chat_parts::LineLimitedLabel(text, 2, parent);
  label->setFont(style.font());
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, color);
  label->setPalette(p);
  // Ignored makes the layout disregard the text's own width, so a long sentence is cut to the tile
  // instead of widening it.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}

// The score as a whole number in a 64 px ring of the level's colour.
class ReadinessScoreCircle : public QWidget {
 public:
  ReadinessScoreCircle(const wellness::ReadinessScore& score, QWidget* parent) : QWidget(parent), score_(score) {
    setObjectName(QStringLiteral("readinessScoreCircle"));
    setFixedSize(64, 64);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = readinessArgb(wellness::readinessLevelColor(score_.level));
    p.setPen(QPen(color, 3));
    p.setBrush(Qt::NoBrush);
    // The 3 px pen is centred on the outline, so insetting by half of it makes the stroke run from
    // 0 to 64 and keeps it from being clipped at the widget's edge.
    p.drawEllipse(QRectF(1.5, 1.5, 61, 61));
    QFont font = ui::currentTheme().titleLarge.font();
    font.setBold(true);
    p.setFont(font);
    // The ring keeps the level's own colour, while the digits need the variant that can be read on
    // the light tile.
    p.setPen(levelInk(color));
    p.drawText(rect(), Qt::AlignCenter, QString::number(score_.score));
  }

 private:
  wellness::ReadinessScore score_;
};

// A 4 px bar filled to the sub-score over a faint track.
class ReadinessFactorBar : public QWidget {
 public:
  ReadinessFactorBar(int subScore, QWidget* parent) : QWidget(parent), subScore_(subScore) {
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QColor fill() const { return readinessArgb(readinessFactorColor(subScore_)); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(dimmedText(0.1));
    p.drawRoundedRect(rect(), 2, 2);
    QRectF filled = rect();
    // Clamping keeps the fill within the track: on a 200 px bar a sub-score of 75 fills 150 px and
    // one of 130 fills all 200. Only the drawing is clamped; the number beside the bar is printed
    // as it came.
    filled.setWidth(filled.width() * std::clamp(subScore_, 0, 100) / 100.0);
    p.setBrush(fill());
    p.drawRoundedRect(filled, 2, 2);
  }

 private:
  int subScore_;
};

// Builds one line of name, bar and number. The name and number have fixed widths, so the bars of
// stacked rows start and end at the same x whatever the text. The object name includes the label
// as shown, so for a translated label it changes with the language.
QWidget* readinessFactorRow(const QString& label, const std::optional<int>& subScore, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("readinessFactor") + label);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  auto* name = readinessLabel(label, theme.bodySmall, dimmedText(0.6), row);
  name->setFixedWidth(40);
  layout->addWidget(name);
  // Tests for presence, not for zero: a sub-score of 0 still gets an empty bar and the number 0,
  // while a missing one gets a dash in place of both.
  if (!subScore) {
    auto* dash = readinessLabel(QStringLiteral("\u2014"), theme.bodySmall, dimmedText(0.3), row);
    dash->setObjectName(QStringLiteral("readinessFactorMissing"));
    layout->addWidget(dash, 1);
    return row;
  }
  auto* bar = new ReadinessFactorBar(*subScore, row);
  bar->setObjectName(QStringLiteral("readinessFactorBar"));
  // Publishes the colour as a property for readers from outside; painting does not use it and
  // works the colour out again.
  bar->setProperty("fillColor", bar->fill());
  layout->addWidget(bar, 1, Qt::AlignVCenter);
  auto* value = readinessLabel(QString::number(*subScore), theme.bodySmall, dimmedText(0.8), row);
  value->setObjectName(QStringLiteral("readinessFactorValue"));
  value->setFixedWidth(28);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  layout->addWidget(value);
  return row;
}

// The level and its advice in the language shown; the calculator's English stays for the
// assistant's answer, which names them so.
QString shownLevel(wellness::ReadinessLevel level) {
  switch (level) {
    case wellness::ReadinessLevel::optimal: return l10n::uiText(l10n::HomeText::homeReadinessOptimal);
    case wellness::ReadinessLevel::good: return l10n::uiText(l10n::HomeText::homeReadinessGood);
    case wellness::ReadinessLevel::reduced: return l10n::uiText(l10n::HomeText::homeReadinessReduced);
    case wellness::ReadinessLevel::poor: return l10n::uiText(l10n::HomeText::homeReadinessPoor);
  }
  // The switch covers the named levels, so this English label serves only a value outside them.
  return wellness::readinessLevelLabel(level);
}

QString shownRecommendation(wellness::ReadinessLevel level) {
  switch (level) {
    case wellness::ReadinessLevel::optimal: return l10n::uiText(l10n::HomeText::homeReadinessAdviceOptimal);
    case wellness::ReadinessLevel::good: return l10n::uiText(l10n::HomeText::homeReadinessAdviceGood);
    case wellness::ReadinessLevel::reduced: return l10n::uiText(l10n::HomeText::homeReadinessAdviceReduced);
    case wellness::ReadinessLevel::poor: return l10n::uiText(l10n::HomeText::homeReadinessAdvicePoor);
  }
  return wellness::readinessRecommendation(level);
}

}  // namespace

// Goes through the level for the score, so a bar and a ring in the same band share one colour and
// the thresholds stay in one place.
unsigned readinessFactorColor(int subScore) { return wellness::readinessLevelColor(wellness::readinessLevelForScore(subScore)); }

ReadinessWidgetContent::ReadinessWidgetContent(std::shared_ptr<const wellness::ReadinessDataSource> source, QWidget* parent)
    : QWidget(parent), source_(std::move(source)), watcher_(new QFutureWatcher<ReadinessLoadResult>(this)) {
  setObjectName(QStringLiteral("readinessWidgetContent"));
  // The layout has to exist before the first present, which adds the view to it.
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  auto* loading = new QWidget(this);
  loading->setObjectName(QStringLiteral("readinessLoading"));
  auto* l = new QVBoxLayout(loading);
  l->addWidget(new ui::VadavuvIconSvgAnimated(ui::VadavuvSvgVariant::bike, loading), 0, Qt::AlignCenter);
  present(State::loading, loading);
  // The watcher is a child: a content deleted first never hears of the result.
  connect(watcher_, &QFutureWatcher<ReadinessLoadResult>::finished, this, [this] { finish(); });
  // Drawn again in the theme in effect, whose text colours it takes.
  connect(&ui::ThemeController::instance(), &ui::ThemeController::changed, this, [this] {
    // A view still loading is left alone, as finish will build its successor in the theme of that
    // moment. Content is rebuilt from the kept score, so no new calculation starts.
    if (state_ == State::content && score_) present(State::content, buildContent(*score_));
    else if (state_ == State::failed) present(State::failed, buildNoData());
  });
  // Started last, once the finished signal is connected and the loading view is in place, so the
  // result finds both ready.
  load();
}

void ReadinessWidgetContent::load() {
  // The worker captures this copy of the shared pointer and not `this`, so the source outlives the
  // calculation even if the widget is destroyed meanwhile.
  auto source = source_;
  // Taken before the work is queued, so waiting for a free worker does not shift the moment that
  // is scored.
  const QDateTime now = QDateTime::currentDateTime();
  // Failures travel in the result: an exception would leave the worker as an unnamed one.
  watcher_->setFuture(QtConcurrent::run(workPool(), [source, now] {
    ReadinessLoadResult result;
    try {
      // A null source takes the same route as a failed calculation: the catch below turns it into
      // a failure text, and the widget ends in the failed state.
      if (!source) throw std::runtime_error("no readiness data source");
      result.score = wellness::calculateReadiness(*source, now);
    } catch (const std::exception& e) {
      result.failure = QString::fromUtf8(e.what());
    }
    return result;
  }));
}

void ReadinessWidgetContent::finish() {
  // Only the loading state accepts a result, so content or a failure already shown is not
  // replaced.
  if (state_ != State::loading) return;
  const ReadinessLoadResult result = watcher_->result();
  if (result.score) {
    score_ = result.score;
  } else {
    // The technical reason goes to the log, while error_ holds the localized sentence that
    // errorText returns.
    getLogger().error(QStringLiteral("ReadinessWidget: failed to load"), result.failure);
    error_ = l10n::uiText(l10n::HomeText::homeReadinessLoadFailed);
  }
  if (!error_ && score_) {
    present(State::content, buildContent(*score_));
  } else {
    present(State::failed, buildNoData());
  }
}

// Makes `view` the one shown and moves to `state`. The caller hands over a newly built widget, not
// the current one, which is scheduled for deletion here. deleteLater waits for the event loop, so
// a view is not destroyed while one of its own handlers may still be running.
void ReadinessWidgetContent::present(State state, QWidget* view) {
  state_ = state;
  if (view_) view_->deleteLater();
  view_ = view;
  layout_->addWidget(view_);
}

QWidget* ReadinessWidgetContent::buildContent(const wellness::ReadinessScore& score) {
  const auto& theme = ui::currentTheme();
  // The unadjusted level colour; the heading below passes it through levelInk, as text needs more
  // contrast than the ring.
  const QColor levelColor = readinessArgb(wellness::readinessLevelColor(score.level));
  auto* view = new QWidget(this);
  view->setObjectName(QStringLiteral("readinessContent"));
  auto* column = new QVBoxLayout(view);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);

  auto* head = new QHBoxLayout;
  head->setSpacing(12);
  head->addWidget(new ReadinessScoreCircle(score, view), 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* level = readinessLabel(shownLevel(score.level), theme.titleMedium, levelInk(levelColor), view, true);
  level->setObjectName(QStringLiteral("readinessLevel"));
  texts->addWidget(level);
  auto* advice = twoLines(shownRecommendation(score.level), theme.bodySmall, dimmedText(0.6), view);
  advice->setObjectName(QStringLiteral("readinessRecommendation"));
  texts->addWidget(advice);
  // The stretch of 1 gives the texts all the width the ring leaves, which the advice needs because
  // its own width hint is ignored.
  head->addLayout(texts, 1);
  column->addLayout(head);

  auto* divider = new QFrame(view);
  divider->setFrameShape(QFrame::HLine);
  divider->setFixedHeight(1);
  QColor line = theme.isDark() ? QColor(Qt::white) : theme.colorScheme.onSurface;
  // 25 of 255 is about a tenth of full opacity, enough for a hairline.
  line.setAlpha(25);
  // HexArgb writes the alpha into the name, so white becomes #19ffffff; the default name format
  // would drop it and draw a solid line.
  divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(line.name(QColor::HexArgb)));
  column->addWidget(divider);

  // The four rows are present in each score, with a dash where a factor is missing, so the tile
  // keeps its shape when data is partial.
  column->addWidget(readinessFactorRow(l10n::uiText(l10n::HomeText::homeReadinessSleep), score.factors.sleep, view));
  column->addWidget(readinessFactorRow(QStringLiteral("HRV"), score.factors.hrv, view));
  column->addWidget(readinessFactorRow(QStringLiteral("RHR"), score.factors.restingHr, view));
  column->addWidget(readinessFactorRow(QStringLiteral("TSB"), score.factors.tsb, view));

  // front() is undefined on an empty list, hence the check; only the first insight is shown, to
  // limit the height.
  if (!score.insights.isEmpty()) {
    auto* insight = twoLines(l10n::shownReadinessInsight(score.insights.front()), theme.bodySmall, dimmedText(0.6), view);
    insight->setObjectName(QStringLiteral("readinessInsight"));
    column->addWidget(insight);
  }
  // A confidence of exactly 0.5 shows no note.
  if (score.confidence < 0.5) {
    auto* note = readinessLabel(l10n::uiText(l10n::HomeText::homeReadinessLimited), theme.bodySmall,
                                dimmedText(0.4), view);
    note->setObjectName(QStringLiteral("readinessLimitedData"));
    note->setWordWrap(true);
    column->addWidget(note);
  }
  // Takes up the spare height at the bottom, so the rows stay together at the top of a tall tile.
  column->addStretch();
  return view;
}

// Serves each failure alike, whether the source was null or the calculation threw: the view shows
// a general hint and not the reason. The stretches above and below keep the block centred
// vertically.
QWidget* ReadinessWidgetContent::buildNoData() {
  const auto& theme = ui::currentTheme();
  auto* box = new QWidget(this);
  box->setObjectName(QStringLiteral("readinessNoData"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(24, 24, 24, 24);
  column->addStretch();
  auto* icon = new ui::VadavuvIcon(ui::LucideIcon::moon, 32, box);
  icon->setColor(dimmedText(0.4));
  column->addWidget(icon, 0, Qt::AlignHCenter);
  column->addSpacing(8);
  auto* title = readinessLabel(l10n::uiText(l10n::HomeText::homeNoReadinessData), theme.bodyMedium, dimmedText(0.8), box);
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(title);
  auto* hint = readinessLabel(l10n::uiText(l10n::HomeText::homeReadinessSyncSleep), theme.bodySmall, dimmedText(0.5), box);
  hint->setAlignment(Qt::AlignCenter);
  column->addWidget(hint);
  column->addStretch();
  return box;
}

}  // namespace vadavuv::home

#include "moc_readiness_widget_content.cpp"
