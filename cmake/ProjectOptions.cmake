# One place for warnings and sanitizers, applied to every target of ours.
option(TIRVANDEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# The fuzzers need clang's libFuzzer; every library then carries its coverage hooks.
option(TIRVANDEL_FUZZ "Build the libFuzzer targets (clang only; implies the sanitizers)" OFF)
if(TIRVANDEL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "TIRVANDEL_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++)")
    endif()
    set(TIRVANDEL_SANITIZE ON CACHE BOOL "" FORCE)
endif()

function(tirvandel_target_options target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(TIRVANDEL_SANITIZE)
        target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
        target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    endif()
    if(TIRVANDEL_FUZZ)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
endfunction()

# The soname (libNAME.so.MAJOR) of a shared library file, for loading it at run time: the loader
# asks for it by that name, which must lie beside the real file.
function(tirvandel_soname out library what)
    file(REAL_PATH "${library}" realFile)
    get_filename_component(folder "${realFile}" DIRECTORY)
    get_filename_component(name "${realFile}" NAME)
    string(REGEX MATCH "^.*\\.so\\.[0-9]+" soname "${name}")
    if(NOT soname OR NOT EXISTS "${folder}/${soname}")
        message(FATAL_ERROR "no soname for ${what} beside ${realFile}")
    endif()
    set(${out} "${soname}" PARENT_SCOPE)
endfunction()
