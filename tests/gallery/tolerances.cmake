# How many frames each example draws, and how far its last frame may drift
# from its picture; the Linux and the Windows build share them.
set(VX_EXAMPLE_FRAMES 150)
# How far a picture may drift (tools/imagediff's tolerance). The examples
# run with the engine's clock stepped 40 ms a frame (run-example.sh), and
# their random numbers seeded alike by StartEngine, so every one draws the
# same frame on every run, on Linux and under Wine alike. They are compared
# pixel by pixel: at most 64 pixels more than 12 levels off, and a mean
# difference of half a level, room for a driver that rounds a few pixels
# otherwise, while a 12x12 object gone, a shift by two pixels or every pixel
# 20 levels off fails (check-imagediff.sh).
set(VX_GALLERY_TOLERANCE pixels:12:64:0.5)
# The walk example in the languages with bindings (language:script in
# examples/), run by tests/cmake/gallery.cmake besides the C one.
set(VX_WALKS python:walk.py lua:walk.lua pascal:walk.pas csharp:walk.cs gambas:walk.gbs)
# The walk's picture is taken after 120 frames (VX_EXAMPLE_FRAMES_<name>),
# on flat ground before the stairs, as it always was in every language.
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
