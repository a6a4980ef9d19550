# target_sources(render_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/XTest.cpp)
