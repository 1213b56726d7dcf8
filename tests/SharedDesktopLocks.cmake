# Test programs share one display and one session, and with it the clipboard, the pointer and
# the foreground window. A program that uses one of them takes a lock for it, so that no other
# program writes, moves or takes it in between. The uses are found from the calls in the
# program's test code: its own files (its sources and the headers beside them), and the files
# under tests/ that these include, followed from include to include; a header of the test
# support (LUMORO_TEST_SUPPORT_DIR) brings the source of the same name, which the support
# library links into the program. The build configures again when one of these files changes,
# so neither a new test nor a new use of a helper can forget its lock.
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
  set(_calls)
  foreach(_lock ${LUMORO_SHARED_DESKTOP_LOCKS})
    list(APPEND _calls "${LUMORO_LOCK_CALLS_${_lock}}")
  endforeach()
  string(REPLACE ";" "|" _calls "${_calls}")
  file(STRINGS ${file} _lines REGEX "#[ \t]*include|${_calls}")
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
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  endif()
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
