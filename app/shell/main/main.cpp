/*
 * Entry point that hands the command line to runApplication.
 */
#include "app/shell/application_start.h"

int main(int argc, char** argv) { return runApplication(argc, argv); }
