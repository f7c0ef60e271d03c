// The report pane as a virtual list: only the rows in view exist in the page,
// so a report of a million lines shows and scrolls at once. Selection is kept
// as line and column positions in the report, so it survives scrolling and a
// copy takes the selected text from the report itself. For a screen reader
// the pane is a listbox whose rows are options that know their place in the
// whole report; the caret's line is the active one.
'use strict';

// Letters and digits make words, and so does a point between two digits (3.000
// is one word); a run of the same other character (tally marks, blanks) is one
// word too.
function isWordCharacter(text, index) {
  const c = text.charCodeAt(index);
  const digit = (k) => k >= 48 && k <= 57;
  if (digit(c) || (c >= 65 && c <= 90) || (c >= 97 && c <= 122)) return true;
  if (c >= 0xc0 && c <= 0x24f && c !== 0xd7 && c !== 0xf7) return true;
  return text[index] === '.' && index > 0 && index + 1 < text.length &&
    digit(text.charCodeAt(index - 1)) && digit(text.charCodeAt(index + 1));
}

function sameWord(text, a, b) {
  const aInWord = isWordCharacter(text, a);
  const bInWord = isWordCharacter(text, b);
  if (aInWord || bInWord) return aInWord && bInWord;
  return text[a] === text[b];
}

const isBlank = (c) => c === ' ' || c === '\t';

/** The word that holds the character at `column` (the last one past the end): {begin, end}. */
function wordAround(text, column) {
  if (text.length === 0) return { begin: 0, end: 0 };
  const at = Math.min(column, text.length - 1);
  const word = { begin: at, end: at + 1 };
  while (word.begin > 0 && sameWord(text, word.begin - 1, at)) word.begin--;
  while (word.end < text.length && sameWord(text, word.end, at)) word.end++;
  return word;
}

class ReportView {
  constructor(pane) {
    this.pane = pane;
    this.rowHeight = 13;
    // Browsers cap an element's height; longer reports map the scroll range
    // onto their lines instead of giving every line its own pixels.
    this.maximumExtent = 8000000;
    this.extent = document.createElement('div');
    this.extent.className = 'extent';
    this.extent.setAttribute('role', 'presentation');
    pane.append(this.extent);
    this.report = null;
    this.rows = new Map(); // line index → row element
    this.selection = null; // {anchor: {line, column}, focus: {line, column}}
    this.caret = { line: 0, column: 0 };
    this.dragging = false;
    this.measure = document.createElement('canvas').getContext('2d');

    pane.addEventListener('scroll', () => this.render());
    pane.addEventListener('mousedown', (event) => this.mouseDown(event));
    pane.addEventListener('dblclick', (event) => {
      if (this.report && event.target !== pane) this.selectWordAt(this.positionAt(event));
    });
    document.addEventListener('mousemove', (event) => this.mouseMove(event));
    document.addEventListener('mouseup', () => {
      this.dragging = false;
    });
    pane.addEventListener('keydown', (event) => this.keyDown(event));
    document.addEventListener('copy', (event) => this.copy(event));
  }

  get lineCount() {
    return this.report ? this.report.lineCount : 0;
  }

  /** Shows a whole report (a Tvime.Report), scrolled to its top. */
  show(report) {
    this.report = report;
    this.selection = null;
    this.caret = { line: 0, column: 0 };
    for (const row of this.rows.values()) row.remove();
    this.rows.clear();
    const natural = report.lineCount * this.rowHeight;
    this.extent.style.height = Math.min(natural, this.maximumExtent) + 'px';
    this.extent.style.width = this.widestLine() + 'px';
    this.pane.dataset.lineCount = String(report.lineCount);
    this.pane.scrollTop = 0;
    this.pane.scrollLeft = 0;
    this.render();
  }

  // The width of the longest line in the pane's font, for the horizontal scroll bar.
  widestLine() {
    const report = this.report;
    let longest = -1;
    let length = -1;
    for (let i = 0; i < report.lineCount; i++) {
      const size = report.ends[i] - report.lineStart(i);
      if (size > length) {
        length = size;
        longest = i;
      }
    }
    if (longest < 0) return 0;
    this.measure.font = getComputedStyle(this.pane).font;
    return Math.ceil(this.measure.measureText(report.line(longest)).width) + 8;
  }

