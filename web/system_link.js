// system_link.js: a system in a link's fragment, #system:form=ax-b&n=2&a=4,1;1,3&b=1,2&eps=0.001&method=2&...,
// which no server ever sees, so that it works on the one-file page opened
// from a file too. Every number is written in the shortest text that reads
// back to the same double (String of the number, and -0 as -0).
(function () {
  'use strict';

  const answers = window.itersolveAnswers;
  const kPrefix = 'system:';
  const kNorms = ['k', 'm', 'l'];
  const kStarts = ['b', '0'];

  function exact(text) {
    const value = answers.real(text);
    return Object.is(value, -0) ? '-0' : String(value);
  }

  // The fragment (with its #) of system s, whose every number the program takes.
  function encode(s) {
    const fields = [
      ['form', s.form], ['n', String(s.N)],
      ['a', s.a.map((row) => row.map(exact).join(',')).join(';')],
      ['b', s.b.map(exact).join(',')],
      ['eps', exact(s.eps)], ['method', String(s.method)],
      ['norm', s.norm], ['details', s.details ? '1' : '0'], ['reorder', s.reorder ? '1' : '0'], ['start', s.start],
    ];
    // Numbers, commas and semicolons stand as they are in a fragment: the link stays readable.
    return '#' + kPrefix + fields.map(([key, value]) => `${key}=${value}`).join('&');
  }

  // The system in fragment hash, or null when it holds none; { broken: true }
  // when it holds one that does not read whole.
  function decode(hash) {
    const text = hash.replace(/^#/, '');
    if (!text.startsWith(kPrefix)) return null;
    const fields = {};
    for (const pair of text.slice(kPrefix.length).split('&')) {
      const at = pair.indexOf('=');
      if (at < 0) continue;
      try { fields[pair.slice(0, at)] = decodeURIComponent(pair.slice(at + 1)); } catch { return { broken: true }; }
    }
    const N = answers.integer(fields.n || '');
    const eps = answers.takes.precision(fields.eps || '');
    const rows = (fields.a || '').split(';').map((row) => row.split(','));
    const b = (fields.b || '').split(',');
    const method = Number(fields.method);
    const numbers = [...rows.flat(), ...b];
    if (!(N >= 1 && N <= answers.kCapacity) || eps === null || !['ax-b', 'x'].includes(fields.form) ||
        rows.length !== N || rows.some((row) => row.length !== N) || b.length !== N ||
        numbers.some((value) => answers.real(value) === null) || !(method === 1 || method === 2)) {
      return { broken: true };
    }
    return {
      form: fields.form, N, eps: fields.eps, a: rows, b, method,
      norm: kNorms.includes(fields.norm) ? fields.norm : 'k',
      details: fields.details !== '0', reorder: fields.reorder === '1',
      start: kStarts.includes(fields.start) ? fields.start : 'b',
    };
  }

  window.itersolveLink = { encode, decode, exact };
})();
