#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

#include <QDateTime>
class QObject;

namespace vadavuv::l10n {

class UnsupportedLocaleError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The onboarding wizard's texts.
enum class OnboardingText {
  welcomeTitle,
  welcomeBody,
  getStarted,
  skipForNow,
  alreadyHaveAccount,
  valueTitle,
  valueDashboards,
  valueConnect,
  valueTrack,
  valueTags,
  valueMetrics,
  valueScripts,
  valuePlans,
  signedInTitle,
  signedInBody,
  createAccountTitle,
  signInTitle,
  signInSync,
  signInDevices,
  signInAi,
  email,
  password,
  createAccount,
  signIn,
  toSignIn,
  toRegister,
  signInLater,
  zonesTitle,
  zonesBody,
  maxHeartRate,
  maxHeartRateHint,
  ftpSection,
  ftpHint,
  speedUnit,
  metricUnit,
  imperialUnit,
  zonesLater,
  dashboardTitle,
  dashboardBody,
  emptyDashboard,
  noWidgets,
  oneWidget,
  manyWidgets,
  runningTemplate,
  cyclingTemplate,
  sleepTemplate,
  meet,
  aiBody,
  aiSleepQuestion,
  aiPaceQuestion,
  aiRideQuestion,
  aiCan,
  aiAnalyze,
  aiWidgets,
  aiMetrics,
  aiInsights,
  integrationsTitle,
  integrationsBody,
  integrationsSignIn,
  integrationsLater,
  integrationWorking,
};

// The assistant chat's texts.
enum class ChatText {
  copyConversation,
  information,
  newConversation,
  chatOptions,
  conversationCopied,
  noConversationToCopy,
  // Thinking-step titles by status key.
  reasoningGettingStarted,
  reasoningComplex,
  reasoningWorking,
  planningStart,
  planningAnalyzing,
  planningToolCall,
  planningValidating,
  executionStart,
  executionAnalyzing,
  showMore,
  showLess,
  // The plan over the composer: "Plan", and "%1/%2 steps" (done of all).
  plan,
  planSteps,
  // The plan's finished steps: "1 task done", "%1 tasks done".
  planTaskDone,
  planTasksDone,
  // Past what the chat draws of a long answer: "… and %1 more steps" (plan rows), "… and %1
  // more options" (a question's choices).
  planMoreSteps,
  moreOptions,
  // Said in the turn: a call id the backend sent twice ran once; calls past the turn's bound.
  repeatedToolCall,
  tooManyToolCalls,
};

// The navigation shell's texts: the menu bar, the sidebar and tab bar, the top bar, the
// command palette's own commands and notes, and the detail windows' frames.
enum class ShellText {
  // Menu bar.
  menuAbout,
  menuServices,
  menuHide,
  menuHideOthers,
  menuShowAll,
  menuQuit,
  menuFile,
  menuImportTrainingFile,
  menuImportAccountExport,
  menuOpenSettings,
  menuEdit,
  menuUndo,
  menuRedo,
  menuCut,
  menuCopy,
  menuPaste,
  menuSelectAll,
  menuView,
  menuOpenCommandPalette,
  menuRefreshDashboard,
  menuWindow,
  menuMinimize,
  menuZoom,
  menuToggleFullScreen,
  menuBringAllToFront,
  menuHelp,
  menuVadavuvHelp,
  // Pages and destinations.
  pageHome,
  pageExplore,
  pageSessions,
  pageSleep,
  pageMetrics,
  pagePlanning,
  pageIntegrations,
  pageSettings,
  pageGeneral,
  pageCustomMetrics,
  pageTags,
  pageCustomScripts,
  pageHomeBody,
  pageSessionsBody,
  pageSleepBody,
  pageMetricsBody,
  pagePlanningBody,
  pageIntegrationsBody,
  pageGeneralBody,
  pageCustomMetricsBody,
  pageTagsBody,
  pageCustomScriptsBody,
  pageAssistantBody,
  // Sidebar's account block; "Signed in as " is followed by the e-mail address.
  notSignedIn,
  signedIn,
  signInButton,
  signedInAsPrefix,
  userFallback,
  unknownUser,
  // Phone tab bar and pages sheet.
  exploreAndPlan,
  addLabel,
  back,
  // Top bar.
  commandBoxPlaceholder,
  commandBoxTooltip,
  commandBoxTooltipMac,
  collapseSidebar,
  expandSidebar,
  noActiveSyncs,
  syncInProgress,
  // Command palette.
  askAssistant,
  askAssistantHint,
  askPrefix,
  searchTruncated,
  searchFailed,
  nothingFound,
  refreshIntegrations,
  pastMonth,
  refreshIntegration,
  refreshIntegrationForRange,
  importTrainingFileCommand,
  openSettingsCommand,
  refreshSettingsCommand,
  refreshDashboardCommand,
  lightThemeCommand,
  darkThemeCommand,
  backUpNowCommand,
  addReadinessWidgetCommand,
  addReadinessWidgetDetail,
  addStressGraphCommand,
  addStressGraphDetail,
  openTodaysActivityCommand,
  openTodaysActivityDetail,
  manageTagsCommand,
  exportWorkoutFitCommand,
  customMetricsCommand,
  customScriptsCommand,
  createDashboardCommand,
  saveDashboardCommand,
  editDashboardCommand,
  addWidgetCommand,
  renameDashboardCommand,
  deleteDashboardCommand,
  importDashboardCommand,
  exportDashboardCommand,
  openDashboardCommand,
  // Detail windows: frame and tab chips.
  closeWindowTooltip,
  closeWindowTooltipMac,
  hideToTab,
  closeTab,
  tabVisibleActive,
  tabVisible,
  tabHidden,
  detailView,
};

// The plain texts' keys (l10n/app_texts.h).
enum class Text;

// The application's texts in one language. English and Finnish implement it.
class AppLocalizations {
 public:
  virtual ~AppLocalizations() = default;