  // The (fractional) line at the top of the view.
  topLine() {
    const pane = this.pane;
    const scrollRange = this.extent.offsetHeight - pane.clientHeight;
    const lineRange = this.lineCount - pane.clientHeight / this.rowHeight;
    if (this.lineCount * this.rowHeight <= this.maximumExtent || scrollRange <= 0)
      return pane.scrollTop / this.rowHeight;
    return (pane.scrollTop / scrollRange) * Math.max(0, lineRange);
  }

  render() {
    if (!this.report) return;
    const top = this.topLine();
    const first = Math.max(0, Math.floor(top));
    const visible = Math.ceil(this.pane.clientHeight / this.rowHeight) + 1;
    const last = Math.min(this.lineCount - 1, first + visible);
    for (const [line, row] of this.rows)
      if (line < first || line > last) {
        row.remove();
        this.rows.delete(line);
      }
    for (let line = first; line <= last; line++) {
      let row = this.rows.get(line);
      if (!row) {
        row = document.createElement('div');
        row.className = 'row';
        row.id = `${this.pane.id}-line-${line}`;
        row.setAttribute('role', 'option');
        row.setAttribute('aria-setsize', String(this.lineCount));
        row.setAttribute('aria-posinset', String(line + 1));
        row.dataset.line = String(line);
        row.textContent = this.report.line(line);
        if (!row.textContent) row.setAttribute('aria-label', 'Tom linje');
        this.rows.set(line, row);
        this.extent.append(row);
      }
      row.style.top = this.pane.scrollTop + (line - top) * this.rowHeight + 'px';
    }
    this.paintSelection();
    this.markCaret();
  }

  // The caret's line is the listbox's active option, and each row says
  // whether it lies in the selection.
  markCaret() {
    const selected = this.orderedSelection();
    for (const [line, row] of this.rows) {
      const inSelection = !!selected && line >= selected[0].line && line <= selected[1].line;
      row.setAttribute('aria-selected', inSelection || line === this.caret.line ? 'true' : 'false');
      row.classList.toggle('caret', line === this.caret.line);
    }
    const active = this.rows.get(this.caret.line);
    if (active) this.pane.setAttribute('aria-activedescendant', active.id);
    else this.pane.removeAttribute('aria-activedescendant');
  }

  // How many whole lines the view shows.
  linesInView() {
    return Math.max(1, Math.floor(this.pane.clientHeight / this.rowHeight) - 1);
  }

  // Scrolls so that `line` lies in the view, moving as little as it can.
  scrollToLine(line) {
    const top = this.topLine();
    const shown = this.linesInView();
    let wanted = top;
    if (line < top) wanted = line;
    else if (line > top + shown - 1) wanted = line - shown + 1;
    if (wanted === top) return;
    const pane = this.pane;
    const scrollRange = this.extent.offsetHeight - pane.clientHeight;
    const lineRange = this.lineCount - pane.clientHeight / this.rowHeight;
    if (this.lineCount * this.rowHeight <= this.maximumExtent || scrollRange <= 0 || lineRange <= 0)
      pane.scrollTop = wanted * this.rowHeight;
    else pane.scrollTop = Math.round((wanted / lineRange) * scrollRange);
    this.render();
  }

  // The report position under a mouse event: its line from the height, its
  // column from the text under the pointer.
  positionAt(event) {
    const bounds = this.pane.getBoundingClientRect();
    const y = Math.min(Math.max(event.clientY, bounds.top), bounds.top + this.pane.clientHeight - 1);
    const line = Math.min(
      this.lineCount - 1,
      Math.max(0, Math.floor(this.topLine() + (y - bounds.top - this.pane.clientTop) / this.rowHeight)));
    const length = this.report.ends[line] - this.report.lineStart(line);
    const row = this.rows.get(line);
    let column = event.clientX < bounds.left ? 0 : length;
    const caret = document.caretRangeFromPoint ? document.caretRangeFromPoint(event.clientX, y) : null;
    if (row && caret && row.contains(caret.startContainer))
      column = caret.startContainer === row.firstChild ? caret.startOffset : caret.startOffset ? length : 0;
    return { line, column };
  }

