#pragma once

// Under test the program must never end the session it runs in. When the environment
// variable below names a file, the final ExitWindowsEx is replaced by a line appended to
// that file ("flags reason" in hex), and the call reports failure, as a refused shutdown
// would. Only the tests set the variable.
extern const wchar_t kShutdownMarkerVariable[];

// Installs the marker in place of ExitWindowsEx when the variable is set; true then.
bool RedirectShutdownToMarkerFile();
