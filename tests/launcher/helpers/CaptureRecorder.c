/* A stand-in for the outside capture library: it records how the launcher calls it, and
   the tests read the record back through its extra exports. */
#include <string.h>
#include <windows.h>

/* Counters and last arguments; each call overwrites the stored values, so the tests see only the
   latest. */
static int g_initCalls;
static int g_initValues[4];
static int g_startCalls;
static char g_startComponent[64];
static char g_startText[64];
static int g_startHadCallback;
static int g_startNumbers[2];

/* Stores the four arguments in call order, to be read back by CaptureRecorderInitValue with 0 to
   3. */
__declspec(dllexport) void __cdecl ZQCaptureInit(int color, int maskColor, int alpha, int borderWidth)
{
    ++g_initCalls;
    g_initValues[0] = color;
    g_initValues[1] = maskColor;
    g_initValues[2] = alpha;
    g_initValues[3] = borderWidth;
}

__declspec(dllexport) void __cdecl ZQCaptureStart(const char* component, const char* text, void (*done)(void),
                                                  int reserved1, int reserved2)
{
    ++g_startCalls;
    /* A null pointer is stored as the text (null); longer texts are cut to 63 characters plus the
       terminator. */
    lstrcpynA(g_startComponent, component != NULL ? component : "(null)", sizeof(g_startComponent));
    lstrcpynA(g_startText, text != NULL ? text : "(null)", sizeof(g_startText));
    g_startHadCallback = done != NULL;
    g_startNumbers[0] = reserved1;
    g_startNumbers[1] = reserved2;
    /* The done callback runs at once, inside the start call, before it returns. */
    if (done != NULL)
        done();
}

__declspec(dllexport) int __cdecl CaptureRecorderInitCalls(void)
{
    return g_initCalls;
}
__declspec(dllexport) int __cdecl CaptureRecorderInitValue(int index)
{
    /* index & 3 keeps any index inside the array: 5 reads slot 1. */
    return g_initValues[index & 3];
}
__declspec(dllexport) int __cdecl CaptureRecorderStartCalls(void)
{
    return g_startCalls;
}
__declspec(dllexport) const char* __cdecl CaptureRecorderStartComponent(void)
{
    return g_startComponent;
}
__declspec(dllexport) const char* __cdecl CaptureRecorderStartText(void)
{
    return g_startText;
}
__declspec(dllexport) int __cdecl CaptureRecorderStartHadCallback(void)
{
    return g_startHadCallback;
}
__declspec(dllexport) int __cdecl CaptureRecorderStartNumber(int index)
{
    /* index & 1 likewise keeps the index in range: 2 reads slot 0. */
    return g_startNumbers[index & 1];
}
