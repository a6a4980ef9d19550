# The popups of a book page and the engine's UI helpers over the whole
# engine: one executable with one GL context.
add_executable(popup_tests
  ${CMAKE_SOURCE_DIR}/tests/Xui/Class/XuiClassTestMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BranchBoxTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ISGlossaryManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ISMessageBoxTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ISRewardPageTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIHelpersTest.cpp
)
target_include_directories(popup_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/Xui/Class ${CMAKE_SOURCE_DIR}/tests/Base
  ${CMAKE_SOURCE_DIR}/tests/platform ${CMAKE_SOURCE_DIR}/tests/RenderSystem)
# Whole, as the player takes it: the popup roots and boxes fill the engine's
# rows when their classes register.
target_link_libraries(popup_tests PRIVATE -Wl,--whole-archive $<TARGET_FILE:IStageElements> -Wl,--no-whole-archive
  IStageElements GTest::gtest)
target_compile_definitions(popup_tests PRIVATE DEMO_TITLE="${CMAKE_SOURCE_DIR}/tests/e2e/SceneDemo")
gtest_discover_tests(popup_tests DISCOVERY_TIMEOUT 60)
