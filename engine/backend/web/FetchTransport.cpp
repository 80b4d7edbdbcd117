/*
 * Sends HTTP requests through the browser's fetch and brings the answers back to C++ callbacks.
 * start() files the callback under an id and calls the script below, which gathers the body, may
 * have a picture decoded, and then calls fz_fetch_done(). That builds the HttpResponse and passes
 * it to finish(), which runs the callback. The way back goes through gLive, so an id is looked up
 * in the transport that last started a request.
 */
#include "engine/backend/web/FetchTransport.h"

#include <emscripten.h>

#include <cctype>
#include <cstdint>

#include "engine/backend/web/WebPictureDecoder.h"
#include "engine/io/Image.h"

namespace fz {
namespace {
FetchTransport* gLive = nullptr;  // the transport the page's answers go to

EM_JS(void, fz_fetch_start, (int id, const char* urlPtr, const char* methodPtr, int timeoutMs, double maxBytes), {
  var url = UTF8ToString(urlPtr), method = UTF8ToString(methodPtr);
  var deliver = function(ok, status, bytes, error, pixels) {
    var len = bytes ? bytes.length : 0;
    // The extra byte keeps the allocation above zero bytes when there is no body; the length
    // travels separately, so it is no terminator.
    var body = Module._malloc(len + 1);
    if (len) HEAPU8.set(bytes, body);
    var errLen = lengthBytesUTF8(error) + 1;
    var err = Module._malloc(errLen);
    stringToUTF8(error, err, errLen);
    var px = 0;
    if (pixels) { px = Module._malloc(pixels.data.length); HEAPU8.set(pixels.data, px); }
    // The buffers live only for this call, so the C++ side has to copy what it keeps before
    // returning.
    Module['_fz_fetch_done'](id, ok ? 1 : 0, status, body, len, err, px, pixels ? pixels.width : 0, pixels ? pixels.height : 0);
    Module._free(body);
    Module._free(err);
    if (px) Module._free(px);
  };
  // A PNG or JPEG body is decoded by the browser's own decoder before the answer goes in, so the
  // engine can take its pixels instead of decoding outside bytes itself.
  var answer = function(ok, status, bytes, error) {
    var png = bytes && bytes.length > 8 && bytes[0] === 0x89 && bytes[1] === 0x50 && bytes[2] === 0x4E && bytes[3] === 0x47;
    var jpeg = bytes && bytes.length > 3 && bytes[0] === 0xFF && bytes[1] === 0xD8 && bytes[2] === 0xFF;
    // Failed answers and other kinds of body go on at once, without pixels.
    if (!ok || !(png || jpeg) || typeof createImageBitmap !== 'function') { deliver(ok, status, bytes, error, null); return; }
    createImageBitmap(new Blob([bytes]), { premultiplyAlpha: 'none', colorSpaceConversion: 'none' }).then(function(bmp) {
      var pixels = null;
      // A larger picture, say 5000 by 100, still delivers its bytes, but with null pixels.
      if (bmp.width > 0 && bmp.height > 0 && bmp.width <= 4096 && bmp.height <= 4096) {
        var c = document.createElement('canvas');
        c.width = bmp.width; c.height = bmp.height;
        var g = c.getContext('2d');
        g.drawImage(bmp, 0, 0);
        pixels = g.getImageData(0, 0, bmp.width, bmp.height);
      }
      if (bmp.close) bmp.close();
      deliver(ok, status, bytes, error, pixels);
    }).catch(function() { deliver(ok, status, bytes, error, null); });
  };
  var controller = new AbortController();
  var timedOut = false;
  var timer = setTimeout(function() { timedOut = true; controller.abort(); }, timeoutMs);
  fetch(url, { method: method, signal: controller.signal, redirect: 'follow', credentials: 'omit' })
    .then(function(r) {
      // A missing header gives null, which Number turns into 0, so an undeclared length passes
      // here and is held by the running count below.
      var declared = Number(r.headers.get('content-length'));
      if (declared > maxBytes) { controller.abort(); throw new Error('body over the size limit'); }
      var reader = r.body.getReader(), parts = [], total = 0;
      var pump = function() {
        return reader.read().then(function(step) {
          if (step.done) return;
          total += step.value.length;
          // Checked before the chunk is stored: with a limit of 10, chunks of 6 and 5 bytes stop
          // at 11. The catch below looks for the word "limit" in this message to pass it on.
          if (total > maxBytes) { controller.abort(); throw new Error('body over the size limit'); }
          parts.push(step.value);
          return pump();
        });
      };
      return pump().then(function() {
        var all = new Uint8Array(total), at = 0;
        // Chunks of 3 and 2 bytes land at offsets 0 and 3.
        parts.forEach(function(p) { all.set(p, at); at += p.length; });
        // Cleared only once the whole body is in, so the time-out covers the download and not just
        // the headers.
        clearTimeout(timer);
        var ok = r.status >= 200 && r.status < 300;
        // Outside 200 to 299 the body is dropped and the error names the status, as in "HTTP
        // status 404".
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
  // Another transport may have taken over since; clearing its pointer would drop its answers.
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
  // Read as unsigned, since a signed byte above 0x7F would be negative and count as a control
  // character.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

void FetchTransport::perform(const HttpRequest&, HttpResponse& response) {
  response.error = "the browser cannot make a blocking request";
}

void FetchTransport::start(const HttpRequest& request, std::function<void(const HttpResponse&)> done) {
  // A refusal runs the callback before start() returns, so callers must be ready for an answer
  // inside the call.
  if (!isAllowedUrl(request.url) || (request.method != "GET" && request.method != "POST")) {
    HttpResponse refused;
    refused.error = "refused URL (only http and https are allowed)";
    done(refused);
    return;
  }
  gLive = this;
  int id = mNextId++;
  // Filed before the script runs, so the answer finds its callback.
  mPendingMap[id] = std::move(done);
  fz_fetch_start(id, request.url.c_str(), request.method.c_str(), request.timeoutSeconds * 1000,
                 double(request.maxBodyBytes));
}

void FetchTransport::finish(int id, const HttpResponse& response) {
  auto it = mPendingMap.find(id);
  if (it == mPendingMap.end()) return;
  // Taken out of the map before it runs, so the callback can start another request, and a second
  // answer for the same id finds nothing.
  auto done = std::move(it->second);
  mPendingMap.erase(it);
  done(response);
}

}  // namespace fz

extern "C" EMSCRIPTEN_KEEPALIVE void fz_fetch_done(int id, int ok, int status, const char* body, int length,
                                                   const char* error, const uint8_t* pixels, int width, int height) {
  if (!fz::gLive) return;
  fz::HttpResponse r;
  r.ok = ok != 0;
  r.status = status;
  // Assigned by length, so zero bytes inside a body survive.
  if (r.ok) r.body.assign(body, size_t(length));
  if (r.ok && pixels && width > 0 && height > 0) {
    fz::Image img;
    img.width = width;
    img.height = height;
    img.rgba.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    // This has to come before finish(): the callback may ask for the pixels at once, using the
    // same body bytes as the key.
    fz::WebPictureDecoder::remember(r.body, std::move(img));
  }
  r.error = error ? error : "";
  fz::gLive->finish(id, r);
}
