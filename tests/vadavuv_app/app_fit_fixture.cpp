// The FIT files of the import tests come from the training tests' encoder fixture.
#include "features/training/fit_parser/fit_fixture.cpp"
