// The main window's behaviour: the input pad, Enter, the option panel, the
// About box, the fit to the viewport, and the solve, which runs in a Worker
// while the page stays live. The controls and their places come from the
// window description (form.js).
'use strict';

(function () {
  const form = TvimeForm;
  const byId = (id) => document.getElementById(id);
  const Form1 = byId('Form1');
  const Edit1 = byId('Edit1');
  const Button1 = byId('Button1');
  const CheckBox13 = byId('CheckBox13').querySelector('input');
  const Feilmelding = byId('Feilmelding');
  const Announce = byId('Announce');
  const report = new ReportView(byId('RichEdit1'));

  const texts = {
    outOfMemory: 'Tvime har ikkje nok minne til denne rekninga. Prøv eit mindre tvime eller vis mindre av rekninga.',
    stopped: 'Rekninga stogga med ein feil. Prøv igjen.',
    resultHeading: 'Utfall:',
    tooLongToPrint: (lines, most) =>
      `Utrekninga har ${lines.toLocaleString('nn')} linjer og er for lang til å skrivast ut her: ` +
      `høgst ${most.toLocaleString('nn')} linjer. Kopier ho heller til eit anna program.`,
    nothingToPrint: 'Det er inga utrekning å skrive ut.',
  };

  // The settings a solve reads: every control that feeds one.
  function readSettings() {
    const settings = {};
    for (const control of document.querySelectorAll('[data-setting]'))
      settings[control.dataset.setting] = control.type === 'checkbox' ? (control.checked ? '1' : '0') : control.value;
    return settings;
  }

  // The window takes the viewport's height where it is shorter than the
  // design height: the report pane gives up the difference, down to its least
  // height, and the option panel moves up with it. Narrower than the window,
  // the controls flow (page.css) and the pane takes the height that is left.
  const paneMinimum = form.paneMinimumLines * form.paneLinePitch + 4;
  function fitToViewport() {
    const unfolded = CheckBox13.checked;
    Form1.classList.toggle('unfolded', unfolded);
    if (window.matchMedia(`(max-width: ${form.clientWidth - 1}px)`).matches) {
      Form1.style.removeProperty('--shrink');
      Form1.style.removeProperty('height');
      Form1.style.removeProperty('width');
      // Unfolded, the pane keeps its least height so the panel comes close below it.
      const paneTop = report.pane.getBoundingClientRect().top + window.scrollY;
      const left = Math.floor(window.innerHeight - paneTop - 12);
      const height = unfolded ? paneMinimum : Math.max(paneMinimum, left);
      Form1.style.setProperty('--pane-height', height + 'px');
    } else {
      const wanted = unfolded ? form.unfoldedHeight : form.foldedHeight;
      const least = unfolded ? form.unfoldedMinimumHeight : form.foldedMinimumHeight;
      const height = Math.min(wanted, Math.max(least, window.innerHeight));
      Form1.style.width = form.clientWidth + 'px';
      Form1.style.height = height + 'px';
      Form1.style.setProperty('--shrink', wanted - height + 'px');
      if (unfolded) fitCaptions();
    }
    report.render();
  }

  // Captions drawn wider than the room before their field are narrowed to fit.
  function fitCaptions() {
    for (const caption of document.querySelectorAll('.form > .caption')) {
      caption.style.removeProperty('--fit');
      const room = parseFloat(caption.style.getPropertyValue('--room')) - 2;
      const width = caption.scrollWidth;
      if (width > room) caption.style.setProperty('--fit', String(room / width));
    }
  }

  // The Worker; replaced by a fresh one when a solve stops it, the old one
  // ended so its memory goes back.
  let worker = null;
  let busy = false;

  // A page address with ?memory-limit=N (or ?engine=plain, the engine built
  // without wasm SIMD) passes it on to the Worker, in its name (its address may
  // come from the service worker's cache, which drops the query).
  const query = new URLSearchParams(location.search);
  const workerName = new URLSearchParams();
  for (const key of ['memory-limit', 'engine']) if (query.has(key)) workerName.set(key, query.get(key));
  const workerOptions = workerName.toString() ? { name: workerName.toString() } : {};

  function startWorker() {
    worker = new Worker('worker.js', workerOptions);
    worker.onmessage = (event) => finishSolve(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      finishSolve({ kind: 'stopped', outOfMemory: false, detail: event.message });
    };
  }

  function setBusy(on) {
    busy = on;
    Form1.classList.toggle('busy', on);
    Form1.setAttribute('aria-busy', on ? 'true' : 'false');
  }

  // Where the focus goes back to when a box or an About window closes.
  function focusBack(control) {
    const usable = control && control !== document.body && control.isConnected && !control.closest('dialog:not([open])');
    (usable ? control : Edit1).focus();
  }

  function showMessage(text) {
    byId('FeilmeldingText').textContent = text;
    Announce.textContent = text;
    if (!Feilmelding.open) {
      Feilmelding.returnTo = document.activeElement;
      Feilmelding.showModal();
    }
    byId('FeilmeldingOK').focus();
  }

  // Runs one solve; a second one while the first runs is ignored.
  let solvesStarted = 0;
  function Button1Click() {
    if (busy) return;
    solvesStarted++;
    setBusy(true);
    Announce.textContent = '';
    worker.postMessage({ equation: Edit1.value, settings: readSettings() });
  }

  // The result line as a screen reader hears it: "Utfall: x=3.000".
  function resultOf(shown) {
    const look = Math.min(shown.lineCount - 1, 50);
    for (let i = 0; i < look; i++)
      if (shown.line(i) === texts.resultHeading) return `${texts.resultHeading} ${shown.line(i + 1)}`;
    return '';
  }

  function finishSolve(answer) {
    if (!busy) return;
    setBusy(false);
    if (answer.kind === 'report') {
      const shown = new Tvime.Report(new Uint16Array(answer.text), new Uint32Array(answer.ends));
      report.show(shown);
      Announce.textContent = resultOf(shown);
    } else if (answer.kind === 'refused') {
      showMessage(answer.message);
    } else {
      worker.terminate();
      startWorker();
      showMessage(answer.outOfMemory ? texts.outOfMemory : texts.stopped);
    }
  }

  // Every pad button appends its character at the end of the entry line and
  // leaves the caret there.
  function padButtonClick(button) {
    Edit1.value += button.textContent;
    Edit1.focus();
    const end = Edit1.value.length;
    Edit1.setSelectionRange(end, end);
  }

  function CheckBox13Click() {
    fitToViewport();
  }

  // "Om" opens the About box, modal; Esc, Enter, Space or "Lukk" close it and
  // the focus goes back to "Om" (a click gives a button the focus, as in the
  // desktop windows, whichever browser).
  function Button20Click(event) {
    const returnTo = event.currentTarget;
    const about = byId('About').content.firstElementChild.cloneNode(true);
    const close = () => about.close();
    about.querySelector('.close').addEventListener('click', close);
    about.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        close();
      }
    });
    about.addEventListener('close', () => {
      about.remove();
      focusBack(returnTo);
    });
    document.body.append(about);
    about.showModal();
    about.querySelector('.close').focus();
  }

  // Enter anywhere in the window solves; on a button or check box it does
  // nothing else. Tab goes round the window's controls, as in the desktop
  // windows: from the last to the first and back.
  function FormKeyDown(event) {
    if (!Form1.contains(event.target) || event.isComposing) return;
    if (event.key === 'Enter') {
      event.preventDefault();
      Button1.click();
    } else if (event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey) {
      const order = tabOrder();
      const at = order.indexOf(document.activeElement);
      const wrapTo = event.shiftKey ? (at === 0 ? order[order.length - 1] : null) : at === order.length - 1 ? order[0] : null;
      if (wrapTo) {
        event.preventDefault();
        wrapTo.focus();
      }
    }
  }

  // The controls Tab reaches now: shown and enabled, in document order.
  function tabOrder() {
    return [...Form1.querySelectorAll('input, button, [tabindex="0"]')].filter(
      (control) => !control.disabled && control.getClientRects().length > 0);
  }

  // The pane's menu: copy what is selected, select the whole report, print it.
  const menu = byId('ReportMenu');
  const menuItems = [...menu.querySelectorAll('[role="menuitem"]')];
  async function copyText(text) {
    try {
      await navigator.clipboard.writeText(text);
    } catch {
      const holder = document.createElement('textarea');
      holder.value = text;
      document.body.append(holder);
      holder.select();
      document.execCommand('copy');
      holder.remove();
      report.pane.focus();
    }
  }
  function openMenu(x, y) {
    menu.hidden = false;
    const box = menu.getBoundingClientRect();
    menu.style.left = Math.max(0, Math.min(x, window.innerWidth - box.width)) + 'px';
    menu.style.top = Math.max(0, Math.min(y, window.innerHeight - box.height)) + 'px';
    menuItems[0].focus();
  }
  function closeMenu() {
    if (menu.hidden) return;
    menu.hidden = true;
    report.pane.focus({ preventScroll: true });
  }
  report.pane.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    if (event.button === 0 && event.clientX === 0 && event.clientY === 0) {
      const bounds = report.pane.getBoundingClientRect();
      openMenu(bounds.left + 20, bounds.top + 20);
    } else {
      openMenu(event.clientX, event.clientY);
    }
  });
  menu.addEventListener('click', (event) => {
    const action = event.target.dataset.action;
    closeMenu();
    if (action === 'copy') copyText(report.selectedText());
    else if (action === 'select-all') report.selectAll();
    else if (action === 'print') window.print();
  });
  document.addEventListener('mousedown', (event) => {
    if (!menu.hidden && !menu.contains(event.target)) menu.hidden = true;
  });
  menu.addEventListener('keydown', (event) => {
    const at = menuItems.indexOf(document.activeElement);
    if (event.key === 'Escape' || event.key === 'Tab') {
      event.preventDefault();
      closeMenu();
    } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      const step = event.key === 'ArrowDown' ? 1 : -1;
      menuItems[(at + step + menuItems.length) % menuItems.length].focus();
    }
  });

  // Printed, the page is the whole report; past a bound the page says so
  // instead of printing a part.
  const mostPrintedLines = 20000;
  const printed = byId('PrintReport');
  window.addEventListener('beforeprint', () => {
    const lines = report.lineCount;
    if (lines === 0) printed.textContent = texts.nothingToPrint;
    else if (lines > mostPrintedLines) printed.textContent = texts.tooLongToPrint(lines, mostPrintedLines);
    else printed.textContent = report.allText();
  });
  window.addEventListener('afterprint', () => {
    printed.textContent = '';
  });

  Button1.addEventListener('click', Button1Click);
  for (const button of document.querySelectorAll('button.pad'))
    button.addEventListener('click', () => padButtonClick(button));
  CheckBox13.addEventListener('change', CheckBox13Click);
  byId('Button20').addEventListener('click', Button20Click);
  document.addEventListener('keydown', FormKeyDown, true);
  Feilmelding.addEventListener('close', () => focusBack(Feilmelding.returnTo));
  window.addEventListener('resize', fitToViewport);

  // Exposed for the page's own tools: the report shown, as text.
  window.TvimePage = {
    copyAll: () => copyText(report.allText()),
    reportView: report,
    fitToViewport,
    get solvesStarted() {
      return solvesStarted;
    },
  };

  // Installed as an app, the site works with no network from its cache.
  if ('serviceWorker' in navigator && window.isSecureContext)
    navigator.serviceWorker.register('sw.js').catch(() => {});

  fitToViewport();
  if (document.fonts) document.fonts.ready.then(fitToViewport);
  startWorker();
  Edit1.focus();
})();
