# The page toolkit; the page pictures test runs the built larkspur-tool.
target_sources(widget_presentation_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/YGUIAnimationTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/YGUIControlTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/YGUIGridTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/YGUIMenuTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/YGUIPagePixelsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/YGUIRawImageTest.cpp
)
target_compile_definitions(widget_presentation_tests PRIVATE LARKSPUR_TOOL_PATH="$<TARGET_FILE:larkspur-tool>")
target_include_directories(widget_presentation_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/Base)
target_link_libraries(widget_presentation_tests PRIVATE zulihost)
add_dependencies(widget_presentation_tests larkspur-tool)
