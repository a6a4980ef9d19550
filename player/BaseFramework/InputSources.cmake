# Input state.
target_sources(BaseFramework PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GameAccelerometer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GamePad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TouchScreen.cpp
)
