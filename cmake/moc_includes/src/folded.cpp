#include "folded.h"

#include "moc_folded.cpp"
