// chart.js: a run's history drawn: d against k on a log scale, the bound,
// one curve for each method compared, and in words how each run ended. The
// drawing is made at the size it is shown, so that its text is as large on
// a phone as on a laptop; numbers get as many digits as it takes to tell the
// last change from the bound.
(function () {
  'use strict';

  const kSvg = 'http://www.w3.org/2000/svg';
  const kMethods = { 1: 'Простая итерация', 2: 'Метод Зейделя' };
  const kMostPoints = 2000;   // a curve's points drawn; a longer history is thinned for the curve alone
  const kLinearUpTo = 10000;  // passes drawn on a linear k axis; beyond it k is on a log scale too
  const kDecadeHeight = 18;   // px between decades of d, so that each has its label
  const kMostLabels = 40;     // decades labelled one by one; an overflow's hundreds every few
  const kFont = 12;           // px, the text's size as shown
  const kCharWidth = 7.2;     // px, a digit at that size, near enough for the layout

  // ---- Numbers as text -----------------------------------------------------

  // p significant digits, with no trailing zeros: 0.00112, 1e-16, 1.5e+6.
  function number(value, p) {
    if (value === 0) return '0';
    if (Number.isNaN(value)) return 'NaN';
    if (!Number.isFinite(value)) return value > 0 ? '∞' : '−∞';
    let text = value.toPrecision(p);
    const [mantissa, exponent] = text.split('e');
    text = mantissa.includes('.') ? mantissa.replace(/0+$/, '').replace(/\.$/, '') : mantissa;
    return (exponent !== undefined ? text + 'e' + exponent : text).replace('-', '−');
  }

  // The fewest digits, three or more, at which last and bound read apart.
  function digitsToTell(last, bound) {
    if (!(last > 0 && bound > 0 && Number.isFinite(last) && Number.isFinite(bound))) return 3;
    for (let p = 3; p < 17; p++) if (number(last, p) !== number(bound, p)) return p;
    return 17;
  }

  // A whole number in groups of three: 206 784 830.
  function grouped(n) {
    return String(n).replace(/\B(?=(\d{3})+(?!\d))/g, '\u00a0');
  }

  const kSuperscripts = { '-': '⁻', 0: '⁰', 1: '¹', 2: '²', 3: '³', 4: '⁴', 5: '⁵', 6: '⁶', 7: '⁷', 8: '⁸', 9: '⁹' };
  function decade(power) {
    return power === 0 ? '1' : power === 1 ? '10' : '10' + String(power).replace(/./g, (c) => kSuperscripts[c]);
  }

  function plural(n, one, few, many) {
    const tens = n % 100, ones = n % 10;
    if (tens >= 11 && tens <= 14) return many;
    if (ones === 1) return one;
    return ones >= 2 && ones <= 4 ? few : many;
  }

  function passes(n) { return grouped(n) + ' ' + plural(n, 'проход', 'прохода', 'проходов'); }

  // ---- Words ---------------------------------------------------------------

  // How the run ended, in a sentence, and its numbers with digits p.
  function ending(h, p) {
    const last = h.points[h.points.length - 1], k = grouped(last[0]), d = number(last[1], p);
    switch (h.ending) {
      case 'met':
        return `на проходе ${k} изменение d = ${d} стало меньше границы ${number(h.bound, p)}: ` +
               'правило остановки выполнено.';
      case 'stopped':
        return `на проходе ${k} X перестал меняться: в арифметике double изменение стало 0, а до того d так ` +
               `и не опустилось ниже границы ${number(h.bound, p)}. Это предел точности чисел double; он не ` +
               'гарантирует, что X отстоит от решения меньше чем на eps.';
      case 'interrupted':
        return `счёт прерван на проходе ${k}; изменение было ${d}, граница ${number(h.bound, p)} ` +
               'не достигнута.';
      case 'overflow':
        return `на проходе ${k} числа переполнились (изменение ${d}): итерации расходятся, ` +
               'граница не достигнута.';
      case 'cycle':
        return `на проходе ${k} X повторился в точности: итерации зациклились и границу ` +
               `${number(h.bound, p)} не достигнут никогда.`;
      default:
        return `последний проход ${k}, изменение ${d}.`;
    }
  }

  // A curve's name: the method, or what the page calls the run (h.label).
  const nameOf = (h) => h.label || kMethods[h.method];

  function describe(h) {
    const p = digitsToTell(h.points[h.points.length - 1][1], h.bound);
    return `${nameOf(h)}: ${passes(h.points[h.points.length - 1][0])}; ${ending(h, p)}`;
  }

  // ---- Drawing -------------------------------------------------------------

  function node(name, attributes, parent, text) {
    const element = document.createElementNS(kSvg, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
    if (text !== undefined) element.textContent = text;
    if (parent) parent.appendChild(element);
    return element;
  }

  const positive = (value) => value > 0 && Number.isFinite(value);
  // A curve's colour and dashes: the page's h.kind, or its method's.
  const kindOf = (h) => h.kind || (h.method === 1 ? 'simple' : 'seidel');

  // True when the histories hold a d that can be drawn on a log scale: a
  // positive, finite one (a d of 0 is marked at the axis' foot beside them).
  function drawable(histories) {
    return histories.some((h) => h.points.some((p) => positive(p[1])));
  }

  // Draws the histories (the newest last) into the figure's parts:
  // { svg, box, legend, caption }. False, with nothing drawn, when no d can be.
  function draw(parts, histories) {
    const { svg, box, legend, caption } = parts;
    svg.replaceChildren();
    legend.replaceChildren();
    caption.textContent = '';
    if (!drawable(histories)) return false;

    // The range of d: every decade the curves and the bound span.
    let kMax = 1, low = Infinity, high = -Infinity;
    for (const h of histories) {
      for (const [k, d] of h.points) {
        kMax = Math.max(kMax, k);
        if (positive(d)) { low = Math.min(low, Math.log10(d)); high = Math.max(high, Math.log10(d)); }
      }
      if (positive(h.bound)) {
        low = Math.min(low, Math.log10(h.bound));
        high = Math.max(high, Math.log10(h.bound));
      }
    }
    if (!Number.isFinite(low)) { low = -1; high = 1; }
    // Whole decades, with room to tell a curve from the axis it would touch.
    low = Math.floor(low - 0.15);
    high = Math.max(Math.ceil(high + 0.15), low + 1);
    const decades = high - low, labelEvery = Math.ceil(decades / kMostLabels);

    // The size shown, so that 12 px of text is 12 px on the screen.
    const width = Math.max(280, Math.round(box.clientWidth || 760));
    const logK = kMax > kLinearUpTo;
    const kTicks = [];
    if (logK) {
      for (let j = 0; 10 ** j <= kMax; j++) kTicks.push(10 ** j);
    } else {
      const room = width - 100, labelWidth = grouped(kMax).length * kCharWidth + 16;
      const most = Math.max(2, Math.floor(room / labelWidth));
      let step = 1;
      for (let scale = 1; step * most < kMax - 1; scale *= 10) {
        step = [1, 2, 5].map((m) => m * scale).find((s) => s * most >= kMax - 1) || 10 * scale;
      }
      kTicks.push(1);
      for (let k = step; k <= kMax; k += step) if (k > 1) kTicks.push(k);
    }
    const widest = Math.max(...kTicks.map((k) => grouped(k).length)) * kCharWidth;
    const left = 12 + kFont + 8 + Math.max(...[low, high].map((lg) => decade(lg).length)) * kCharWidth + 6;
    const right = Math.max(16, widest / 2 + 4);
    const plotWidth = width - left - right;
    const tilted = logK && kTicks.length > 1 && plotWidth / (kTicks.length - 1) < widest + 8;
    const top = 10, bottom = (tilted ? widest * 0.75 + 14 : 22) + kFont + 14;
    const plotHeight = Math.max(180, Math.min(decades, kMostLabels) * kDecadeHeight);
    const height = top + plotHeight + bottom;
    svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
    svg.setAttribute('width', width);
    svg.setAttribute('height', height);

    const x = logK ? (k) => left + Math.log10(k) / Math.log10(kMax) * plotWidth
                   : (k) => left + (kMax > 1 ? (k - 1) / (kMax - 1) : 0.5) * plotWidth;
    const y = (lg) => top + (high - lg) / decades * plotHeight;
    const foot = top + plotHeight;

    // A grid line at every decade of d, each labelled (an overflow's
    // hundreds of decades every few); the k axis' ticks.
    for (let lg = low; lg <= high; lg += labelEvery) {
      node('line', { class: 'grid', x1: left, x2: left + plotWidth, y1: y(lg), y2: y(lg) }, svg);
      node('text', { x: left - 6, y: y(lg) + 4, 'text-anchor': 'end', class: 'd-label' }, svg, decade(lg));
    }
    for (const k of kTicks) {
      node('line', { class: 'axis', x1: x(k), x2: x(k), y1: foot, y2: foot + 4 }, svg);
      const attributes = tilted
        ? { x: x(k), y: foot + 14, 'text-anchor': 'end', transform: `rotate(-40 ${x(k)} ${foot + 14})` }
        : { x: x(k), y: foot + 18, 'text-anchor': 'middle' };
      attributes.class = 'k-label';
      node('text', attributes, svg, grouped(k));
    }
    node('line', { class: 'axis', x1: left, x2: left, y1: top, y2: foot }, svg);
    node('line', { class: 'axis', x1: left, x2: left + plotWidth, y1: foot, y2: foot }, svg);
    node('text', { x: left + plotWidth / 2, y: height - 8, 'text-anchor': 'middle' }, svg,
         logK ? 'Номер прохода k (логарифмическая шкала)' : 'Номер прохода k');
    const middle = top + plotHeight / 2;
    node('text', { x: 14, y: middle, 'text-anchor': 'middle', transform: `rotate(-90 14 ${middle})` }, svg,
         'Изменение d');

    // The bound of the newest run, the curves, and a d of 0 at the foot.
    const newest = histories[histories.length - 1];
    const p = digitsToTell(newest.points[newest.points.length - 1][1], newest.bound);
    const items = [];
    const targets = [];  // what the pointer can show: [x, y, k, d]
    for (const h of histories) {
      const shown = h.points.filter((q) => positive(q[1]));
      const every = Math.ceil(shown.length / kMostPoints);
      const kept = shown.filter((q, i) => i % every === 0 || i === shown.length - 1);
      const kind = kindOf(h);
      const curve = node('polyline', {
        class: 'curve ' + kind,
        points: kept.map((q) => `${x(q[0]).toFixed(1)},${y(Math.log10(q[1])).toFixed(1)}`).join(' '),
        'data-points': String(h.points.length), 'data-method': String(h.method),
      }, svg);
      node('title', {}, curve, describe(h));
      if (shown.length === 1) {
        node('circle', { class: 'dot ' + kind, r: 4, cx: x(shown[0][0]), cy: y(Math.log10(shown[0][1])),
                         'data-k': String(shown[0][0]) }, svg);
      }
      for (const q of shown) targets.push([x(q[0]), y(Math.log10(q[1])), q[0], q[1]]);
      for (const q of h.points) {
        if (q[1] !== 0) continue;
        const at = x(q[0]);
        node('path', { class: 'zero ' + kind, d: `M${at - 5},${foot - 9} L${at + 5},${foot - 9} L${at},${foot - 1} Z`,
                       'data-k': String(q[0]) }, svg);
        targets.push([at, foot - 5, q[0], 0]);
      }
      items.push([kind, nameOf(h)]);
    }
    if (positive(newest.bound)) {
      const at = y(Math.log10(newest.bound));
      node('line', { class: 'bound', x1: left, x2: left + plotWidth, y1: at, y2: at }, svg);
      items.push(['bound', 'граница: d должно стать меньше ' + number(newest.bound, p)]);
    }
    if (histories.some((h) => h.points.some((q) => q[1] === 0))) items.push(['zero', 'd = 0: X перестал меняться']);
    for (const [kind, text] of items) {
      const item = document.createElement('li');
      const mark = document.createElement('span');
      mark.className = 'swatch ' + kind;
      mark.setAttribute('aria-hidden', 'true');
      item.append(mark, text);
      legend.appendChild(item);
    }

    // The value under the pointer (a mouse, or a finger on a phone), gone
    // when the mouse leaves; a finger's stays when it lifts, to be read.
    const mark = node('circle', { class: 'mark', r: 4, visibility: 'hidden' }, svg);
    const label = node('text', { class: 'tip', visibility: 'hidden', 'text-anchor': 'start' }, svg);
    const pick = (event) => {
      const shownBox = svg.getBoundingClientRect();
      const px = (event.clientX - shownBox.left) * width / shownBox.width;
      const py = (event.clientY - shownBox.top) * height / shownBox.height;
      let best = null, distance = Infinity;
      for (const target of targets) {
        const far = Math.hypot(target[0] - px, target[1] - py);
        if (far < distance) { best = target; distance = far; }
      }
      if (!best) return;
      mark.setAttribute('cx', best[0]);
      mark.setAttribute('cy', best[1]);
      mark.setAttribute('visibility', 'visible');
      label.textContent = `k = ${grouped(best[2])}, d = ${number(best[3], p)}`;
      const labelWidth = label.textContent.length * kCharWidth;
      label.setAttribute('x', best[0] + 8 + labelWidth > width - 4 ? best[0] - 8 - labelWidth : best[0] + 8);
      label.setAttribute('y', Math.max(best[1] - 8, top + kFont));
      label.setAttribute('visibility', 'visible');
    };
    const hide = () => {
      mark.setAttribute('visibility', 'hidden');
      label.setAttribute('visibility', 'hidden');
    };
    svg.onpointermove = pick;
    svg.onpointerdown = pick;
    svg.onpointerleave = (event) => { if (event.pointerType === 'mouse') hide(); };
    svg.onpointercancel = null;
    caption.textContent = histories.map(describe).join(' ');
    return true;
  }

  window.itersolveChart = { draw, drawable, describe, number, digitsToTell, grouped, plural, passes };
})();
