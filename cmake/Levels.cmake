# The level scenes: every recipe content/levels/level_*.json (with
# content/levels/defaults.json) built by trolleon-tool into the resources
# store as "scenes/Level N.scene.json". The build fails when a configured
# level has no recipe, a recipe disagrees with the configured type, or an
# obstacle kind is used by no level.
file(GLOB LEVEL_RECIPES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/levels/*.json)
set(LEVEL_STAMP ${CMAKE_BINARY_DIR}/levels.stamp)
add_custom_command(OUTPUT ${LEVEL_STAMP}
  COMMAND ${TROLLEON_TOOL_COMMAND} level build ${CMAKE_SOURCE_DIR}/content/levels
          -o ${TROLLEON_RESOURCES_DIR}/scenes --config ${CMAKE_SOURCE_DIR}/content/config/levels.json --quiet
  COMMAND ${CMAKE_COMMAND} -E touch ${LEVEL_STAMP}
  DEPENDS ${LEVEL_RECIPES} ${CMAKE_SOURCE_DIR}/content/config/levels.json ${TROLLEON_TOOL_DEPENDS}
  COMMENT "Building the level scenes")
add_custom_target(levels DEPENDS ${LEVEL_STAMP})
add_dependencies(resources levels)
