// Rows of texts found by walking every page in Finnish: the kit's number picker.
VADAVUV_TEXT(numberPickerValue, "Value", "Arvo")
VADAVUV_TEXT(numberPickerValueWithUnit, "Value (%1)", "Arvo (%1)")
VADAVUV_TEXT(numberPickerRange, "Range: %1 - %2", "Sallittu väli: %1 - %2")
VADAVUV_TEXT(numberPickerCancel, "Cancel", "Peruuta")
VADAVUV_TEXT(numberPickerDone, "Done", "Valmis")
