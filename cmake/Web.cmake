# Links the browser edition: quillory.js, quillory.wasm, quillory.worker.js and quillory.data
# (fonts and resources), with the page beside them in web/.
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
