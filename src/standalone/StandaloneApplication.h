#pragma once
// Runs one product as a standalone application: `runStandaloneApplication` is the whole of a
// product's main function. The window opens even without an audio device; the settings then say what
// is wrong.
#include "standalone/TonedialPluginHolder.h"

int runStandaloneApplication(int argc, char* argv[], TonedialPluginHolder::Factory factory);
