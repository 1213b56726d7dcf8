#pragma once

// The launcher starts the countdown with a fixed token on its command line; a copy started
// any other way (by hand, by another program) must not run its shutdown timer.
extern const char kLaunchToken[];

// True when the command line holds the token anywhere (a plain substring test).
bool HasLaunchToken(const char* commandLine);
