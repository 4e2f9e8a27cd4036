// Texts a Finnish user still read in English: the sleep comparison graph's names, the tag
// forms' failures and the FIT reader's structural refusals.
// The sleep comparison graph: its variables as a user reads them, its axis and series names.
VADAVUV_TEXT(sleepGraphVariableHr, "Hr", "Syke")
VADAVUV_TEXT(sleepGraphVariableHrv, "Hrv", "HRV")
VADAVUV_TEXT(sleepGraphAverageOf, "%1 avg", "%1, ka.")
VADAVUV_TEXT(sleepGraphUnknownDate, "Unknown Date", "Tuntematon päivä")
VADAVUV_TEXT(sleepGraphSleepPhase, "Sleep Phase", "Univaihe")
// The tag forms' failure lines: %1 the store's own words.
VADAVUV_TEXT(tagsCreateFailed, "Failed to create tag: %1", "Tunnisteen luominen epäonnistui: %1")
VADAVUV_TEXT(tagsUpdateFailed, "Failed to update tag: %1", "Tunnisteen päivittäminen epäonnistui: %1")
VADAVUV_TEXT(tagsLoadFailed, "Failed to load tags: %1", "Tunnisteiden lataaminen epäonnistui: %1")
VADAVUV_TEXT(tagsAssignFailed, "Failed to assign tag: %1", "Tunnisteen määrittäminen epäonnistui: %1")
VADAVUV_TEXT(tagsDeleteFailed, "Failed to delete tag: %1", "Tunnisteen poistaminen epäonnistui: %1")