  mouseDown(event) {
    if (event.button !== 0 || !this.report || event.target === this.pane) return;
    event.preventDefault();
    this.pane.focus({ preventScroll: true });
    const at = this.positionAt(event);
    if (event.shiftKey) this.selection = { anchor: this.selection ? this.selection.anchor : this.caret, focus: at };
    else this.selection = { anchor: at, focus: at };
    this.caret = at;
    this.dragging = true;
    this.render();
  }

  mouseMove(event) {
    if (!this.dragging || !this.report) return;
    // Past the top or bottom of the pane the drag scrolls it.
    const bounds = this.pane.getBoundingClientRect();
    if (event.clientY < bounds.top) this.pane.scrollTop -= bounds.top - event.clientY;
    else if (event.clientY > bounds.bottom) this.pane.scrollTop += event.clientY - bounds.bottom;
    this.selection.focus = this.positionAt(event);
    this.caret = this.selection.focus;
    this.render();
  }

  lineLength(line) {
    return this.report.ends[line] - this.report.lineStart(line);
  }

  // Where a key moves the caret, as in the desktop windows' pane: by character
  // (onto the selection's end when one is collapsed), by word with Ctrl, by line
  // and page at the same distance from the left edge, to the line's ends or,
  // with Ctrl, the report's; null for a key that does not move it.
  motion(event) {
    const last = this.lineCount - 1;
    const caret = { line: this.caret.line, column: Math.min(this.caret.column, this.lineLength(this.caret.line)) };
    const ctrl = event.ctrlKey || event.metaKey;
    const ordered = this.orderedSelection();
    const collapse = !event.shiftKey && ordered;
    const endOfDocument = { line: last, column: this.lineLength(last) };
    switch (event.key) {
      case 'ArrowRight':
        if (ctrl) return this.nextWord(caret);
        if (collapse) return ordered[1];
        if (caret.column < this.lineLength(caret.line)) return { line: caret.line, column: caret.column + 1 };
        return caret.line < last ? { line: caret.line + 1, column: 0 } : caret;
      case 'ArrowLeft':
        if (ctrl) return this.previousWord(caret);
        if (collapse) return ordered[0];
        if (caret.column > 0) return { line: caret.line, column: caret.column - 1 };
        return caret.line > 0 ? { line: caret.line - 1, column: this.lineLength(caret.line - 1) } : caret;
      case 'ArrowUp':
        return caret.line === 0 ? { line: 0, column: 0 } : this.sameDistance(caret, Math.max(0, caret.line - 1));
      case 'ArrowDown':
        return caret.line === last ? endOfDocument : this.sameDistance(caret, caret.line + 1);
      case 'PageUp':
        return caret.line === 0 ? { line: 0, column: 0 } : this.sameDistance(caret, Math.max(0, caret.line - this.linesInView()));
      case 'PageDown':
        return caret.line === last ? endOfDocument : this.sameDistance(caret, Math.min(last, caret.line + this.linesInView()));
      case 'Home':
        return ctrl ? { line: 0, column: 0 } : { line: caret.line, column: 0 };
      case 'End':
        return ctrl ? endOfDocument : { line: caret.line, column: this.lineLength(caret.line) };
      default:
        return null;
    }
  }

