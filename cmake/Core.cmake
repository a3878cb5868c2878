# The portable core: every room below the program's shell, the same on every platform.
# No toolkit and no window system in here; each room declares its own library.
foreach(room common system settings render objects scene config)
  add_subdirectory(${CMAKE_SOURCE_DIR}/${room} ${CMAKE_BINARY_DIR}/${room})
endforeach()
add_library(quorvane_core STATIC)
target_link_libraries(quorvane_core PUBLIC quorvane_common quorvane_system quorvane_settings
  quorvane_render quorvane_objects quorvane_scene quorvane_config_model quorvane_resources
  quorvane_gl)
