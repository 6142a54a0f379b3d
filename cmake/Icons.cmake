# UI pictures, font and localisation table for the resources store:
#  content/icons/**/*.svg   -> UI/Icons/<relative path>.png (rsvg-convert, at the size the SVG declares)
#  content/textures/**/*.svg -> <relative path>.png (surface pictures of models)
#  content/icons/*.sprite.json (nine-slice borders) -> UI/Icons/
#  DejaVu Sans (fonts-dejavu-core) -> UI/Fonts/DejaVuSans.ttf, DejaVuSans-Bold.ttf
#  content/i18n/terms.json  -> I18n/terms.json
# Hooked into the `resources` target.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_path(DEJAVU_FONT_DIR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)

set(UI_RESOURCE_OUTPUTS)
# Every SVG under `src_dir` becomes a PNG under `out_dir` at the same relative
# path (content/icons/Skins/mint.svg -> UI/Icons/Skins/mint.png).
function(draw_svg_tree src_dir out_dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${src_dir}/*.svg)
  set(outputs ${UI_RESOURCE_OUTPUTS})
  foreach(svg ${sources})
    file(RELATIVE_PATH rel ${src_dir} ${svg})
    string(REGEX REPLACE "\\.svg$" ".png" rel_png ${rel})
    set(png ${out_dir}/${rel_png})
    get_filename_component(png_dir ${png} DIRECTORY)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
      COMMAND ${RSVG_CONVERT} ${svg} -o ${png}
      DEPENDS ${svg}
      COMMENT "Drawing ${rel_png}")
    list(APPEND outputs ${png})
  endforeach()
  set(UI_RESOURCE_OUTPUTS ${outputs} PARENT_SCOPE)
endfunction()
draw_svg_tree(${CMAKE_SOURCE_DIR}/content/icons ${TROLLEON_RESOURCES_DIR}/UI/Icons)
# Surface pictures of 3D models (cart paint patterns), by resource path.
draw_svg_tree(${CMAKE_SOURCE_DIR}/content/textures ${TROLLEON_RESOURCES_DIR})

file(GLOB ICON_SIDECARS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/icons/*.sprite.json)
foreach(side ${ICON_SIDECARS})
  get_filename_component(name ${side} NAME)
  set(out ${TROLLEON_RESOURCES_DIR}/UI/Icons/${name})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy ${side} ${out}
    DEPENDS ${side})
  list(APPEND UI_RESOURCE_OUTPUTS ${out})
endforeach()

foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  set(out ${TROLLEON_RESOURCES_DIR}/UI/Fonts/${font})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy ${DEJAVU_FONT_DIR}/${font} ${out}
    DEPENDS ${DEJAVU_FONT_DIR}/${font}
    COMMENT "Copying font ${font}")
  list(APPEND UI_RESOURCE_OUTPUTS ${out})
endforeach()

set(I18N_TABLE ${TROLLEON_RESOURCES_DIR}/I18n/terms.json)
add_custom_command(OUTPUT ${I18N_TABLE}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/content/i18n/terms.json ${I18N_TABLE}
  DEPENDS ${CMAKE_SOURCE_DIR}/content/i18n/terms.json)
list(APPEND UI_RESOURCE_OUTPUTS ${I18N_TABLE})

add_custom_target(ui_resources DEPENDS ${UI_RESOURCE_OUTPUTS})
add_dependencies(resources ui_resources)
