// The page's side of the browser backend (WebBackend.cpp). Runs on the page's thread: it draws
// the frames the app posts, queues DOM events for the app's next poll, plays the mixer's ring
// through Web Audio and keeps the data folder in IndexedDB.
Module.quillory = (function () {
  var shared = 0, canvas = null, presenter = null, audio = null, queue = [], clip = '';
  var flushing = false, again = false, listeners = [];
  // Per drawn frame, in ms: intervals between drawn frames; work, from the app's poll to its
  // present; shown, from the poll until the page has drawn it.
  var stats = { frames: 0, firstFrame: 0, last: 0, intervals: [], work: [], shown: [], flushes: 0, flushErrors: 0 };

  function views() {
    if (HEAPU8.buffer !== wasmMemory.buffer) updateGlobalBufferAndViews(wasmMemory.buffer);
  }
  function field(text) { return String(text).replace(/[\t\n\r]/g, ' '); }
  function push(line) { queue.push(line); }
  // A malloc'd UTF-8 copy for the app to free.
  function text(s) {
    var size = lengthBytesUTF8(s) + 1, p = _malloc(size);
    stringToUTF8(s, p, size);
    return p;
  }
  function record(list, value) { list.push(value); if (list.length > 4000) list.shift(); }

  // Canvas pixels of a client position.
  function at(e) {
    var r = canvas.getBoundingClientRect();
    var x = (e.clientX - r.left) * canvas.width / Math.max(1, r.width);
    var y = (e.clientY - r.top) * canvas.height / Math.max(1, r.height);
    return x.toFixed(2) + '\t' + y.toFixed(2);
  }

  function on(target, type, fn, options) {
    target.addEventListener(type, fn, options);
    listeners.push([target, type, fn, options]);
  }

  function wake() {
    if (audio && audio.context.state === 'suspended') audio.context.resume();
  }

  function listen() {
    var buttons = { 0: 0, 2: 1, 1: 2 };
    on(canvas, 'pointermove', function (e) { if (e.pointerType !== 'touch') push('m\t' + at(e)); });
    on(canvas, 'pointerdown', function (e) {
      if (e.pointerType === 'touch' || !(e.button in buttons)) return;
      canvas.setPointerCapture(e.pointerId);
      canvas.focus();
      wake();
      push('d\t' + buttons[e.button] + '\t' + at(e));
      e.preventDefault();
    });
    on(canvas, 'pointerup', function (e) {
      if (e.pointerType === 'touch' || !(e.button in buttons)) return;
      push('u\t' + buttons[e.button] + '\t' + at(e));
    });
    on(canvas, 'contextmenu', function (e) { e.preventDefault(); });
    on(canvas, 'wheel', function (e) {
      var per = e.deltaMode === 0 ? 100 : e.deltaMode === 1 ? 3 : 1;
      push('w\t' + (-e.deltaY / per).toFixed(4));
      e.preventDefault();
    }, { passive: false });
    var phases = { touchstart: 'b', touchmove: 'm', touchend: 'e', touchcancel: 'c' };
    Object.keys(phases).forEach(function (type) {
      on(canvas, type, function (e) {
        wake();
        for (var i = 0; i < e.changedTouches.length; i++) {
          var t = e.changedTouches[i];
          push('t\t' + phases[type] + '\t' + (t.identifier & 0x7fffffff) + '\t' + at(t));
        }
        e.preventDefault();
      }, { passive: false });
    });
    function key(down) {
      return function (e) {
        if (e.ctrlKey || e.metaKey) return;  // the browser's own shortcuts
        wake();
        push('k\t' + (down ? 1 : 0) + '\t' + field(e.code) + '\t' + (e.repeat ? 1 : 0));
        if (down && [...e.key].length === 1) push('c\t' + field(e.key));
        e.preventDefault();
      };
    }
    on(window, 'keydown', key(true));
    on(window, 'keyup', key(false));
    on(window, 'focus', function () { push('f\t1'); });
    on(window, 'blur', function () { push('f\t0'); });
    on(document, 'visibilitychange', function () { push('p\t' + (document.hidden ? 1 : 0)); });
    on(document, 'paste', function (e) { if (e.clipboardData) clip = e.clipboardData.getData('text/plain'); });
  }

  // 2D: the rows are copied into an ImageData (image data takes no views of shared memory).
  function Canvas2D() {
    var g = canvas.getContext('2d', { alpha: false }), image = null;
    this.name = '2d';
    this.draw = function (p, w, h) {
      if (!image || image.width !== w || image.height !== h) image = g.createImageData(w, h);
      image.data.set(HEAPU8.subarray(p, p + w * h * 4));
      g.putImageData(image, 0, 0);
    };
  }

  // WebGL: the rows go up as a texture, turned over on the way since GL counts rows bottom up.
  function CanvasGL() {
    var gl = canvas.getContext('webgl', { alpha: false, antialias: false, depth: false, preserveDrawingBuffer: true });
    if (!gl) throw new Error('no WebGL');
    function shader(type, text) {
      var s = gl.createShader(type);
      gl.shaderSource(s, text);
      gl.compileShader(s);
      return s;
    }
    var prog = gl.createProgram();
    gl.attachShader(prog, shader(gl.VERTEX_SHADER,
      'attribute vec2 p; varying vec2 t; void main() { t = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }'));
    gl.attachShader(prog, shader(gl.FRAGMENT_SHADER,
      'precision mediump float; varying vec2 t; uniform sampler2D s; void main() { gl_FragColor = texture2D(s, t); }'));
    gl.linkProgram(prog);
    gl.useProgram(prog);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    var loc = gl.getAttribLocation(prog, 'p');
    gl.enableVertexAttribArray(loc);
    gl.vertexAttribPointer(loc, 2, gl.FLOAT, false, 0, 0);
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, true);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    var tw = 0, th = 0, copy = null;
    this.name = 'webgl';
    this.draw = function (p, w, h) {
      var n = w * h * 4;
      if (!copy || copy.length !== n) copy = new Uint8Array(n);
      copy.set(HEAPU8.subarray(p, p + n));  // WebGL takes no views of shared memory
      if (tw !== w || th !== h) {
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, copy);
        tw = w; th = h;
      } else {
        gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, copy);
      }
      gl.viewport(0, 0, canvas.width, canvas.height);
      gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    };
  }

  function tick(now) {
    if (!shared) return;
    requestAnimationFrame(tick);
    views();
    var s = shared >> 2;
    if (Atomics.compareExchange(HEAP32, s, 1, 2) !== 1) return;
    var w = HEAP32[s + 1], h = HEAP32[s + 2], p = HEAPU32[s + 3];
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
    presenter.draw(p, w, h);
    var done = performance.now();
    if (!stats.frames) stats.firstFrame = done;
    else record(stats.intervals, now - stats.last);
    var begun = HEAPF64[(shared + 32) >> 3];
    record(stats.work, HEAPF64[(shared + 40) >> 3] - begun);
    record(stats.shown, done - begun);
    stats.last = now;
    stats.frames++;
    Atomics.store(HEAP32, s, 0);
    Atomics.notify(HEAP32, s);
  }

  function startAudio() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context = new Context();
    var node = context.createScriptProcessor(2048, 0, 2);
    node.onaudioprocess = function (e) {
      views();
      var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
      var s = shared >> 2, size = HEAP32[s + 4], ring = HEAPU32[s + 5] >> 2;
      var write = HEAPU32[s + 6], read = Atomics.load(HEAPU32, s + 7);
      var n = Math.min(left.length, (write - read) >>> 0);
      for (var i = 0; i < left.length; i++) {
        if (i < n) {
          var k = ring + ((read + i) % size) * 2;
          left[i] = HEAPF32[k]; right[i] = HEAPF32[k + 1];
        } else {
          left[i] = 0; right[i] = 0;
        }
      }
      Atomics.store(HEAPU32, s + 7, (read + n) >>> 0);
    };
    node.connect(context.destination);
    audio = { context: context, node: node };
    return context.sampleRate;
  }

  return {
    stats: stats,
    // Mounts IndexedDB at the data folder and reads it in; sets the flag to 1 (or 2 on failure).
    mount: function (folder, flag) {
      function done(ok) { views(); Atomics.store(HEAP32, flag >> 2, ok ? 1 : 2); Atomics.notify(HEAP32, flag >> 2); }
      try {
        FS.mkdirTree(folder);
        FS.mount(IDBFS, {}, folder);
        FS.syncfs(true, function (err) {
          if (err) console.warn('quillory: reading the browser storage failed: ' + err);
          done(!err);
        });
      } catch (e) {
        console.warn('quillory: no browser storage: ' + e);
        done(false);
      }
    },
    start: function (sharedAddress, width, height) {
      shared = sharedAddress;
      canvas = Module.canvas || document.getElementById('canvas');
      canvas.width = width;
      canvas.height = height;
      var want = new URLSearchParams(location.search).get('present');
      try {
        presenter = want === 'webgl' ? new CanvasGL() : new Canvas2D();
      } catch (e) {
        presenter = new Canvas2D();
      }
      listen();
      requestAnimationFrame(tick);
      try {
        return startAudio();
      } catch (e) {
        console.warn('quillory: no audio: ' + e);
        return 0;
      }
    },
    stop: function () {
      shared = 0;
      listeners.forEach(function (l) { l[0].removeEventListener(l[1], l[2], l[3]); });
      listeners = [];
      if (audio) audio.context.close();
      audio = null;
    },
    resize: function (width, height) { canvas.width = width; canvas.height = height; },
    // The queued events as one malloc'd UTF-8 string for the app to free; 0 when none.
    drain: function () {
      if (!queue.length) return 0;
      var lines = queue.join('\n');
      queue = [];
      return text(lines);
    },
    // Writes the data folder back to IndexedDB; one write at a time, the latest changes last.
    flush: function () {
      if (flushing) { again = true; return; }
      flushing = true;
      FS.syncfs(false, function (err) {
        flushing = false;
        if (err) {
          stats.flushErrors++;
          var reason = err && err.message ? err.message : String(err);
          push('h\t\tSaveFailedFromBrowser\t' + field(reason));
        } else {
          stats.flushes++;
        }
        if (again) { again = false; Module.quillory.flush(); }
      });
    },
    idle: function () { return !flushing && !again; },
    // A host message for the app, as a native host would send it.
    send: function (target, message, argument) {
      push('h\t' + field(target || '') + '\t' + field(message) + '\t' + field(argument || ''));
    },
    clipboard: function () { return text(clip); },
    arguments: function () { return text((Module.arguments || []).map(field).join('\n')); },
    // 1 when the system clipboard took the request (the page keeps its own copy either way).
    copy: function (text) {
      clip = text;
      if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
      navigator.clipboard.writeText(text).catch(function () {});
      return 1;
    },
    open: function (url) { return window.open(url, '_blank', 'noopener') ? 1 : 0; },
    presenter: function () { return presenter ? presenter.name : ''; },
    // Stereo frames Web Audio has taken from the mixer so far.
    audioPlayed: function () { views(); return shared ? Atomics.load(HEAPU32, (shared >> 2) + 7) : 0; },
  };
})();
