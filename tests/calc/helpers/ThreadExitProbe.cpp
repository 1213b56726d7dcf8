// Evaluates expressions on threads that end, then exits: the calculator's tests start it under
// the heap checks and expect it to end on its own, with exit code 0 when every value was right.
#include <windows.h>

#include <string>

#include "Calculator.h"

namespace {

struct Expression
{
    const char* text;
    double value;
};

// Numbers of every kind the scan reads: whole, with a point, with an exponent, long.
const Expression kExpressions[] = {
    {"1+2*3", 7},       {"2.5*4", 10}, {"1e3+0.5", 1000.5}, {"12345678901234567890-12345678901234567890", 0},
    {"0.125e+2", 12.5},
};

DWORD WINAPI EvaluateAll(LPVOID)
{
    DWORD wrong = 0;
    for (int round = 0; round < 50; ++round) {
        for (const Expression& expression : kExpressions) {
            double value = 0;
            if (!Calculator::Evaluate(expression.text, value) || value != expression.value)
                ++wrong;
        }
    }
    return wrong;
}

}  // namespace

int main()
{
    constexpr int kThreads = 8;
    DWORD wrong = EvaluateAll(nullptr);
    // Two waves, so that threads also start after others that evaluated have ended.
    for (int wave = 0; wave < 2; ++wave) {
        HANDLE threads[kThreads];
        for (HANDLE& thread : threads) {
            thread = CreateThread(nullptr, 0, EvaluateAll, nullptr, 0, nullptr);
            if (!thread)
                return 2;
        }
        WaitForMultipleObjects(kThreads, threads, TRUE, INFINITE);
        for (HANDLE thread : threads) {
            DWORD code = 1;
            GetExitCodeThread(thread, &code);
            wrong += code;
            CloseHandle(thread);
        }
    }
    return wrong == 0 ? 0 : 1;
}
