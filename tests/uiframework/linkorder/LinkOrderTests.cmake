# The same test objects linked twice, once with the controls' table of built-in classes
# ahead of them on the link line and once behind them: static objects are made in an
# order that follows the link line, and a program's own registration must win either way.
add_library(uiframework_linkorder_objects OBJECT
  ${CMAKE_CURRENT_SOURCE_DIR}/uiframework/linkorder/ProgramRegistrationTests.cpp)
target_link_libraries(uiframework_linkorder_objects PRIVATE skinui_controls doctest)
target_include_directories(uiframework_linkorder_objects PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support)
# Objects named as sources come first, in their order; the controls library brings the
# table's object after them.
lumoro_add_test_executable(uiframework_linkorder_table_last_tests
  "$<TARGET_OBJECTS:uiframework_linkorder_objects>" skinui_controls)
# The table's object named ahead of the test's, and the controls' archive linked by its
# file, so that the table does not come a second time.
lumoro_add_test_executable(uiframework_linkorder_table_first_tests
  "$<TARGET_OBJECTS:skinui_control_table>;$<TARGET_OBJECTS:uiframework_linkorder_objects>"
  $<TARGET_FILE:skinui_controls> skinui_core ws2_32)
add_dependencies(uiframework_linkorder_table_first_tests skinui_controls)
