# Input state, game states and the game manager.
target_sources(foundation_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AppGameManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameAccelerometerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GamePadTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IGameManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IGameStateTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TouchScreenTest.cpp
)