  // The column of `line` drawn nearest to where the caret's column is drawn.
  sameDistance(caret, line) {
    this.measure.font = getComputedStyle(this.pane).font;
    const width = (text) => this.measure.measureText(text).width;
    const x = width(this.report.line(caret.line).slice(0, caret.column));
    const text = this.report.line(line);
    let low = 0;
    let high = text.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (width(text.slice(0, middle + 1)) <= x) low = middle + 1;
      else high = middle;
    }
    const after = low < text.length && width(text.slice(0, low + 1)) - x < x - width(text.slice(0, low));
    return { line, column: after ? low + 1 : low };
  }

  // The start of the next word, or the next line's start from a line's end.
  nextWord(caret) {
    const text = this.report.line(caret.line);
    if (caret.column >= text.length)
      return caret.line < this.lineCount - 1 ? { line: caret.line + 1, column: 0 } : caret;
    let column = wordAround(text, caret.column).end;
    while (column < text.length && isBlank(text[column])) column++;
    return { line: caret.line, column };
  }

  // The start of this word or the one before, or the previous line's end from a line's start.
  previousWord(caret) {
    if (caret.column === 0)
      return caret.line > 0 ? { line: caret.line - 1, column: this.lineLength(caret.line - 1) } : caret;
    const text = this.report.line(caret.line);
    let column = Math.min(caret.column, text.length) - 1;
    while (column > 0 && isBlank(text[column])) column--;
    return { line: caret.line, column: wordAround(text, column).begin };
  }

  // A double-click selects the word under the pointer.
  selectWordAt(at) {
    const word = wordAround(this.report.line(at.line), at.column);
    this.selection = { anchor: { line: at.line, column: word.begin }, focus: { line: at.line, column: word.end } };
    this.caret = this.selection.focus;
    this.render();
  }

  keyDown(event) {
    if (!this.report || this.lineCount === 0) return;
    if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'a') {
      event.preventDefault();
      this.selectAll();
      return;
    }
    const to = this.motion(event);
    if (!to) return;
    event.preventDefault();
    // With Shift the selection grows from where it was anchored; without, it goes.
    if (event.shiftKey) this.selection = { anchor: this.selection ? this.selection.anchor : this.caret, focus: to };
    else this.selection = null;
    this.caret = to;
    this.scrollToLine(to.line);
    this.render();
  }

  selectAll() {
    const last = this.lineCount - 1;
    if (last < 0) return;
    this.selection = {
      anchor: { line: 0, column: 0 },
      focus: { line: last, column: this.report.ends[last] - this.report.lineStart(last) },
    };
    this.paintSelection();
    this.markCaret();
  }

  // The selection with its start before its end, or null when it is empty.
  orderedSelection() {
    const s = this.selection;
    if (!s) return null;
    const before = (a, b) => a.line < b.line || (a.line === b.line && a.column < b.column);
    if (before(s.anchor, s.focus)) return [s.anchor, s.focus];
    if (before(s.focus, s.anchor)) return [s.focus, s.anchor];
    return null;
  }

  // Shows the part of the selection that lies on rendered rows.
  paintSelection() {
    const selected = this.orderedSelection();
    const browser = window.getSelection();
    if (!selected) {
      if (this.pane.contains(browser.anchorNode)) browser.removeAllRanges();
      return;
    }
    const [start, end] = selected;
    const lines = [...this.rows.keys()];
    const firstShown = Math.min(...lines);
    const lastShown = Math.max(...lines);
    if (end.line < firstShown || start.line > lastShown) {
      browser.removeAllRanges();
      return;
    }
    // Ends beyond the rendered rows clamp to the first or last row shown.
    const point = (position) => {
      if (position.line < firstShown) return [this.rows.get(firstShown), 0];
      if (position.line > lastShown) {
        const row = this.rows.get(lastShown);
        return [row, row.childNodes.length];
      }
      const row = this.rows.get(position.line);
      if (!row.firstChild) return [row, 0];
      return [row.firstChild, Math.min(position.column, row.firstChild.length)];
    };
    const [startNode, startOffset] = point(start);
    const [endNode, endOffset] = point(end);
    browser.setBaseAndExtent(startNode, startOffset, endNode, endOffset);
  }

  /** The selected text, lines joined by a line feed; empty when nothing is selected. */
  selectedText() {
    const selected = this.orderedSelection();
    if (!selected || !this.report) return '';
    const [start, end] = selected;
    return this.report.slice(start.line, start.column, end.line, end.column, '\n');
  }

  /** The whole report, lines joined by a line feed. */
  allText() {
    return this.report ? this.report.joined('\n') : '';
  }

  copy(event) {
    if (!this.pane.contains(document.activeElement) && document.activeElement !== this.pane) return;
    const text = this.selectedText();
    if (!text) return;
    event.clipboardData.setData('text/plain', text);
    event.preventDefault();
  }
}
