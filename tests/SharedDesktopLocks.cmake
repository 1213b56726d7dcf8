# Test programs share one display and one session, and with it the clipboard, the pointer and
# the foreground window. A program that uses one of them takes a lock for it, so that no other
# program writes, moves or takes it in between. The uses are found from the calls in the
# program's test code: its own files (its sources and the headers beside them), and the files
# under tests/ that these include, followed from include to include; a header of the test
# support (LUMORO_TEST_SUPPORT_DIR) brings the source of the same name, which the support
# library links into the program. The build configures again when the lines the locks are
# found from (includes and calls) change in one of these files, and only then
# (lumoro_shared_desktop_locks_watch), so neither a new test nor a new use of a helper can
# forget its lock, and an edit elsewhere in a test builds at once.
# The project's own helpers that reach the clipboard count as calls (the tests' helper, the
# search's copy, the edits' clipboard methods and messages); what a program reaches only
# through the product's code is listed by hand in tests/CMakeLists.txt.
#
# Read by tests/CMakeLists.txt, and by tests/cmake/shared-desktop-locks-test.cmake on a
# fixture.
set(LUMORO_SHARED_DESKTOP_LOCKS clipboard pointer_position foreground)
set(LUMORO_LOCK_CALLS_clipboard
  "OpenClipboard|OleSetClipboard|OleGetClipboard|OleFlushClipboard|IsClipboardFormatAvailable|PutTextOnClipboard|CopyTextToClipboard|WM_PASTE|WM_COPY|WM_CUT|->Paste\\(|->Copy\\(|->Cut\\(")
set(LUMORO_LOCK_CALLS_pointer_position
  "GetCursorPos|SetCursorPos|GetPhysicalCursorPos|SetPhysicalCursorPos|ClipCursor|SendInput|mouse_event")
set(LUMORO_LOCK_CALLS_foreground "SetForegroundWindow|SetActiveWindow|BringWindowToTop|SwitchToThisWindow")
set(LUMORO_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})
set(LUMORO_TEST_SUPPORT_DIR ${CMAKE_CURRENT_LIST_DIR}/support)

# What one file holds, read once and remembered, since most programs include the same
# support: the locks whose calls it makes, and the files under LUMORO_TESTS_DIR that it
# includes by a quoted name, looked for beside it and then in the test support, as the
# compiler finds them; each header of the support with its source.
function(lumoro_test_file_scan file)
  get_property(_known GLOBAL PROPERTY "lumoro_locks:${file}" SET)
  if(_known)
    return()
  endif()
  lumoro_test_file_lines(_lines ${file})
  set(_locks)
  foreach(_lock ${LUMORO_SHARED_DESKTOP_LOCKS})
    if("${_lines}" MATCHES "${LUMORO_LOCK_CALLS_${_lock}}")
      list(APPEND _locks ${_lock})
    endif()
  endforeach()
  set(_found)
  get_filename_component(_dir ${file} DIRECTORY)
  foreach(_line ${_lines})
    if(NOT _line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(_name ${CMAKE_MATCH_1})
    foreach(_candidate ${_dir}/${_name} ${LUMORO_TEST_SUPPORT_DIR}/${_name})
      get_filename_component(_candidate ${_candidate} ABSOLUTE)
      if(EXISTS ${_candidate})
        string(FIND ${_candidate} ${LUMORO_TESTS_DIR}/ _in_tests)
        if(_in_tests EQUAL 0)
          list(APPEND _found ${_candidate})
          get_filename_component(_candidate_dir ${_candidate} DIRECTORY)
          if(_candidate_dir STREQUAL LUMORO_TEST_SUPPORT_DIR)
            string(REGEX REPLACE "\\.h$" ".cpp" _source ${_candidate})
            if(EXISTS ${_source})
              list(APPEND _found ${_source})
            endif()
          endif()
        endif()
        break()
      endif()
    endforeach()
  endforeach()
  set_property(GLOBAL PROPERTY "lumoro_includes:${file}" "${_found}")
  set_property(GLOBAL PROPERTY "lumoro_locks:${file}" "${_locks}")
  # A call or an include added to the file counts from the next build, which configures again.
  set_property(GLOBAL APPEND PROPERTY lumoro_scanned_files ${file})
endfunction()

# The lines of a file that the locks are found from: its includes and its calls of
# LUMORO_SHARED_DESKTOP_LOCKS (none for a file that is gone).
function(lumoro_test_file_lines out file)
  set(_calls)
  foreach(_lock ${LUMORO_SHARED_DESKTOP_LOCKS})
    list(APPEND _calls "${LUMORO_LOCK_CALLS_${_lock}}")
  endforeach()
  string(REPLACE ";" "|" _calls "${_calls}")
  set(_lines)
  if(EXISTS ${file})
    file(STRINGS ${file} _lines REGEX "#[ \t]*include|${_calls}")
  endif()
  set(${out} "${_lines}" PARENT_SCOPE)
endfunction()

# Those lines of each file, under its name: the same text, the same locks.
function(lumoro_test_files_lines out files)
  set(_text "")
  foreach(_file ${files})
    lumoro_test_file_lines(_lines ${_file})
    string(APPEND _text "== ${_file}\n${_lines}\n==\n")
  endforeach()
  set(${out} "${_text}" PARENT_SCOPE)
endfunction()

# Writes TEXT to FILE unless FILE holds it already (its time then stays).
function(_lumoro_write_changed file text)
  set(_old "")
  if(EXISTS ${file})
    file(READ ${file} _old)
  endif()
  if(NOT _old STREQUAL text)
    file(WRITE ${file} "${text}")
  endif()
endfunction()

# Called once every test program is scanned: the build configures again when the lines of
# the scanned files change. A build step compares them (this file run as a script, below),
# and writes them anew only when they changed; the build's configuring depends on what it
# writes. The step names its own inputs in a dependency file, so that a file removed
# meanwhile counts as changed rather than stopping the build.
function(lumoro_shared_desktop_locks_watch)
  get_property(_files GLOBAL PROPERTY lumoro_scanned_files)
  list(REMOVE_DUPLICATES _files)
  set(_list ${CMAKE_CURRENT_BINARY_DIR}/shared-desktop-lock-files.txt)
  set(_lines ${CMAKE_CURRENT_BINARY_DIR}/shared-desktop-lock-lines.txt)
  string(REPLACE ";" "\n" _text "${_files}")
  _lumoro_write_changed(${_list} "${_text}\n")
  lumoro_test_files_lines(_text "${_files}")
  _lumoro_write_changed(${_lines} "${_text}")
  add_custom_command(OUTPUT ${_lines}
    COMMAND ${CMAKE_COMMAND} -DLUMORO_LOCK_FILES=${_list} -DLUMORO_LOCK_LINES=${_lines}
            -DLUMORO_LOCK_DEPFILE=${_lines}.d -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${_list} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPFILE ${_lines}.d
    COMMENT "Comparing the tests' uses of the shared desktop"
    VERBATIM)
  add_custom_target(lumoro_shared_desktop_lock_lines ALL DEPENDS ${_lines})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_lines})
