// The engine's HTTP client: requests run one after another on a worker thread and every answer is
// delivered on the main thread through MainQueue, so game code never sees another thread.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/net/HttpTransport.h"

namespace fz {

class HttpClient {
 public:
  static HttpClient* getInstance();

  /// The transport that carries requests (nullptr: every request fails with an error).
  void setTransport(std::unique_ptr<HttpTransport> transport);
  /// The transport is made by `maker` where the first request runs (on the worker thread), not
  /// now: setting up the network stays off the main thread and out of start-up. Requests sent
  /// before that wait for it instead of failing. Replaces the current transport.
  void setTransportMaker(std::function<std::unique_ptr<HttpTransport>()> maker);
  /// Queues the request; the callback runs on the main thread when MainQueue is drained.
  void send(const HttpRequest& request, std::function<void(const HttpResponse&)> callback);
  /// Headless determinism: perform inside send(); the callback is still posted to MainQueue.
  void setSynchronous(bool on);
  /// Stops the worker (queued requests are dropped, a running one aborted) and joins it.
  void shutdown();

 private:
  HttpClient();
  struct Job {
    HttpRequest request;
    std::function<void(const HttpResponse&)> callback;
  };
  void startWorker();
  void workerLoop();
  static void run(const std::shared_ptr<HttpTransport>& transport, Job job);
  /// The transport, made first if a maker waits; takes `lock` (held on mMutex) and gives it back.
  std::shared_ptr<HttpTransport> transportFor(std::unique_lock<std::mutex>& lock);

  std::mutex mMutex;
  std::condition_variable mCv;
  std::deque<Job> mJobArr;
  std::shared_ptr<HttpTransport> mTransport;  // shared: a request in flight keeps its transport
  std::function<std::unique_ptr<HttpTransport>()> mMaker;  // makes mTransport when first needed
  bool mSynchronous = false;
  bool mStopping = false;
  std::thread mWorker;
};

}  // namespace fz
