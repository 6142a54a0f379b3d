# Build settings of the information window: where its privacy-policy and
# terms-of-service buttons lead. By default the pages of this repository
# (docs/privacy.md, docs/terms.md) in the checkout the game was built from; a
# published build sets the addresses of the pages its publisher hosts.
string(REPLACE " " "%20" _trolleon_docs "file://${CMAKE_SOURCE_DIR}/docs")
set(TROLLEON_PRIVACY_URL "${_trolleon_docs}/privacy.md" CACHE STRING "Address of the privacy-policy page")
set(TROLLEON_TERMS_URL "${_trolleon_docs}/terms.md" CACHE STRING "Address of the terms-of-service page")

foreach(_n TROLLEON_PRIVACY_URL TROLLEON_TERMS_URL)
  if(NOT ${_n} MATCHES "^(https?|file)://[^ \t\r\n\"\\\\]+$")
    message(FATAL_ERROR "${_n} must be an http(s):// or file:// address without spaces or quotes, got \"${${_n}}\"")
  endif()
endforeach()

configure_file(${CMAKE_SOURCE_DIR}/cmake/PrivacySettings.h.in
  ${CMAKE_BINARY_DIR}/generated/settings/PrivacySettings.h @ONLY)
