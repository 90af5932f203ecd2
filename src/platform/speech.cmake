# fb_speech_port: the speech engine interface. fb_platform_speech: the system's engine through
# Qt TextToSpeech, created on its own thread. No widgets.
add_library(fb_speech_port INTERFACE)
target_include_directories(fb_speech_port INTERFACE ${CMAKE_CURRENT_LIST_DIR}/speech)
target_link_libraries(fb_speech_port INTERFACE Qt6::Core)

add_library(fb_platform_speech STATIC
  ${CMAKE_CURRENT_LIST_DIR}/speech/QtSpeechEngine.h ${CMAKE_CURRENT_LIST_DIR}/speech/QtSpeechEngine.cpp)
target_include_directories(fb_platform_speech PUBLIC ${CMAKE_CURRENT_LIST_DIR}/speech)
target_link_libraries(fb_platform_speech PUBLIC fb_speech_port Qt6::Core Qt6::TextToSpeech PRIVATE fb_build_flags)
