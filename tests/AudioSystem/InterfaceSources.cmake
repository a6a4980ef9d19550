# The call interface, state blocks, cue packages and the sequencer.
target_sources(sound_tests PRIVATE
  SoundInterfaceTest.cpp
  SoundStateTest.cpp
  CuePackageTest.cpp
  ISSequencerTest.cpp
  CueRenderTest.cpp
)
target_link_libraries(sound_tests PRIVATE IStage)
target_compile_definitions(sound_tests PRIVATE STORYLOOM_TOOL="$<TARGET_FILE:storyloom-tool>")
add_dependencies(sound_tests storyloom-tool)
target_compile_definitions(sound_tests PRIVATE DEMO_TITLE="${CMAKE_SOURCE_DIR}/tests/e2e/SceneDemo")
