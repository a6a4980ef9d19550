# Float and 20.12 fixed-point math.
# target_sources(Base PRIVATE ${CMAKE_CURRENT_LIST_DIR}/float/....cpp)