  // "en" or "fi".
  virtual QString localeName() const = 0;

  // A plain text of the list (l10n/app_texts.h) by its key.
  QString text(Text key) const;

  // The similar-sessions tagging flow.
  virtual QString similarSessionsAssignSummary(int tagCount, int sessionCount) const = 0;
  // "1 tag assigned to selected sessions.", "<n> tags assigned to selected sessions."
  virtual QString tagsAssignedToSelectedSessions(int count) const = 0;
  // "Failed to assign tags: " followed by the error.
  virtual QString failedToAssignTags(const QString& error) const = 0;

  // Relative-time pieces used by formatPastRelativeTime.
  virtual QString minutesAgo(qint64 minutes) const = 0;
  virtual QString hoursAgo(qint64 hours) const = 0;
  virtual QString daysAgo(qint64 days) const = 0;

  // Onboarding wizard.
  virtual QString onboardingText(OnboardingText text) const = 0;

  // Assistant chat.
  virtual QString chatText(ChatText text) const = 0;

  // Navigation shell; the language follows localeName().
  QString shellText(ShellText text) const;


  // Text of an accessor by its name, for callers that hold keys as data; empty when unknown.
  QString text(const QString& key) const;

  // The localisation in effect for the application (the context is accepted for symmetry with
  // screens that pass themselves); nothing before the application has chosen its locale.
  static const AppLocalizations* of(const QObject* context = nullptr);
  // Makes the language of `code` current ("en" or "fi"); throws UnsupportedLocaleError.
  static void setCurrentLocale(const QString& code);
  static void clearCurrent();
};

// The chat's text in the localisation in effect; English before the application chose its locale.
QString chatText(ChatText text);

// The shell's text in the localisation in effect; English before the application chose its locale.
QString shellText(ShellText text);

// "en" gives English, "fi" Finnish (by language code); other codes throw UnsupportedLocaleError.
const AppLocalizations& lookupAppLocalizations(const QString& localeCode);
bool isSupportedLocale(const QString& localeCode);

// Chosen locale when given; else the system language when supported; else English.
QString resolveLocaleCode(const std::optional<QString>& chosen, const QString& systemLocaleName);

// "just now", "5 minutes ago", "2 hours ago", "3 days ago"; older than 6 days the callback's
// text, or "More than a week ago".
QString formatPastRelativeTime(const AppLocalizations& localizations, const QDateTime& time,
                               const std::function<QString(const QDateTime&)>& olderThanOrEqualWeek = {},
                               const std::optional<QDateTime>& now = std::nullopt);

}  // namespace vadavuv::l10n
