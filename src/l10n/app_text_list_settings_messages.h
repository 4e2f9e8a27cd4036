// Part of the application's text list (app_text_list.h): VADAVUV_TEXT(key, English, Finnish).
// Included with VADAVUV_TEXT defined, so no include guard.
// clang-format off
// The settings' own notices: saving, updates, backups, storage and the account.
VADAVUV_TEXT(storageFolderMissingTitle, "Storage Folder Missing", "Tallennuskansio puuttuu")
VADAVUV_TEXT(storageFolderWait, "Wait for It", "Odota sitä")
VADAVUV_TEXT(storageFolderQuit, "Quit Vadavuv", "Lopeta Vadavuv")
VADAVUV_TEXT(storageFolderChooseAgain, "Choose Again…", "Valitse uudelleen…")
VADAVUV_TEXT(storageFolderGoneQuestion,
             "The storage folder %1 is gone: it was moved or deleted, or its drive is no longer connected. Nothing can be "
             "saved until it is back, and Vadavuv does not make an empty one in its place.\n\nPut the folder back or "
             "reconnect its drive and wait, or quit Vadavuv.",
             "Tallennuskansio %1 on poissa: se on siirretty tai poistettu, tai sen asema ei ole enää kytkettynä. Mitään ei "
             "voi tallentaa ennen kuin se palaa, eikä Vadavuv tee tyhjää kansiota sen tilalle.\n\nPalauta kansio tai kytke "
             "sen asema ja odota, tai lopeta Vadavuv.")
VADAVUV_TEXT(storageFolderMissingAtStart,
             "Your Vadavuv data is kept in %1, and that folder is missing: it was moved or deleted, or its drive is not "
             "connected. Vadavuv does not start with an empty store in its place.\n\nReconnect the drive or put the folder "
             "back and wait, choose the folder where it is now, or quit Vadavuv.",
             "Vadavuv-tietosi ovat kansiossa %1, ja se kansio puuttuu: se on siirretty tai poistettu, tai sen asema ei ole "
             "kytkettynä. Vadavuv ei käynnisty tyhjällä tallennuksella sen tilalla.\n\nKytke asema tai palauta kansio ja "
             "odota, valitse kansio sieltä, missä se nyt on, tai lopeta Vadavuv.")
