# target_sources(RenderSystem PRIVATE ${CMAKE_CURRENT_LIST_DIR}/X.cpp)
