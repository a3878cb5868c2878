# The portable core's sources, the same for every platform's build: settings model, scene,
# objects, rendering support, common leaf types, the interfaces the core calls and the
# dialog's model. No toolkit and no window system in here.
file(GLOB QUORVANE_CORE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/common/*.cpp
  ${CMAKE_SOURCE_DIR}/settings/*.cpp
  ${CMAKE_SOURCE_DIR}/objects/*.cpp
  ${CMAKE_SOURCE_DIR}/render/*.cpp
  ${CMAKE_SOURCE_DIR}/scene/*.cpp
  ${CMAKE_SOURCE_DIR}/system/*.cpp
  ${CMAKE_SOURCE_DIR}/config/*.cpp)
# The noise's vector kernel must round like the scalar code, step by step: no fused
# multiply-adds, whatever the compiler or its flags would allow.
set_source_files_properties(${CMAKE_SOURCE_DIR}/render/PerlinNoise.cpp PROPERTIES
  COMPILE_OPTIONS -ffp-contract=off)
