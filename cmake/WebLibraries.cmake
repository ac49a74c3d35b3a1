# The browser build's libraries, built by scripts/web into TIRVANDEL_WEB_PREFIX (see
# web/libraries), as the targets the native build gets from its packages.
set(TIRVANDEL_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the web libraries")
if(NOT EXISTS "${TIRVANDEL_WEB_PREFIX}/lib/libSDL2.a")
    message(FATAL_ERROR "TIRVANDEL_WEB_PREFIX must name the web libraries (run scripts/web)")
endif()

function(tirvandel_web_library target file)
    add_library(${target} STATIC IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES
        IMPORTED_LOCATION "${TIRVANDEL_WEB_PREFIX}/lib/${file}"
        INTERFACE_INCLUDE_DIRECTORIES "${TIRVANDEL_WEB_PREFIX}/include/SDL2;${TIRVANDEL_WEB_PREFIX}/include"
        INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

tirvandel_web_library(SDL2::SDL2 libSDL2.a)
tirvandel_web_library(tirvandel_web_freetype libfreetype.a)
tirvandel_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a SDL2::SDL2 tirvandel_web_freetype)
tirvandel_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
tirvandel_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a SDL2::SDL2)
tirvandel_web_library(SQLite::SQLite3 libsqlite3.a)

# Header-only; the copy under the prefix, since the system's include folder holds headers for
# another C library.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${TIRVANDEL_WEB_PREFIX}/include")

# libc++ 13 lacks <coroutine>: a header that names its experimental one in std.
add_library(tirvandel_web_compat INTERFACE)
target_compile_options(tirvandel_web_compat INTERFACE
    "SHELL:-isystem ${PROJECT_SOURCE_DIR}/web/compat" -Wno-deprecated-experimental-coroutine)

# Every target of ours: C++ exceptions as WebAssembly exceptions (the JSON reader catches parse
# errors), and the <coroutine> header above.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
link_libraries(tirvandel_web_compat)

# -O3 makes a larger program and takes longer to build, for nothing a player would notice.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
