# The game's sound effects: every recipe content/sounds/<name>.json is
# synthesised by trolleon-tool into the resources store as "Sounds/<name>"
# (.wav). The build fails when an effect clips, clicks or has a silly length.
file(GLOB SOUND_RECIPES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/sounds/*.json)
set(SOUND_OUTPUTS)
foreach(recipe ${SOUND_RECIPES})
  get_filename_component(name ${recipe} NAME_WE)
  list(APPEND SOUND_OUTPUTS ${TROLLEON_RESOURCES_DIR}/Sounds/${name}.wav)
endforeach()
add_custom_command(OUTPUT ${SOUND_OUTPUTS}
  COMMAND ${TROLLEON_TOOL_COMMAND} sfx build ${CMAKE_SOURCE_DIR}/content/sounds
          -o ${TROLLEON_RESOURCES_DIR}/Sounds --quiet
  DEPENDS ${SOUND_RECIPES} ${TROLLEON_TOOL_DEPENDS}
  COMMENT "Synthesising the sound effects")
add_custom_target(sounds DEPENDS ${SOUND_OUTPUTS})
add_dependencies(resources sounds)
