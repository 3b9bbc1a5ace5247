# Makes the seed corpora: -DMEDIA=<Irrlicht media> -DSEEDS=<out> -DMAKE_SEEDS=<tool>
#   -DHOSTILE=<the tests' damaged files> -DPYTHON=<python3> -DMAKE_SEEDS_PY=<make_seeds.py>
# seeds/<family>/<ext>/ holds the seeds of target fuzz_<family>_<ext>.
set(_seeds
  mesh/md2:sydney.md2,faerie.md2,gun.md2
  mesh/3ds:room.3ds
  mesh/x:earth.x
  mesh/b3d:ninja.b3d
  image/bmp:fireball.bmp,smoke.bmp,particle.bmp,irrlichtlogo.BMP
  image/tga:Particle.tga,irrlichtlogoalpha.tga
  image/jpg:irrlichtlogo.jpg,t351sml.jpg,004shot.jpg
  image/png:icon_crosshairs16x16col.png,zip.png,help.png
  font/xml:lucida.xml
  font/bmp:fontcourier.bmp,fonthaettenschweiler.bmp)
function(unpack name dest)
  if(EXISTS ${MEDIA}/${name}.gz)
    execute_process(COMMAND gzip -dc ${MEDIA}/${name}.gz OUTPUT_FILE ${dest} RESULT_VARIABLE rc)
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E copy ${MEDIA}/${name} ${dest} RESULT_VARIABLE rc)
  endif()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot unpack ${name} from ${MEDIA}")
  endif()
endfunction()

file(REMOVE_RECURSE ${SEEDS})
foreach(entry IN LISTS _seeds)
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 dir)
  list(GET parts 1 names)
  string(REPLACE "," ";" names ${names})
  file(MAKE_DIRECTORY ${SEEDS}/${dir})
  foreach(n IN LISTS names)
    unpack(${n} ${SEEDS}/${dir}/${n})
  endforeach()
endforeach()

# The level and its shader scripts from the map archive; a small zip of our own.
set(tmp ${SEEDS}/.pk3)
file(MAKE_DIRECTORY ${tmp} ${SEEDS}/mesh/bsp ${SEEDS}/mesh/shader ${SEEDS}/archive/zip)
unpack(map-20kdm2.pk3 ${SEEDS}/archive/zip/map-20kdm2.pk3)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${SEEDS}/archive/zip/map-20kdm2.pk3 WORKING_DIRECTORY ${tmp})
file(COPY ${tmp}/maps/20kdm2.bsp DESTINATION ${SEEDS}/mesh/bsp)
file(GLOB shaders ${tmp}/scripts/*.shader)
foreach(s IN LISTS shaders)
  file(COPY ${s} DESTINATION ${SEEDS}/mesh/shader)
endforeach()
file(REMOVE_RECURSE ${tmp})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${SEEDS}/archive/zip/small.zip --format=zip
  ${SEEDS}/mesh/3ds/room.3ds ${SEEDS}/font/xml/lucida.xml WORKING_DIRECTORY ${SEEDS})

foreach(d mesh/obj mesh/stl mesh/ply mesh/irrmesh mesh/dae mesh/my3d mesh/lmts image/pcx image/ppm)
  file(MAKE_DIRECTORY ${SEEDS}/${d})
endforeach()
foreach(ext bmp tga jpg png)
  file(MAKE_DIRECTORY ${SEEDS}/image/${ext})
endforeach()
set(ENV{ASAN_OPTIONS} detect_leaks=0)
execute_process(COMMAND ${MAKE_SEEDS} ${SEEDS}/mesh/3ds/room.3ds ${SEEDS}/image/bmp/fireball.bmp ${SEEDS}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_seeds failed")
endif()
execute_process(COMMAND ${PYTHON} ${MAKE_SEEDS_PY} ${SEEDS} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_seeds.py failed")
endif()
# Each damaged file of the tests seeds the target of its folder and
# extension (image/x.pcx seeds fuzz_image_pcx; archives seed the zip target).
file(GLOB_RECURSE hostile RELATIVE ${HOSTILE} ${HOSTILE}/image/* ${HOSTILE}/mesh/* ${HOSTILE}/font/*
  ${HOSTILE}/archive/*)
foreach(f IN LISTS hostile)
  # not those that unpack to hundreds of megabytes: each run would take a second
  file(SIZE ${HOSTILE}/${f} size)
  if(size GREATER 262144)
    continue()
  endif()
  string(REGEX MATCH "^[a-z]+" family ${f})
  string(REGEX MATCH "[^.]+$" ext ${f})
  string(TOLOWER ${ext} ext)
  if(family STREQUAL "archive")
    set(ext zip)
  endif()
  file(COPY ${HOSTILE}/${f} DESTINATION ${SEEDS}/${family}/${ext})
endforeach()
file(TOUCH ${SEEDS}/.made)
