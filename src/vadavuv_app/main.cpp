/*
 * Hands the process arguments to runVadavuvApp and returns its exit code.
 */
#include "vadavuv_app/vadavuv_main.h"

int main(int argc, char** argv) { return vadavuv::app::runVadavuvApp(argc, argv); }
