/*
 * Runs one blocking HTTP request per perform call, each on a fresh curl handle. The URL and method
 * are checked first; then curl hands the body to onData and polls onProgress, which share one
 * Transfer on perform's stack, and the result is sorted into an error text or ok. abort only sets
 * an atomic flag, so another thread may call it while perform is blocked. Nothing here clears that
 * flag, so it ends later transfers on the same object too.
 */
#include "engine/backend/curl/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace fz {
namespace {
struct Transfer {
  std::string* body;
  size_t cap;
  bool overCap = false;
  const std::atomic<bool>* aborted;
};

// The cap is tested before appending, so the body never exceeds it: with a cap of 100 and 90 bytes
// held, a piece of 10 still fits and a piece of 11 is refused whole.
size_t onData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body->size() + n > t->cap) {
    t->overCap = true;
    return 0;  // makes curl stop with CURLE_WRITE_ERROR
  }
  t->body->append(data, n);
  return n;
}

// A nonzero result makes curl give up the transfer, which perform then reports like other curl
// errors.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->aborted->load() ? 1 : 0;
}
}  // namespace

CurlTransport::CurlTransport() {
  // curl's global setup is per process; call_once also makes a second thread constructing a
  // transport wait until it is finished.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool CurlTransport::isAllowedUrl(const std::string& url) {
  CURLU* u = curl_url();
  if (!u) return false;
  bool ok = false;
  // Parse without guessing a scheme: "example.com/x" must not quietly become http.
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    // Both start null so that they can be freed below even when a lookup fails; curl_free accepts
    // null.
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      std::string s(scheme);
      std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      ok = (s == "http" || s == "https") && host && *host;
    }
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(u);
  return ok;
}

void CurlTransport::perform(const HttpRequest& request, HttpResponse& response) {
  response = HttpResponse();
  if (!isAllowedUrl(request.url)) {
    response.error = "refused URL (only http and https are allowed)";
    return;
  }
  if (request.method != "GET" && request.method != "POST") {
    response.error = "unsupported method " + request.method;
    return;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    response.error = "cannot start a transfer";
    return;
  }
  std::string body;
  Transfer transfer{&body, request.maxBodyBytes, false, &mAborted};
  char errorBuf[CURL_ERROR_SIZE] = {0};
  // curl reads a time-out of 0 as no limit, so at least 1 s is enforced. Connecting gets at most
  // 10 s of it: 30 gives 10, 5 gives 5.
  long timeout = std::max(1, request.timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // isAllowedUrl saw only the first address; this holds each redirect to the same two schemes.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and worker threads do not mix
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min(timeout, 10L));
  // Stops early when the server announces too large a body; onData catches the bodies whose length
  // is not announced.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBodyBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Progress callbacks are off by default, and without them abort would go unnoticed.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuf);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (request.method == "POST") {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 0L);
  }
  CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);

  response.status = int(status);
  // Tested before the general rc check, because a refusal by onData reaches rc only as a write
  // error.
  if (transfer.overCap || rc == CURLE_FILESIZE_EXCEEDED) {
    response.error = "body over the limit of " + std::to_string(request.maxBodyBytes) + " bytes";
    return;  // no partial body: a cut picture must never be taken for a whole one
  }
  if (rc == CURLE_OPERATION_TIMEDOUT) {
    response.error = "timed out after " + std::to_string(timeout) + " s";
    return;
  }
  if (rc != CURLE_OK) {
    response.error = errorBuf[0] ? errorBuf : curl_easy_strerror(rc);
    return;
  }
  // The body is handed over before the status check, so a 404 keeps its page while ok stays false.
  response.body = std::move(body);
  if (status < 200 || status > 299) {
    response.error = "HTTP status " + std::to_string(status);
    return;
  }
  response.ok = true;
}

}  // namespace fz
