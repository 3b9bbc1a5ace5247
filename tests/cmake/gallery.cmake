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

set(VX_EXAMPLE_FRAMES 150)
# How far a picture may drift (tools/imagediff: square size, level, share in
# percent). Every example but two draws the same frame on every run: ten
# runs of each, eight at a time, gave pictures identical to the stored ones,
# and one differing 16x16 square is allowed (a missing cube changes 3). The
# particles are random, and their emission follows the engine's clock, which
# does not keep exact time under load: over twenty runs, twelve at a time,
# no square of 48x48 differed by more than 48 from the stored picture, while
# without the fire 5 of the 88 do; one is allowed.
# The walk falls and climbs stairs under gravity that also follows the
# engine's clock: its steps are the same every run, but the fall after each
# step up is not. Over 48 runs, 8 and 12 at a time, no 16x16 square differed
# from the first run's picture by more than 32, and at most 2 by more than 24;
# three are allowed (a walk that went elsewhere changes over a hundred).
set(VX_GALLERY_TOLERANCE 16:24:0.2)
set(VX_GALLERY_TOLERANCE_particles 48:48:1.2)
foreach(walk walk walk-python walk-lua walk-pascal)
  set(VX_GALLERY_TOLERANCE_${walk} 16:32:0.4)
endforeach()
set(_vx_gallery_script ${CMAKE_CURRENT_SOURCE_DIR}/gallery/run-example.sh)
set(_vx_gallery_work ${CMAKE_CURRENT_BINARY_DIR}/gallery)

# vx_add_gallery_test(name runner...): test gallery_<name>, picture docs/images/<name>.png.
function(vx_add_gallery_test name)
  set(tolerance ${VX_GALLERY_TOLERANCE})
  if(DEFINED VX_GALLERY_TOLERANCE_${name})
    set(tolerance ${VX_GALLERY_TOLERANCE_${name}})
  endif()
  add_test(NAME gallery_${name}
    COMMAND bash ${_vx_gallery_script} ${name} ${VX_EXAMPLE_FRAMES} ${tolerance} ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
            $<TARGET_FILE:imagediff> ${_vx_gallery_work}/${name} ${ARGN})
  set_tests_properties(gallery_${name} PROPERTIES LABELS gallery SKIP_RETURN_CODE 77 TIMEOUT 300)
endfunction()

foreach(example IN LISTS VX_EXAMPLES)
  vx_add_gallery_test(${example} $<TARGET_FILE:example_${example}>)
endforeach()

# The walk example in the languages with bindings, run by the runner of its
# language (tests/gallery/run-example.sh) against the bindings of this build;
# its picture is docs/images/walk-<language>.png.
foreach(walk "python;walk.py" "lua;walk.lua" "pascal;walk.pas" "csharp;walk.cs" "gambas;walk.gbs")
  list(GET walk 0 language)
  list(GET walk 1 script)
  vx_add_gallery_test(walk-${language} ${language} ${CMAKE_SOURCE_DIR}/examples/${script})
endforeach()
