# Programs the launcher's tests need beside their executable: a capture library that records
# its calls (named as the real one, so the launcher's lookup finds it), and a stand-in for the
# countdown program that reports how it was started.
add_library(launcher_capture_recorder SHARED ${CMAKE_CURRENT_SOURCE_DIR}/launcher/helpers/CaptureRecorder.c)
set_target_properties(launcher_capture_recorder PROPERTIES
  OUTPUT_NAME capture PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_executable(launcher_countdown_probe ${CMAKE_CURRENT_SOURCE_DIR}/launcher/helpers/CountdownProbe.c)
target_link_libraries(launcher_countdown_probe PRIVATE shell32)
set_target_properties(launcher_countdown_probe PROPERTIES
  OUTPUT_NAME countdown_probe RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(launcher_tests launcher_capture_recorder launcher_countdown_probe)
target_link_libraries(launcher_tests PRIVATE ws2_32)

# The launcher's resource script compiled into a program of its own, read as data by the
# tests (never started: its manifest asks for administrator rights).
add_executable(launcher_resource_image ${CMAKE_CURRENT_SOURCE_DIR}/launcher/helpers/ResourceImage.c
  $<TARGET_OBJECTS:lumoro_resources>)
set_target_properties(launcher_resource_image PROPERTIES
  OUTPUT_NAME launcher_resource_image RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(launcher_tests launcher_resource_image)
