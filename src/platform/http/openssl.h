// The few functions of OpenSSL that the transport calls itself. The program links no TLS library:
// it finds them in the libcurl it loaded, which speaks TLS through them, so that what the
// transport sets up is what libcurl's handshake uses. Only the transport's own files include this
// header.
#pragma once

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

namespace platform::http {

// Found when libcurl is loaded (Curl::openssl, curl_handle.h).
struct OpenSsl {
  decltype(&X509_STORE_new) store_new;
  decltype(&X509_STORE_free) store_free;
  decltype(&X509_STORE_set_flags) store_set_flags;
  decltype(&X509_STORE_add_lookup) store_add_lookup;
  decltype(&X509_LOOKUP_file) lookup_file;
  decltype(&X509_LOOKUP_hash_dir) lookup_hash_dir;
  decltype(&X509_LOOKUP_ctrl) lookup_ctrl;
  decltype(&SSL_CTX_ctrl) ctx_ctrl;
  decltype(&ERR_clear_error) clear_errors;
};

}  // namespace platform::http
