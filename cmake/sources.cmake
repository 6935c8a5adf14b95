# korvane_add_sources(<target> [RECURSE])
#
# Adds the current folder's sources to a target. Each GLSL file becomes a string literal that sources include by its path
# with ".inc" appended.
function(korvane_add_sources target)
    set(glob GLOB)
    if(RECURSE IN_LIST ARGN)
        set(glob GLOB_RECURSE)
    endif()

    file(${glob} sources CONFIGURE_DEPENDS *.cpp)
    target_sources(${target} PRIVATE ${sources})

    file(GLOB_RECURSE shaders CONFIGURE_DEPENDS *.glsl)
    foreach(shader IN LISTS shaders)
        file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${shader})
        string(REGEX REPLACE "^code/" "" name ${name})
        file(READ ${shader} text)
        file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/embedded/${name}.inc CONTENT "R\"glsl(@text@)glsl\"\n" @ONLY)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${shader})
    endforeach()
endfunction()
