# Float and 20.12 fixed-point math.
target_sources(foundation_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/tMathTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FloatHackTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FixedTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tMathFixedTest.cpp
)
