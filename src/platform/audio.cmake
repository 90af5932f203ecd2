# fb_platform_audio: sound channels (QAudioSink, or a silent output that takes the time),
# wave decoding (libsndfile) and offline MIDI rendering (FluidSynth). No widgets.
add_library(fb_platform_audio STATIC
  ${CMAKE_CURRENT_LIST_DIR}/audio/AudioOutput.h
  ${CMAKE_CURRENT_LIST_DIR}/audio/AudioDecoder.h ${CMAKE_CURRENT_LIST_DIR}/audio/AudioDecoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/AudioSinkOutput.h ${CMAKE_CURRENT_LIST_DIR}/audio/AudioSinkOutput.cpp)
target_include_directories(fb_platform_audio PUBLIC ${CMAKE_CURRENT_LIST_DIR}/audio)
target_link_libraries(fb_platform_audio PUBLIC Qt6::Core Qt6::Multimedia
  PRIVATE PkgConfig::SNDFILE PkgConfig::FLUIDSYNTH fb_build_flags)
