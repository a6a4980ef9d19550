# Tests of the GL state port, view matrices, batchers, particles and start-up.
target_sources(render_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RenderTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GLPortTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RHITest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Render2DTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameRecordTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StillFrameTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawStateWarmerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GLDynamicRenderTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParticleSystemTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderSystemStartupTest.cpp
)
