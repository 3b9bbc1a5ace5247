# The drift check of the gallery's pictures (tools/imagediff) tells a changed
# picture from the same one.
add_test(NAME imagediff
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/gallery/check-imagediff.sh $<TARGET_FILE:imagediff>
          ${CMAKE_CURRENT_BINARY_DIR}/imagediff-check)
