target_sources(foundation_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DataStreamTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XMessageDaemonTest.cpp
)
