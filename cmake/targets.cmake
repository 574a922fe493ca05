# A library that only builds a precompiled header for other targets to reuse.
function(hollowpine_precompiled name header)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/empty.cpp CONTENT "")
    add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/empty.cpp)
    target_link_libraries(${name} PRIVATE fmt::fmt)
    # By name and not by path, since the file that CMake generates from it is among every object's inputs.
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
    target_precompile_headers(${name} PRIVATE <${header}>)

    # ccache hashes this short file in place of the header itself.
    file(GLOB headers ${PROJECT_SOURCE_DIR}/cmake/precompiled*.h)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${headers})
    set(sum "${name} ${fmt_VERSION} ${GTest_VERSION}")
    foreach(path ${headers})
        file(MD5 ${path} hash)
        string(APPEND sum " ${hash}")
    endforeach()
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/CMakeFiles/${name}.dir/cmake_pch.hxx.pch.sum CONTENT "${sum}\n")
endfunction()

hollowpine_precompiled(precompiled precompiled.h)
hollowpine_precompiled(precompiled_tests precompiled_tests.h)
target_link_libraries(precompiled_tests PRIVATE GTest::gmock)

# hollowpine_library(name folder [libraries...]): every source below the folder, except a main.cpp.
function(hollowpine_library name folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name} STATIC ${sources} ${CMAKE_BINARY_DIR}/empty.cpp)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
    target_precompile_headers(${name} REUSE_FROM precompiled)
endfunction()

# hollowpine_program(name main [libraries...])
function(hollowpine_program name main)
    add_executable(${name} ${main})
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_precompile_headers(${name} REUSE_FROM precompiled)
endfunction()

# hollowpine_tests(folder [libraries...]): the tests below tests/<folder>, as the program <folder>_tests.
function(hollowpine_tests folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${folder}_tests ${sources})
    target_link_libraries(${folder}_tests PRIVATE test_support GTest::gmock_main ${ARGN})
    target_precompile_headers(${folder}_tests REUSE_FROM precompiled_tests)
    gtest_discover_tests(${folder}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 900)
endfunction()
