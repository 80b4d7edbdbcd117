/*
 * Carries each request from send() to a transport and posts its answer to MainQueue, so callbacks
 * run when that queue is drained. send() picks one of three paths: an asynchronous transport is
 * started at once, a synchronous client performs in place, and otherwise a Job goes to one lazily
 * started worker. mMutex guards the job queue, the transport, the maker and the flags, and is let
 * go before network work. Once shutdown() sets mStopping nothing resets it, so no new worker
 * starts.
 */
#include "engine/net/HttpClient.h"

#include <cstdlib>

#include "engine/base/MainQueue.h"

namespace fz {

HttpTransport::~HttpTransport() = default;

void HttpTransport::start(const HttpRequest& request, std::function<void(const HttpResponse&)> done) {
  HttpResponse response;
  perform(request, response);
  done(response);
}

namespace {
void stopAtExit() { HttpClient::getInstance()->shutdown(); }
}  // namespace

HttpClient* HttpClient::getInstance() {
  // Never destroyed: the worker is joined by an exit handler while MainQueue still exists.
  static HttpClient* instance = new HttpClient();
  return instance;
}

// Creates MainQueue before startWorker() can register the exit handler; exit handlers run in
// reverse order, so a static built here outlives the join.
HttpClient::HttpClient() { MainQueue::getInstance(); }

void HttpClient::setTransport(std::unique_ptr<HttpTransport> transport) {
  std::lock_guard<std::mutex> lock(mMutex);
  mTransport = std::shared_ptr<HttpTransport>(std::move(transport));
  mMaker = nullptr;
}

void HttpClient::setTransportMaker(std::function<std::unique_ptr<HttpTransport>()> maker) {
  std::lock_guard<std::mutex> lock(mMutex);
  mTransport.reset();
  mMaker = std::move(maker);
}

std::shared_ptr<HttpTransport> HttpClient::transportFor(std::unique_lock<std::mutex>& lock) {
  if (mTransport || !mMaker) return mTransport;
  auto maker = std::move(mMaker);
  // A moved-from std::function has an unspecified state, so it is emptied by hand; the test above
  // then sees that no maker waits.
  mMaker = nullptr;
  lock.unlock();  // a slow set-up must not hold up send() on the main thread
  std::shared_ptr<HttpTransport> made(maker());
  lock.lock();
  if (!mTransport && !mMaker) mTransport = made;  // unless replaced meanwhile
  return mTransport;
}

void HttpClient::setSynchronous(bool on) {
  std::lock_guard<std::mutex> lock(mMutex);
  mSynchronous = on;
}

void HttpClient::run(const std::shared_ptr<HttpTransport>& transport, Job job) {
  auto response = std::make_shared<HttpResponse>();
  if (!transport) {
    response->error = "no HTTP transport";
  } else {
    transport->perform(job.request, *response);
    if (response->ok) response->error.clear();
    else if (response->error.empty()) response->error = "request failed";
  }
  MainQueue::getInstance().post([response, cb = std::move(job.callback)] {
    if (cb) cb(*response);
  });
}

void HttpClient::send(const HttpRequest& request, std::function<void(const HttpResponse&)> callback) {
  std::shared_ptr<HttpTransport> transport;
  {
    std::unique_lock<std::mutex> lock(mMutex);
    if (mTransport && mTransport->isAsynchronous()) {
      transport = mTransport;
    } else if (!mSynchronous) {
      mJobArr.push_back(Job{request, std::move(callback)});
      startWorker();
      mCv.notify_one();
      return;
    } else {
      transport = transportFor(lock);
    }
  }
  if (transport && transport->isAsynchronous()) {
    // The answer still reaches the game through the queue, at the same point of a frame as a
    // worker's would.
    transport->start(request, [cb = std::move(callback)](const HttpResponse& answer) {
      // The answer is only a reference for the length of this call, so it is copied to live until
      // the queue is drained.
      auto response = std::make_shared<HttpResponse>(answer);
      if (response->ok) response->error.clear();
      else if (response->error.empty()) response->error = "request failed";
      MainQueue::getInstance().post([response, cb] {
        if (cb) cb(*response);
      });
    });
    return;
  }
  run(transport, Job{request, std::move(callback)});
}

// Called with mMutex held.
void HttpClient::startWorker() {
  if (mWorker.joinable() || mStopping) return;
  mWorker = std::thread([this] { workerLoop(); });
  static bool registered = (std::atexit(stopAtExit), true);
  (void)registered;
}

void HttpClient::workerLoop() {
  while (true) {
    Job job;
    std::shared_ptr<HttpTransport> transport;
    {
      std::unique_lock<std::mutex> lock(mMutex);
      mCv.wait(lock, [this] { return mStopping || !mJobArr.empty(); });
      if (mStopping) return;
      job = std::move(mJobArr.front());
      mJobArr.pop_front();
      transport = transportFor(lock);
      // transportFor() may have dropped the lock while the maker ran, so shutdown() can have come
      // in between; the job is then dropped.
      if (mStopping) return;
    }
    run(transport, std::move(job));
  }
}

void HttpClient::shutdown() {
  std::shared_ptr<HttpTransport> transport;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    mStopping = true;
    mJobArr.clear();
    transport = mTransport;
  }
  // The lock is released by now: the worker needs it to wake and see mStopping. abort() comes
  // before join() because the worker may be blocked inside perform().
  mCv.notify_all();
  if (transport) transport->abort();
  if (mWorker.joinable()) mWorker.join();
}

}  // namespace fz
