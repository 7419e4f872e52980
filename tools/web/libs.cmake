# The web build's libraries: the static ones tools/web/build-libs.sh made, linked by path
# (their own CMake packages assume a desktop layout), under the names the desktop uses.
set(FORESIGHT_WEB_LIBS "$ENV{HOME}/.cache/foresight-web" CACHE PATH "Where tools/web/build-libs.sh put the web libraries")
set(web_prefix "${FORESIGHT_WEB_LIBS}/prefix")
if(NOT EXISTS "${web_prefix}/ready")
  message(FATAL_ERROR "No web libraries in ${web_prefix}: run tools/web/build-libs.sh first")
endif()

function(foresight_web_lib target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${web_prefix}/lib/${file}"
                        INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include;${ARGN}")
endfunction()

foresight_web_lib(SDL2::SDL2 libSDL2.a "${web_prefix}/include/SDL2")
foresight_web_lib(web_freetype libfreetype.a "${web_prefix}/include/freetype2")
foresight_web_lib(web_harfbuzz libharfbuzz.a "${web_prefix}/include/harfbuzz")
foresight_web_lib(SDL2_image::SDL2_image libSDL2_image.a "${web_prefix}/include/SDL2")
foresight_web_lib(SDL2_ttf::SDL2_ttf libSDL2_ttf.a "${web_prefix}/include/SDL2")
foresight_web_lib(SDL2_mixer::SDL2_mixer libSDL2_mixer.a "${web_prefix}/include/SDL2")
foresight_web_lib(box2d::box2d libbox2d.a)
foresight_web_lib(fmt::fmt libfmt.a)
foresight_web_lib(SQLite::SQLite3 libsqlite3.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include")
# Link order: each library before the ones it uses.
set_property(TARGET SDL2_ttf::SDL2_ttf PROPERTY INTERFACE_LINK_LIBRARIES web_harfbuzz web_freetype SDL2::SDL2)
set_property(TARGET web_harfbuzz PROPERTY INTERFACE_LINK_LIBRARIES web_freetype)
set_property(TARGET SDL2_image::SDL2_image PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2)
set_property(TARGET SDL2_mixer::SDL2_mixer PROPERTY INTERFACE_LINK_LIBRARIES SDL2::SDL2)

# The game reports bad files with exceptions: the browser build must catch them too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
add_compile_options(-Wno-deprecated-experimental-coroutine)  # clang 14 on libc++ 13: <experimental/coroutine> is all there is
# emscripten's JavaScript steps need Debian's Node modules, whatever the caller's environment.
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
