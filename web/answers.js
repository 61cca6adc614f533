// answers.js: the answers as the program takes them: a word as each item of
// its dialogue accepts it (numbers.cpp, words.cpp), why a number would be
// refused and how to mend it, and the dialogue's order followed through the
// words a run is handed, so that a system typed in the dialogue is known to
// the page as it was typed.
(function () {
  'use strict';

  const kCapacity = 10;     // the largest N the program takes
  const kMaxDecimals = 9;   // eps is 1, 0.1, ..., 1e-9
  // The words of formatted input: the classic locale's white space.
  const kWordSpace = /[ \t\n\v\f\r]+/;
  const kByteOrderMark = '\ufeff';

  // [+|-]digits[.digits][(e|E)[+|-]digits], digits on one side of the point
  // at least; a plus only before a digit or the point.
  const kDecimalReal = /^(?:\+(?=[\d.])|-)?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$/;
  const kInteger = /^[+-]?\d+$/;

  // The double the program reads from word, or null where it refuses it:
  // not a decimal real, past the range of doubles, or a nonzero number that
  // underflows to zero.
  function real(word) {
    if (!kDecimalReal.test(word)) return null;
    const value = Number(word);
    if (!Number.isFinite(value)) return null;
    if (value === 0 && /[1-9]/.test(word.split(/[eE]/)[0])) return null;
    return value;
  }

  // An int as from_chars reads it, or null.
  function integer(word) {
    if (!kInteger.test(word)) return null;
    const value = Number(word.replace(/^\+/, ''));
    return value >= -2147483648 && value <= 2147483647 ? value : null;
  }

  // eps's decimals d, where eps * 10^d is exactly 1 multiplying by ten d
  // times, as the program counts them; -1 for every other eps.
  function decimalCount(eps) {
    let e = eps;
    for (let d = 0; d <= kMaxDecimals; d++) {
      if (e === 1) return d;
      e = e * 10;
    }
    return -1;
  }

  const takes = {
    size: (word) => { const n = integer(word); return n !== null && n <= kCapacity ? n : null; },
    precision: (word) => { const eps = real(word); return eps !== null && decimalCount(eps) >= 0 ? eps : null; },
    real,
    method: integer,
  };

  // The ten values of eps, as the shortest text of each double.
  const kPrecisions = Array.from({ length: kMaxDecimals + 1 }, (_, d) => String(Number('1e-' + d)));

  // ---- A number typed in a cell ----------------------------------------------

  // What a cell's text would need to be a number the program takes:
  // null when it takes it as it is, else { reason, fix }, fix being the
  // mended text where a comma or a typographic minus is all that is wrong.
  function problem(text) {
    const word = text.trim();
    if (word === '') return { reason: 'клетка пуста', fix: null };
    if (kWordSpace.test(word) || /[\u00a0\u2007\u202f]/.test(word)) {
      return { reason: 'в клетке должно быть одно число, без пробелов внутри', fix: null };
    }
    if (real(word) !== null) return null;
    const mended = mend(word);
    if (mended !== word && real(mended) !== null) {
      const why = [];
      if (/,/.test(word)) why.push('десятичный разделитель — точка, а не запятая');
      if (/[\u2212\u2012\u2013\u2014]/.test(word)) why.push('минус пишется знаком «-» (дефисом), а не «−» или «–»');
      return { reason: why.join('; '), fix: mended };
    }
    if (/^[+-]?(inf|infinity|nan)$/i.test(word)) {
      return { reason: 'бесконечность и NaN не вводятся: нужно конечное десятичное число', fix: null };
    }
    if (/^[+-]?0[xX]/.test(word)) return { reason: 'шестнадцатеричная запись не принимается', fix: null };
    if (kDecimalReal.test(word)) {
      return Number.isFinite(Number(word))
        ? { reason: 'число так мало, что в double оно стало бы нулём', fix: null }
        : { reason: 'число по модулю больше наибольшего double (около 1.8e308)', fix: null };
    }
    return { reason: 'это не десятичное число; пример записи: -1.5, 0.25, 2e-3', fix: null };
  }

  // A decimal comma made a point, a typographic minus or dash a hyphen-minus.
  function mend(word) {
    return word.replace(/[\u2212\u2012\u2013\u2014]/g, '-').replace(/(\d|^|[-+]),(?=\d)/g, '$1.');
  }

  // ---- The dialogue followed -------------------------------------------------

  // Follows the words handed to a run through the dialogue's items: size,
  // eps, the N x N matrix by rows, the N free terms, the method (asked
  // again for a code that is neither 1 nor 2). fromAxB: A·x = b, where a
  // zero on the diagonal ends the dialogue after the matrix. typed() gives
  // what is known so far: { N, eps, a, b, method } with each number as it
  // was typed.
  class Follower {
    constructor(fromAxB) {
      this.fromAxB = fromAxB;
      this.rest = '';
      this.start = true;
      this.N = null; this.eps = null; this.a = []; this.b = []; this.method = null;
      this.done = false;
    }

    // Text handed to the program; a word is taken once the white space after it has come.
    feed(text) {
      if (this.done) return;
      this.rest += text;
      const words = this.rest.split(kWordSpace);
      this.rest = words.pop();
      for (const word of words) if (word !== '') this.word(word);
    }

    word(word) {
      if (this.done) return;
      if (this.start && word.startsWith(kByteOrderMark)) word = word.slice(1);
      this.start = false;
      if (word === '') return;
      if (this.N === null) {
        if (takes.size(word) !== null) this.N = takes.size(word);
      } else if (this.eps === null) {
        if (takes.precision(word) !== null) this.eps = word;
      } else if (this.a.length < Math.max(this.N, 0) ** 2) {
        if (real(word) !== null) this.a.push(word);
        if (this.fromAxB && this.a.length === this.N ** 2 && this.zeroOnDiagonal()) this.done = true;
      } else if (this.b.length < Math.max(this.N, 0)) {
        if (real(word) !== null) this.b.push(word);
      } else {
        const code = integer(word);
        if (code !== null) this.method = code;
        if (code === 1 || code === 2) this.done = true;
      }
    }

    zeroOnDiagonal() {
      for (let i = 0; i < this.N; i++) if (real(this.a[i * this.N + i]) === 0) return true;
      return false;
    }

    typed() {
      const N = this.N, a = [];
      for (let i = 0; N !== null && i < N && this.a.length === N * N; i++) a.push(this.a.slice(i * N, (i + 1) * N));
      return { N, eps: this.eps, a: this.a.length === (N || 0) ** 2 ? a : null,
               b: this.b.length === (N || 0) && N !== null ? this.b.slice() : null, method: this.method };
    }
  }

  window.itersolveAnswers = { real, integer, decimalCount, takes, problem, mend, Follower, kPrecisions, kCapacity };
})();
