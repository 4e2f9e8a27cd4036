// Texts a Finnish user still read in English: the sleep comparison graph's names, the tag
// forms' failures and the FIT reader's structural refusals.
// The sleep comparison graph: its variables as a user reads them, its axis and series names.
VADAVUV_TEXT(sleepGraphVariableHr, "Heart rate", "Syke")
VADAVUV_TEXT(sleepGraphVariableHrv, "HRV", "HRV")
VADAVUV_TEXT(sleepGraphAverageOf, "%1 avg", "%1, ka.")
VADAVUV_TEXT(sleepGraphUnknownDate, "Unknown Date", "Tuntematon päivä")
VADAVUV_TEXT(sleepGraphSleepPhase, "Sleep Phase", "Univaihe")
// The tag forms' failure lines: %1 the store's own words.
VADAVUV_TEXT(tagsCreateFailed, "Failed to create tag: %1", "Tunnisteen luominen epäonnistui: %1")
VADAVUV_TEXT(tagsUpdateFailed, "Failed to update tag: %1", "Tunnisteen päivittäminen epäonnistui: %1")
VADAVUV_TEXT(tagsLoadFailed, "Failed to load tags: %1", "Tunnisteiden lataaminen epäonnistui: %1")
VADAVUV_TEXT(tagsAssignFailed, "Failed to assign tag: %1", "Tunnisteen määrittäminen epäonnistui: %1")
VADAVUV_TEXT(tagsDeleteFailed, "Failed to delete tag: %1", "Tunnisteen poistaminen epäonnistui: %1")
// The FIT reader's structural refusals; the definition's parts are pieces of the first.
VADAVUV_TEXT(trainingFileFitDefinitionTruncated, "Definition message is truncated: %1 needs %2 bytes, only %3 left", "Määrittelytietue on katkennut (%1): tarvitaan %2 tavua, jäljellä on vain %3")
VADAVUV_TEXT(trainingFileFitDefinitionFixedPart, "the fixed part", "kiinteä osa")
VADAVUV_TEXT(trainingFileFitDefinitionFields, "the field definitions", "kenttien määrittelyt")
VADAVUV_TEXT(trainingFileFitDefinitionDeveloperCount, "the developer field count", "kehittäjäkenttien lukumäärä")
VADAVUV_TEXT(trainingFileFitDefinitionDeveloperFields, "the developer field definitions", "kehittäjäkenttien määrittelyt")
VADAVUV_TEXT(trainingFileFitBadBaseType, "Not a valid base type: value: %1", "Virheellinen perustyyppi: arvo %1")
VADAVUV_TEXT(trainingFileFitSizeNotMultiple, "Size is not a multiple of type: size: %1, type: %2", "Koko ei ole tyypin koon monikerta: koko %1, tyyppi %2")
VADAVUV_TEXT(trainingFileFitFieldEmpty, "Field %1 is empty", "Kenttä %1 on tyhjä")
VADAVUV_TEXT(trainingFileFitUndefinedDeveloperField, "Developer Field id: %1:%2 is not defined for message %3:%4", "Kehittäjäkenttää %1:%2 ei ole määritelty viestille %3:%4")
// A night's length in the sleep list and on the sleep card; the card's figures.
VADAVUV_TEXT(sleepDurationHoursMinutes, "%1h %2m", "%1 h %2 min")
VADAVUV_TEXT(sleepDurationMinutes, "%1m", "%1 min")
VADAVUV_TEXT(sleepCardHr, "hr", "syke")
VADAVUV_TEXT(sleepCardBreathing, "breath/min", "hengitys/min")
VADAVUV_TEXT(sleepCardScore, "score", "pisteet")
