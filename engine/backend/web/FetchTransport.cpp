#include "engine/backend/web/FetchTransport.h"

#include <emscripten.h>

#include <cctype>

namespace fz {
namespace {
FetchTransport* gLive = nullptr;  // the transport the page's answers go to

EM_JS(void, fz_fetch_start, (int id, const char* urlPtr, const char* methodPtr, int timeoutMs, double maxBytes), {
  var url = UTF8ToString(urlPtr), method = UTF8ToString(methodPtr);
  var answer = function(ok, status, bytes, error) {
    var len = bytes ? bytes.length : 0;
    var body = Module._malloc(len + 1);
    if (len) HEAPU8.set(bytes, body);
    var errLen = lengthBytesUTF8(error) + 1;
    var err = Module._malloc(errLen);
    stringToUTF8(error, err, errLen);
    Module['_fz_fetch_done'](id, ok ? 1 : 0, status, body, len, err);
    Module._free(body);
    Module._free(err);
  };
  var controller = new AbortController();
  var timedOut = false;
  var timer = setTimeout(function() { timedOut = true; controller.abort(); }, timeoutMs);
  fetch(url, { method: method, signal: controller.signal, redirect: 'follow', credentials: 'omit' })
    .then(function(r) {
      var declared = Number(r.headers.get('content-length'));
      if (declared > maxBytes) { controller.abort(); throw new Error('body over the size limit'); }
      var reader = r.body.getReader(), parts = [], total = 0;
      var pump = function() {
        return reader.read().then(function(step) {
          if (step.done) return;
          total += step.value.length;
          if (total > maxBytes) { controller.abort(); throw new Error('body over the size limit'); }
          parts.push(step.value);
          return pump();
        });
      };
      return pump().then(function() {
        var all = new Uint8Array(total), at = 0;
        parts.forEach(function(p) { all.set(p, at); at += p.length; });
        clearTimeout(timer);
        var ok = r.status >= 200 && r.status < 300;
        answer(ok, r.status, ok ? all : null, ok ? '' : 'HTTP status ' + r.status);
      });
    })
    .catch(function(e) {
      clearTimeout(timer);
      var why = timedOut ? 'timed out' : (e && e.message && e.message.indexOf('limit') >= 0 ? e.message
                : 'the browser refused the request or the network failed');
      answer(false, 0, null, why);
    });
});
}  // namespace

FetchTransport::~FetchTransport() {
  if (gLive == this) gLive = nullptr;
}

bool FetchTransport::isAllowedUrl(const std::string& url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower += char(std::tolower(static_cast<unsigned char>(c)));
  size_t hostStart = 0;
  if (lower.rfind("https://", 0) == 0) hostStart = 8;
  else if (lower.rfind("http://", 0) == 0) hostStart = 7;
  else return false;
  if (url.size() == hostStart || url[hostStart] == '/' || url[hostStart] == '?' || url[hostStart] == '#') return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

void FetchTransport::perform(const HttpRequest&, HttpResponse& response) {
  response.error = "the browser cannot make a blocking request";
}

void FetchTransport::start(const HttpRequest& request, std::function<void(const HttpResponse&)> done) {
  if (!isAllowedUrl(request.url) || (request.method != "GET" && request.method != "POST")) {
    HttpResponse refused;
    refused.error = "refused URL (only http and https are allowed)";
    done(refused);
    return;
  }
  gLive = this;
  int id = mNextId++;
  mPendingMap[id] = std::move(done);
  fz_fetch_start(id, request.url.c_str(), request.method.c_str(), request.timeoutSeconds * 1000,
                 double(request.maxBodyBytes));
}

void FetchTransport::finish(int id, const HttpResponse& response) {
  auto it = mPendingMap.find(id);
  if (it == mPendingMap.end()) return;
  auto done = std::move(it->second);
  mPendingMap.erase(it);
  done(response);
}

}  // namespace fz

extern "C" EMSCRIPTEN_KEEPALIVE void fz_fetch_done(int id, int ok, int status, const char* body, int length,
                                                   const char* error) {
  if (!fz::gLive) return;
  fz::HttpResponse r;
  r.ok = ok != 0;
  r.status = status;
  if (r.ok) r.body.assign(body, size_t(length));
  r.error = error ? error : "";
  fz::gLive->finish(id, r);
}
