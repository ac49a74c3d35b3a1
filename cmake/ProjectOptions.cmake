# One place for warnings and sanitizers, applied to every target of ours.
option(TIRVANDEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

function(tirvandel_target_options target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(TIRVANDEL_SANITIZE)
        target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
        target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    endif()
endfunction()
