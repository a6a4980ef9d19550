target_sources(widget_presentation_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SingletonTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StringIDTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimerTest.cpp
)
