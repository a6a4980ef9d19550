# The call interface's state blocks and the sound dump.
target_sources(AudioSystem PRIVATE WembSoundSystemState.cpp)
