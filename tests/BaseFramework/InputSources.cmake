# Input state and game states.
target_sources(foundation_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GameAccelerometerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GamePadTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TouchScreenTest.cpp
)
