// Failure notices and the damaged-database notices.
// One row a text: VADAVUV_TEXT(key, English, Finnish) or VADAVUV_TEXT(key, English, Finnish, note),
// the note telling the translator what the text is about. Included with VADAVUV_TEXT defined.
// clang-format off
// Failure notices shown in the window: the toasts and notes a failed save, load, move, export
// or open leaves. %1 is the failure's own text, kept as it came.
VADAVUV_TEXT(failureExportWorkout, "Failed to export workout: %1", "Harjoituksen vienti epäonnistui: %1")
VADAVUV_TEXT(failureAddWidgetToDashboard, "Error adding widget to dashboard: %1", "Virhe widgetin lisäämisessä koontinäyttöön: %1")
VADAVUV_TEXT(failureConnectionNotMade, "The connection was not made.", "Yhteyttä ei muodostettu.")
VADAVUV_TEXT(failureSaveSettings, "Failed to save settings: %1", "Asetusten tallennus epäonnistui: %1")
VADAVUV_TEXT(failureSaveDashboard, "Failed to save dashboard: %1", "Koontinäytön tallentaminen epäonnistui: %1")
VADAVUV_TEXT(failureMoveSession, "Failed to move session", "Harjoituksen siirtäminen epäonnistui")
VADAVUV_TEXT(failureOpenFileLocation, "Could not open file location", "Tiedoston sijaintia ei voitu avata")
VADAVUV_TEXT(failureAuthenticationTitle, "Authentication Error", "Tunnistautumisvirhe")
VADAVUV_TEXT(failureCheckSignIn, "Failed to check sign-in state. Running in local-only mode.", "Kirjautumistilan tarkistus epäonnistui. Sovellus toimii vain paikallisesti.")
VADAVUV_TEXT(failureDashboardTitle, "Dashboard", "Koontinäyttö")
VADAVUV_TEXT(failureRefreshDashboard, "Could not refresh dashboard data.", "Koontinäytön tietoja ei voitu päivittää.")
VADAVUV_TEXT(failureSearchTitle, "Search failed", "Haku epäonnistui")
VADAVUV_TEXT(failureSearchSessions, "Error searching training sessions: %1", "Virhe harjoitusten haussa: %1")
VADAVUV_TEXT(failureLoadSettings, "Error loading settings: %1", "Virhe asetusten latauksessa: %1")
VADAVUV_TEXT(failureInvalidMaxHeartRate, "Please enter a valid maximum heart rate", "Anna kelvollinen maksimisyke")
VADAVUV_TEXT(failureInvalidFtp, "Please enter a valid FTP", "Anna kelvollinen FTP")
VADAVUV_TEXT(failureLoadWindowContent, "Error loading window content", "Ikkunan sisällön lataus epäonnistui")
VADAVUV_TEXT(failureErrorPrefix, "Error: %1", "Virhe: %1")
// A stored file that could not be read and was left as it was: %1 the file, %2 the reader's reason.
VADAVUV_TEXT(refusedDocumentTitle, "File not read", "Tiedostoa ei luettu")
VADAVUV_TEXT(refusedDocumentText, "%1 could not be read: %2. It is kept as it is.", "%1: tietoja ei voitu lukea (%2). Ne säilytetään ennallaan.")
// Stored documents that are no file of their own, named in the texts above.
VADAVUV_TEXT(refusedAppSettings, "The app settings", "Sovelluksen asetukset")
VADAVUV_TEXT(refusedSavedThemes, "The saved themes", "Tallennetut teemat")
// A secondary window opened for a record without the record.
VADAVUV_TEXT(windowTrainingSessionDataRequired, "Training session data is required", "Harjoituksen tiedot vaaditaan")
VADAVUV_TEXT(windowActivityDataRequired, "Activity data is required", "Aktiivisuuden tiedot vaaditaan")
VADAVUV_TEXT(windowArgumentsNotFound, "Window arguments not found", "Ikkunan argumentteja ei löytynyt")
VADAVUV_TEXT(windowDefaultTitle, "Vadavuv Window", "Vadavuv-ikkuna", "the title of a secondary window opened without one")
VADAVUV_TEXT(windowLoading, "Loading...", "Ladataan...")
VADAVUV_TEXT(windowTrainingNotImplemented, "Training session details not implemented", "Harjoituksen tietoja ei ole toteutettu")
VADAVUV_TEXT(windowActivityNotImplemented, "Activity details not implemented", "Aktiivisuuden tietoja ei ole toteutettu")
VADAVUV_TEXT(windowSleepNotImplemented, "Sleep details not implemented", "Unen tietoja ei ole toteutettu")
VADAVUV_TEXT(windowSensingNotImplemented, "Sensing details not implemented", "Mittausten tietoja ei ole toteutettu")
VADAVUV_TEXT(windowStressNotImplemented, "Stress details not implemented", "Stressin tietoja ei ole toteutettu")
VADAVUV_TEXT(infoTitle, "Info", "Tietoa")
VADAVUV_TEXT(noticeNoTemplatesToExport, "There are no templates to export", "Vietäviä pohjia ei ole")
VADAVUV_TEXT(noticeWorkoutSavedTo, "Workout saved to %1", "Harjoitus tallennettiin: %1")
VADAVUV_TEXT(noticeWidgetAddedToDashboard, "Widget added to dashboard successfully", "Widgetti lisättiin koontinäyttöön")
VADAVUV_TEXT(noticeGraphOpenedInMetrics, "Graph opened in Metrics Explorer", "Kaavio avattiin metriikoissa")
VADAVUV_TEXT(noticeSessionMoved, "Moved \"%1\" to %2", "\"%1\" siirrettiin klo %2")
VADAVUV_TEXT(noticeHelpComingSoon, "Help menu integration is coming soon. Use Command Palette for now.", "Ohjevalikko on tulossa. Käytä toistaiseksi komentopalettia.")
// A database file its store cannot read, at start and after: %1 the file, %2 the store's reason.
VADAVUV_TEXT(damagedDatabaseTitle, "Damaged database file", "Vaurioitunut tietokantatiedosto")
VADAVUV_TEXT(damagedDatabaseFile, "The database file %1 is damaged and cannot be read (%2).",
             "Tietokantatiedosto %1 on vaurioitunut, eikä sitä voi lukea (%2).")
