// The main window's behaviour: the input pad, Enter, the option panel, the
// About box, and the solve, which runs in a Worker while the page stays live.
'use strict';

(function () {
  const byId = (id) => document.getElementById(id);
  const Form1 = byId('Form1');
  const Edit1 = byId('Edit1');
  const Button1 = byId('Button1');
  const CheckBox13 = byId('CheckBox13').querySelector('input');
  const Feilmelding = byId('Feilmelding');
  const report = new ReportView(byId('RichEdit1'));

  // The option panel starts at the engine's start values.
  for (const [name, value] of Object.entries(Tvime.startSettings)) {
    const control = byId(name[0].toUpperCase() + name.slice(1));
    if (name.startsWith('checkBox')) control.querySelector('input').checked = value === '1';
    else control.value = value;
  }

  const texts = {
    outOfMemory: 'Tvime har ikkje nok minne til denne rekninga. Prøv eit mindre tvime eller vis mindre av rekninga.',
    stopped: 'Rekninga stogga med ein feil. Prøv igjen.',
  };

  // The settings a solve reads, taken from the option panel's controls.
  const fieldOf = (id) => () => byId(id).value;
  const switchOf = (id) => () => (byId(id).querySelector('input').checked ? '1' : '0');
  const panel = {
    edit2: fieldOf('Edit2'),
    edit3: fieldOf('Edit3'),
    edit6: fieldOf('Edit6'),
    edit7: fieldOf('Edit7'),
    edit18: fieldOf('Edit18'),
    edit19: fieldOf('Edit19'),
    edit20: fieldOf('Edit20'),
    checkBox1: switchOf('CheckBox1'),
    checkBox3: switchOf('CheckBox3'),
    checkBox5: switchOf('CheckBox5'),
    checkBox7: switchOf('CheckBox7'),
    checkBox10: switchOf('CheckBox10'),
    checkBox11: switchOf('CheckBox11'),
    checkBox12: switchOf('CheckBox12'),
  };
  const readSettings = () => Object.fromEntries(Object.entries(panel).map(([name, read]) => [name, read()]));

  // The Worker; replaced by a fresh one when a solve stops it.
  let worker = null;
  let busy = false;

  // A page address with ?memory-limit=N passes the limit on to the Worker.
  const memoryLimit = new URLSearchParams(location.search).get('memory-limit');
  const workerAddress = memoryLimit ? 'worker.js?memory-limit=' + encodeURIComponent(memoryLimit) : 'worker.js';

  function startWorker() {
    worker = new Worker(workerAddress);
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

  function showMessage(text) {
    byId('FeilmeldingText').textContent = text;
    if (!Feilmelding.open) Feilmelding.showModal();
    byId('FeilmeldingOK').focus();
  }

  // Runs one solve; a second one while the first runs is ignored.
  function Button1Click() {
    if (busy) return;
    setBusy(true);
    worker.postMessage({ equation: Edit1.value, settings: readSettings() });
  }

  function finishSolve(answer) {
    if (!busy) return;
    setBusy(false);
    if (answer.kind === 'report') {
      report.show(new Tvime.Report(new Uint16Array(answer.text), new Uint32Array(answer.ends)));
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
    Form1.classList.toggle('unfolded', CheckBox13.checked);
  }

  // Each press of "Om" opens another About box; its "Lukk" closes just that one.
  function Button20Click() {
    const about = byId('About').content.firstElementChild.cloneNode(true);
    about.querySelector('.close').addEventListener('click', () => about.remove());
    document.body.append(about);
  }

  // Enter anywhere in the window clicks the solve button; the key still goes on.
  function FormKeyDown(event) {
    if (event.key !== 'Enter' || Feilmelding.open) return;
    if (event.target.closest && event.target.closest('.about, .menu')) return;
    Button1.click();
  }

  // The pane's menu: copy what is selected, or the whole report.
  const menu = byId('ReportMenu');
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
  report.pane.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    menu.style.left = event.clientX + 'px';
    menu.style.top = event.clientY + 'px';
    menu.hidden = false;
    menu.querySelector('button').focus();
  });
  menu.addEventListener('click', (event) => {
    const action = event.target.dataset.action;
    menu.hidden = true;
    if (action === 'copy') copyText(report.selectedText());
    else if (action === 'copy-all') copyText(report.allText());
  });
  document.addEventListener('mousedown', (event) => {
    if (!menu.contains(event.target)) menu.hidden = true;
  });
  menu.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') menu.hidden = true;
  });

  Button1.addEventListener('click', Button1Click);
  for (const button of document.querySelectorAll('button.pad'))
    button.addEventListener('click', () => padButtonClick(button));
  CheckBox13.addEventListener('click', CheckBox13Click);
  byId('Button20').addEventListener('click', Button20Click);
  document.addEventListener('keydown', FormKeyDown, true);
  Feilmelding.addEventListener('close', () => Edit1.focus());

  // Exposed for the page's own tools: the report shown, as text.
  window.TvimePage = {
    copyAll: () => copyText(report.allText()),
    reportView: report,
  };

  startWorker();
  Edit1.focus();
})();
