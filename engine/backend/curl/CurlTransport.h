// The desktop HTTP transport on libcurl: http and https only (also after redirects), certificates
// checked, the request's time-out applied to the whole transfer, and a body over the size cap is an
// error rather than a silently cut picture.
#pragma once
#include <atomic>

#include "engine/net/HttpTransport.h"

namespace fz {

class CurlTransport : public HttpTransport {
 public:
  CurlTransport();
  void perform(const HttpRequest& request, HttpResponse& response) override;
  void abort() override { mAborted = true; }

  /// True when the URL's scheme is http or https (case-insensitive) and it has a host.
  static bool isAllowedUrl(const std::string& url);

 private:
  std::atomic<bool> mAborted{false};
};

}  // namespace fz
