# The resources store: content/ copied and produced under <build>/resources,
# laid out by resource path. Later steps (bundle packer, level builder, icons,
# sounds) add their products to the `resources` target.
set(TROLLEON_RESOURCES_DIR ${CMAKE_BINARY_DIR}/resources)
file(GLOB_RECURSE CONTENT_FILES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/content/resources/*
  ${CMAKE_SOURCE_DIR}/content/scenes/*)
set(RESOURCE_STAMP ${CMAKE_BINARY_DIR}/resources.stamp)
add_custom_command(OUTPUT ${RESOURCE_STAMP}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TROLLEON_RESOURCES_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content/resources ${TROLLEON_RESOURCES_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content/scenes ${TROLLEON_RESOURCES_DIR}/scenes
  COMMAND ${CMAKE_COMMAND} -E touch ${RESOURCE_STAMP}
  DEPENDS ${CONTENT_FILES}
  COMMENT "Copying content into the resources store")
add_custom_target(resources ALL DEPENDS ${RESOURCE_STAMP})
add_dependencies(trolleon resources)
