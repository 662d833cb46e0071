# The computing core, free of Qt, in two static libraries:
#   cb_base   - the host seam, the shared helpers of util/ and matrices/variables/tables
#   cb_interp - the language, evaluation, estimation, data files and the
#               workbench's services over them, built on cb_base
# cbcore links both. Sources are collected per folder, so new files need no edit here.
function(cb_collect out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND result ${dir_sources})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

cb_collect(CB_BASE_SOURCES host util matrix)

# The string table is compiled into the core, so executables need no data files.
set(CB_STRING_TABLE_CPP "${CMAKE_BINARY_DIR}/generated/EmbeddedStringTable.cpp")
add_custom_command(
  OUTPUT "${CB_STRING_TABLE_CPP}"
  COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_SOURCE_DIR}/res/strings.txt
          -DOUTPUT=${CB_STRING_TABLE_CPP} -DFUNCTION=EmbeddedStringTable
          -P ${CMAKE_SOURCE_DIR}/cmake/EmbedText.cmake
  DEPENDS "${CMAKE_SOURCE_DIR}/res/strings.txt" "${CMAKE_SOURCE_DIR}/cmake/EmbedText.cmake"
  COMMENT "Embedding the string table")

add_library(cb_base STATIC ${CB_BASE_SOURCES} "${CB_STRING_TABLE_CPP}")
target_include_directories(cb_base PUBLIC "${CMAKE_SOURCE_DIR}")
target_link_libraries(cb_base PUBLIC Eigen3::Eigen Boost::headers)
# Eigen hands its dense products to the optimised BLAS; every file that
# includes Eigen must see the same setting, so it is public.
target_link_libraries(cb_base PUBLIC BLAS::BLAS)
target_compile_definitions(cb_base PUBLIC EIGEN_USE_BLAS)
target_compile_definitions(cb_base PUBLIC CB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# Generated sources (scanner and parser) are appended by lang/Generate.cmake.
set(CB_GENERATED_SOURCES)
if(EXISTS "${CMAKE_SOURCE_DIR}/lang/Generate.cmake")
  include("${CMAKE_SOURCE_DIR}/lang/Generate.cmake")
endif()
cb_collect(CB_INTERP_SOURCES lang eval estim datafile services)
list(APPEND CB_INTERP_SOURCES ${CB_GENERATED_SOURCES})
if(CB_INTERP_SOURCES)
  add_library(cb_interp STATIC ${CB_INTERP_SOURCES})
  target_include_directories(cb_interp PUBLIC "${CMAKE_BINARY_DIR}/generated")
  target_link_libraries(cb_interp PUBLIC cb_base)
  # Every node run returns a zeroed run value; GCC's default of a string
  # instruction for such blocks costs more than running a short node.
  include(CheckCXXCompilerFlag)
  set(CB_MEMSET_STRATEGY "-mmemset-strategy=vector_loop:512:noalign,libcall:-1:noalign")
  check_cxx_compiler_flag("${CB_MEMSET_STRATEGY}" CB_HAS_MEMSET_STRATEGY)
  if(CB_HAS_MEMSET_STRATEGY)
    target_compile_options(cb_interp PRIVATE "${CB_MEMSET_STRATEGY}")
  endif()
else()
  add_library(cb_interp INTERFACE)
  target_link_libraries(cb_interp INTERFACE cb_base)
endif()

add_library(cbcore INTERFACE)
# Node runners register themselves with the dispatcher from static
# initialisers that nothing else references, so every object of cb_interp
# is linked.
if(CB_INTERP_SOURCES)
  target_link_libraries(cbcore INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,cb_interp>" cb_base)
else()
  target_link_libraries(cbcore INTERFACE cb_interp cb_base)
endif()

# Workbooks are read through freexl (Debian libfreexl-dev).
find_library(FREEXL_LIBRARY freexl REQUIRED)
target_link_libraries(cb_interp PUBLIC ${FREEXL_LIBRARY})

# The workbench's logic that needs no Qt: app/logic (options and their
# records, the profile, recent lists, file-dialog and layout rules) and the
# logic/ folder of each window folder (scanners, codecs, layouts, text
# builders, search engines). Part of the workbench, not of the core, but
# built without Qt, so that its tests and fuzz targets need no display.
cb_collect(CB_APPLOGIC_SOURCES app/logic panes/logic editor/logic windows/logic draw/logic)
add_library(cb_applogic STATIC ${CB_APPLOGIC_SOURCES})
target_link_libraries(cb_applogic PUBLIC cbcore)
