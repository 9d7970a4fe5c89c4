# The secret of the IAM client "cq" stands in a C++ string and is sent in a form: it may hold only
# the characters that need escaping in neither. Run as a script (cmake -DSECRET=... -P this file),
# it checks SECRET alone, so that scripts/release refuses a secret before it builds anything.
function(velmora_check_iam_client_secret secret)
  if(NOT secret MATCHES "^[A-Za-z0-9._~-]*$")
    message(FATAL_ERROR "VELMORA_IAM_CLIENT_SECRET may hold only letters, digits and -._~")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  velmora_check_iam_client_secret("${SECRET}")
endif()
