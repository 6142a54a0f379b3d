# The packed configuration bundle: content/config/*.json packed by
# trolleon-tool into the resources store as the text asset
# "ext_config/configs/packed_bundle" (.bytes), with its check beside it
# ("packed_bundle.crc32", which the game compares the bundle with).
file(GLOB CONFIG_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/config/*.json)
set(CONFIG_BUNDLE ${TROLLEON_RESOURCES_DIR}/ext_config/configs/packed_bundle.bytes)
set(CONFIG_BUNDLE_CHECK ${TROLLEON_RESOURCES_DIR}/ext_config/configs/packed_bundle.crc32.bytes)
add_custom_command(OUTPUT ${CONFIG_BUNDLE} ${CONFIG_BUNDLE_CHECK}
  COMMAND $<TARGET_FILE:trolleon-tool> bundle pack ${CMAKE_SOURCE_DIR}/content/config
          -o ${CONFIG_BUNDLE} --root ${TROLLEON_RESOURCES_DIR}
  DEPENDS ${CONFIG_SOURCES} trolleon-tool
  COMMENT "Packing the configuration bundle")
add_custom_target(config_bundle DEPENDS ${CONFIG_BUNDLE})
add_dependencies(resources config_bundle)
