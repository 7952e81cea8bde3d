# One static library per source folder: every .cpp/.h of the folder (and its sub-folders)
# goes in, so adding a file needs no edit here.
function(faunora_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  file(GLOB_RECURSE qrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(qrcs)
    qt_add_resources(srcs ${qrcs})
  endif()
  add_library(faunora_${name} STATIC ${srcs})
  target_include_directories(faunora_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(faunora_${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# One test program per tests/<folder>/test_*.cpp, run by ctest. Tests that touch the central
# database take the "central_db" lock so that suites do not truncate each other's rows.
function(faunora_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS;DB_TESTS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(src ${tests})
    get_filename_component(base ${src} NAME_WE)
    set(exe ${folder}_${base})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE faunora_test_support ${ARG_DEPENDS} GTest::gtest GTest::gmock)
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      TIMEOUT 300)
    file(READ ${src} content)
    if(content MATCHES "CentralDbTest|CoreDbTest|TestDatabase")
      set_tests_properties(${exe} PROPERTIES RESOURCE_LOCK central_db)
    endif()
  endforeach()
endfunction()
