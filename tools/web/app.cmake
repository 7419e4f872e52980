# The browser build of the foresight executable: index.html with its .js, .wasm and the
# .data file of preloaded assets (staged by tools/web/stage-assets.sh: fonts cut to the
# game's glyphs, sounds compressed, JSON without its layout).
target_sources(foresight_app PRIVATE ${CMAKE_SOURCE_DIR}/app/web.cpp)

set(web_stage "${CMAKE_BINARY_DIR}/web-assets")
file(GLOB_RECURSE web_asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
add_custom_command(OUTPUT "${web_stage}/stamp"
  COMMAND ${CMAKE_SOURCE_DIR}/tools/web/stage-assets.sh ${CMAKE_SOURCE_DIR} ${web_stage}
  DEPENDS ${web_asset_files} ${CMAKE_SOURCE_DIR}/tools/web/stage-assets.sh ${CMAKE_SOURCE_DIR}/tools/web/glyphs.py ${CMAKE_SOURCE_DIR}/tools/web/squeeze_json.py
  COMMENT "Staging the web build's assets")
add_custom_target(web_assets DEPENDS "${web_stage}/stamp")
add_dependencies(foresight web_assets)

set(web_shell "${CMAKE_SOURCE_DIR}/tools/web/shell.html")
# build-web/site/ is the whole page: index.html, index.js, index.wasm, index.data.
set_target_properties(foresight PROPERTIES OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/site"
                      LINK_DEPENDS "${web_shell};${web_stage}/stamp;${CMAKE_SOURCE_DIR}/tools/web/sdl_js_deps.json")
target_link_options(foresight PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sMINIFY_HTML=0 -lidbfs.js -sFORCE_FILESYSTEM=1
  # SDL's browser audio calls these from its own JavaScript (a file: CMake doubles a "$").
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/tools/web/sdl_js_deps.json"
  "-sEXPORTED_FUNCTIONS=_main,_foresight_start,_foresight_back,_foresight_persist"
  --shell-file "${web_shell}" --preload-file "${web_stage}/assets@/assets")
