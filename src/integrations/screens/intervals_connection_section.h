#pragma once

#include <QString>

class QWidget;

namespace vadavuv::integrations {

class BaseIntegrationInfoPage;
class IntervalsIntegrationInfoController;

// The Intervals.icu page's connection section: the status card (with Disconnect while
// connected), Manual Sync or Connect Account, and the box about API keys. A refused key or an
// unreadable keyring is said on the card.
QWidget* buildIntervalsConnectionSection(BaseIntegrationInfoPage& frame, IntervalsIntegrationInfoController& controller);

// The athlete id and API key dialog; completes when it closes. An empty title or description is
// "Connect Intervals.icu" / "Enter your Intervals.icu API credentials" in the language in effect.
void showIntervalsCredentialsDialog(QWidget* context, IntervalsIntegrationInfoController& controller,
                                    const QString& title = {}, const QString& description = {});

// The text the dialog shows when only the in-memory store keeps the key.
QString intervalsInMemoryKeyNotice();

}  // namespace vadavuv::integrations
