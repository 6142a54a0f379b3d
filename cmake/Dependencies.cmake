# All dependencies come from Debian packages; nothing is downloaded.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2 egl)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(LZ4 REQUIRED IMPORTED_TARGET liblz4)
find_package(glm REQUIRED CONFIG)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
# msgpack-c: only the benchmarks use it, as the peer our MessagePack codec is measured against.
if(TROLLEON_BENCH)
  find_package(msgpack REQUIRED CONFIG)
endif()
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)

add_library(trolleon_deps INTERFACE)
target_link_libraries(trolleon_deps INTERFACE
  SDL2::SDL2 SDL2_mixer::SDL2_mixer PkgConfig::GLES PkgConfig::BULLET PkgConfig::LZ4
  glm::glm nlohmann_json::nlohmann_json OpenSSL::Crypto CURL::libcurl ZLIB::ZLIB Threads::Threads)
target_compile_definitions(trolleon_deps INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