endfunction()

# The locks (of LUMORO_SHARED_DESKTOP_LOCKS) that a program made of the given sources needs.
function(lumoro_shared_desktop_lock_names out sources)
  # Objects of other targets ($<TARGET_OBJECTS:...>) were scanned with their own program.
  list(FILTER sources EXCLUDE REGEX "^\\$<")
  set(_files ${sources})
  # A header added beside a program's files configures the build again (not in a script).
  set(_depends CONFIGURE_DEPENDS)
  if(CMAKE_SCRIPT_MODE_FILE)
    set(_depends)
  endif()
  set(_dirs)
  foreach(_source ${sources})
    get_filename_component(_dir ${_source} DIRECTORY)
    list(APPEND _dirs ${_dir})
  endforeach()
  list(REMOVE_DUPLICATES _dirs)
  foreach(_dir ${_dirs})
    file(GLOB _beside ${_depends} ${_dir}/*.h ${_dir}/*.cxx)
    list(APPEND _files ${_beside})
  endforeach()
  list(REMOVE_DUPLICATES _files)
  # Every file reached, each read once: the list grows while it is walked.
  set(_index 0)
  list(LENGTH _files _count)
  while(_index LESS _count)
    list(GET _files ${_index} _file)
    lumoro_test_file_scan(${_file})
    get_property(_included GLOBAL PROPERTY "lumoro_includes:${_file}")
    list(APPEND _files ${_included})
    list(REMOVE_DUPLICATES _files)
    list(LENGTH _files _count)
    math(EXPR _index "${_index} + 1")
  endwhile()
  set(_used)
  foreach(_file ${_files})
    get_property(_file_locks GLOBAL PROPERTY "lumoro_locks:${_file}")
    list(APPEND _used ${_file_locks})
  endforeach()
  set(_locks)
  foreach(_lock ${LUMORO_SHARED_DESKTOP_LOCKS})
    if(_lock IN_LIST _used)
      list(APPEND _locks ${_lock})
    endif()
  endforeach()
  set(${out} "${_locks}" PARENT_SCOPE)
endfunction()

# The build step: cmake -DLUMORO_LOCK_FILES=LIST -DLUMORO_LOCK_LINES=FILE
# -DLUMORO_LOCK_DEPFILE=DEPFILE -P SharedDesktopLocks.cmake. When the lines of the files
# LIST names differ from FILE, it names the files whose lines changed (a line that
# scripts/build-progress.awk gives as the cause of the configuring that follows) and writes
# FILE anew.
if(CMAKE_SCRIPT_MODE_FILE AND LUMORO_LOCK_LINES)
  file(STRINGS ${LUMORO_LOCK_FILES} _files)
  string(REPLACE " " "\\ " _depends "${_files}")
  string(REPLACE ";" " " _depends "${_depends}")
  file(WRITE ${LUMORO_LOCK_DEPFILE} "${LUMORO_LOCK_LINES}: ${_depends}\n")
  lumoro_test_files_lines(_text "${_files}")
  set(_old "")
  if(EXISTS ${LUMORO_LOCK_LINES})
    file(READ ${LUMORO_LOCK_LINES} _old)
  endif()
  if(NOT _old STREQUAL _text)
    set(_changed)
    foreach(_file ${_files})
      lumoro_test_files_lines(_file_text ${_file})
      string(FIND "${_old}" "${_file_text}" _at)
      if(_at EQUAL -1)
        file(RELATIVE_PATH _file ${LUMORO_TESTS_DIR}/.. ${_file})
        list(APPEND _changed ${_file})
      endif()
    endforeach()
    string(REPLACE ";" ", " _changed "${_changed}")
    message(NOTICE "the includes or shared desktop calls of a test changed: ${_changed}")
    file(WRITE ${LUMORO_LOCK_LINES} "${_text}")
  endif()
endif()
