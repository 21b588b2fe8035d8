// The page around the canvas: the inspector beside it, the timeline and "run until" under it, a
// live region for screen readers, and window.zellnetz, the page's scripting interface
// (docs/web.md). Commands go to the program through its event queue, in turn with the keys and
// clicks, and settle once their picture is on the page; questions are answered at once by the
// program's exports, which never yield. The canvas stays the window's pixels: the page marks
// pinned cells on a layer of its own over it.
"use strict";

const explore = (function() {
  // The page's own texts in its language, German; those that never change stand in index.html.
  const texts = {
    start: "Start",
    cycle: (c) => `Zyklus ${c}`,
    furthest: (c) => (c < 0 ? "noch kein Zyklus gelaufen" : `weitester: ${c}`),
    hint: "Zeige auf eine Zelle oder auf das Gewicht einer Synapse; ein Klick auf eine Zelle heftet sie an.",
    cellTitle: (name) => `Zelle ${name}`,
    synapseTitle: (from, to) => `Synapse ${from} \u2192 ${to}`,
    place: (id, row, column) => `Nr. ${id}, Zeile ${row}, Spalte ${column}`,
    offGrid: (id) => `Nr. ${id}, nicht im Gitter`,
    potential: "Potential",
    threshold: "Schwelle s",
    refractory: "Refraktärzeit r",
    refractoryLeft: "davon übrig",
    fired: "Gefeuert",
    firedTimes: (n) => (n == 0 ? "noch nie" : n == 1 ? "1-mal" : `${n}-mal`),
    firedLast: (cycles) => `in Zyklus ${cycles.join(", ")}`,
    incoming: (n) => `Eingehend (${n})`,
    outgoing: (n) => `Ausgehend (${n})`,
    from: "von",
    to: "nach",
    countdown: "Countdown",
    arrival: "Ankunft",
    arrivesIn: (c) => `Zyklus ${c}`,
    noSpike: "\u2013",
    missingCell: "(fehlt)",
    pin: "Anheften",
    unpin: "Lösen",
    unpinNamed: (name) => `${name} lösen`,
    running: "Läuft \u2026 (Esc oder Stopp hält an)",
    firesIn: (name, c) => `${name} feuert in Zyklus ${c}.`,
    reachesIn: (name, c) => `${name} erreicht das Potential in Zyklus ${c}.`,
    reachedCycle: (c) => `Zyklus ${c} ist gelaufen.`,
    stoppedAfter: (c) => (c < 0 ? "Angehalten." : `Angehalten nach Zyklus ${c}.`),
    notReached: (c) => `Zyklus ${c} ist noch nicht erreicht.`,
    passed: (c) => `Zyklus ${c} ist schon gelaufen.`,
    announceStart: "Start, noch kein Zyklus gelaufen.",
    announceFired: (c, names) => `Zyklus ${c}: ${names} gefeuert.`,
    announceNone: (c) => `Zyklus ${c}: keine Zelle gefeuert.`,
    andMore: (n) => `und ${n} weitere`,
  };

  // The command kinds and outcomes as the program's side numbers them (app/web/PageInterface).
  const kinds = { step: 0, runUntilStop: 1, goTo: 2, runUntil: 3 };
  const outcomes = { cycle: 0, none: 1, outOfRange: 2 };
  const int32 = 2 ** 31;
  // Values as the page's language writes them, without grouping: a German "1.000" is a thousand.
  const number = new Intl.NumberFormat("de-DE", { maximumSignificantDigits: 6, useGrouping: false });

  function deferred() {
    let resolve;
    const promise = new Promise((done) => { resolve = done; });
    return { promise, resolve, settled: false };
  }

  // The program the page runs now: its module, the interface its side told of (0 once it has
  // ended), the commands it has answered and the names of its cells.
  let program = null;
  let ready = deferred();
  const view = {
    pinned: [],
    focus: null,       // the pinned cell the panel stays on
    hovered: null,     // {cell: id} or {synapse: id} under the pointer
    shown: null,       // what the panel shows
    touch: false,      // the last press was a finger's
    dragging: false,   // the slider is held
    result: "",        // the outcome of the last run from the page
    lastKey: "",
    detailsDrawn: "",
    renderedAt: 0,
    renderedBusy: false,
    pinsDrawn: "",
    announced: null,
    overlayKey: "",
  };

  const $ = (id) => document.getElementById(id);

  // ---- The program's side ------------------------------------------------------------------

  function attach(module) {
    if (program)
      end(program);
    if (ready.settled)
      ready = deferred();
    const p = { module, page: 0, finished: [], idle: [], started: false, ended: false, names: new Map(), ready };
    program = p;
    view.pinned = [];
    view.focus = view.hovered = view.shown = null;
    view.result = "";
    view.announced = null;
    refresh();
    module.onPage = (page) => {
      p.page = page;
      if (!page)
        end(p);
    };
    module.onCommandDone = (command, status, cycle) => p.finished.push([command, status, cycle]);
    module.onShown = () => shown(p);
    module.reserved = reserved;
    const halt = module.onHalt;
    module.onHalt = (code) => {
      end(p);
      if (halt)
        halt(code);
    };
  }

  // The program has drawn what its commands did: their promises settle.
  function shown(p) {
    const finished = p.finished;
    p.finished = [];
    for (const [command, status, cycle] of finished)
      settle(command, status, cycle);
    const idle = p.idle;
    p.idle = [];
    for (const resolve of idle)
      resolve();
    if (!p.started && p.page) {
      p.started = true;
      p.ready.settled = true;
      p.ready.resolve();
    }
  }

  function settle(command, status, cycle) {
    if (status == outcomes.cycle)
      command.resolve(cycle);
    else if (status == outcomes.none)
      command.resolve(null);
    else if (status == outcomes.outOfRange)
      command.reject(new RangeError(`cycle ${command.cycle} is outside 0 to furthest`));
    else
      command.reject(new Error("the command failed: see the page's status line"));
  }

  // After q (or a new program in its place) nothing more is taken: what was done settles, what
  // waits settles with null.
  function end(p) {
    if (p.ended)
      return;
    p.ended = true;
    p.page = 0;
    for (const [command, status, cycle] of p.finished)
      settle(command, status, cycle);
    p.finished = [];
    const zn = p.module.zn;
    for (const e of zn ? zn.queue : [])
      if (e.k == 5)
        e.command.resolve(null);
    for (const resolve of p.idle)
      resolve();
    p.idle = [];
  }

  function live() {
    const p = program;
    return p && p.page && !p.ended ? p : null;
  }

  function ask(name, ...args) {
    const p = live();
    if (!p)
      return null;
    return JSON.parse(p.module.UTF8ToString(p.module[name](p.page, ...args)));
  }

  function whole(value) {
    return Number.isSafeInteger(value) && value >= 0;
  }

  // A command queued behind the input before it; one from the slider takes the place of its
  // predecessor while that waits, so dragging shows the latest cycle at each frame.
  function send(kind, fields = {}, replaces = false) {
    const p = program;
    if (!p || p.ended)
      return Promise.resolve(null);
    if (!p.started)
      return p.ready.promise.then(() => send(kind, fields, replaces));
    return new Promise((resolve, reject) => {
      const zn = p.module.zn;
      const last = zn.queue[zn.queue.length - 1];
      if (replaces && last && last.k == 5 && last.command.replaceable) {
        const old = last.command;
        last.command = Object.assign({ kind, resolve, reject, replaceable: true }, fields);
        old.resolve(null);
        return;
      }
      zn.push({ k: 5, command: Object.assign({ kind, resolve, reject, replaceable: replaces }, fields) });
    });
  }

  function running(p) {
    const zn = p.module.zn;
    return !zn.waiting;
  }

  function stop() {
    const p = live();
    if (!p)
      return Promise.resolve();
    const zn = p.module.zn;
    // Runs asked for and not yet begun do not begin.
    zn.queue = zn.queue.filter((e) => {
      const run = e.k == 5 && (e.command.kind == kinds.runUntil || e.command.kind == kinds.runUntilStop);
      if (run)
        e.command.resolve(null);
      return !run;
    });
    if (!p.started || !running(p))
      return Promise.resolve();
    p.module._zn_page_stop(p.page);
    return new Promise((resolve) => p.idle.push(resolve));
  }

  // ---- window.zellnetz ---------------------------------------------------------------------

  function runUntil(until) {
    if (typeof until != "object" || until === null)
      return Promise.reject(new TypeError("runUntil takes {cell, fires}, {cell, potential} or {cycle}"));
    const { cell, fires, potential, cycle, stopMarks } = until;
    const fields = { stopMarks: !!stopMarks };
    if (cell !== undefined) {
      if (fires !== true && potential === undefined)
        return Promise.reject(new TypeError("runUntil({cell}) needs fires: true or a potential"));
      if (potential !== undefined && (typeof potential != "number" || Number.isNaN(potential)))
        return Promise.reject(new TypeError("the potential must be a number"));
      if (!whole(cell))
        return Promise.resolve(null);
      fields.cell = cell;
      fields.fires = fires === true;
      fields.potential = potential;
    }
    if (cycle !== undefined) {
      if (!Number.isInteger(cycle))
        return Promise.reject(new TypeError("the cycle must be a whole number"));
      if (cycle < 0)
        return Promise.resolve(null);
      fields.cycle = Math.min(cycle, int32 - 1);
    }
    if (cell === undefined && cycle === undefined && !fields.stopMarks)
      return Promise.reject(new TypeError("runUntil needs a cell, a cycle or stopMarks"));
    return send(kinds.runUntil, fields);
  }

  function goTo(c) {
    if (!Number.isInteger(c) || c < 0 || c >= int32)
      return Promise.reject(new RangeError(`cycle ${c} is outside 0 to furthest`));
    return send(kinds.goTo, { cycle: c });
  }

  function pin(id) {
    if (!whole(id) || ask("_zn_page_cell", id) === null)
      return null;
    if (!view.pinned.includes(id))
      view.pinned.push(id);
    view.focus = id;
    return view.pinned.slice();
  }

  function unpin(id) {
    if (!whole(id) || ask("_zn_page_cell", id) === null)
      return null;
    view.pinned = view.pinned.filter((k) => k != id);
    if (view.focus == id)
      view.focus = view.pinned.length ? view.pinned[view.pinned.length - 1] : null;
    return view.pinned.slice();
  }

  const api = {
    get ready() { return ready.promise; },
    get cycle() { const p = live(); return p && p.started ? p.module._zn_page_cycle(p.page) : null; },
    get furthest() { const p = live(); return p && p.started ? p.module._zn_page_furthest(p.page) : null; },
    step: () => send(kinds.step),
    runUntilStop: () => send(kinds.runUntilStop),
    stop,
    goTo,
    runUntil,
    cell: (id) => (whole(id) ? ask("_zn_page_cell", id) : null),
    synapse: (id) => (whole(id) ? ask("_zn_page_synapse", id, 1) : null),
    at: (x, y) => {
      if (!Number.isFinite(x) || !Number.isFinite(y) || Math.abs(x) >= int32 || Math.abs(y) >= int32)
        return null;
      return ask("_zn_page_at", Math.floor(x), Math.floor(y));
    },
    pin,
    unpin,
    get pinned() { return view.pinned.slice(); },
  };
  window.zellnetz = api;

  // ---- The page's elements -----------------------------------------------------------------

  function el(tag, props = {}, children = []) {
    const e = document.createElement(tag);
    for (const [key, value] of Object.entries(props)) {
      if (key == "class")
        e.className = value;
      else if (key == "text")
        e.textContent = value;
      else if (key.startsWith("on"))
        e.addEventListener(key.slice(2), value);
      else
        e.setAttribute(key, value);
    }
    for (const child of children)
      e.append(child);
    return e;
  }

  // Changes the page only where a value differs: every change costs the browser a new layout
  // and picture of the element, several times a second during a run.
  function put(element, property, value) {
    if (element[property] !== value)
      element[property] = value;
  }

  function show(value) {
    if (value === null)
      return "\u2013";
    return Number.isInteger(value) ? String(value) : number.format(value);
  }

  function nameOf(p, id) {
    if (id === null)
      return texts.missingCell;
    if (!p.names.has(id)) {
      const cell = ask("_zn_page_cell", id);
      p.names.set(id, cell ? cell.name : String(id));
    }
    return p.names.get(id);
  }

  // The room the page keeps beside and under the canvas.
  function reserved() {
    const beside = getComputedStyle(document.body).getPropertyValue("--inspector-beside").trim() == "1";
    const inspector = $("inspector").offsetWidth;
    const under = $("timeline").offsetHeight + (beside ? 0 : $("inspector").offsetHeight);
    return [beside ? inspector : 0, under];
  }

  function fieldRow(label, value) {
    return el("tr", {}, [el("th", { scope: "row", text: label }), el("td", { text: value })]);
  }

  function synapseTable(p, synapses, other, incoming) {
    const head = el("tr", {}, [other, "w", "d", texts.countdown].concat(incoming ? [texts.arrival] : [])
                        .map((t) => el("th", { scope: "col", text: t })));
    const rows = synapses.map((s) => el("tr", {}, [
      el("td", { text: nameOf(p, incoming ? s.source : s.target) }),
      el("td", { text: show(s.w) }),
      el("td", { text: show(s.d) }),
      el("td", { text: show(s.countdown) }),
    ].concat(incoming ? [el("td", { text: s.arrivals.length ? texts.arrivesIn(s.arrivals[0]) : texts.noSpike })] : [])));
    return el("table", { class: "synapses" }, [el("thead", {}, [head]), el("tbody", {}, rows)]);
  }

  function cellDetails(p, cell) {
    const firings = cell.firings;
    const last = firings.slice(-5);
    const fired = texts.firedTimes(firings.length) +
                  (firings.length ? ", " + texts.firedLast((firings.length > 5 ? ["\u2026"] : []).concat(last)) : "");
    const place = cell.row == -1 ? texts.offGrid(cell.id) : texts.place(cell.id, cell.row, cell.column);
    return [
      el("h2", { id: "detail-title", text: texts.cellTitle(cell.name) }),
      el("p", { class: "place", text: place }),
      el("table", { class: "fields" }, [el("tbody", {}, [
        fieldRow(texts.potential, show(cell.potential)),
        fieldRow(texts.threshold, show(cell.threshold)),
        fieldRow(texts.refractory, show(cell.refractory)),
        fieldRow(texts.refractoryLeft, show(cell.refractoryLeft)),
        fieldRow("a", show(cell.a)),
        fieldRow("v / vRest", `${show(cell.v)} / ${show(cell.vRest)}`),
        fieldRow("g / h", `${show(cell.g)} / ${show(cell.h)}`),
        fieldRow(texts.fired, fired),
      ])]),
      el("h3", { text: texts.incoming(cell.in.length) }),
      synapseTable(p, cell.in, texts.from, true),
      el("h3", { text: texts.outgoing(cell.out.length) }),
      synapseTable(p, cell.out, texts.to, false),
    ];
  }

  function synapseDetails(p, s) {
    const arrival = s.arrivals.length ? texts.arrivesIn(s.arrivals[0]) : texts.noSpike;
    return [
      el("h2", { id: "detail-title", text: texts.synapseTitle(nameOf(p, s.source), nameOf(p, s.target)) }),
      el("p", { class: "place", text: `Nr. ${s.id}` }),
      el("table", { class: "fields" }, [el("tbody", {}, [
        fieldRow("w", show(s.w)), fieldRow("d", show(s.d)), fieldRow("i", show(s.i)),
        fieldRow("m", show(s.m)), fieldRow("l", show(s.l)), fieldRow(texts.countdown, show(s.countdown)),
        fieldRow(texts.arrival, arrival),
      ])]),
    ];
  }

  // What the panel shows: what lies under the pointer, else the pinned cell it stays on, else
  // what it showed last.
  function choose() {
    if (view.hovered)
      return view.hovered;
    if (view.focus !== null)
      return { cell: view.focus };
    return view.shown;
  }

  function renderDetails(p, busy) {
    const target = choose();
    view.shown = target;
    const info = target && ("cell" in target ? ask("_zn_page_cell", target.cell) : ask("_zn_page_synapse", target.synapse, 0));
    const drawn = JSON.stringify([target, info]);
    if (drawn != view.detailsDrawn) {
      view.detailsDrawn = drawn;
      $("detail-body").replaceChildren(...(!info ? [el("p", { class: "hint", text: texts.hint })]
                                                 : "cell" in target ? cellDetails(p, info) : synapseDetails(p, info)));
    }
    const cell = info && "cell" in target ? info : null;
    put($("cell-actions"), "hidden", !cell);
    if (cell) {
      const pinned = view.pinned.includes(cell.id);
      put($("pin-toggle"), "textContent", pinned ? texts.unpin : texts.pin);
      $("pin-toggle").setAttribute("aria-pressed", String(pinned));
      const field = $("until-potential-value");
      if (field.dataset.cell != String(cell.id)) {
        field.value = String(cell.threshold);
        field.dataset.cell = String(cell.id);
      }
    }
    for (const id of ["until-fires", "until-potential"])
      put($(id), "disabled", busy);
    put($("run-result"), "textContent", busy && p.module.zn.current ? texts.running : view.result);
  }

  function renderPins(p) {
    const cells = view.pinned.map((id) => ask("_zn_page_cell", id));
    const drawn = JSON.stringify([view.focus, cells.map((c) => c && [c.id, c.potential])]);
    if (drawn == view.pinsDrawn)
      return;
    view.pinsDrawn = drawn;
    $("pin-list").replaceChildren(...cells.map((cell) => {
      if (!cell)
        return el("li");
      const id = cell.id;
      return el("li", { class: id === view.focus ? "focus" : "" }, [
        el("button", { type: "button", class: "pin-name", text: cell.name, onclick: () => { view.focus = id; refresh(); } }),
        el("span", { class: "pin-potential", text: show(cell.potential) }),
        el("button", { type: "button", class: "unpin", text: "\u00d7", "aria-label": texts.unpinNamed(cell.name),
                       onclick: () => { unpin(id); refresh(); } }),
      ]);
    }));
    put($("pin-hint"), "hidden", view.pinned.length > 0);
  }

  function renderTimeline(p, busy, cycle, furthest) {
    const slider = $("slider");
    const position = cycle == 0 ? texts.start : texts.cycle(cycle - 1);
    put(slider, "max", String(furthest));
    if (!view.dragging && !pendingSlide(p))
      put(slider, "value", String(cycle));
    if (slider.getAttribute("aria-valuetext") != position)
      slider.setAttribute("aria-valuetext", position);
    put($("position"), "textContent", position);
    put($("furthest"), "textContent", texts.furthest(furthest - 1));
    for (const id of ["slider", "goto-go", "run-to-go"])
      put($(id), "disabled", busy);
    put($("to-start"), "disabled", busy || cycle == 0);
    put($("back"), "disabled", busy || cycle == 0);
    put($("forward"), "disabled", busy);
    put($("to-furthest"), "disabled", busy || cycle == furthest);
    put($("stop"), "disabled", !busy);
    if (document.body.classList.contains("busy") != busy)
      document.body.classList.toggle("busy", busy);
  }

  function pendingSlide(p) {
    return p.module.zn.queue.some((e) => e.k == 5 && e.command.replaceable);
  }

  // The pinned cells' outlines, and the one under the pointer dashed, on the layer over the
  // canvas.
  function renderOverlay(p) {
    const canvas = $("canvas");
    const overlay = $("overlay");
    const key = [canvas.width, canvas.height, view.pinned.join(","), view.focus,
                 view.hovered && "cell" in view.hovered ? view.hovered.cell : ""].join(";");
    if (key == view.overlayKey)
      return;
    view.overlayKey = key;
    overlay.width = canvas.width;
    overlay.height = canvas.height;
    overlay.style.width = canvas.style.width;
    overlay.style.height = canvas.style.height;
    const g = overlay.getContext("2d");
    g.clearRect(0, 0, overlay.width, overlay.height);
    // An empty layer stays out of the picture the browser puts together.
    overlay.classList.toggle("empty", view.pinned.length == 0 && !(view.hovered && "cell" in view.hovered));
    const ring = (id, width, dash) => {
      const place = ask("_zn_page_place", id);
      if (!place)
        return;
      g.beginPath();
      g.setLineDash(dash);
      g.lineWidth = width;
      g.strokeStyle = "#c000c0";
      g.arc(place.x, place.y, place.radius + 2 + width / 2, 0, 2 * Math.PI);
      g.stroke();
    };
    for (const id of view.pinned)
      ring(id, id === view.focus ? 3 : 2, []);
    if (view.hovered && "cell" in view.hovered && !view.pinned.includes(view.hovered.cell))
      ring(view.hovered.cell, 1.5, [4, 3]);
  }

  // At rest, the live region says the cycle shown and which cells fired in it.
  function announce(p, cycle) {
    if (view.announced === cycle)
      return;
    view.announced = cycle;
    let message = texts.announceStart;
    if (cycle > 0) {
      const fired = ask("_zn_page_fired", cycle - 1) || [];
      const names = fired.slice(0, 12).map((id) => nameOf(p, id));
      if (fired.length > 12)
        names.push(texts.andMore(fired.length - 12));
      message = names.length ? texts.announceFired(cycle - 1, names.join(", ")) : texts.announceNone(cycle - 1);
    }
    $("announce").textContent = view.result ? view.result + " " + message : message;
  }

  function refresh() {
    view.lastKey = view.detailsDrawn = view.pinsDrawn = "";
  }

  // Each frame the page looks whether anything changed: the cycle, the furthest one, an event
  // the program took, or what the pointer is over. During a run it follows the cycles a few
  // times a second: each change of the page costs the run the browser's time to lay it out and
  // paint it.
  const runningEvery = 200;
  function frame(time) {
    requestAnimationFrame(frame);
    const p = live();
    if (!p || !p.started)
      return;
    const zn = p.module.zn;
    const busy = running(p) || zn.queue.length > 0;
    const cycle = p.module._zn_page_cycle(p.page);
    const furthest = p.module._zn_page_furthest(p.page);
    const key = [cycle, furthest, zn.handled, busy, JSON.stringify(view.hovered), view.focus,
                 view.pinned.join(","), view.result, view.dragging].join(";");
    const soon = running(p) && busy === view.renderedBusy && time - view.renderedAt < runningEvery;
    if (key != view.lastKey && !soon) {
      view.lastKey = key;
      view.renderedAt = time;
      view.renderedBusy = busy;
      renderTimeline(p, busy, cycle, furthest);
      renderDetails(p, busy);
      renderPins(p);
    }
    renderOverlay(p);
    if (!busy)
      announce(p, cycle);
  }

  // ---- Input -------------------------------------------------------------------------------

  function hitAt(ev) {
    const r = $("canvas").getBoundingClientRect();
    return api.at(Math.floor(ev.clientX - r.left), Math.floor(ev.clientY - r.top));
  }

  // A run from the page: its outcome says what happened.
  function runFromPage(promise, describe) {
    view.result = "";
    refresh();
    promise.then((cycle) => {
      const p = live();
      const now = p ? p.module._zn_page_cycle(p.page) : 0;
      view.result = cycle === null ? texts.stoppedAfter(now - 1) : describe(cycle);
      view.announced = null;
      refresh();
    }, () => {});
  }

  function cellShown() {
    return view.shown && "cell" in view.shown ? view.shown.cell : null;
  }

  function install() {
    const stage = $("stage");
    stage.addEventListener("pointermove", (ev) => {
      if (ev.pointerType == "mouse")
        view.hovered = hitAt(ev);
    });
    stage.addEventListener("pointerleave", (ev) => {
      if (ev.pointerType == "mouse")
        view.hovered = null;
    });
    // A tap shows what lies under the finger and keeps it shown.
    stage.addEventListener("pointerdown", (ev) => {
      view.touch = ev.pointerType != "mouse";
      if (view.touch) {
        const hit = hitAt(ev);
        view.hovered = null;
        if (hit)
          view.shown = hit;
        if (hit && "cell" in hit && view.focus !== null)
          view.focus = null;
      }
    });
    stage.addEventListener("click", (ev) => {
      if (view.touch || ev.button != 0)
        return;
      const hit = hitAt(ev);
      if (!hit || !("cell" in hit))
        return;
      if (view.pinned.includes(hit.cell))
        unpin(hit.cell);
      else
        pin(hit.cell);
    });

    $("pin-toggle").addEventListener("click", () => {
      const id = cellShown();
      if (id === null)
        return;
      if (view.pinned.includes(id))
        unpin(id);
      else
        pin(id);
      refresh();
    });
    $("until-fires").addEventListener("click", () => {
      const id = cellShown();
      if (id === null)
        return;
      const name = nameOf(program, id);
      runFromPage(api.runUntil({ cell: id, fires: true }), (c) => texts.firesIn(name, c));
    });
    $("until-potential-form").addEventListener("submit", (ev) => {
      ev.preventDefault();
      const id = cellShown();
      const value = parseFloat($("until-potential-value").value.replace(",", "."));
      if (id === null || Number.isNaN(value))
        return;
      const name = nameOf(program, id);
      runFromPage(api.runUntil({ cell: id, potential: value }), (c) => texts.reachesIn(name, c));
    });

    const slider = $("slider");
    slider.addEventListener("input", () => send(kinds.goTo, { cycle: +slider.value }, true));
    slider.addEventListener("pointerdown", () => { view.dragging = true; });
    window.addEventListener("pointerup", () => {
      if (view.dragging) {
        view.dragging = false;
        refresh();
      }
    });
    const at = () => api.cycle || 0;
    $("to-start").addEventListener("click", () => api.goTo(0));
    $("back").addEventListener("click", () => api.goTo(Math.max(0, at() - 1)).catch(() => {}));
    $("forward").addEventListener("click", () => (at() < api.furthest ? api.goTo(at() + 1) : api.step()));
    $("to-furthest").addEventListener("click", () => api.goTo(api.furthest));
    $("goto-form").addEventListener("submit", (ev) => {
      ev.preventDefault();
      const c = parseInt($("goto").value, 10);
      if (Number.isNaN(c) || c < 0)
        return;
      view.result = "";
      api.goTo(c + 1).catch(() => {
        view.result = texts.notReached(c);
        refresh();
      });
    });
    $("run-to-form").addEventListener("submit", (ev) => {
      ev.preventDefault();
      const c = parseInt($("run-to").value, 10);
      if (Number.isNaN(c) || c < 0)
        return;
      if (c < at()) {
        view.result = texts.passed(c);
        refresh();
        return;
      }
      runFromPage(api.runUntil({ cycle: c }), texts.reachedCycle);
    });
    $("stop").addEventListener("click", () => stop());
    // Escape ends a run the page or a script began; a run typed on the canvas goes on as in the
    // window.
    document.addEventListener("keydown", (ev) => {
      const p = live();
      if (ev.key == "Escape" && p && p.module.zn.current && running(p))
        stop();
    });
    window.addEventListener("resize", () => { view.overlayKey = ""; });
    // The room above, beside and under the canvas changes without the window's size: the header
    // wraps once the canvas has taken its width, the timeline when its cycle grows a digit. The
    // program then takes the room that is left, as after a resize (an unchanged size changes
    // nothing). It waits for the next frame: a change of layout inside the observer's own call
    // would be one it cannot deliver.
    let relayoutDue = false;
    const relayout = new ResizeObserver(() => {
      if (relayoutDue)
        return;
      relayoutDue = true;
      requestAnimationFrame(() => {
        relayoutDue = false;
        window.dispatchEvent(new Event("resize"));
      });
    });
    for (const element of [document.querySelector("header"), $("timeline"), $("inspector")])
      relayout.observe(element);
    requestAnimationFrame(frame);
  }

  install();
  return { attach };
})();
