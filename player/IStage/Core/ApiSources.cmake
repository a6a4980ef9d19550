# The helper families the monitor, the activities and the HUD act through:
# engine sounds with pooled play requests, animation, story text and timeline
# helpers, progress records, achievements, the activity and UI helpers with
# the branch selection box.
target_sources(IStageCore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ISSndListener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ISUIMessageBoxAPIs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IStageApiActivity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ISSndSyncEventListener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IStageApiAchievement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IStageApiAnim.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IStageApiElements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IStageApiProgress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IStageApiSnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IStageApiSpread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IStageApiText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IStageApiTrackResource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IStageApiUI.cpp
)
