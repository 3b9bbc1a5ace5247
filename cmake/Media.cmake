# Media the demo and the tests read, unpacked from Debian's libirrlicht-doc
# into the build tree's Media/ folder at build time. Nothing here is committed.
set(VX_MEDIA_DIR ${CMAKE_BINARY_DIR}/Media)

# The Windows build takes the media the Linux build beside it made
# (VX_HOST_BUILD: `make windows` makes them first), since some are made by
# programs of the build itself.
if(WIN32)
  set(VX_HOST_BUILD ${CMAKE_SOURCE_DIR}/build CACHE PATH "The Linux build whose Media/ the Windows build copies")
  add_custom_target(media ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${VX_HOST_BUILD}/Media ${VX_MEDIA_DIR}
    COMMENT "Copying the Linux build's Media/")
  function(vx_require_program)
  endfunction()
  function(vx_media_file)
  endfunction()
  return()
endif()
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

# Other parts of the build add their generated media (the baked font, the
# examples' pictures) to this target through vx_media_file.
add_custom_target(media ALL DEPENDS ${_vx_media_outputs})

# A program a media step runs; the build stops with how to get it when it is
# not installed.
function(vx_require_program var program hint)
  find_program(${var} ${program})
  if(NOT ${var})
    message(FATAL_ERROR "${program} not found: ${hint}")
  endif()
endfunction()

# vx_media_file(<name> COMMAND <command...> [DEPENDS <files or targets...>]
#               [COMMENT <text>])
# Makes Media/<name> with the command, which writes the file named @PART@
# (Media/.making-<name>, same extension); it is renamed to <name> only once
# whole, so a step that fails never leaves a file that looks made.
function(vx_media_file name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "COMMENT" "COMMAND;DEPENDS")
  set(out ${VX_MEDIA_DIR}/${name})
  set(part ${VX_MEDIA_DIR}/.making-${name})
  list(TRANSFORM arg_COMMAND REPLACE "@PART@" "${part}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VX_MEDIA_DIR}
    COMMAND ${arg_COMMAND}
    COMMAND ${CMAKE_COMMAND} -E rename ${part} ${out}
    DEPENDS ${arg_DEPENDS}
    COMMENT "${arg_COMMENT}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "media_${name}" target)
  add_custom_target(${target} DEPENDS ${out})
  add_dependencies(media ${target})
endfunction()

# A picture whose name has letters outside ASCII (particle.bmp under another
# name): file names are UTF-8 on every platform.
vx_media_file(Größe.bmp
  COMMAND ${CMAKE_COMMAND} -E copy ${VX_MEDIA_DIR}/particle.bmp @PART@
  DEPENDS ${VX_MEDIA_DIR}/particle.bmp
  COMMENT "Copying particle.bmp to Größe.bmp")

# A short spoken line to play through the sound functions: 16-bit mono WAV
# at 22050 Hz, spoken by espeak-ng.
vx_require_program(VX_ESPEAK espeak-ng "run scripts/install-deps")
vx_media_file(hello.wav
  COMMAND ${VX_ESPEAK} -v en -w @PART@ "Hello from Vornix Engine"
  COMMENT "Speaking hello.wav")
