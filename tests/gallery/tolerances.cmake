# How many frames each example draws, and how far its last frame may drift
# from its picture; the Linux and the Windows build share them.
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
foreach(walk walk walk-python walk-lua walk-pascal walk-csharp walk-gambas)
  set(VX_GALLERY_TOLERANCE_${walk} 16:32:0.4)
endforeach()
