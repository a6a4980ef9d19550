# Game states and their scene stacks.
target_sources(BaseFramework PRIVATE ${CMAKE_CURRENT_LIST_DIR}/IGameState.cpp)
target_link_libraries(BaseFramework PUBLIC MessageService RenderSystem)
# The game manager.
target_sources(BaseFramework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AppCallbacks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AppGameManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IGameManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PerformanceStat.cpp
)
target_link_libraries(BaseFramework PUBLIC ConfigSystem TypeInfo ScriptManager)
