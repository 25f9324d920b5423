# longdraw_options: warnings and sanitizers shared by every target of the project.
add_library(longdraw_options INTERFACE)
target_compile_features(longdraw_options INTERFACE cxx_std_20)
target_compile_options(longdraw_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local)
if(LONGDRAW_WERROR)
  target_compile_options(longdraw_options INTERFACE -Werror)
endif()
if(LONGDRAW_SANITIZE)
  target_compile_options(longdraw_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(longdraw_options INTERFACE -fsanitize=address,undefined)
endif()
if(LONGDRAW_FUZZ)
  # Coverage for libFuzzer in every library a target links; the targets add the fuzzer's own main.
  target_compile_options(longdraw_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                    -fno-sanitize-recover=undefined -Wno-unknown-warning-option)
  target_link_options(longdraw_options INTERFACE -fsanitize=address,undefined)
endif()
