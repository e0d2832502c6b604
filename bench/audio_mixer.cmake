target_link_libraries(bench_audio_mixer PRIVATE PkgConfig::SDL2)
