# The locks SharedDesktopLocks.cmake finds, on a fixture of test folders, a test support and
# product code: a call counts in the program's own files, in the headers beside them, and in
# every file under the tests that they include, directly or through other includes, with the
# source of each support header the program includes; never in the product's code.
#   cmake -DWORK=FOLDER -P shared-desktop-locks-test.cmake
cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/../SharedDesktopLocks.cmake)
set(root ${WORK}/shared-desktop-locks-test)
file(REMOVE_RECURSE ${root})
set(LUMORO_TESTS_DIR ${root}/tests)
set(LUMORO_TEST_SUPPORT_DIR ${root}/tests/support)

function(fixture name text)
  file(WRITE ${root}/${name} "${text}\n")
endfunction()
fixture(tests/support/PointerMove.h "void MovePointerAway();")
fixture(tests/support/PointerMove.cpp "#include \"PointerMove.h\"\nvoid MovePointerAway() { SetCursorPos(0, 0); }")
fixture(tests/support/Desktop.h "#pragma once\n#include \"ClipboardFill.h\"\ninline void Raise(HWND w) { SetForegroundWindow(w); }")
fixture(tests/support/ClipboardFill.h "#pragma once\n  #  include \"Desktop.h\"\ninline void Fill() { OpenClipboard(0); }")
fixture(tests/support/Quiet.h "inline int Quiet() { return 0; }")
fixture(tests/shared/Fixture.h "#include \"PointerMove.h\"\ninline void Show(HWND w) { SetActiveWindow(w); }")
fixture(product/Clip.h "inline void Clip() { OpenClipboard(0); }")
fixture(tests/own/Tests.cpp "void f() { POINT p; GetCursorPos(&p); }")
fixture(tests/beside/Tests.cpp "#include \"Quiet.h\"")
fixture(tests/beside/Helper.h "inline void Press() { SendInput(0, 0, 0); }")
fixture(tests/pointer/Tests.cpp "#include \"PointerMove.h\"")
fixture(tests/desktop/Tests.cpp "#include <windows.h>\n#include \"Desktop.h\"")
fixture(tests/fixture/Tests.cpp "#include \"../shared/Fixture.h\"")
fixture(tests/quiet/Tests.cpp "#include \"Quiet.h\"\n#include \"../../product/Clip.h\"\n// #include <PointerMove.h>")

# the program's sources | the locks it must take
set(cases
  "own/Tests.cpp|pointer_position"
  "beside/Tests.cpp|pointer_position"
  "pointer/Tests.cpp|pointer_position"
  "desktop/Tests.cpp|clipboard,foreground"
  "fixture/Tests.cpp|pointer_position,foreground"
  "quiet/Tests.cpp|"
  "quiet/Tests.cpp,desktop/Tests.cpp,$<TARGET_OBJECTS:other>|clipboard,foreground"
)
set(failed 0)
foreach(entry ${cases})
  string(REGEX MATCH "^[^|]+" program "${entry}")
  string(REGEX REPLACE "^[^|]+\\|" "" expected "${entry}")
  string(REPLACE "," ";" names "${program}")
  string(REPLACE "," ";" expected "${expected}")
  set(sources)
  foreach(name ${names})
    if(name MATCHES "^\\$<")
      list(APPEND sources "${name}")
    else()
      list(APPEND sources ${root}/tests/${name})
    endif()
  endforeach()
  lumoro_shared_desktop_lock_names(locks "${sources}")
  if(NOT "${locks}" STREQUAL "${expected}")
    message("FAILED: ${program} takes the locks '${locks}', not '${expected}'")
    math(EXPR failed "${failed} + 1")
  endif()
endforeach()
list(LENGTH cases count)
math(EXPR passed "${count} - ${failed}")
message("${passed} passed, ${failed} failed")
if(failed)
  message(FATAL_ERROR "the shared desktop locks were not found as they should be")
endif()