VADAVUV_TEXT(damagedDatabaseStartFreshQuestion,
             "Start with a fresh, empty database to go on using Vadavuv. The damaged file is not changed: it is kept as "
             "%1 in the same folder, with its companion files, so that it can still be recovered.\n\nQuit to leave "
             "everything as it is.",
             "Aloita uudella, tyhjällä tietokannalla, niin voit jatkaa Vadavuvin käyttöä. Vaurioitunutta tiedostoa ei "
             "muuteta: se säilytetään samassa kansiossa nimellä %1 oheistiedostoineen, jotta sen voi vielä "
             "palauttaa.\n\nLopeta, niin kaikki jää ennalleen.")
VADAVUV_TEXT(damagedDatabaseNotMovedAside, "The file could not be moved aside (%1). Vadavuv will quit; nothing was changed.",
             "Tiedostoa ei voitu siirtää sivuun (%1). Vadavuv lopettaa; mitään ei muutettu.")
VADAVUV_TEXT(damagedDatabaseAfterStart,
             "What Vadavuv shows from it may be incomplete or missing. Keep a copy of the file before anything else "
             "changes it; at the next start Vadavuv checks it again.",
             "Vadavuvin siitä näyttämät tiedot voivat olla puutteellisia tai puuttua. Ota tiedostosta kopio ennen kuin "
             "mikään muu muuttaa sitä; seuraavalla käynnistyskerralla Vadavuv tarkistaa sen uudelleen.")
// A database file that would not open at start (not damaged): %1 the file; %2 the version it
// records, or the failure's own text.
VADAVUV_TEXT(databaseNotOpenedTitle, "Database not opened", "Tietokantaa ei avattu")
VADAVUV_TEXT(databaseNotWritable,
             "Cannot access database file at %1. Please check app permissions or choose a different location in settings.",
             "Tietokantatiedostoa %1 ei voi käyttää. Tarkista sovelluksen oikeudet tai valitse asetuksista toinen sijainti.")
VADAVUV_TEXT(databaseNewerVersion,
             "The database file %1 was written by a newer version of Vadavuv (schema version %2). It is left as it is: "
             "update Vadavuv to see what it holds.",
             "Tietokantatiedoston %1 on kirjoittanut Vadavuvin uudempi versio (skeemaversio %2). Sitä ei muuteta: "
             "päivitä Vadavuv nähdäksesi sen tiedot.")
VADAVUV_TEXT(databaseNotOpened,
             "The database file %1 could not be opened (%2). It is left as it is; what it holds is not shown until it opens.",
             "Tietokantatiedostoa %1 ei voitu avata (%2). Sitä ei muuteta, eikä sen tietoja näytetä ennen kuin se aukeaa.")
VADAVUV_TEXT(damagedDatabaseStartFresh, "Start with a fresh database", "Aloita uudella tietokannalla")
VADAVUV_TEXT(damagedDatabaseQuit, "Quit", "Lopeta")
