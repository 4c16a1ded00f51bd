# Links the browser edition: quillory.js, quillory.wasm, quillory.worker.js and quillory.data
# (fonts and resources), with the page beside them in web/.

# The portable branch of render/GlowRows.cpp (the one for processors other than x86-64) defines
# MayLight with an older parameter list than its header declares. Until that line is mended
# there, the browser build compiles a copy with the header's list; once it is, this does nothing.
set(glow_source ${PROJECT_SOURCE_DIR}/src/render/GlowRows.cpp)
if(TARGET render AND EXISTS ${glow_source})
  file(READ ${glow_source} glow_text)
  set(glow_old "int GlowRows::MayLight(const Engine::Rgba8*, int, const int*, const int*, uint8_t*) { return 0; }")
  set(glow_new "int GlowRows::MayLight(const Engine::Rgba8*, int, const int*, const int*, const uint32_t*, const uint32_t*, uint8_t*) { return 0; }")
  string(FIND "${glow_text}" "${glow_old}" glow_at)
  if(NOT glow_at EQUAL -1)
    string(REPLACE "${glow_old}" "${glow_new}" glow_text "${glow_text}")
    set(glow_copy ${PROJECT_BINARY_DIR}/web-patched/GlowRows.cpp)
    file(CONFIGURE OUTPUT ${glow_copy} CONTENT "${glow_text}" @ONLY)
    get_target_property(render_sources render SOURCES)
    list(TRANSFORM render_sources REPLACE "^${glow_source}$" "${glow_copy}")
    set_property(TARGET render PROPERTY SOURCES ${render_sources})
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${glow_source})
  endif()
endif()

set(web_out ${PROJECT_BINARY_DIR}/web)
set(web_dir ${PROJECT_SOURCE_DIR}/src/engine/backend/web)
set(fonts /usr/share/fonts/opentype/inter/Inter-Regular.otf /usr/share/fonts/opentype/inter/Inter-SemiBold.otf
          /usr/share/fonts/opentype/inter/Inter-Bold.otf /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
          /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(preload "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/resources@/resources")
foreach(font IN LISTS fonts)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: install fonts-inter and fonts-dejavu-core")
  endif()
  list(APPEND preload "SHELL:--preload-file ${font}@${font}")
endforeach()

set_target_properties(quillory PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${web_out} SUFFIX .js)
target_link_options(quillory PRIVATE
  # The frame loop runs on a thread of its own: the page's thread must never block.
  -sPROXY_TO_PTHREAD=1
  "-sPTHREAD_POOL_SIZE=Math.min(navigator.hardwareConcurrency||1,8)+2"
  -sDEFAULT_PTHREAD_STACK_SIZE=8MB
  -sINITIAL_MEMORY=256MB -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2GB
  -sEXIT_RUNTIME=0
  -sENVIRONMENT=web,worker
  -lidbfs.js
  "SHELL:--pre-js ${web_dir}/page.js"
  ${preload})
set_property(TARGET quillory APPEND PROPERTY LINK_DEPENDS ${web_dir}/page.js ${PROJECT_SOURCE_DIR}/resources/game_services.json)
add_custom_command(TARGET quillory POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_dir}/index.html ${web_out}/index.html)
