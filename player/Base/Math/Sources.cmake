# Float and 20.12 fixed-point math.
target_sources(Base PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/float/tMath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/float/FloatHack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fixed/tMath_Fixed.cpp
)
