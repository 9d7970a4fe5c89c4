// A stand-in for libcurl.so.4 that can serve no request, for the runs of the program with a
// libcurl it cannot use: it reports the version it is built with (STUB_VERSION, STUB_VERSION_NUM)
// and has each function that the program looks up but curl_multi_poll, which libcurl before 7.66
// lacks. None of them is ever called but curl_version_info.

// The leading members of libcurl's curl_version_info_data, as the program reads them.
struct VersionInfo {
  int age;
  const char* version;
  unsigned int version_num;
  const char* host;
  int features;
  const char* ssl_version;
};

namespace {
VersionInfo version{0, STUB_VERSION, STUB_VERSION_NUM, "stub", 0, nullptr};
}  // namespace

#define STUB(name) \
  void name() {}

extern "C" {
VersionInfo* curl_version_info(int) { return &version; }
STUB(curl_global_init)
STUB(curl_easy_init)
STUB(curl_easy_setopt)
STUB(curl_easy_getinfo)
STUB(curl_easy_cleanup)
STUB(curl_easy_strerror)
STUB(curl_multi_init)
STUB(curl_multi_add_handle)
STUB(curl_multi_remove_handle)
STUB(curl_multi_perform)
STUB(curl_multi_info_read)
STUB(curl_multi_cleanup)
STUB(curl_slist_append)
STUB(curl_slist_free_all)
}
