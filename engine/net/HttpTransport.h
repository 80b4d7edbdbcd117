// How one HTTP request is carried out. The engine core knows only this interface (browsers fetch,
// the desktop uses libcurl); the HTTP client runs a blocking one on its worker thread and starts an
// asynchronous one on the main thread.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace fz {

struct HttpRequest {
  std::string url;
  int timeoutSeconds = 10;
  size_t maxBodyBytes = 2u << 20;
  std::string method = "GET";  // "GET" or "POST" (a POST sends no body)
};

struct HttpResponse {
  bool ok = false;  // a 2xx answer within the limits
  int status = 0;   // HTTP status, 0 when none arrived
  std::string body;
  std::string error;  // why ok is false ("" when ok)
};

class HttpTransport {
 public:
  virtual ~HttpTransport();
  /// Blocking; fills the response, never throws. Runs on the HTTP worker thread.
  virtual void perform(const HttpRequest& request, HttpResponse& response) = 0;
  /// Called from another thread at shutdown: make a running perform() return soon.
  virtual void abort() {}
  /// True for a transport that cannot block (the browser's fetch, in a build without threads):
  /// the client then calls start() on the main thread and never makes a worker.
  virtual bool isAsynchronous() const { return false; }
  /// Begins the request and returns at once; `done` runs exactly once, on the main thread.
  /// The default performs it in place.
  virtual void start(const HttpRequest& request, std::function<void(const HttpResponse&)> done);
};

}  // namespace fz
