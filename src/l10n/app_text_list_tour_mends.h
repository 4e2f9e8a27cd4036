// Texts mended after walking every page in both languages.
// The sleep list's month header: %1 the year, %2 the month's name; Finnish puts the month first.
VADAVUV_TEXT(sleepMonthHeaderTitle, "%1 %2", "%2 %1")
// The sleep comparison graph's chip of the sleep stages.
VADAVUV_TEXT(sleepGraphHypnogram, "Hypnogram", "Hypnogrammi")
