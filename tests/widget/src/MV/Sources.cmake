target_sources(widget_recorder_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/WbLarkspurInstanceTest.cpp
)
target_compile_definitions(widget_recorder_tests PRIVATE LARKSPUR_LIB="$<TARGET_FILE:Larkspur>")
add_dependencies(widget_recorder_tests Larkspur)
target_link_libraries(widget_recorder_tests PRIVATE ${CMAKE_DL_LIBS})
