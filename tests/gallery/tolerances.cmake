# How many frames each example draws, and how far its last frame may drift
# from its picture; the Linux and the Windows build share them.
set(VX_EXAMPLE_FRAMES 150)
# How far a picture may drift (tools/imagediff: square size, level, share in
# percent). Every example but one draws the same frame on every run: ten
# runs of each, eight at a time, gave pictures identical to the stored ones,
# and one differing 16x16 square is allowed (a missing cube changes 3). The
# particles are random, seeded alike by every StartEngine, but their emission
# follows the engine's clock, and the example's wait for each 40 ms of it
# ends a few milliseconds late at times under load (eight runs at a time
# differed in up to 43 squares of 16x16 from each other): over twenty runs,
# twelve at a time, no square of 48x48 differed by more than 48 from the
# stored picture, while without the fire 5 of the 88 do; one is allowed.
set(VX_GALLERY_TOLERANCE 16:24:0.2)
set(VX_GALLERY_TOLERANCE_particles 48:48:1.2)
# The walk example in the languages with bindings (language:script in
# examples/), run by tests/cmake/gallery.cmake besides the C one.
set(VX_WALKS python:walk.py lua:walk.lua pascal:walk.pas csharp:walk.cs gambas:walk.gbs)
# The walk's fall follows the engine's clock (gravity in units per second
# per second) while its steps are so many units a frame: on flat ground its
# picture is the same every run, but the fall after each step up a stair is
# not. Its picture is taken after 120 frames (VX_EXAMPLE_FRAMES_<name>),
# before the stairs: 32 runs, 16 at a time, gave the same picture to the
# pixel; after 150, on the stairs, up to 68 squares of 768 differed.
set(VX_EXAMPLE_FRAMES_walk 120)
foreach(walk IN LISTS VX_WALKS)
  string(REGEX REPLACE ":.*" "" language ${walk})
  set(VX_EXAMPLE_FRAMES_walk-${language} 120)
endforeach()

# vx_gallery_settings(name frames_var tolerance_var): the frame count and the
# tolerance of example <name>, its own where it has them.
function(vx_gallery_settings name frames_var tolerance_var)
  set(frames ${VX_EXAMPLE_FRAMES})
  if(DEFINED VX_EXAMPLE_FRAMES_${name})
    set(frames ${VX_EXAMPLE_FRAMES_${name}})
  endif()
  set(tolerance ${VX_GALLERY_TOLERANCE})
  if(DEFINED VX_GALLERY_TOLERANCE_${name})
    set(tolerance ${VX_GALLERY_TOLERANCE_${name}})
  endif()
  set(${frames_var} ${frames} PARENT_SCOPE)
  set(${tolerance_var} ${tolerance} PARENT_SCOPE)
endfunction()
