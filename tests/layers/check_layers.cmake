# cmake -DSOURCE_DIR=... -P check_layers.cmake
# Fails when a file includes a header of a layer above its own. The QML bridge shares the
# controller folder, so the services are told from it by file name (the same list as in
# controller/CMakeLists.txt).
cmake_minimum_required(VERSION 3.25)
set(bridge_files myQQuickView.h myQQuickView.cpp LegendLayer.h LegendLayer.cpp PreviewTypes.h PreviewTypes.cpp)

# folder -> the folders its #include "folder/..." lines may name
set(allowed_device device)
set(allowed_platform platform input)
set(allowed_input platform input)
set(allowed_controller device controller)
set(allowed_app device platform input controller app)

set(failures "")
foreach(layer device platform input controller app)
  file(GLOB files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(file ${files})
    get_filename_component(name ${file} NAME)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z]+/[^\"]+\"")
    foreach(line ${includes})
      string(REGEX REPLACE ".*\"([a-z]+)/([^\"]+)\".*" "\\1;\\2" target "${line}")
      list(GET target 0 folder)
      list(GET target 1 header)
      if(NOT folder IN_LIST allowed_${layer})
        list(APPEND failures "${layer}/${name} includes ${folder}/${header}")
      elseif(layer STREQUAL "controller" AND NOT name IN_LIST bridge_files AND header IN_LIST bridge_files)
        list(APPEND failures "controller/${name} (a service) includes the bridge ${folder}/${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "A layer includes a layer above it:\n  ${text}")
endif()
message(STATUS "Every layer includes only itself and the layers below")
