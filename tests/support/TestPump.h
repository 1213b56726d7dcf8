#pragma once

// The message pump of the UI tests: the pump of MessagePump.h, whose giving up fails the test
// case running now, naming the messages that kept coming. The rest of that case's pumps return
// at once, so the case ends without waiting out the limit again and again; the next case
// pumps as usual.

#include "MessagePump.h"

namespace SkinTest {

// True when the queue went idle within the limit.
bool PumpUntilIdle(const PumpOptions& options = PumpOptions());

}  // namespace SkinTest
