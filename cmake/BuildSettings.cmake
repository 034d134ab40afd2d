# Build settings of the launcher. Runtime overrides for testing and staging:
# QUORVEL_SERVICE_ORIGIN replaces the origin, QUORVEL_CA_FILE adds trusted authorities.
set(QUORVEL_SERVICE_ORIGIN "https://127.0.0.1:8443" CACHE STRING
  "HTTPS origin of the Quorvel web service (scheme and host, no trailing /)")
set(QUORVEL_SCRAMBLE_KEY "Qv7#kR2!pZ9@wL4$mN8%tB3^xC6&" CACHE STRING
  "Key that scrambles the saved password: printable ASCII from ! to ~")
set(QUORVEL_PUBLISHER_KEY "" CACHE STRING
  "Ed25519 public key (64 hex digits) that signs launcher installers; empty refuses every update")
set(QUORVEL_PUBLISHER_KEY_NEXT "" CACHE STRING
  "Second accepted publisher key (64 hex digits), for key rotation; may be empty")

if(QUORVEL_SCRAMBLE_KEY STREQUAL "")
  message(FATAL_ERROR "QUORVEL_SCRAMBLE_KEY must not be empty")
endif()
if(NOT QUORVEL_SCRAMBLE_KEY MATCHES "^[!-~]+$")
  message(FATAL_ERROR "QUORVEL_SCRAMBLE_KEY may hold only printable ASCII characters from ! to ~")
endif()
if(QUORVEL_SERVICE_ORIGIN MATCHES "/$")
  message(FATAL_ERROR "QUORVEL_SERVICE_ORIGIN must not end with /")
endif()
foreach(key QUORVEL_PUBLISHER_KEY QUORVEL_PUBLISHER_KEY_NEXT)
  if(NOT ${key} STREQUAL "" AND NOT ${key} MATCHES "^[0-9a-fA-F]+$")
    message(FATAL_ERROR "${key} must be 64 hexadecimal digits or empty")
  endif()
  string(LENGTH "${${key}}" _len)
  if(NOT _len EQUAL 0 AND NOT _len EQUAL 64)
    message(FATAL_ERROR "${key} must be 64 hexadecimal digits or empty")
  endif()
endforeach()

# C++ string literals: escape backslashes and quotes of the settings.
function(quorvel_cxx_literal out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
quorvel_cxx_literal(QUORVEL_SERVICE_ORIGIN_LITERAL "${QUORVEL_SERVICE_ORIGIN}")
quorvel_cxx_literal(QUORVEL_SCRAMBLE_KEY_LITERAL "${QUORVEL_SCRAMBLE_KEY}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildConfig.h.in
  ${CMAKE_BINARY_DIR}/generated/BuildConfig.h @ONLY)

# Writes the ELF version note (see platform/VersionNote.h) into a program.
function(quorvel_embed_version_note target major minor patch build)
  set(src ${CMAKE_BINARY_DIR}/generated/${target}_version_note.cpp)
  file(WRITE ${src}.in
    "#include \"platform/VersionNote.h\"\nQUORVEL_VERSION_NOTE(${major}, ${minor}, ${patch}, ${build})\n")
  configure_file(${src}.in ${src} COPYONLY)
  target_sources(${target} PRIVATE ${src})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()
