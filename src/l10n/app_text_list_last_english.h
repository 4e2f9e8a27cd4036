// Texts a Finnish user still read in English: the sleep comparison graph's names, the tag
// forms' failures and the FIT reader's structural refusals.
// The sleep comparison graph: its variables as a user reads them, its axis and series names.
VADAVUV_TEXT(sleepGraphVariableHr, "Hr", "Syke")
VADAVUV_TEXT(sleepGraphVariableHrv, "Hrv", "HRV")
VADAVUV_TEXT(sleepGraphAverageOf, "%1 avg", "%1, ka.")
VADAVUV_TEXT(sleepGraphUnknownDate, "Unknown Date", "Tuntematon päivä")
VADAVUV_TEXT(sleepGraphSleepPhase, "Sleep Phase", "Univaihe")
