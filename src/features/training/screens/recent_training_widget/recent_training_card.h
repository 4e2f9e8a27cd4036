#pragma once

class QWidget;

namespace vadavuv::training {

// The most recent session of the past week in a card that opens it (the home page shows it).
QWidget* buildRecentTrainingCard(QWidget* parent = nullptr);

}  // namespace vadavuv::training
