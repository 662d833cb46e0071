# Generates the language parser (bison) and scanner (flex) into build/generated/lang.
# Included by cmake/CoreLibrary.cmake; appends to CB_GENERATED_SOURCES.
set(CB_GEN_DIR "${CMAKE_BINARY_DIR}/generated/lang")
file(MAKE_DIRECTORY "${CB_GEN_DIR}")

if(EXISTS "${CMAKE_SOURCE_DIR}/lang/grammar.y")
  find_package(BISON 3.8 REQUIRED)
  bison_target(LangParser "${CMAKE_SOURCE_DIR}/lang/grammar.y" "${CB_GEN_DIR}/grammar.cpp"
               DEFINES_FILE "${CB_GEN_DIR}/grammar.h"
               VERBOSE REPORT_FILE "${CB_GEN_DIR}/grammar.output"
               COMPILE_FLAGS "-Wall -Wno-deprecated")
  list(APPEND CB_GENERATED_SOURCES ${BISON_LangParser_OUTPUTS})
endif()

if(EXISTS "${CMAKE_SOURCE_DIR}/lang/scanner.l")
  find_package(FLEX REQUIRED)
  flex_target(LangScanner "${CMAKE_SOURCE_DIR}/lang/scanner.l" "${CB_GEN_DIR}/scanner.cpp")
  list(APPEND CB_GENERATED_SOURCES ${FLEX_LangScanner_OUTPUTS})
  if(BISON_LangParser_OUTPUTS)
    add_flex_bison_dependency(LangScanner LangParser)
  endif()
endif()

if(CB_GENERATED_SOURCES)
  # Generated code is not ours to tidy: keep its warnings out of the build log.
  set_source_files_properties(${CB_GENERATED_SOURCES} PROPERTIES
    COMPILE_OPTIONS "-Wno-unused-function;-Wno-sign-compare;-Wno-unused-but-set-variable;-Wno-register")
endif()
