# The fuzz targets and the layer libraries each one links, shared by the libFuzzer
# build (fuzz/CMakeLists.txt) and the corpus replay in the test build (replay.cmake).
# A target "name" is the source fuzz_<name>.cpp with its inputs in corpus/<name> and
# regressions/<name>.
set(FERROWIN_FUZZ_TARGETS save_reader localization_table state_json script_reader ascension_item_table constellation_chart_table quest_table desktop_settings remote_config_file notification_file console_line user_dirs)
set(FERROWIN_FUZZ_DEPS_save_reader ferrowin::core)
set(FERROWIN_FUZZ_DEPS_localization_table ferrowin::engine_text)
set(FERROWIN_FUZZ_DEPS_state_json ferrowin::core ferrowin::rules)
set(FERROWIN_FUZZ_DEPS_script_reader ferrowin::engine_scripting)
set(FERROWIN_FUZZ_DEPS_ascension_item_table ferrowin::rules)
set(FERROWIN_FUZZ_DEPS_constellation_chart_table ferrowin::rules)
set(FERROWIN_FUZZ_DEPS_quest_table ferrowin::rules)
set(FERROWIN_FUZZ_DEPS_desktop_settings ferrowin::platform)
set(FERROWIN_FUZZ_DEPS_remote_config_file ferrowin::services)
set(FERROWIN_FUZZ_DEPS_notification_file ferrowin::services)
set(FERROWIN_FUZZ_DEPS_console_line ferrowin::services)
set(FERROWIN_FUZZ_DEPS_user_dirs ferrowin::platform)
