/*
 * Tests the HTTP client with a real curl transport against a small loopback server, and with fake
 * transports that expose its threading. A request goes from the client to its transport, and the
 * answer is posted to the main queue, so a callback runs when the test drains that queue. The
 * fetch helper does this waiting for most tests. The client is shared by the process, so the
 * fixture installs a fresh transport before each test and removes it afterwards. The fakes cover
 * the other ways to run: at once on the caller's thread, started now and finished later, and built
 * on the worker when first needed.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <thread>

#include "engine/backend/curl/CurlTransport.h"
#include "engine/base/MainQueue.h"
#include "engine/net/HttpClient.h"

using fz::HttpClient;
using fz::HttpRequest;
using fz::HttpResponse;
using fz::MainQueue;

namespace {
// A tiny HTTP/1.0 server on 127.0.0.1 for the transport tests. Paths:
//   /ok  200 "hello"      /missing  404      /silent  never answers
//   /big 3000 bytes with a length    /stream  3000 bytes without a length    /method  echoes the method
class TinyServer {
 public:
  TinyServer() {
    mListen = socket(AF_INET, SOCK_STREAM, 0);
    // Address reuse and port 0 let test runs follow or overlap each other: the kernel picks a free
    // port, and getsockname reads back which one.
    int one = 1;
    setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    EXPECT_EQ(bind(mListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(listen(mListen, 16), 0);
    socklen_t len = sizeof addr;
    getsockname(mListen, reinterpret_cast<sockaddr*>(&addr), &len);
    mPort = ntohs(addr.sin_port);
    // Started last, once the socket is listening and the port is known, since the loop uses the
    // socket at once.
    mThread = std::thread([this] { loop(); });
  }
  ~TinyServer() {
    // The order matters: the loop sees the flag and ends, the join waits for it, and only then are
    // the descriptors it was using closed.
    mStop = true;
    mThread.join();
    for (int fd : mSilentArr) close(fd);
    close(mListen);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }

 private:
  // Serves one connection at a time on its own thread. The 50 ms poll lets the loop notice the
  // stop flag when no client comes.
  void loop() {
    while (!mStop) {
      pollfd p{mListen, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      int fd = accept(mListen, nullptr, nullptr);
      if (fd < 0) continue;
      std::string req;
      char buf[1024];
      // Headers can arrive in several pieces, so reading goes on until the blank line. A client
      // that stalls for 2 seconds or hangs up ends the wait, and whatever came is parsed. A
      // request body is not waited for.
      while (req.find("\r\n\r\n") == std::string::npos) {
        pollfd q{fd, POLLIN, 0};
        if (poll(&q, 1, 2000) <= 0) break;
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        req.append(buf, size_t(n));
      }
      std::string method = req.substr(0, req.find(' '));
      // For "GET /ok HTTP/1.1" the path starts at 4 and runs to the next space, giving "/ok". With
      // no space at all, npos + 1 wraps to 0, the whole text becomes the path, and the answer is a
      // 404.
      size_t s = req.find(' ') + 1;
      std::string path = req.substr(s, req.find(' ', s) - s);
      if (path == "/silent") {
        // Kept open, not closed: a closed connection would be an immediate error for the client
        // instead of a timeout. The destructor closes these.
        mSilentArr.push_back(fd);
        continue;
      }
      std::string out;
      if (path == "/ok") out = reply("200 OK", "hello", true);
      else if (path == "/big") out = reply("200 OK", std::string(3000, 'b'), true);
      else if (path == "/stream") out = reply("200 OK", std::string(3000, 's'), false);
      else if (path == "/method") out = reply("200 OK", method, true);
      else out = reply("404 Not Found", "nope", true);
      // A client that gives up early, as at the body cap, may have closed its end. Without the
      // flag the write could raise SIGPIPE and end the test process.
      send(fd, out.data(), out.size(), MSG_NOSIGNAL);
      // For a reply without a length, this close is what marks the end of the body.
      close(fd);
    }
  }
  static std::string reply(const std::string& status, const std::string& body, bool withLength) {
    std::string h = "HTTP/1.0 " + status + "\r\nConnection: close\r\n";
    if (withLength) h += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return h + "\r\n" + body;
  }

  int mListen = -1;
  int mPort = 0;
  std::atomic<bool> mStop{false};
  std::thread mThread;
  std::vector<int> mSilentArr;
};

// Sends through the shared client and drains the main queue until the answer arrives (10 s at most).
HttpResponse fetch(const HttpRequest& req, bool* onMainThread = nullptr) {
  HttpResponse got;
  bool done = false;
  const auto mainId = std::this_thread::get_id();
  HttpClient::getInstance()->send(req, [&](const HttpResponse& r) {
    got = r;
    done = true;
    if (onMainThread) *onMainThread = std::this_thread::get_id() == mainId;
  });
  for (int i = 0; i < 1000 && !done; ++i) {
    MainQueue::getInstance().drain();
    if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(done);
  return got;
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A proxy from the environment must not carry requests to our own loopback server.
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);
    // An earlier test may have left the shared client in synchronous mode.
    HttpClient::getInstance()->setSynchronous(false);
    HttpClient::getInstance()->setTransport(std::make_unique<fz::CurlTransport>());
  }
  void TearDown() override {
    HttpClient::getInstance()->setSynchronous(false);
    HttpClient::getInstance()->setTransport(nullptr);
  }
  TinyServer server;
};
}  // namespace

TEST_F(HttpClientTest, SuccessArrivesOnTheMainThread) {
  bool onMain = false;
  HttpRequest req;
  req.url = server.url("/ok");
  HttpResponse r = fetch(req, &onMain);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hello");
  EXPECT_EQ(r.error, "");
  EXPECT_TRUE(onMain);
  req.url = server.url("/method");
  // The server echoes the method it read, so the body shows what really went over the wire.
  req.method = "POST";
  EXPECT_EQ(fetch(req).body, "POST");
}

TEST_F(HttpClientTest, NotFoundIsAFailureWithItsStatus) {
  HttpRequest req;
  req.url = server.url("/missing");
  HttpResponse r = fetch(req);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 404);
  EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpClientTest, SilentServerTimesOut) {
  HttpRequest req;
  req.url = server.url("/silent");
  req.timeoutSeconds = 1;
  auto start = std::chrono::steady_clock::now();
  HttpResponse r = fetch(req);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
  // The limit is 1 second; 5 leaves room for a slow machine yet stays below the 10 seconds at
  // which fetch gives up.
  EXPECT_LT(took, std::chrono::seconds(5));
}

TEST_F(HttpClientTest, BodyOverTheCapIsAnErrorNotACutBody) {
  // The first path announces 3000 bytes in a header, while the second can be measured only by
  // counting what arrives. Both must end with an empty body, not the first 1000 bytes.
  for (const char* path : {"/big", "/stream"}) {
    SCOPED_TRACE(path);
    HttpRequest req;
    req.url = server.url(path);
    req.maxBodyBytes = 1000;
    HttpResponse r = fetch(req);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty());
    EXPECT_NE(r.error.find("limit"), std::string::npos) << r.error;
    req.maxBodyBytes = 3000;  // exactly at the cap is fine
    EXPECT_TRUE(fetch(req).ok);
  }
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsUrlsAreFetched) {
  // Besides other schemes, the list has an address without a scheme, an empty string and a scheme
  // without a host. Each must come back as an error through the callback, not as silence.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "dict://127.0.0.1/",
                          "127.0.0.1/ok", "", "http://"}) {
    SCOPED_TRACE(url);
    HttpRequest req;
    req.url = url;
    HttpResponse r = fetch(req);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.body.empty());
    EXPECT_FALSE(r.error.empty());
  }
  // The scheme is compared without regard to case. This checks the text alone and fetches nothing.
  EXPECT_TRUE(fz::CurlTransport::isAllowedUrl("HTTPS://example.com/a.png"));
  EXPECT_TRUE(fz::CurlTransport::isAllowedUrl(server.url("/ok")));
}

namespace {
// Answers without a network and puts the URL in the body, so a test can tell which request an
// answer belongs to. The counter belongs to the test and must outlive the last request.
class CountingTransport : public fz::HttpTransport {
 public:
  explicit CountingTransport(int* calls) : mCalls(calls) {}
  void perform(const HttpRequest& req, HttpResponse& resp) override {
    ++*mCalls;
    resp.ok = true;
    resp.status = 200;
    resp.body = req.url;
  }
  int* mCalls;
};
}  // namespace

TEST_F(HttpClientTest, SynchronousModePerformsAtOnceButAnswersThroughTheQueue) {
  int calls = 0;
  HttpClient::getInstance()->setTransport(std::make_unique<CountingTransport>(&calls));
  HttpClient::getInstance()->setSynchronous(true);
  std::string body;
  HttpRequest req;
  req.url = "x";
  HttpClient::getInstance()->send(req, [&](const HttpResponse& r) { body = r.body; });
  // The transport has run by the time send returns, yet the body stays empty until the drain.
  // Callers therefore get the same callback timing in both modes.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(body, "");
  MainQueue::getInstance().drain();
  EXPECT_EQ(body, "x");
}

TEST_F(HttpClientTest, WithoutATransportEveryRequestFails) {
  HttpClient::getInstance()->setTransport(nullptr);
  HttpRequest req;
  // The server would answer this address, so the failure can come only from the missing transport.
  req.url = server.url("/ok");
  HttpResponse r = fetch(req);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
}

namespace {
// Stands in for the browser's fetch: requests start on the caller's thread and finish when the
// test says so.
class DeferredTransport : public fz::HttpTransport {
 public:
  void perform(const HttpRequest&, HttpResponse&) override { ADD_FAILURE() << "an asynchronous transport must not be performed"; }
  bool isAsynchronous() const override { return true; }
  void start(const HttpRequest& req, std::function<void(const HttpResponse&)> done) override {
    startedOn = std::this_thread::get_id();
    urls.push_back(req.url);
    // Keeping the callbacks lets the test finish requests in an order of its choosing.
    pending.push_back(std::move(done));
  }
  std::thread::id startedOn;
  std::vector<std::string> urls;
  std::vector<std::function<void(const HttpResponse&)>> pending;
};
}  // namespace

TEST_F(HttpClientTest, AsynchronousTransportStartsInPlaceAndAnswersThroughTheQueue) {
  auto owned = std::make_unique<DeferredTransport>();
  // The client owns the transport after the move; this pointer lasts until tear-down replaces it.
  DeferredTransport* t = owned.get();
  HttpClient::getInstance()->setTransport(std::move(owned));
  std::vector<HttpResponse> got;
  for (const char* url : {"https://a.example/1", "https://a.example/2"}) {
    HttpRequest req;
    req.url = url;
    HttpClient::getInstance()->send(req, [&](const HttpResponse& r) { got.push_back(r); });
  }
  ASSERT_EQ(t->urls.size(), 2u);  // both started at once: nothing waits behind a worker
  EXPECT_EQ(t->startedOn, std::this_thread::get_id());
  HttpResponse refused;  // what a request the browser refuses (CORS) looks like: no status, no reason
  // The second request is answered first, so the answers arrive in the order they finished: got[0]
  // is the refused one.
  t->pending[1](refused);
  HttpResponse fine;
  fine.ok = true;
  fine.status = 200;
  fine.body = "b";
  fine.error = "stale";
  t->pending[0](fine);
  EXPECT_TRUE(got.empty());  // answers wait for the frame's drain, like a worker's
  MainQueue::getInstance().drain();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_FALSE(got[0].ok);
  // The client fills in a reason when a failure has none, and clears a leftover error on success,
  // so the error text is empty exactly when the request went well.
  EXPECT_EQ(got[0].error, "request failed");
  EXPECT_TRUE(got[1].ok);
  EXPECT_EQ(got[1].body, "b");
  EXPECT_EQ(got[1].error, "");
  // The answered callbacks hold the client's share of this transport, which holds them: let go,
  // or the pair outlives the test (LeakSanitizer reports it).
  t->pending.clear();
}

// The desktop makes its transport where the first request runs, on the worker: nothing is made at
// start-up, the maker runs once, and requests sent before it ran are carried, not failed.
TEST_F(HttpClientTest, AMadeTransportIsMadeOnTheWorkerForTheFirstRequest) {
  // Atomic because the worker raises it while this thread reads it.
  std::atomic<int> made{0};
  std::atomic<int> calls{0};
  int performed = 0;
  std::thread::id madeOn;
  HttpClient::getInstance()->setTransportMaker([&]() -> std::unique_ptr<fz::HttpTransport> {
    madeOn = std::this_thread::get_id();
    ++made;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // a slow set-up
    return std::make_unique<CountingTransport>(&performed);
  });
  // Installing the maker must not run it.
  EXPECT_EQ(made, 0);
  std::vector<std::string> bodies;
  for (const char* url : {"first", "second"}) {
    HttpRequest req;
    req.url = url;
    HttpClient::getInstance()->send(req, [&](const HttpResponse& r) {
      ++calls;
      EXPECT_TRUE(r.ok) << r.error;
      bodies.push_back(r.body);
    });
  }
  // Waits at most 5 seconds. The maker's thread id and the plain counter are read after both
  // answers have come back through the queue, when the worker is done with them.
  for (int i = 0; i < 1000 && calls < 2; ++i) {
    MainQueue::getInstance().drain();
    if (calls < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(made, 1);
  EXPECT_NE(madeOn, std::this_thread::get_id());
  // Answers keep the order of sending, though the second request may have been sent while the
  // maker was still busy.
  EXPECT_EQ(bodies, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(performed, 2);
  // A transport set afterwards replaces the made one and the maker is not asked again.
  HttpClient::getInstance()->setTransport(nullptr);
  HttpRequest req;
  req.url = server.url("/ok");
  EXPECT_FALSE(fetch(req).ok);
  EXPECT_EQ(made, 1);
}
