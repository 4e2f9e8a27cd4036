// The application's plain texts, one row a key: VADAVUV_TEXT(key, English, Finnish).
// Rows are grouped by area; a new text is one row in its area. Included with VADAVUV_TEXT
// defined (the enum, the accessors and the table are made from it), so no include guard.
// clang-format off

// Premade dashboards and metrics.
VADAVUV_TEXT(premadeWidgetTotalCyclingDistanceThisMonth, "Total Cycling distance this month", "Pyöräilymatka tässä kuussa")
VADAVUV_TEXT(premadeWidgetTotalCyclingDistanceThisYear, "Total Cycling distance this year", "Pyöräilymatka tänä vuonna")
VADAVUV_TEXT(premadeWidgetCyclingEfficiencyTrend, "Cycling Efficiency Trend", "Pyöräilyn tehokkuustrendi")
VADAVUV_TEXT(premadeWidgetRunningEfficiencyTrend, "Running Efficiency Trend", "Juoksun tehokkuustrendi")
VADAVUV_TEXT(premadeWidgetRunningHrZonesYear, "Running HR Zones (Year)", "Juoksun sykealueet (vuosi)")
VADAVUV_TEXT(premadeWidgetCyclingHrZonesYear, "Cycling HR Zones (Year)", "Pyöräilyn sykealueet (vuosi)")
VADAVUV_TEXT(premadeWidgetRunningPaceDistribution, "Running Pace Distribution", "Juoksun vauhtijakauma")
VADAVUV_TEXT(premadeWidgetCyclingPowerDistribution, "Cycling Power Distribution", "Pyöräilyn tehonjakauma")
VADAVUV_TEXT(premadeWidgetWeeklyRecovery, "Weekly Recovery", "Viikoittainen palautuminen")
VADAVUV_TEXT(premadeWidgetWeeklyRunningGoal, "Weekly Running Goal", "Viikoittainen juoksutavoite")
VADAVUV_TEXT(premadeWidgetWeeklyCyclingGoal, "Weekly Cycling Goal", "Viikoittainen pyöräilytavoite")
VADAVUV_TEXT(premadeWidgetWeeklyCyclingDistanceWithExerciseLoad, "Weekly Cycling Distance with exercise load", "Viikoittainen pyöräilymatka ja harjoituskuormitus")
VADAVUV_TEXT(premadeWidgetWeeklyRunningDistanceAndLoad, "Weekly Running Distance and load", "Viikoittainen juoksun matka ja kuormitus")
VADAVUV_TEXT(premadeWidgetAverageSleepScore, "Average Sleep Score", "Keskimääräinen unipisteet")
VADAVUV_TEXT(premadeWidgetSleepQualityCalendar, "Sleep Quality Calendar", "Unen laatukalenteri")
VADAVUV_TEXT(premadeWidgetRecentSleep, "Recent Sleep", "Viimeaikainen uni")
VADAVUV_TEXT(premadeWidgetSleepDuration, "Sleep Duration", "Unen kesto")
VADAVUV_TEXT(premadeWidgetRecentRides, "Recent Rides", "Viimeaikaiset pyöräilyt")
VADAVUV_TEXT(premadeWidgetRecentRidesMap, "Recent Rides Map", "Viimeaikaiset pyöräilyt kartalla")
VADAVUV_TEXT(premadeWidgetRecentRuns, "Recent Runs", "Viimeaikaiset juoksut")
VADAVUV_TEXT(premadeWidgetRecentRunsMap, "Recent Runs Map", "Viimeaikaiset juoksut kartalla")
VADAVUV_TEXT(premadeMetricNameHrPowerFactor, "HR-Power Factor", "Syke–tehosuhde")
VADAVUV_TEXT(premadeMetricNameLoad, "Load", "Kuormitus")
VADAVUV_TEXT(premadeMetricNameDistance, "Distance", "Matka")

// Relative times.
VADAVUV_TEXT(justNow, "just now", "juuri nyt")
VADAVUV_TEXT(moreThanAWeekAgo, "More than a week ago", "Yli viikko sitten")

// Navigation shell.
VADAVUV_TEXT(navIntegrations, "Integrations", "Integraatiot")
VADAVUV_TEXT(navSettings, "Settings", "Asetukset")
VADAVUV_TEXT(signIn, "Sign in", "Kirjaudu sisään")
VADAVUV_TEXT(signedInAs, "Signed in as", "Kirjautuneena käyttäjänä")
VADAVUV_TEXT(signOut, "Sign out", "Kirjaudu ulos")
VADAVUV_TEXT(helpAndGettingStarted, "Help & Getting Started", "Ohjeet ja aloitusopas")
VADAVUV_TEXT(openCommandPalette, "Open command palette", "Avaa komentopaletti")

// Sessions: similar sessions and their tagging.
VADAVUV_TEXT(selectTagsAndSessions, "Select tags and sessions", "Valitse tunnisteet ja harjoitukset")
VADAVUV_TEXT(tagSimilarSessions, "Tag similar sessions", "Merkitse samankaltaiset harjoitukset")
VADAVUV_TEXT(findingSimilarSessions, "Finding similar sessions\u2026", "Etsitään samankaltaisia harjoituksia\u2026")
VADAVUV_TEXT(errorLoadingSessions, "Error loading sessions", "Virhe harjoitusten latauksessa")
VADAVUV_TEXT(selectTags, "Select tags", "Valitse tunnisteet")
VADAVUV_TEXT(loadingTags, "Loading tags\u2026", "Ladataan tunnisteita\u2026")
VADAVUV_TEXT(noTagsAvailable, "No tags available. Create a tag first.", "Ei tunnisteita. Luo ensin tunniste.")
VADAVUV_TEXT(allTagsAlreadySelected, "All available tags are already selected.", "Kaikki saatavilla olevat tunnisteet on jo valittu.")
VADAVUV_TEXT(unknownSession, "Unknown session", "Tuntematon harjoitus")
VADAVUV_TEXT(noSimilarSessionsFound, "No similar sessions found", "Samankaltaisia harjoituksia ei löytynyt")
VADAVUV_TEXT(assignTags, "Assign tags", "Määritä tunnisteet")
VADAVUV_TEXT(selectedSessionsAlreadyTagged, "The selected sessions already have these tags.", "Valituilla harjoituksilla on jo nämä tunnisteet.")
VADAVUV_TEXT(findSimilarSessions, "Find similar sessions", "Etsi samankaltaisia harjoituksia")
VADAVUV_TEXT(failedToOpenSimilarSessions, "Failed to open similar sessions", "Samankaltaisten harjoitusten avaaminen epäonnistui")

// Common.
VADAVUV_TEXT(cancelLabel, "Cancel", "Peruuta")
VADAVUV_TEXT(successTitle, "Success", "Onnistui")
VADAVUV_TEXT(errorTitle, "Error", "Virhe")
VADAVUV_TEXT(editLabel, "Edit", "Muokkaa")
VADAVUV_TEXT(saveLabel, "Save", "Tallenna")

// Home.
VADAVUV_TEXT(editDashboard, "Edit dashboard", "Muokkaa koontinäyttöä")
VADAVUV_TEXT(saveChanges, "Save changes", "Tallenna muutokset")
// clang-format on
