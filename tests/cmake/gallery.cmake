# The gallery: every example runs headless for a set number of frames and its
# last frame must still look like its picture in docs/images/
# (tests/gallery/run-example.sh, tools/imagediff). `make gallery` stores the
# pictures anew.

# The drift check itself tells a changed picture from the same one.
add_test(NAME imagediff
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/gallery/check-imagediff.sh $<TARGET_FILE:imagediff>
          ${CMAKE_CURRENT_BINARY_DIR}/imagediff-check)

# The README's gallery is the one tools/gallery.py makes of the examples.
add_test(NAME gallery_readme COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/gallery.py ${CMAKE_SOURCE_DIR} --check)

# The examples are unsanitized clients of the library: they run in plain
# builds only, like the install checks.
if(VX_SANITIZE)
  return()
endif()

include(${CMAKE_CURRENT_SOURCE_DIR}/gallery/tolerances.cmake)
set(_vx_gallery_script ${CMAKE_CURRENT_SOURCE_DIR}/gallery/run-example.sh)
set(_vx_gallery_work ${CMAKE_CURRENT_BINARY_DIR}/gallery)

# vx_add_gallery_test(name runner...): test gallery_<name>, picture docs/images/<name>.png.
function(vx_add_gallery_test name)
  vx_gallery_settings(${name} frames tolerance)
  add_test(NAME gallery_${name}
    COMMAND bash ${_vx_gallery_script} ${name} ${frames} ${tolerance} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
            $<TARGET_FILE:imagediff> ${_vx_gallery_work}/${name} ${ARGN})
  set_tests_properties(gallery_${name} PROPERTIES LABELS gallery SKIP_RETURN_CODE 77 TIMEOUT 300)
endfunction()

foreach(example IN LISTS VX_EXAMPLES)
  vx_add_gallery_test(${example} $<TARGET_FILE:example_${example}>)
endforeach()

# The walk example in the languages with bindings, run by the runner of its
# language (tests/gallery/run-example.sh) against the bindings of this build;
# its picture is docs/images/walk-<language>.png.
foreach(walk IN LISTS VX_WALKS)
  string(REPLACE ":" ";" walk ${walk})
  list(GET walk 0 language)
  list(GET walk 1 script)
  vx_add_gallery_test(walk-${language} ${language} ${CMAKE_SOURCE_DIR}/examples/${script})
endforeach()
