# Installs the build into a fresh folder and checks that it holds the runnable binary and the
# manual page, and nothing else. Run with -DBUILD_DIR=... -DPREFIX=... -P.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
if(NOT installed STREQUAL "bin/vhfedi;share/man/man1/vhfedi.1")
    message(FATAL_ERROR "installed: ${installed}")
endif()
execute_process(COMMAND ${PREFIX}/bin/vhfedi --version OUTPUT_VARIABLE version
                RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version MATCHES "^vhfedi [0-9]")
    message(FATAL_ERROR "the installed binary answered ${result}: ${version}")
endif()
file(REMOVE_RECURSE ${PREFIX})
