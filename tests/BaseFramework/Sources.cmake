target_sources(foundation_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FSMMachineTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StateMachineTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WbLoggingTest.cpp
)
