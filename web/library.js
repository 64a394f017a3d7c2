// JavaScript the program links (--js-library): the page's side of engine/platform/*_web.cpp.
mergeInto(LibraryManager.library, {
  // What SDL2's browser code calls by name.
  ng_web_page_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  ng_web_page_deps: function () {},

  // One transfer through fetch: the body is read in parts and given up past maxBytes, the whole
  // transfer past timeoutMs; ng_http_done reports back (error "larger", "cancelled", "timed out").
  // The strings are read at once, before the caller frees them.
  ng_http_start: function (id, method, url, body, bodyLength, type, timeoutMs, maxBytes) {
    var init = { method: UTF8ToString(method), redirect: 'follow', cache: 'no-store' };
    var address = UTF8ToString(url);
    if (bodyLength >= 0) {
      init.body = HEAPU8.slice(body, body + bodyLength);
      init.headers = { 'Content-Type': UTF8ToString(type) };
    }
    var control = new AbortController();
    init.signal = control.signal;
    var why = '';
    Module.ngHttp = Module.ngHttp || {};
    Module.ngHttp[id] = function () { why = 'cancelled'; control.abort(); };
    var timer = timeoutMs > 0 ? setTimeout(function () { why = 'timed out'; control.abort(); }, timeoutMs) : 0;
    function finish(status, bytes, error, retryAfter) {
      clearTimeout(timer);
      if (!Module.ngHttp[id]) return;  // cancelled: nobody waits
      delete Module.ngHttp[id];
      var n = bytes ? bytes.length : 0;
      var p = _malloc(n + 1);
      if (n) HEAPU8.set(bytes, p);
      var e = error ? allocateUTF8(error) : 0;
      _ng_http_done(id, status, p, n, e, retryAfter);
      _free(p);
      if (e) _free(e);
    }
    fetch(address, init).then(function (response) {
      var retry = -1;
      var header = response.headers.get('Retry-After');
      if (header !== null && /^\s*\d+\s*$/.test(header)) retry = parseInt(header, 10);
      var reader = response.body ? response.body.getReader() : null;
      var chunks = [], total = 0;
      function done() {
        var all = new Uint8Array(total), at = 0;
        chunks.forEach(function (c) { all.set(c, at); at += c.length; });
        finish(response.status, all, '', retry);
      }
      function next() {
        if (!reader) return done();
        return reader.read().then(function (part) {
          if (part.done) return done();
          total += part.value.length;
          if (total > maxBytes) {
            why = 'too large';
            control.abort();
            return finish(response.status, null, 'larger', retry);
          }
          chunks.push(part.value);
          return next();
        });
      }
      return next();
    }).catch(function (error) {
      finish(0, null, why || String((error && error.message) || error), -1);
    });
  },

  ng_http_cancel: function (id) {
    if (Module.ngHttp && Module.ngHttp[id]) Module.ngHttp[id]();
  },

  // The page's local storage; 0 (missing or unavailable) or a malloc'd string the caller frees.
  ng_local_storage_get: function (key) {
    try {
      var v = window.localStorage.getItem(UTF8ToString(key));
      return v === null ? 0 : allocateUTF8(v);
    } catch (e) {
      return 0;
    }
  },

  ng_local_storage_set: function (key, value) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // Calls into the page (web/index.html), which may leave any of them out.
  ng_page_call: function (what, value) {
    var name = UTF8ToString(what);
    if (Module[name]) Module[name](value);
  },
});
