# Media the demo and the tests read, unpacked from Debian's libirrlicht-doc
# into the build tree's Media/ folder at build time. Nothing here is committed.
set(VX_MEDIA_DIR ${CMAKE_BINARY_DIR}/Media)
set(VX_IRRLICHT_MEDIA
  map-20kdm2.pk3
  sydney.md2 sydney.bmp
  faerie.md2 faerie2.bmp
  terrain-heightmap.bmp terrain-texture.jpg
  particle.bmp
  wall.jpg stones.jpg
)

set(_vx_media_outputs)
foreach(name IN LISTS VX_IRRLICHT_MEDIA)
  set(out ${VX_MEDIA_DIR}/${name})
  if(EXISTS ${VX_IRRLICHT_MEDIA_DIR}/${name}.gz)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${VX_MEDIA_DIR}
      COMMAND sh -c "gzip -dc '${VX_IRRLICHT_MEDIA_DIR}/${name}.gz' > '${out}.part' && mv '${out}.part' '${out}'"
      DEPENDS ${VX_IRRLICHT_MEDIA_DIR}/${name}.gz
      COMMENT "Unpacking ${name}"
      VERBATIM)
  elseif(EXISTS ${VX_IRRLICHT_MEDIA_DIR}/${name})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${VX_MEDIA_DIR}
      COMMAND ${CMAKE_COMMAND} -E copy ${VX_IRRLICHT_MEDIA_DIR}/${name} ${out}
      DEPENDS ${VX_IRRLICHT_MEDIA_DIR}/${name}
      COMMENT "Copying ${name}"
      VERBATIM)
  else()
    message(FATAL_ERROR "Irrlicht media file ${name} not found in ${VX_IRRLICHT_MEDIA_DIR}: is libirrlicht-doc installed?")
  endif()
  list(APPEND _vx_media_outputs ${out})
endforeach()

# A short spoken line to play through the sound functions: 16-bit mono WAV
# at 22050 Hz, spoken by espeak-ng.
find_program(VX_ESPEAK espeak-ng)
if(NOT VX_ESPEAK)
  message(FATAL_ERROR "espeak-ng not found: run scripts/install-deps")
endif()
set(_vx_hello ${VX_MEDIA_DIR}/hello.wav)
add_custom_command(OUTPUT ${_vx_hello}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VX_MEDIA_DIR}
  COMMAND ${VX_ESPEAK} -v en -w ${_vx_hello}.part "Hello from Vornix Engine"
  COMMAND ${CMAKE_COMMAND} -E rename ${_vx_hello}.part ${_vx_hello}
  COMMENT "Speaking hello.wav"
  VERBATIM)
list(APPEND _vx_media_outputs ${_vx_hello})

# Other parts of the build add their generated media (the baked font) to this target.
add_custom_target(media ALL DEPENDS ${_vx_media_outputs})
