# Targets of the source and test folders. Every folder goes through these two functions, so a new
# folder gets the compiler cache, the shared precompiled headers and the test grouping without edits.

# The heavy headers that almost every file parses (Qt, and GoogleTest for tests) are compiled once,
# by faunora_pch and faunora_test_pch (cmake/pch), and every library and program reuses one of them:
# targets of a kind share the same flags, and a header per target would cost more than it saves.
function(faunora_use_pch target)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  if(ARG_TEST)
    target_compile_options(${target} PRIVATE ${FAUNORA_TEST_COMPILE_OPTIONS})
    set(holder faunora_test_pch)
  else()
    set(holder faunora_pch)
  endif()
  if(FAUNORA_PCH)
    target_precompile_headers(${target} REUSE_FROM ${holder})
  endif()
endfunction()

# Every source folder (src/<folder>) whose files define faunora::registerScreens_<folder>() is
# called by src/app at start-up; the folders are collected here in the order they are added.
function(faunora_collect_registration name srcs)
  foreach(src ${srcs})
    if(src MATCHES "\\.cpp$")
      file(STRINGS ${src} hit REGEX "registerScreens_${name}[ \t]*\\(\\)")
      if(hit)
        set_property(GLOBAL APPEND PROPERTY FAUNORA_SCREEN_LIBRARIES ${name})
        return()
      endif()
    endif()
  endforeach()
endfunction()

