# Media the demo and the tests read, unpacked from Debian's libirrlicht-doc
# into the build tree's Media/ folder at build time. Nothing here is committed.
set(VX_MEDIA_DIR ${CMAKE_BINARY_DIR}/Media)
set(VX_IRRLICHT_MEDIA
  map-20kdm2.pk3
  sydney.md2 sydney.bmp
  faerie.md2 faerie2.bmp
  terrain-heightmap.bmp
  particle.bmp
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
# Other parts of the build add their generated media (the baked font) to this target.
add_custom_target(media ALL DEPENDS ${_vx_media_outputs})
