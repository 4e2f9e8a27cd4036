#include "l10n/app_localizations_en.h"

namespace vadavuv::l10n {

QString AppLocalizationsEn::similarSessionsAssignSummary(int tags, int sessions) const {
  const QString tagText = tags == 1 ? QStringLiteral("1 tag") : QString::number(tags) + QStringLiteral(" tags");
  const QString sessionText =
      sessions == 1 ? QStringLiteral("1 session") : QString::number(sessions) + QStringLiteral(" sessions");
  return QStringLiteral("Assign ") + tagText + QStringLiteral(" to ") + sessionText;
}

QString AppLocalizationsEn::minutesAgo(qint64 m) const {
  return m == 1 ? QStringLiteral("1 minute ago") : QString::number(m) + QStringLiteral(" minutes ago");
}
QString AppLocalizationsEn::hoursAgo(qint64 h) const {
  return h == 1 ? QStringLiteral("1 hour ago") : QString::number(h) + QStringLiteral(" hours ago");
}
QString AppLocalizationsEn::daysAgo(qint64 d) const {
  return d == 1 ? QStringLiteral("1 day ago") : QString::number(d) + QStringLiteral(" days ago");
}

QString AppLocalizationsEn::tagsAssignedToSelectedSessions(int count) const {
  return count == 1 ? QStringLiteral("1 tag assigned to selected sessions.")
                    : QString::number(count) + QStringLiteral(" tags assigned to selected sessions.");
}
QString AppLocalizationsEn::failedToAssignTags(const QString& error) const {
  return QStringLiteral("Failed to assign tags: ") + error;
}
QString AppLocalizationsEn::onboardingText(OnboardingText text) const {
  switch (text) {
    case OnboardingText::welcomeTitle: return QString::fromUtf8("Welcome to Vadavuv!");
    case OnboardingText::welcomeBody: return QString::fromUtf8("Your personal sports and health data platform. Track, analyze, and optimize your training, sleep, readiness, activity or health.");
    case OnboardingText::getStarted: return QString::fromUtf8("Get Started");
    case OnboardingText::skipForNow: return QString::fromUtf8("Skip for now");
    case OnboardingText::alreadyHaveAccount: return QString::fromUtf8("Already have an account?");
    case OnboardingText::valueTitle: return QString::fromUtf8("What can you do with Vadavuv?");
    case OnboardingText::valueDashboards: return QString::fromUtf8("Create custom dashboards with training data");
    case OnboardingText::valueConnect: return QString::fromUtf8("Connect Polar, Oura, Garmin, and more");
    case OnboardingText::valueTrack: return QString::fromUtf8("Track sleep, recovery, and training load");
    case OnboardingText::valueTags: return QString::fromUtf8("Organize your data with tags");
    case OnboardingText::valueMetrics: return QString::fromUtf8("Create custom metrics from your own formulas");
    case OnboardingText::valueScripts: return QString::fromUtf8("Write custom scripts to extend analysis and widgets");
    case OnboardingText::valuePlans: return QString::fromUtf8("Create and manage training plans");
    case OnboardingText::signedInTitle: return QString::fromUtf8("You're signed in!");
    case OnboardingText::signedInBody: return QString::fromUtf8("Your account is ready. Let's continue setting up your Vadavuv experience.");
    case OnboardingText::createAccountTitle: return QString::fromUtf8("Create your account");
    case OnboardingText::signInTitle: return QString::fromUtf8("Sign in to Vadavuv");
    case OnboardingText::signInSync: return QString::fromUtf8("Syncing data from cloud integrations");
    case OnboardingText::signInDevices: return QString::fromUtf8("Accessing your data across devices");
    case OnboardingText::signInAi: return QString::fromUtf8("Advanced AI features");
    case OnboardingText::email: return QString::fromUtf8("Email");
    case OnboardingText::password: return QString::fromUtf8("Password");
    case OnboardingText::createAccount: return QString::fromUtf8("Create Account");
    case OnboardingText::signIn: return QString::fromUtf8("Sign In");
    case OnboardingText::toSignIn: return QString::fromUtf8("Already have an account? Sign in");
    case OnboardingText::toRegister: return QString::fromUtf8("Don't have an account? Create one");
    case OnboardingText::signInLater: return QString::fromUtf8("You can sign in later");
    case OnboardingText::zonesTitle: return QString::fromUtf8("Configure Your Training Zones");
    case OnboardingText::zonesBody: return QString::fromUtf8("Set up your zones for accurate training analysis. You can update these later in Settings.");
    case OnboardingText::maxHeartRate: return QString::fromUtf8("Max Heart Rate");
    case OnboardingText::maxHeartRateHint: return QString::fromUtf8("Used to calculate heart rate zones");
    case OnboardingText::ftpSection: return QString::fromUtf8("FTP - Functional Threshold Power");
    case OnboardingText::ftpHint: return QString::fromUtf8("Used for cycling power zones");
    case OnboardingText::speedUnit: return QString::fromUtf8("Preferred Speed Unit");
    case OnboardingText::metricUnit: return QString::fromUtf8("Metric (m/min)");
    case OnboardingText::imperialUnit: return QString::fromUtf8("Imperial (mi/min)");
    case OnboardingText::zonesLater: return QString::fromUtf8("You can change these later in Settings.");
    case OnboardingText::dashboardTitle: return QString::fromUtf8("Create Your First Dashboard");
    case OnboardingText::dashboardBody: return QString::fromUtf8("Choose a template to get started quickly");
    case OnboardingText::emptyDashboard: return QString::fromUtf8("Start with an empty dashboard");
    case OnboardingText::noWidgets: return QString::fromUtf8("No widgets");
    case OnboardingText::oneWidget: return QString::fromUtf8("1 widget");
    case OnboardingText::manyWidgets: return QString::fromUtf8("%1 widgets");
    case OnboardingText::runningTemplate: return QString::fromUtf8("Recent runs, distance/load graphs, HR & pace zones, weekly goals");
    case OnboardingText::cyclingTemplate: return QString::fromUtf8("Recent rides, distance/load graphs, HR & power zones, efficiency trends");
    case OnboardingText::sleepTemplate: return QString::fromUtf8("Sleep duration, recent sleep list, quality calendar, average sleep score");
    case OnboardingText::meet: return QString::fromUtf8("Meet ");
    case OnboardingText::aiBody: return QString::fromUtf8("Ask questions about your training in natural language");
    case OnboardingText::aiSleepQuestion: return QString::fromUtf8("How was my sleep last week?");
    case OnboardingText::aiPaceQuestion: return QString::fromUtf8("Compare my running pace over the last month");
    case OnboardingText::aiRideQuestion: return QString::fromUtf8("What was my longest ride this year?");
    case OnboardingText::aiCan: return QString::fromUtf8("The AI can:");
    case OnboardingText::aiAnalyze: return QString::fromUtf8("Analyze your data and trends");
    case OnboardingText::aiWidgets: return QString::fromUtf8("Create custom widgets from natural language");
    case OnboardingText::aiMetrics: return QString::fromUtf8("Help you understand your metrics");
    case OnboardingText::aiInsights: return QString::fromUtf8("Provide training insights");
    case OnboardingText::integrationsTitle: return QString::fromUtf8("Connect Your Fitness Devices");
    case OnboardingText::integrationsBody: return QString::fromUtf8("Choose the integrations you'd like to set up");
    case OnboardingText::integrationsSignIn: return QString::fromUtf8("Sign in to enable cloud integrations during onboarding. Intervals.icu can be connected without signing in.");
    case OnboardingText::integrationsLater: return QString::fromUtf8("You can add integrations later from Settings");
    case OnboardingText::integrationWorking: return QString::fromUtf8("Working on integration setup...");
  }
  return {};
}

QString AppLocalizationsEn::chatText(ChatText text) const {
  switch (text) {
    case ChatText::copyConversation: return QString::fromUtf8("Copy conversation");
    case ChatText::information: return QString::fromUtf8("Information");
    case ChatText::newConversation: return QString::fromUtf8("New conversation");
    case ChatText::chatOptions: return QString::fromUtf8("Chat Options");
    case ChatText::conversationCopied: return QString::fromUtf8("Conversation copied to clipboard");
    case ChatText::noConversationToCopy: return QString::fromUtf8("No conversation available to copy");
    case ChatText::reasoningGettingStarted: return QString::fromUtf8("Getting started");
    case ChatText::reasoningComplex: return QString::fromUtf8("Thinking more for a better answer");
    case ChatText::reasoningWorking: return QString::fromUtf8("Working on your request");
    case ChatText::planningStart: return QString::fromUtf8("Working on a plan for a better answer");
    case ChatText::planningAnalyzing: return QString::fromUtf8("Analyzing your question");
    case ChatText::planningToolCall: return QString::fromUtf8("Tweaking the plan");
    case ChatText::planningValidating: return QString::fromUtf8("Validating plan");
    case ChatText::executionStart: return QString::fromUtf8("Executing plan");
    case ChatText::executionAnalyzing: return QString::fromUtf8("Analyzing your request");
    case ChatText::showMore: return QString::fromUtf8("Show more");
    case ChatText::showLess: return QString::fromUtf8("Show less");
    case ChatText::plan: return QString::fromUtf8("Plan");
    case ChatText::planSteps: return QString::fromUtf8("%1/%2 steps");
    case ChatText::planTaskDone: return QString::fromUtf8("1 task done");
    case ChatText::planTasksDone: return QString::fromUtf8("%1 tasks done");
    case ChatText::planMoreSteps: return QString::fromUtf8("… and %1 more steps");
    case ChatText::moreOptions: return QString::fromUtf8("… and %1 more options");
    case ChatText::repeatedToolCall: return QString::fromUtf8("The assistant asked for call %1 again; it ran once.");
    case ChatText::tooManyToolCalls: return QString::fromUtf8("The assistant asked for more than %1 tool calls in one answer; the rest did not run.");
  }
  return {};
}

}  // namespace vadavuv::l10n
