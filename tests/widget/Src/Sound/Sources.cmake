target_sources(widget_presentation_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SoundProjectTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioDeviceTest.cpp
)
# The device tests write their sound files with libsndfile.
target_link_libraries(widget_presentation_tests PRIVATE PkgConfig::SNDFILE)
