# The in-process COM server of test controls the ActiveX host tests create objects from,
# placed beside the test executable. Its exports keep their plain names (no @n suffix), as
# COM's DllGetClassObject lookup expects.
add_library(activex_test_controls SHARED
  ${CMAKE_CURRENT_SOURCE_DIR}/uiframework/controls/activex/helpers/TestControls.cxx
  ${CMAKE_CURRENT_SOURCE_DIR}/uiframework/controls/activex/helpers/TestBrowserParts.c)
target_link_libraries(activex_test_controls PRIVATE ole32 oleaut32 uuid user32 gdi32)
target_link_options(activex_test_controls PRIVATE -Wl,--kill-at)
set_target_properties(activex_test_controls PROPERTIES
  OUTPUT_NAME activex_test_controls PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(uiframework_controls_activex_tests activex_test_controls)
target_include_directories(uiframework_controls_activex_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/uiframework/controls/activex/helpers)
# The tests move the keyboard focus into the hosts' windows, which another test's window
# taking the foreground would take away: they run alone.
set_tests_properties(uiframework_controls_activex_tests PROPERTIES RUN_SERIAL TRUE)
