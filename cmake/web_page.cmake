# The page: build/web/ holds index.html, nightgrab.js, nightgrab.wasm and the packed content
# (nightgrab.data with its loader nightgrab.data.js).
set(NG_WEB_PAGE_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the browser build's page goes")
set_target_properties(nightgrab PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${NG_WEB_PAGE_DIR}")
target_link_options(nightgrab PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,callMain,addRunDependency,removeRunDependency,UTF8ToString,stringToUTF8,lengthBytesUTF8,allocateUTF8
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXIT_RUNTIME=0 --js-library "${CMAKE_SOURCE_DIR}/web/library.js")
set_property(TARGET nightgrab APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/library.js")
add_custom_target(ng_web_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/web/index.html" "${NG_WEB_PAGE_DIR}/index.html"
  VERBATIM)

# The content: staged (fonts subset to the characters the game shows), then packed.
# Debian's python3, which has fonttools (python3-fonttools) for the font subset.
find_program(NG_WEB_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT NG_WEB_PYTHON)
  find_program(NG_WEB_PYTHON NAMES python3 REQUIRED)
endif()
add_custom_target(ng_web_content ALL
  COMMAND ${NG_WEB_PYTHON} "${CMAKE_SOURCE_DIR}/tools/web_pack.py" --content "${CMAKE_SOURCE_DIR}/content"
          --stage "${CMAKE_BINARY_DIR}/content-stage" --out "${NG_WEB_PAGE_DIR}"
          --packager "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py"
  COMMENT "Packing the content for the page" VERBATIM)
