# Build settings of the save layer and the network clock, written into a
# generated header so the code carries no key texts of its own. A shipped
# build sets its own salt and initialisation vector; files written with other
# values cannot be read.
set(TROLLEON_SAVE_SALT_KEY "Qm4#Tz7pWd!r2Kv^" CACHE STRING "Salt of the save file's key derivation")
set(TROLLEON_SAVE_VI_KEY "Hb9&Ny3$Jc6*Fq1%" CACHE STRING "Initialisation vector of the save file (16 bytes)")
set(TROLLEON_TIME_SERVER_URL "https://www.google.com/" CACHE STRING "Web server whose Date header gives the network time")
set(TROLLEON_TIME_SERVER_TIMEOUT_MS "3000" CACHE STRING "Total time-out of one network time request, milliseconds")
set(TROLLEON_TIME_SERVER_CONNECT_TIMEOUT_MS "2000" CACHE STRING "Connect time-out of one network time request, milliseconds")

string(LENGTH "${TROLLEON_SAVE_VI_KEY}" _vi_length)
if(NOT _vi_length EQUAL 16)
  message(FATAL_ERROR "TROLLEON_SAVE_VI_KEY must be 16 characters (one AES block), got ${_vi_length}")
endif()
foreach(_n TROLLEON_TIME_SERVER_TIMEOUT_MS TROLLEON_TIME_SERVER_CONNECT_TIMEOUT_MS)
  if(NOT ${_n} MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${_n} must be a whole number of milliseconds")
  endif()
endforeach()

# C string literals: backslashes and quotes escaped.
function(_trolleon_c_literal out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
_trolleon_c_literal(TROLLEON_SAVE_SALT_KEY_C "${TROLLEON_SAVE_SALT_KEY}")
_trolleon_c_literal(TROLLEON_SAVE_VI_KEY_C "${TROLLEON_SAVE_VI_KEY}")
_trolleon_c_literal(TROLLEON_TIME_SERVER_URL_C "${TROLLEON_TIME_SERVER_URL}")

configure_file(${CMAKE_SOURCE_DIR}/cmake/PersistenceSettings.h.in
  ${CMAKE_BINARY_DIR}/generated/settings/PersistenceSettings.h @ONLY)

# The time rewards: the daily cycle and the offline bonus. Off, the game keeps
# their placeholders (nothing saved, nothing shown).
option(TROLLEON_OFFLINE_REWARD_ENABLE "Offline reward: coins for the hours the player was away" ON)
option(TROLLEON_DAILY_REWARD_ENABLE "Daily reward: one claim a day through the configured cycle" ON)
foreach(_n TROLLEON_OFFLINE_REWARD_ENABLE TROLLEON_DAILY_REWARD_ENABLE)
  if(${_n})
    set(${_n}_C true)
  else()
    set(${_n}_C false)
  endif()
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/cmake/RewardSettings.h.in
  ${CMAKE_BINARY_DIR}/generated/settings/RewardSettings.h @ONLY)
