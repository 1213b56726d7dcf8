# Packs a skin folder into the zip that a program embeds as its skin resource. The zip is
# made at build time (again whenever a file of the folder changes) by Python's zipfile,
# with fixed entry times so the same skin always gives the same bytes.
#
# lumoro_zip_skin_folder(<target> <skin folder> <output zip>)
# makes <target>, which programs depend on before their resource script is compiled.
# Only the skin's own files go in (markup and images); scripts that draw the images stay out.
find_program(LUMORO_PYTHON3 NAMES python3 python REQUIRED)
set(LUMORO_ZIP_SKIN_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/zip-skin-folder.py)

function(lumoro_zip_skin_folder target folder output)
  file(GLOB_RECURSE _skin_files CONFIGURE_DEPENDS ${folder}/*)
  add_custom_command(OUTPUT ${output}
    COMMAND ${LUMORO_PYTHON3} ${LUMORO_ZIP_SKIN_SCRIPT} ${folder} ${output}
    DEPENDS ${_skin_files} ${LUMORO_ZIP_SKIN_SCRIPT}
    COMMENT "Zipping the skin ${folder}"
    VERBATIM)
  add_custom_target(${target} DEPENDS ${output})
endfunction()
