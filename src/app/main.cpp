/*
 * Hands the command line to runVadavuv and exits with its result.
 */
#include "vadavuv_app/app_bootstrap.h"

int main(int argc, char** argv) { return vadavuv::app::runVadavuv(argc, argv); }