# One static library per source folder: every .cpp/.h of the folder (and its sub-folders)
# goes in, so adding a file needs no edit here.
function(faunora_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  file(GLOB_RECURSE qrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  faunora_collect_registration(${name} "${srcs}")
  if(qrcs)
    qt_add_resources(srcs ${qrcs})
  endif()
  faunora_unity_sources("${srcs}" compiled)
  add_library(faunora_${name} STATIC ${compiled})
  target_include_directories(faunora_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(faunora_${name} PUBLIC ${ARG_DEPENDS})
  faunora_use_pch(faunora_${name})
endfunction()

# The text of a test source with that of the headers of its own folder it includes (and they include),
# so that a rule about what a file uses sees what it reaches through a shared fixture header.
function(faunora_test_text src out_var)
  get_filename_component(dir ${src} DIRECTORY)
  set(queue ${src})
  set(seen "")
  set(text "")
  while(queue)
    list(POP_FRONT queue file)
    list(APPEND seen ${file})
    file(READ ${file} content)
    string(APPEND text "${content}")
    string(REGEX MATCHALL "#include[ \t]*\"(support/)?[^\"/]+\"" includes "${content}")
    foreach(inc ${includes})
      if(inc MATCHES "\"support/")
        string(REGEX REPLACE ".*\"([^\"]+)\"" "${CMAKE_SOURCE_DIR}/tests/\\1" header "${inc}")
      else()
        string(REGEX REPLACE ".*\"([^\"]+)\"" "${dir}/\\1" header "${inc}")
      endif()
      if(EXISTS ${header} AND NOT header IN_LIST seen AND NOT header IN_LIST queue)
        list(APPEND queue ${header})
      endif()
    endforeach()
  endwhile()
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# FAUNORA_TEST_SOURCE_DIR (the checkout's path, where tests find seed files and scripts) is given
# only to the files that name it: an absolute path on the command line keeps a compile from being
# served by the cache in another clone.
function(faunora_source_dir_define srcs)
  foreach(src ${srcs})
    faunora_test_text(${src} text)
    if(src MATCHES "\\.cpp$" AND text MATCHES "FAUNORA_TEST_SOURCE_DIR")
      set_property(SOURCE ${src} APPEND PROPERTY COMPILE_DEFINITIONS
                   FAUNORA_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    endif()
  endforeach()
endfunction()

# Files of a folder compiled together, FAUNORA_UNITY_BATCH at a time (8 unless set): most of
# a compile is loading the shared precompiled header and instantiating the same Qt and GoogleTest
# templates, so one compile for several files saves about half the work of a cold build. The batch
# files include the sources by a path relative to themselves, so the compiler cache serves them in
# any clone. A file with definitions of its own (the checkout's path), a main (in a library's batch
# it would come along into every program) or a meta-object declared in the .cpp compiles alone.
# Names at file level must differ between the files of a folder: the build says so when two files
# define one name, and a helper overloaded across files should get a name of its own (a call could
# otherwise reach the other file's). Returns in out_var what the target compiles.
set(FAUNORA_UNITY_BATCH 8 CACHE STRING "Files of a folder compiled together (0 or 1: each file alone)")
# In a batch every file is an included one to the compiler, which then warns about each class that
# uses a type of a file's anonymous namespace (GoogleTest's class for each test of a fixture does):
# a warning meant for headers, meaningless here.
if(FAUNORA_UNITY_BATCH GREATER 1)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endif()
function(faunora_unity_sources srcs out_var)
  if(NOT FAUNORA_UNITY_BATCH GREATER 1)
    set(${out_var} "${srcs}" PARENT_SCOPE)
    return()
  endif()
  set(kept "")
  set(batch "")
  set(index 0)
  foreach(src ${srcs})
    get_source_file_property(defs ${src} COMPILE_DEFINITIONS)
    # A generated source (a resource file's rcc output) stays a source of its own, so the build
    # knows to make it anew when the resource list changes.
    get_source_file_property(generated ${src} GENERATED)
    set(main "")
    if(src MATCHES "\\.cpp$" AND EXISTS ${src})
      file(STRINGS ${src} main REGEX "^int main\\(|Q_OBJECT|Q_GADGET")
    endif()
    if(NOT src MATCHES "\\.cpp$" OR NOT EXISTS ${src} OR defs OR main OR generated)
      list(APPEND kept ${src})
      continue()
    endif()
    list(APPEND batch ${src})
    list(LENGTH batch size)
    if(size EQUAL FAUNORA_UNITY_BATCH)
      faunora_write_batch(${index} "${batch}" file)
      list(APPEND kept ${file})
      math(EXPR index "${index} + 1")
      set(batch "")
    endif()
  endforeach()
  if(batch)
    faunora_write_batch(${index} "${batch}" file)
    list(APPEND kept ${file})
  endif()
  set(${out_var} "${kept}" PARENT_SCOPE)
endfunction()

function(faunora_write_batch index srcs out_var)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/batch_${index}.cpp)
  set(content "// Compiled together (cmake/FaunoraTargets.cmake, faunora_unity_sources).\n")
  foreach(src ${srcs})
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_BINARY_DIR} ${src})
    string(APPEND content "#include \"${rel}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${content}" @ONLY)
  set(${out_var} ${file} PARENT_SCOPE)
endfunction()

# Qt's meta-object compiler runs only for the targets whose sources declare meta-objects.
function(faunora_automoc_if_needed target srcs)
  foreach(src ${srcs})
    file(STRINGS ${src} hit REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
    if(hit)
      return()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# The suites a test file defines, as a GoogleTest filter: TEST/TEST_F give "Suite.*", TEST_P
# "*/Suite.*", TYPED_TEST "Suite/*", TYPED_TEST_P "*/Suite/*".
function(faunora_suite_filter src out_var)
  file(READ ${src} content)
  set(ws "[ \t\r\n]*")
  string(REGEX MATCHALL "(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)${ws}\\(${ws}[A-Za-z_][A-Za-z0-9_]*"
         hits "${content}")
  set(patterns "")
  foreach(hit ${hits})
    string(REGEX REPLACE "^([A-Z_]+).*\\(${ws}([A-Za-z0-9_]+)$" "\\1;\\2" parts "${hit}")
    list(GET parts 0 macro)
    list(GET parts 1 suite)
    if(macro STREQUAL "TEST_P")
      list(APPEND patterns "*/${suite}.*")
    elseif(macro STREQUAL "TYPED_TEST")
      list(APPEND patterns "${suite}/*")
    elseif(macro STREQUAL "TYPED_TEST_P")
      list(APPEND patterns "*/${suite}/*")
    else()
      list(APPEND patterns "${suite}.*")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES patterns)
  set(${out_var} "${patterns}" PARENT_SCOPE)
endfunction()

# One test program per test folder (tests/<folder>, or tests/core/<topic>): a handful of sanitized
# links instead of one per file. ctest still runs one entry per test_<topic>.cpp, named
# <folder>_test_<topic> as before, each running that file's suites through a GoogleTest filter in
# a process of its own. Entries whose file uses the central database (names CentralDbTest, CoreDbTest
# or TestDatabase, itself or in a header of its folder) take the "central_db" lock, so suites never truncate each other's rows. A last
# entry, <folder>_unlisted, runs whatever the filters missed, so no test can drop out unseen.
# Returns the program's target name in FAUNORA_TESTS_TARGET.
function(faunora_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(exe ${folder}_tests)
  faunora_source_dir_define("${helpers}")
  faunora_unity_sources("${helpers}" compiled)
  add_executable(${exe} ${compiled})
  target_link_libraries(${exe} PRIVATE faunora_test_support ${ARG_DEPENDS} GTest::gtest GTest::gmock)
  faunora_use_pch(${exe} TEST)
  faunora_automoc_if_needed(${exe} "${helpers}")

  set(all_patterns "")
  set(all_files "")
  set(uses_db FALSE)
  foreach(src ${tests})
    get_filename_component(base ${src} NAME_WE)
    faunora_suite_filter(${src} patterns)
    foreach(p ${patterns})
      if(p IN_LIST all_patterns)
        message(FATAL_ERROR "tests/${folder}: the suite filter ${p} of ${base}.cpp matches another "
                            "file of the folder too; give each file's suites names of their own")
      endif()
    endforeach()
    list(APPEND all_patterns ${patterns})
    string(REPLACE ";" ":" filter "${patterns}")
    set(name ${folder}_${base})
    add_test(NAME ${name} COMMAND ${exe} --gtest_filter=${filter})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
    faunora_test_text(${src} content)
    if(content MATCHES "CentralDbTest|CoreDbTest|TestDatabase")
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK central_db)
      set(uses_db TRUE)
    endif()
  endforeach()

  if(all_patterns)
    string(REPLACE ";" ":" rest "${all_patterns}")
    set(name ${folder}_unlisted)
    add_test(NAME ${name} COMMAND ${exe} --gtest_filter=-${rest})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
    if(uses_db)
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK central_db)
    endif()
  endif()
  set(FAUNORA_TESTS_TARGET ${exe} PARENT_SCOPE)
endfunction()

# Adds every sub-folder of dir that has a CMakeLists.txt, in name order, except those listed after
# EXCEPT (added by hand, where order matters): a new folder needs no edit anywhere else.
function(faunora_add_subfolders dir)
  cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${dir}/*)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(leaf ${child} NAME)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt AND NOT leaf IN_LIST ARG_EXCEPT)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
