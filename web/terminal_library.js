// terminal_library.js: the program's standard streams in the page, as an
// emscripten JS library. Standard input comes from the terminal widget's
// keyboard, a line at a time: the read waits (Asyncify) until the user has
// typed one. Standard output and error go to the widget byte for byte, as
// they are written, so a prompt shows before its line ends.
mergeInto(LibraryManager.library, {
  fd_read__deps: ['$Asyncify', '$callUserCallback'],
  fd_read__sig: 'iiiii',
  fd_read: function (fd, iov, iovcnt, pnum) {
    if (fd !== 0) return 8;  // EBADF: the program reads nothing else
    var room = 0;
    for (var i = 0; i < iovcnt; i++) room += HEAPU32[(iov + i * 8 + 4) >> 2];
    Asyncify.handleSleep(function (wakeUp) {
      Module['terminal'].read(room).then(function (typed) {
        Module['typed'] = typed;
        // As the runtime's own timers do: an exit on the way is handled.
        callUserCallback(function () { wakeUp(0); });
      });
    });
    if (Asyncify.state !== 0) return 0;  // unwinding: the call is made again once the line is there
    // Rewound: the line is handed over now, into the stack the call was made with.
    var bytes = Module['typed'];
    Module['typed'] = null;
    var at = 0;
    for (var i = 0; i < iovcnt && at < bytes.length; i++) {
      var ptr = HEAPU32[(iov + i * 8) >> 2], len = HEAPU32[(iov + i * 8 + 4) >> 2];
      var n = Math.min(len, bytes.length - at);
      HEAPU8.set(bytes.subarray(at, at + n), ptr);
      at += n;
    }
    HEAPU32[pnum >> 2] = at;  // 0 at the end of input (Ctrl-D)
    return 0;
  },
  fd_write__sig: 'iiiii',
  fd_write: function (fd, iov, iovcnt, pnum) {
    if (fd !== 1 && fd !== 2) return 8;
    var written = 0;
    for (var i = 0; i < iovcnt; i++) {
      var ptr = HEAPU32[(iov + i * 8) >> 2], len = HEAPU32[(iov + i * 8 + 4) >> 2];
      Module['terminal'].write(HEAPU8.slice(ptr, ptr + len));
      written += len;
    }
    HEAPU32[pnum >> 2] = written;
    return 0;
  },
});
