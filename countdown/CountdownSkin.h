#pragma once

// The countdown's skin lives in its own resources: a zip of type "ZIPRES", id 129.
static const int kCountdownSkinResource = 129;

// Makes the zip resource the skin source and reads the resource index from it (the
// countdown's zip has none, so every skin file is read from the zip by name). False when
// the resource is missing or empty; the window then fails to build its skin and says so.
bool LoadCountdownSkin();
