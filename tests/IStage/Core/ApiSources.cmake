# The helper families' tests: the sound helpers run on the platform mixer and
# reuse the sound system's test support; the element helpers use the scene
# framework's timeline kit.
target_sources(istage_core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ISCoreLogTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ISSndHelpersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IStageApiElementHelpersTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IStageApiRecordsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrackResourceTest.cpp
)
target_include_directories(istage_core_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/platform)
target_link_libraries(istage_core_tests PRIVATE PkgConfig::SNDFILE)
# The widget launch runs a stand-in widget through the platform's application manager.
target_sources(istage_core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/LarkspurLaunchTest.cpp)
target_compile_definitions(istage_core_tests PRIVATE RECORDER_STAND_IN_PATH="$<TARGET_FILE:RecorderStandInWidget>"
  PAGEBOOK_CONFIG="${CMAKE_SOURCE_DIR}/tests/e2e/PageBook/Data/config.xml")
add_dependencies(istage_core_tests RecorderStandInWidget)
# The spread monitor's page controls over the engine's sounds.
target_sources(istage_core_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SpreadMonitorControlsTest.cpp)
