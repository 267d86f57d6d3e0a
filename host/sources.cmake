# The host's sources that build for every target: the native today-host and
# the Win32 today-host.exe (win32/host), each adding its own device services.
set(today_host_portable_sources
  device_time.cpp
  device_calendar.cpp
  config_file.cpp
  utf.cpp
  options.cpp
  window_keys.cpp
  device_profiles.cpp
  key_press.cpp
  script.cpp
  line_source.cpp
  event_writer.cpp
  theme.cpp
  screen_capture.cpp
  dialog_controls.cpp
  key_routing.cpp
  item_host.cpp
  today_keys.cpp
  today_selection.cpp
  host_window.cpp
  command_table.cpp
  command_runner.cpp
  window_session.cpp
  host_run.cpp)
