# Installs the build into a scratch prefix and runs the installed program
# headless on an installed example: what `cmake --install` and the .deb ship.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(file bin/fazorys share/applications/fazorys.desktop share/icons/hicolor/scalable/apps/fazorys.svg
             share/mime/packages/fazorys.xml share/fazorys/examples/wektory.fzr)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
file(READ "${PREFIX}/share/applications/fazorys.desktop" desktop)
if(NOT desktop MATCHES "MimeType=application/x-fazorys-log;" OR NOT desktop MATCHES "Exec=fazorys %f")
    message(FATAL_ERROR "the menu entry does not open .fzr logs")
endif()
file(READ "${PREFIX}/share/mime/packages/fazorys.xml" mime)
if(NOT mime MATCHES "application/x-fazorys-log" OR NOT mime MATCHES "\\*\\.fzr")
    message(FATAL_ERROR "the MIME type does not claim *.fzr")
endif()
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${PREFIX}/bin/fazorys" --export "${PREFIX}/x.png" --listing
                        "${PREFIX}/share/fazorys/examples/wektory.fzr"
                RESULT_VARIABLE status OUTPUT_VARIABLE listing)
if(NOT status EQUAL 0 OR NOT EXISTS "${PREFIX}/x.png" OR NOT listing MATCHES "Ux=")
    message(FATAL_ERROR "the installed program did not render: ${status}\n${listing}")
endif()
