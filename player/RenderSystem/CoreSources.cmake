# The GL state port, view matrices, batchers, particles and start-up.
target_sources(RenderSystem PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GLPort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RHI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Render2D.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GLDynamicRender.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParticleSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParticleRender.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TDepthGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RH.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StillFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawStateWarmer.cpp
)
