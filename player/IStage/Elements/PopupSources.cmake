# The popups of a book page: popup roots with the UI idle timers, message
# boxes, reward pages and their queue, effects, the activity box; the badge
# board and the glossary.
target_sources(IStageElements PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ISActivityMessageBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ISDynamicVisualScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ISGlossaryManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ISMessageBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ISPopupSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ISRewardPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ISRewardScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ISRootPopupScene.cpp
)
