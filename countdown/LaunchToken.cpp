// The one check that decides whether this process may count down at all.
#include "LaunchToken.h"

#include <string.h>

const char kLaunchToken[] = "60382714";

bool HasLaunchToken(const char* commandLine)
{
    return commandLine != NULL && strstr(commandLine, kLaunchToken) != NULL;
}
