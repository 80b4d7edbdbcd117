// HTTP in the browser: the page has no blocking requests and this build no threads, so requests
// go out through fetch and answer later. The desktop transport's rules hold: http and https only,
// the request's time-out (an AbortController) and its size cap (counted while the body streams,
// so an oversized answer is refused, never cut). A request the browser refuses (CORS, no network)
// answers a plain failure.
#pragma once
#include <map>

#include "engine/net/HttpTransport.h"

namespace fz {

class FetchTransport : public HttpTransport {
 public:
  ~FetchTransport() override;
  void perform(const HttpRequest& request, HttpResponse& response) override;
  bool isAsynchronous() const override { return true; }
  void start(const HttpRequest& request, std::function<void(const HttpResponse&)> done) override;

  /// True for an absolute http or https URL with a host and no spaces or control characters.
  static bool isAllowedUrl(const std::string& url);
  /// The page script's answer to request `id`.
  void finish(int id, const HttpResponse& response);

 private:
  std::map<int, std::function<void(const HttpResponse&)>> mPendingMap;
  int mNextId = 1;
};

}  // namespace fz
