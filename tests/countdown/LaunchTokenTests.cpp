// Which command lines let the countdown run.
#include <doctest/doctest.h>

#include <cstddef>

#include "LaunchToken.h"

TEST_CASE("the countdown runs only with the launch token somewhere in its command line")
{
    struct Case
    {
        const char* commandLine;
        bool runs;
    };
    // The token may stand anywhere, even inside a longer word. A shorter, reordered or split form
    // does not count, and an empty or NULL command line never runs.
    const Case cases[] = {
        {" 60382714", true},
        {"60382714", true},
        {"\"C:\\lumoro\\shutdown.exe\" 60382714", true},
        {"other words 160382714x", true},
        {"", false},
        {" 6038271", false},
        {" 60382741", false},
        {" 6038 2714", false},
        {NULL, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.runs);
        CHECK(HasLaunchToken(c.commandLine) == c.runs);
    }
}