VADAVUV_TEXT(settingsSavedMessage, "Settings saved successfully", "Asetukset tallennettiin")
VADAVUV_TEXT(settingsSaveFailedPrefix, "Failed to save settings: ", "Asetusten tallennus epäonnistui: ")
VADAVUV_TEXT(settingsAutoUpdateOnTitle, "Auto-update Enabled", "Automaattinen päivitys käytössä")
VADAVUV_TEXT(settingsAutoUpdateOnMessage, "The app will automatically check for updates", "Sovellus tarkistaa päivitykset automaattisesti")
VADAVUV_TEXT(settingsAutoUpdateOffTitle, "Auto-update Disabled", "Automaattinen päivitys pois käytöstä")
VADAVUV_TEXT(settingsAutoUpdateOffMessage, "Automatic update checking is disabled", "Päivitysten automaattinen tarkistus on pois käytöstä")
VADAVUV_TEXT(settingsAutoUpdateFailedPrefix, "Failed to update auto-update setting: ", "Automaattisen päivityksen asetuksen muutos epäonnistui: ")
VADAVUV_TEXT(settingsBackupStarting, "Starting backup...", "Aloitetaan varmuuskopiointia...")
VADAVUV_TEXT(settingsNotAvailableTitle, "Not available", "Ei käytettävissä")
VADAVUV_TEXT(settingsProBackupDebugOnly, "Vadavuv Pro cloud backup is only enabled in debug builds for now.", "Vadavuv Pron pilvivarmuuskopio on toistaiseksi käytössä vain kehitysversioissa.")
VADAVUV_TEXT(settingsNoBackupLocationTitle, "No Backup Location", "Varmuuskopion sijaintia ei ole")
VADAVUV_TEXT(settingsNoBackupLocationMessage, "Please select a backup location first: backups are made with iCloud Drive as the storage location, chosen under Settings › General.", "Valitse ensin varmuuskopion sijainti: varmuuskopiot tehdään, kun tallennussijainti on iCloud Drive. Sen valitset kohdasta Asetukset › Yleiset.")
VADAVUV_TEXT(settingsBackupErrorTitle, "Backup Error", "Varmuuskopiointivirhe")
VADAVUV_TEXT(settingsBackupCreateFailedPrefix, "Failed to create backup: ", "Varmuuskopion luonti epäonnistui: ")
VADAVUV_TEXT(settingsCloudBackupCreatingStatus, "Creating iCloud backup...", "Luodaan iCloud-varmuuskopiota...")
VADAVUV_TEXT(settingsBackingUpTitle, "Backing up...", "Varmuuskopioidaan...")
VADAVUV_TEXT(settingsCloudBackupCreating, "Creating iCloud backup", "Luodaan iCloud-varmuuskopiota")
VADAVUV_TEXT(settingsBackupErrorStatusPrefix, "Backup error: ", "Varmuuskopiointivirhe: ")
VADAVUV_TEXT(settingsCloudBackupCreateFailedPrefix, "Failed to create iCloud backup: ", "iCloud-varmuuskopion luonti epäonnistui: ")
VADAVUV_TEXT(settingsBackupCompleteStatus, "Backup complete", "Varmuuskopio valmis")
VADAVUV_TEXT(settingsBackupCompleteTitle, "Backup Complete", "Varmuuskopio valmis")
VADAVUV_TEXT(settingsBackupCompleteMessage, "Database backed up to iCloud successfully", "Tietokanta varmuuskopioitiin iCloudiin")
VADAVUV_TEXT(settingsBackupFailedStatus, "Backup failed", "Varmuuskopiointi epäonnistui")
VADAVUV_TEXT(settingsBackupFailedTitle, "Backup Failed", "Varmuuskopiointi epäonnistui")
VADAVUV_TEXT(settingsCloudBackupFailed, "Failed to backup database to iCloud", "Tietokannan varmuuskopiointi iCloudiin epäonnistui")
VADAVUV_TEXT(settingsLocalStorageFailedPrefix, "Failed to switch to local storage: ", "Paikalliseen tallennukseen vaihto epäonnistui: ")
VADAVUV_TEXT(settingsProStorageNotEnabled, "Vadavuv Pro Storage is not enabled in this build.", "Vadavuv Pro -tallennus ei ole käytössä tässä versiossa.")
VADAVUV_TEXT(settingsICloudNotAvailableTitle, "iCloud Not Available", "iCloud ei ole käytettävissä")
VADAVUV_TEXT(settingsICloudNotAvailableMessage, "iCloud is not available on this device. Please enable iCloud Drive in System Settings.", "iCloud ei ole käytettävissä tällä laitteella. Ota iCloud Drive käyttöön järjestelmän asetuksista.")
VADAVUV_TEXT(settingsICloudEnableFailedPrefix, "Failed to enable iCloud Drive: ", "iCloud Driven käyttöönotto epäonnistui: ")
VADAVUV_TEXT(settingsDateFormatUpdated, "Date format updated successfully", "Päivämäärän muoto päivitettiin")
VADAVUV_TEXT(settingsDateFormatFailedPrefix, "Failed to update date format: ", "Päivämäärän muodon päivitys epäonnistui: ")
VADAVUV_TEXT(settingsDeleteAccountFailed, "Failed to delete account. Please try again later.", "Tilin poisto epäonnistui. Yritä myöhemmin uudelleen.")
VADAVUV_TEXT(settingsAccountDeletedTitle, "Account deleted", "Tili poistettu")
VADAVUV_TEXT(settingsAccountDeletedMessage, "Your account has been deleted", "Tilisi on poistettu")
