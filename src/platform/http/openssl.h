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
  decltype(&X509_STORE_set_ex_data) store_set_ex_data;
  decltype(&X509_STORE_get_ex_data) store_get_ex_data;
  decltype(&X509_STORE_set_get_issuer) store_set_get_issuer;
  decltype(&X509_STORE_set_lookup_certs) store_set_lookup_certs;
  decltype(&X509_STORE_CTX_get0_store) store_of;
  decltype(&X509_STORE_CTX_get1_issuer) get1_issuer;
  decltype(&X509_STORE_CTX_get1_certs) get1_certs;
  decltype(&X509_LOOKUP_file) lookup_file;
  decltype(&X509_LOOKUP_ctrl) lookup_ctrl;
  decltype(&X509_load_cert_file) load_cert_file;
  decltype(&X509_get_issuer_name) issuer_name;
  decltype(&d2i_X509) read_certificate;
  decltype(&X509_STORE_add_cert) store_add_cert;
  decltype(&X509_free) certificate_free;
  // The subject hash of a hashed folder's file names: X509_NAME_hash_ex from OpenSSL 3 on,
  // X509_NAME_hash before.
  decltype(&X509_NAME_hash_ex) name_hash_ex = nullptr;
  unsigned long (*name_hash)(const X509_NAME*) = nullptr;
  decltype(&CRYPTO_get_ex_new_index) ex_new_index;
  decltype(&SSL_CTX_ctrl) ctx_ctrl;
  decltype(&SSL_CTX_set_ex_data) ctx_set_ex_data;
  decltype(&SSL_CTX_get_ex_data) ctx_get_ex_data;
  decltype(&SSL_CTX_set_info_callback) ctx_set_info_callback;
  decltype(&SSL_get_SSL_CTX) context_of;
  decltype(&ERR_clear_error) clear_errors;
  decltype(&ERR_set_mark) set_error_mark;
  decltype(&ERR_pop_to_mark) pop_to_error_mark;

  unsigned long NameHash(const X509_NAME* name) const {
    return name_hash_ex != nullptr ? name_hash_ex(name, nullptr, nullptr, nullptr)
                                   : name_hash(name);
  }
};

}  // namespace platform::http
