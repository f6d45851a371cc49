// The page's side of the game. It builds the windows, pictures, labels, buttons and menus the
// game's views ask for, and turns the player's input into input queued for the game's loop.
// No game code runs from here: every handler only queues, then wakes the loop.
'use strict';

(function () {
  // What a piece of input means to its listener (web/page.h uses the same numbers).
  const MOUSE_DOWN = 1, MOUSE_UP = 2, CLICK = 3, KEY = 4, CLOSE = 5, ANSWER = 6, AWAY = 7,
    BACK = 8, PAGE_ENDS = 9, PLACED = 10;
  // How a window looks and what its keys do.
  const GAME_WINDOW = 0, DIALOG = 1, PLAIN_ANY_KEY = 2, PLAIN_DISMISS = 3;
  const SETTINGS_FILE = 'vendelgames.ini';
  const LOCK_NAME = 'rillowen-game';
  const CHANNEL_NAME = 'rillowen';
  const ALREADY_RUNNING = 'Rillowen is already running in another tab.';
  const ENDED = 'Rillowen has ended. Reload the page to play again.';

  const desk = document.getElementById('desk');
  const curtain = document.getElementById('curtain');
  const notice = document.getElementById('notice');
  const pageMessage = document.getElementById('page-message');

  const page = {};
  let running = false;   // the game has started and not ended
  let ownsGame = true;   // no other tab of this site runs the game
  let leaving = false;   // the page is being replaced on purpose: no session end
  let releaseLock = null;
  let pageListener = 0;

  // ---- The loop's turn and the input queue ---------------------------------------------------

  let wakeLoop = null;
  let sleepTimer = 0;

  function wake() {
    if (!wakeLoop) return;
    const resume = wakeLoop;
    wakeLoop = null;
    clearTimeout(sleepTimer);
    resume();
  }

  page.wait = function (ms) {
    return new Promise((resolve) => {
      wakeLoop = resolve;
      if (ms >= 0) sleepTimer = setTimeout(wake, ms);
    });
  };

  page.waitForPaint = function () {
    // After the next frame has been painted; a hidden page paints none, so not for long.
    return new Promise((resolve) => {
      let done = false;
      const finish = () => {
        if (!done) {
          done = true;
          resolve();
        }
      };
      requestAnimationFrame(() => setTimeout(finish, 0));
      setTimeout(finish, 100);
    });
  };

  function send(target, kind, a = 0, b = 0, x = 0, y = 0, text = '') {
    if (!running || !target) return;
    const bytes = lengthBytesUTF8(text) + 1;
    const p = Module._malloc(bytes);
    stringToUTF8(text, p, bytes);
    Module._rw_input(target, kind, a, b, x, y, p);
    Module._free(p);
    wake();
  }

  // ---- Text in the game's font ----------------------------------------------------------------

  const measure = document.createElement('canvas').getContext('2d');
  const scratch = document.createElement('canvas');
  const scratchContext = scratch.getContext('2d', { willReadFrequently: true });

  // A form's font: point size times ten at the desktop's 96 dots an inch.
  function cssFont(size, bold, fixed) {
    const px = (size / 10) * 96 / 72;
    return (bold ? 'bold ' : '') + px + 'px ' + (fixed ? '"Rillowen Mono"' : '"Rillowen Sans"');
  }

  function lineMetrics(font) {
    measure.font = font;
    const m = measure.measureText('Mg');
    const ascent = Math.round(m.fontBoundingBoxAscent);
    return { ascent: ascent, height: ascent + Math.round(m.fontBoundingBoxDescent) };
  }

  function advance(text, font) {
    measure.font = font;
    return Math.round(measure.measureText(text).width);
  }

  page.textWidth = (text, size, bold, fixed) => advance(text, cssFont(size, bold, fixed));
  page.lineHeight = (size, bold, fixed) => lineMetrics(cssFont(size, bold, fixed)).height;

  function colourText(c) {
    return 'rgb(' + ((c >>> 16) & 255) + ',' + ((c >>> 8) & 255) + ',' + (c & 255) + ')';
  }

  // Pixels of the game are 0xAARRGGBB words; the canvas wants bytes R, G, B, A.
  function toCanvas(p, alpha) {
    return ((alpha ? p & 0xff000000 : 0xff000000) | ((p & 0xff) << 16) | (p & 0xff00) |
      ((p >>> 16) & 0xff)) >>> 0;
  }

  function fromCanvas(q) {
    return (0xff000000 | ((q & 0xff) << 16) | (q & 0xff00) | ((q >>> 16) & 0xff)) >>> 0;
  }

  page.printText = function (bits, width, height, x, y, text, size, bold, fixed, colour) {
    const font = cssFont(size, bold, fixed);
    const metrics = lineMetrics(font);
    const wide = advance(text, font);
    const left = Math.max(x - 1, 0), top = Math.max(y, 0);
    const right = Math.min(x + wide + 2, width), bottom = Math.min(y + metrics.height + 1, height);
    if (right <= left || bottom <= top) return wide;
    const w = right - left, h = bottom - top;
    // The text is laid over the surface's own pixels there, and the result read back.
    const image = new ImageData(w, h);
    const out = new Uint32Array(image.data.buffer);
    const memory = HEAPU32;
    const base = bits >> 2;
    for (let row = 0; row < h; ++row)
      for (let col = 0; col < w; ++col)
        out[row * w + col] = toCanvas(memory[base + (top + row) * width + left + col], false);
    scratch.width = w;
    scratch.height = h;
    scratchContext.putImageData(image, 0, 0);
    scratchContext.font = font;
    scratchContext.textBaseline = 'alphabetic';
    scratchContext.fillStyle = colourText(colour);
    scratchContext.fillText(text, x - left, y - top + metrics.ascent);
    const drawn = new Uint32Array(scratchContext.getImageData(0, 0, w, h).data.buffer);
    for (let row = 0; row < h; ++row)
      for (let col = 0; col < w; ++col)
        memory[base + (top + row) * width + left + col] = fromCanvas(drawn[row * w + col]);
    return wide;
  };

  // ---- Windows --------------------------------------------------------------------------------

  const windows = new Map();  // id -> window
  const elements = new Map(); // id -> element of a window (canvas, label, button)
  const modal = [];           // the modal windows, innermost last
  let shownOrder = [];        // shown windows, front last
  let topZ = 10;
  let gameWindow = null;

  function mnemonic(caption, into) {
    // "&Game": G underlined; "&&" is a plain ampersand.
    into.textContent = '';
    let key = '';
    for (let i = 0; i < caption.length; ++i) {
      const c = caption[i];
      if (c === '&' && i + 1 < caption.length) {
        const next = caption[++i];
        if (next !== '&' && !key) {
          key = next.toLowerCase();
          const u = document.createElement('u');
          u.textContent = next;
          into.appendChild(u);
          continue;
        }
        into.appendChild(document.createTextNode(next));
        continue;
      }
      into.appendChild(document.createTextNode(c));
    }
    return key;
  }

  page.makeWindow = function (id, kind, title, width, height) {
    let win = windows.get(id);
    if (!win) {
      const el = document.createElement('div');
      el.className = 'rw-window' + (kind === DIALOG ? ' rw-dialog' : '');
      el.hidden = true;
      el.dataset.window = id;
      win = { id: id, kind: kind, el: el, scale: 1, width: 0, height: 0, shown: false };
      if (kind === DIALOG) {
        const bar = document.createElement('div');
        bar.className = 'rw-title';
        win.title = document.createElement('span');
        const close = document.createElement('button');
        close.type = 'button';
        close.textContent = '\u00d7';
        close.title = 'Close';
        close.tabIndex = -1;
        close.addEventListener('click', () => send(id, CLOSE));
        bar.append(win.title, close);
        el.appendChild(bar);
      }
      if (kind === GAME_WINDOW) {
        el.id = 'game-window';
        win.menubar = document.createElement('div');
        win.menubar.className = 'rw-menubar';
        el.appendChild(win.menubar);
        gameWindow = win;
      }
      win.client = document.createElement('div');
      win.client.className = 'rw-client';
      win.body = document.createElement('div');
      win.body.className = 'rw-body';
      win.client.appendChild(win.body);
      el.appendChild(win.client);
      if (kind === PLAIN_ANY_KEY || kind === PLAIN_DISMISS) {
        // A click is a press and its release; the release ends it.
        win.body.addEventListener('mouseup', (e) => {
          if (e.button === 0) send(id, CLICK);
        });
      }
      if (kind === GAME_WINDOW) win.body.addEventListener('contextmenu', (e) => e.preventDefault());
      el.addEventListener('mousedown', () => raise(win));
      desk.appendChild(el);
      windows.set(id, win);
    }
    if (win.title) win.title.textContent = title;
    if (width > 0 && height > 0 && (width !== win.width || height !== win.height)) {
      win.width = width;
      win.height = height;
      win.body.style.width = width + 'px';
      win.body.style.height = height + 'px';
      layoutWindow(win);
    }
  };

  page.setWindowTitle = function (id, title) {
    const win = windows.get(id);
    if (win && win.title) win.title.textContent = title;
  };

  function viewSize() {
    return { width: desk.clientWidth, height: desk.clientHeight };
  }
  page.viewWidth = () => viewSize().width;
  page.viewHeight = () => viewSize().height;

  // The game window shows the game at the largest whole scale that fits the page, sharp; on a
  // page smaller than the game (a phone) the game and its windows shrink to fit, smoothed.
  function layoutWindow(win) {
    if (win.width > 0 && win.height > 0) {
      const view = viewSize();
      const frame = win.kind === GAME_WINDOW ? win.menubar.offsetHeight || 23
        : win.title ? (win.title.parentNode.offsetHeight || 24) + 2 : 0;
      const border = win.kind === DIALOG ? 2 : 0;
      const fit = Math.min((view.width - border) / win.width, (view.height - frame) / win.height);
      const scale = fit >= 1 ? (win.kind === GAME_WINDOW ? Math.floor(fit) : 1) : Math.max(fit, 0.1);
      if (scale !== win.scale) {
        win.scale = scale;
        for (const [, element] of elements) if (element.window === win) drawElement(element);
      }
      win.body.style.transform = scale === 1 ? '' : 'scale(' + scale + ')';
      win.body.classList.toggle('rw-smooth', scale < 1);
    }
    win.client.style.width = win.width * win.scale + 'px';
    win.client.style.height = win.height * win.scale + 'px';
    if (win.shown) place(win, win.left, win.top);
  }

  function place(win, left, top) {
    win.left = left;
    win.top = top;
    const view = viewSize();
    const w = win.el.offsetWidth, h = win.el.offsetHeight;
    let x = left, y = top;
    if (left < 0 || top < 0) {
      // Centred on the game window, as a desktop's dialogs open; the game window itself,
      // and a window with no game window in view, centred on the page.
      const owner = gameWindow && gameWindow !== win && gameWindow.shown ? gameWindow.el : null;
      if (owner) {
        x = owner.offsetLeft + Math.round((owner.offsetWidth - w) / 2);
        y = owner.offsetTop + Math.round((owner.offsetHeight - h) / 2);
      } else {
        x = Math.round((view.width - w) / 2);
        y = Math.round((view.height - h) / 2);
      }
      x = Math.max(0, x);
      y = Math.max(0, y);
    }
    win.el.style.left = x + 'px';
    win.el.style.top = y + 'px';
    if (win === gameWindow) send(pageListener, PLACED, w, h, x, y);
  }

  function raise(win) {
    win.el.style.zIndex = ++topZ;
    shownOrder = shownOrder.filter((w) => w !== win);
    shownOrder.push(win);
  }

  function syncCurtain() {
    // Under the innermost modal window nothing takes a click.
    const top = modal[modal.length - 1];
    curtain.hidden = !top;
    if (top) curtain.style.zIndex = Number(top.el.style.zIndex) - 1;
  }

  page.showWindow = function (id, visible, left, top, isModal) {
    const win = windows.get(id);
    if (!win) return;
    if (visible) {
      closeMenus(false);
      win.shown = true;
      win.el.hidden = false;
      layoutWindow(win);
      place(win, left, top);
      raise(win);
      if (isModal && !modal.includes(win)) modal.push(win);
      syncCurtain();
      focusWindow(win);
    } else {
      hideWindow(win);
    }
  };

  function hideWindow(win) {
    win.shown = false;
    win.el.hidden = true;
    shownOrder = shownOrder.filter((w) => w !== win);
    const at = modal.indexOf(win);
    if (at >= 0) modal.splice(at, 1);
    syncCurtain();
    const front = activeWindow();
    if (front) focusWindow(front);
  }

  function focusWindow(win) {
    const preferred = win.el.querySelector('.rw-default:enabled, input');
    (preferred || win.el).focus({ preventScroll: true });
  }

  function activeWindow() {
    if (modal.length) return modal[modal.length - 1];
    return shownOrder[shownOrder.length - 1] || null;
  }

  page.removeElement = function (id) {
    const win = windows.get(id);
    if (win) {
      hideWindow(win);
      win.el.remove();
      windows.delete(id);
      if (win === gameWindow) gameWindow = null;
      return;
    }
    const element = elements.get(id);
    if (element) {
      element.node.remove();
      elements.delete(id);
    }
  };

  // ---- Pictures ------------------------------------------------------------------------------

  page.makeCanvas = function (id, windowId, left, top, width, height, sunken, visible, crosshair) {
    const win = windows.get(windowId);
    if (!win) return;
    let element = elements.get(id);
    if (!element) {
      const canvas = document.createElement('canvas');
      canvas.className = 'rw-picture';
      const holder = document.createElement('div');
      holder.className = 'rw-sunken';
      element = { id: id, window: win, canvas: canvas, holder: holder, node: canvas, kind: 'canvas' };
      const mouse = (kind) => (e) => {
        const r = canvas.getBoundingClientRect();
        const x = (e.clientX - r.left) / win.scale, y = (e.clientY - r.top) / win.scale;
        const button = e.button === 2 ? 2 : e.button === 1 ? 4 : 1;
        const shift = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
        if (kind === MOUSE_DOWN) {
          lastPointer = { x: e.clientX, y: e.clientY };
          if (canvas === board.canvas) cursorFollows(x, y);
        }
        send(id, kind, button, shift, x, y);
      };
      canvas.addEventListener('mousedown', mouse(MOUSE_DOWN));
      canvas.addEventListener('mouseup', mouse(MOUSE_UP));
      elements.set(id, element);
      // Pictures lie under the labels, buttons and cursor of their window.
      win.body.insertBefore(canvas, win.body.querySelector('.rw-label, .rw-button, .rw-cursor'));
    }
    const { canvas, holder } = element;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
    }
    // Pressed, a picture sinks by a pixel inside a dark top-left and a white bottom-right line.
    if (sunken && canvas.parentNode !== holder) {
      win.body.insertBefore(holder, canvas);
      holder.appendChild(canvas);
      element.node = holder;
    } else if (!sunken && canvas.parentNode === holder) {
      win.body.insertBefore(canvas, holder);
      holder.remove();
      element.node = canvas;
    }
    const node = element.node;
    node.style.left = left + 'px';
    node.style.top = top + 'px';
    holder.style.width = width + 'px';
    holder.style.height = height + 'px';
    if (!sunken) {
      canvas.style.left = left + 'px';
      canvas.style.top = top + 'px';
    } else {
      canvas.style.left = '0';
      canvas.style.top = '0';
    }
    node.hidden = !visible;
    canvas.style.cursor = crosshair ? 'crosshair' : 'default';
  };

  page.putPixels = function (id, bits, stride, left, top, right, bottom, alpha) {
    const element = elements.get(id);
    if (!element) return;
    const w = right - left, h = bottom - top;
    const image = new ImageData(w, h);
    const out = new Uint32Array(image.data.buffer);
    const memory = HEAPU32;
    const base = bits >> 2;
    for (let row = 0; row < h; ++row) {
      const from = base + (top + row) * stride + left;
      for (let col = 0; col < w; ++col) out[row * w + col] = toCanvas(memory[from + col], alpha);
    }
    element.canvas.getContext('2d').putImageData(image, left, top);
  };

  // ---- Labels and buttons ---------------------------------------------------------------------

  function drawElement(element) {
    if (element.kind === 'label') drawLabel(element);
  }

  page.showLabel = function (id, windowId, look) {
    const win = windows.get(windowId);
    if (!win) return;
    let element = elements.get(id);
    if (!element) {
      const canvas = document.createElement('canvas');
      canvas.className = 'rw-label';
      element = { id: id, window: win, canvas: canvas, node: canvas, kind: 'label' };
      canvas.addEventListener('click', () => {
        if (element.look.link && element.look.enabled) send(id, CLICK);
      });
      elements.set(id, element);
      win.body.appendChild(canvas);
    }
    element.look = look;
    drawLabel(element);
  };

  function wrapLines(text, width, font) {
    const lines = [];
    for (const paragraph of text.replace(/\r\n/g, '\n').split('\n')) {
      let line = '';
      for (const word of paragraph.split(' ')) {
        const tried = line ? line + ' ' + word : word;
        if (line && advance(tried, font) > width) {
          lines.push(line);
          line = word;
        } else {
          line = tried;
        }
      }
      lines.push(line);
    }
    return lines;
  }

  function drawLabel(element) {
    const { canvas, look, window: win } = element;
    canvas.hidden = !look.visible;
    canvas.classList.toggle('rw-link', look.link && look.enabled);
    canvas.style.left = look.left + 'px';
    canvas.style.top = look.top + 'px';
    canvas.style.width = look.width + 'px';
    canvas.style.height = look.height + 'px';
    // Drawn at the window's scale and the screen's density, so text stays sharp.
    const k = win.scale * (window.devicePixelRatio || 1);
    canvas.width = Math.max(1, Math.ceil(look.width * k));
    canvas.height = Math.max(1, Math.ceil(look.height * k));
    if (!look.visible || !look.caption) return;
    const context = canvas.getContext('2d');
    context.setTransform(k, 0, 0, k, 0, 0);
    const font = cssFont(look.size, look.bold, look.fixed);
    const metrics = lineMetrics(font);
    context.font = font;
    context.textBaseline = 'alphabetic';
    context.fillStyle = look.enabled ? colourText(look.colour) : '#808080';
    const lines = look.wrap ? wrapLines(look.caption, look.width, font) : [look.caption];
    lines.forEach((line, n) => {
      let shown = line;
      if (look.align === 1) {
        // Numbers are shown by clipping "000000" + digits on the left; only whole characters.
        while (shown.length > 1 && advance(shown, font) > look.width) shown = shown.slice(1);
      }
      const wide = advance(shown, font);
      const left = look.align === 1 ? look.width - wide : look.align === 2 ? Math.floor((look.width - wide) / 2) : 0;
      const baseline = metrics.ascent + n * metrics.height;
      context.fillText(shown, left, baseline);
      if (look.link && look.enabled) context.fillRect(left, baseline + 2, wide, 1);
    });
  }

  page.showButton = function (id, windowId, look) {
    const win = windows.get(windowId);
    if (!win) return;
    let element = elements.get(id);
    if (!element) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'rw-button';
      button.addEventListener('click', () => send(id, CLICK));
      // A click leaves the keys with the board.
      button.addEventListener('mousedown', (e) => {
        if (win.kind === GAME_WINDOW) e.preventDefault();
      });
      element = { id: id, window: win, node: button, kind: 'button' };
      elements.set(id, element);
      win.body.appendChild(button);
    }
    const button = element.node;
    element.key = mnemonic(look.caption, button);
    button.disabled = !look.enabled;
    button.classList.toggle('rw-default', look.isDefault);
    button.style.left = look.left + 'px';
    button.style.top = look.top + 'px';
    button.style.width = look.width + 'px';
    button.style.height = look.height + 'px';
    button.style.fontSize = (look.size / 10) * 96 / 72 + 'px';
    if (win.kind === GAME_WINDOW) button.tabIndex = -1;
  };

  // ---- Menus ---------------------------------------------------------------------------------

  const menuItems = new Map(); // id -> item of the game's menus
  const menuPictures = new Map();
  let openMenus = [];          // the open menu panels, outermost first
  let barOpen = null;          // the menu of the bar that is open
  let popupClosed = 0;         // who hears that the pop-up has gone
  let lastPointer = { x: 0, y: 0 };

  page.setMenuPicture = function (number, bits, width, height) {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const image = new ImageData(width, height);
    const out = new Uint32Array(image.data.buffer);
    for (let i = 0; i < width * height; ++i) out[i] = toCanvas(HEAPU32[(bits >> 2) + i], true);
    canvas.getContext('2d').putImageData(image, 0, 0);
    menuPictures.set(number, canvas.toDataURL());
  };

  page.showMenuItem = function (id, parent, position, look) {
    let item = menuItems.get(id);
    if (!item) {
      item = { id: id, parent: parent, position: position, children: [] };
      menuItems.set(id, item);
      if (parent) {
        const owner = menuItems.get(parent);
        owner.children.push(item);
        owner.children.sort((a, b) => a.position - b.position);
      }
    }
    Object.assign(item, look);
    if (!parent) showBarTitle(item);
  };

  function showBarTitle(item) {
    if (!gameWindow) return;
    if (!item.title) {
      item.title = document.createElement('div');
      item.title.addEventListener('mousedown', (e) => {
        e.preventDefault();
        if (barOpen === item) closeMenus(false);
        else openBarMenu(item);
      });
      item.title.addEventListener('mouseenter', () => {
        if (barOpen && barOpen !== item) openBarMenu(item);
      });
      const bar = gameWindow.menubar;
      const after = [...bar.children].find((t) => menuItems.get(Number(t.dataset.id)).position > item.position);
      item.title.dataset.id = item.id;
      bar.insertBefore(item.title, after || null);
    }
    item.key = mnemonic(item.caption, item.title);
    item.title.hidden = !item.visible;
    item.title.style.color = item.enabled ? '' : '#9a9a9a';
  }

  function usable(item) {
    for (let i = item; i; i = menuItems.get(i.parent)) if (!i.enabled || !i.visible) return false;
    return true;
  }

  function openBarMenu(item) {
    closeMenus(false);
    if (!item.enabled || blockedByModal()) return;
    barOpen = item;
    item.title.classList.add('rw-open');
    const r = item.title.getBoundingClientRect();
    openPanel(item, r.left, r.bottom, 0);
  }

  function openPanel(menu, x, y, depth) {
    openMenus.splice(depth).forEach((p) => p.el.remove());
    const el = document.createElement('div');
    el.className = 'rw-menu';
    const panel = { menu: menu, el: el, rows: [], hot: -1 };
    for (const item of menu.children) {
      if (!item.visible) continue;
      if (item.caption === '-') {
        const line = document.createElement('div');
        line.className = 'rw-separator';
        el.appendChild(line);
        continue;
      }
      const row = document.createElement('div');
      row.className = 'rw-item' + (item.enabled ? '' : ' rw-disabled');
      const check = document.createElement('span');
      check.textContent = item.checked ? '\u2713' : '';
      const picture = document.createElement('span');
      if (item.picture && menuPictures.has(item.picture)) {
        const img = document.createElement('img');
        img.src = menuPictures.get(item.picture);
        img.alt = '';
        picture.appendChild(img);
      }
      const caption = document.createElement('span');
      item.key = mnemonic(item.caption, caption);
      const key = document.createElement('span');
      key.className = 'rw-key';
      key.textContent = item.shortcut;
      const more = document.createElement('span');
      more.textContent = item.children.length ? '\u25b8' : '';
      row.append(check, picture, caption, key, more);
      const index = panel.rows.length;
      panel.rows.push({ item: item, row: row });
      row.addEventListener('mouseenter', () => hover(panel, index, depth));
      row.addEventListener('mouseup', () => choose(item, depth));
      el.appendChild(row);
    }
    el.style.left = x + 'px';
    el.style.top = y + 'px';
    document.body.appendChild(el);
    // Kept inside the page.
    const r = el.getBoundingClientRect();
    if (r.right > window.innerWidth) el.style.left = Math.max(0, window.innerWidth - r.width) + 'px';
    if (r.bottom > window.innerHeight) el.style.top = Math.max(0, window.innerHeight - r.height) + 'px';
    openMenus.push(panel);
    return panel;
  }

  function hover(panel, index, depth) {
    panel.rows.forEach((r, i) => r.row.classList.toggle('rw-hot', i === index));
    panel.hot = index;
    const entry = panel.rows[index];
    openMenus.splice(depth + 1).forEach((p) => p.el.remove());
    if (entry && entry.item.children.length && entry.item.enabled) {
      const r = entry.row.getBoundingClientRect();
      openPanel(entry.item, r.right - 2, r.top - 3, depth + 1);
    }
  }

  function choose(item, depth) {
    if (!item.enabled) return;
    if (item.children.length) {
      const panel = openMenus[depth];
      hover(panel, panel.rows.findIndex((r) => r.item === item), depth);
      const sub = openMenus[depth + 1];
      if (sub) hover(sub, firstUsable(sub, -1, 1), depth + 1);
      return;
    }
    // The pop-up is gone before its command runs, as on the desktop.
    closeMenus(true);
    send(item.id, CLICK);
  }

  function closeMenus() {
    openMenus.forEach((p) => p.el.remove());
    openMenus = [];
    if (barOpen && barOpen.title) barOpen.title.classList.remove('rw-open');
    barOpen = null;
    if (popupClosed) {
      const closed = popupClosed;
      popupClosed = 0;
      send(closed, CLICK);
    }
  }

  page.openPopup = function (menuId, closed) {
    closeMenus(false);
    const menu = menuItems.get(menuId);
    if (!menu) {
      send(closed, CLICK);
      return;
    }
    popupClosed = closed;
    openPanel(menu, lastPointer.x, lastPointer.y, 0);
  };

  function firstUsable(panel, from, step) {
    const n = panel.rows.length;
    for (let k = 1; k <= n; ++k) {
      const i = (((from + step * k) % n) + n) % n;
      if (panel.rows[i].item.enabled) return i;
    }
    return -1;
  }

  function menuKey(e) {
    const depth = openMenus.length - 1;
    const panel = openMenus[depth];
    const hot = panel.rows[panel.hot];
    switch (e.key) {
      case 'Escape':
        if (depth > 0) openMenus.pop().el.remove();
        else closeMenus(false);
        return true;
      case 'ArrowDown':
      case 'ArrowUp':
        hover(panel, firstUsable(panel, panel.hot, e.key === 'ArrowDown' ? 1 : -1), depth);
        return true;
      case 'ArrowRight':
        if (hot && hot.item.children.length) choose(hot.item, depth);
        else if (barOpen) stepBar(1);
        return true;
      case 'ArrowLeft':
        if (depth > 0) openMenus.pop().el.remove();
        else if (barOpen) stepBar(-1);
        return true;
      case 'Enter':
      case ' ':
        if (hot) choose(hot.item, depth);
        return true;
      default: {
        const letter = e.key.toLowerCase();
        const entry = panel.rows.find((r) => r.item.key === letter && r.item.enabled);
        if (entry) choose(entry.item, depth);
        return true;
      }
    }
  }

  function barMenus() {
    return [...menuItems.values()].filter((m) => !m.parent && m.visible)
      .sort((a, b) => a.position - b.position);
  }

  function stepBar(step) {
    const menus = barMenus();
    const at = menus.indexOf(barOpen);
    const next = menus[(at + step + menus.length) % menus.length];
    openBarMenu(next);
    const panel = openMenus[0];
    if (panel) hover(panel, firstUsable(panel, -1, 1), 0);
  }

  function shortcut(key) {
    for (const item of menuItems.values())
      if (item.shortcut === key && usable(item) && !item.children.length) return item;
    return null;
  }

  // ---- Keys ----------------------------------------------------------------------------------

  const board = { canvas: null, left: 0, top: 0, cell: 50, columns: 10, rows: 7, column: 4,
    row: 3, shown: false, frame: null };

  page.setBoard = function (canvasId, left, top, cell, columns, rows) {
    const element = elements.get(canvasId);
    Object.assign(board, { canvas: element.canvas, id: canvasId, left: left, top: top, cell: cell,
      columns: columns, rows: rows });
    board.canvas.classList.add('rw-board');
    board.frame = document.createElement('div');
    board.frame.className = 'rw-cursor';
    board.frame.hidden = true;
    element.window.body.appendChild(board.frame);
  };

  function drawCursor() {
    if (!board.frame) return;
    board.frame.hidden = !board.shown;
    board.frame.style.left = board.left + board.cell * board.column + 'px';
    board.frame.style.top = board.top + board.cell * board.row + 'px';
    board.frame.style.width = board.frame.style.height = board.cell + 'px';
    board.frame.style.zIndex = 1;
  }

  // Mouse and keys mix: a press on a cell brings the cursor along.
  function cursorFollows(x, y) {
    if (!board.shown) return;
    const index = (pos, first, count) => {
      for (let i = 0; i < count; ++i) {
        const edge = first + board.cell * i;
        if (pos >= edge && pos <= edge + board.cell - 1) return i;
      }
      return -1;
    };
    const c = index(x, board.left, board.columns), r = index(y, board.top, board.rows);
    if (c < 0 || r < 0) return;
    board.column = c;
    board.row = r;
    drawCursor();
  }

  function boardKey(e) {
    const moves = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    if (moves[e.key]) {
      if (board.shown) {
        board.column = Math.min(board.columns - 1, Math.max(0, board.column + moves[e.key][0]));
        board.row = Math.min(board.rows - 1, Math.max(0, board.row + moves[e.key][1]));
      }
      board.shown = true;
      drawCursor();
      return true;
    }
    if (e.key === ' ' || e.key === 'Enter') {
      if (!e.repeat) {
        board.shown = true;
        drawCursor();
        const half = Math.floor(board.cell / 2);
        send(board.id, MOUSE_DOWN, 1, e.shiftKey ? 1 : 0,
          board.left + board.cell * board.column + half, board.top + board.cell * board.row + half);
      }
      return true;
    }
    return false;
  }

  function blockedByModal() {
    return modal.length > 0;
  }

  function isModifier(key) {
    return ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock'].includes(key);
  }

  function dialogKey(win, e) {
    if (win.onKey) return win.onKey(e);
    if (e.key === 'Escape') {
      send(win.id, CLOSE);
      return true;
    }
    if (e.key === 'Enter') {
      const focused = document.activeElement;
      const button = focused && focused.tagName === 'BUTTON' && win.el.contains(focused)
        ? focused : win.el.querySelector('.rw-default:enabled');
      if (button) button.click();
      return true;
    }
    if (e.altKey && e.key.length === 1) {
      const letter = e.key.toLowerCase();
      for (const [, element] of elements)
        if (element.window === win && element.kind === 'button' && element.key === letter &&
            !element.node.disabled) {
          element.node.click();
          return true;
        }
    }
    return false;
  }

  function onKeyDown(e) {
    if (!running) return;
    if (openMenus.length) {
      if (menuKey(e)) e.preventDefault();
      return;
    }
    const win = activeWindow();
    if (!win) return;
    let used = false;
    switch (win.kind) {
      case PLAIN_ANY_KEY:
        if (!isModifier(e.key)) {
          send(win.id, KEY, e.key.length === 1 ? e.key.charCodeAt(0) : 0);
          used = true;
        }
        break;
      case PLAIN_DISMISS:
        if (['Enter', ' ', 'Escape'].includes(e.key)) {
          send(win.id, CLICK);
          used = true;
        }
        break;
      case DIALOG:
        used = dialogKey(win, e);
        break;
      case GAME_WINDOW: {
        const item = e.altKey || e.ctrlKey ? null : shortcut(e.key);
        if (item) {
          send(item.id, CLICK);
          used = true;
        } else if (e.altKey && e.key.length === 1) {
          const menu = barMenus().find((m) => m.key === e.key.toLowerCase() && m.enabled);
          if (menu) {
            openBarMenu(menu);
            const panel = openMenus[0];
            if (panel) hover(panel, firstUsable(panel, -1, 1), 0);
            used = true;
          }
        } else if (!e.altKey && !e.ctrlKey && !e.metaKey) {
          used = boardKey(e);
        }
        break;
      }
    }
    if (used) e.preventDefault();
  }

  // ---- Message and input boxes ---------------------------------------------------------------

  function drawIcon(code) {
    // The box's sign, drawn here: a red stop, a blue question, a yellow warning, a blue note.
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = 32;
    const c = canvas.getContext('2d');
    c.font = 'bold 20px "Rillowen Sans"';
    c.textAlign = 'center';
    c.textBaseline = 'middle';
    const disc = (fill, sign) => {
      c.fillStyle = fill;
      c.beginPath();
      c.arc(16, 16, 14, 0, Math.PI * 2);
      c.fill();
      c.fillStyle = '#fff';
      c.fillText(sign, 16, 17);
    };
    if (code === 16) disc('#c62828', '\u00d7');
    else if (code === 32) disc('#1e63b8', '?');
    else if (code === 64) disc('#1e63b8', 'i');
    else if (code === 48) {
      c.fillStyle = '#f2c200';
      c.beginPath();
      c.moveTo(16, 2);
      c.lineTo(30, 29);
      c.lineTo(2, 29);
      c.closePath();
      c.fill();
      c.fillStyle = '#000';
      c.fillText('!', 16, 19);
    } else return null;
    return canvas;
  }

  function openBox(id, title, build) {
    page.makeWindow(id, DIALOG, title, 0, 0);
    const win = windows.get(id);
    win.client.remove();
    const box = document.createElement('div');
    box.className = 'rw-box';
    win.el.appendChild(box);
    build(win, box);
    page.showWindow(id, true, -1, -1, true);
    return win;
  }

  function boxButton(caption, onClick) {
    const button = document.createElement('button');
    button.type = 'button';
    const key = mnemonic(caption, button);
    button.addEventListener('click', onClick);
    return { button: button, key: key };
  }

  page.openMessageBox = function (id, listener, text, title, buttons, icon, defaultIndex,
    escapeAnswer, anyKey) {
    let answered = false;
    const answer = (code) => {
      if (answered) return;
      answered = true;
      send(listener, ANSWER, code);
    };
    openBox(id, title, (win, box) => {
      const row = document.createElement('div');
      row.className = 'rw-box-row';
      const sign = drawIcon(icon);
      if (sign) row.appendChild(sign);
      const words = document.createElement('div');
      words.className = 'rw-box-text';
      words.textContent = text.replace(/\r\n/g, '\n');
      row.appendChild(words);
      const row2 = document.createElement('div');
      row2.className = 'rw-box-buttons';
      const made = buttons.split('\n').filter((l) => l).map((line, index) => {
        const at = line.lastIndexOf(':');
        const made = boxButton(line.slice(0, at), () => answer(Number(line.slice(at + 1))));
        if (index === defaultIndex) made.button.classList.add('rw-default');
        row2.appendChild(made.button);
        return made;
      });
      box.append(row, row2);
      win.el.querySelector('.rw-title button').onclick = () => answer(escapeAnswer);
      win.onKey = (e) => {
        if (isModifier(e.key)) return false;
        // A box with only OK says "press any key": any key closes it.
        if (anyKey) {
          if (!e.repeat) answer(escapeAnswer);
          return true;
        }
        if (e.key === 'Escape') {
          answer(escapeAnswer);
          return true;
        }
        if (e.key === 'Enter') {
          const focused = made.find((m) => m.button === document.activeElement) || made[defaultIndex];
          focused.button.click();
          return true;
        }
        const letter = e.key.toLowerCase();
        const chosen = made.find((m) => m.key === letter);
        if (chosen && (e.altKey || e.key.length === 1)) {
          chosen.button.click();
          return true;
        }
        return false;
      };
    });
    const win = windows.get(id);
    const preferred = win.el.querySelector('.rw-box-buttons .rw-default');
    if (preferred) preferred.focus({ preventScroll: true });
  };

  page.openInputBox = function (id, listener, prompt, title, text) {
    let answered = false;
    const answer = (code, typed) => {
      if (answered) return;
      answered = true;
      send(listener, ANSWER, code, 0, 0, 0, typed);
    };
    let field = null;
    openBox(id, title, (win, box) => {
      const words = document.createElement('div');
      words.className = 'rw-box-text';
      words.textContent = prompt.replace(/\r\n/g, '\n');
      field = document.createElement('input');
      field.type = 'text';
      field.value = text;
      field.spellcheck = false;
      const row = document.createElement('div');
      row.className = 'rw-box-buttons';
      const ok = boxButton('OK', () => answer(1, field.value));
      ok.button.classList.add('rw-default');
      const cancel = boxButton('Cancel', () => answer(2, ''));
      row.append(ok.button, cancel.button);
      box.append(words, field, row);
      win.el.querySelector('.rw-title button').onclick = () => answer(2, '');
      win.onKey = (e) => {
        if (e.key === 'Enter') {
          answer(1, field.value);
          return true;
        }
        if (e.key === 'Escape') {
          answer(2, '');
          return true;
        }
        return false;
      };
    });
    field.focus({ preventScroll: true });
    field.select();
  };

  // ---- The page around the game --------------------------------------------------------------

  page.setPageListener = (id) => { pageListener = id; };
  page.anotherTabRuns = () => !ownsGame;

  let channel = null;
  try {
    channel = new BroadcastChannel(CHANNEL_NAME);
  } catch (e) {
    channel = null;
  }

  page.askOtherTabForward = function () {
    if (channel) channel.postMessage('forward');
    showNotice(ALREADY_RUNNING);
  };

  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
  }

  page.gameEnded = function () {
    running = false;
    closeMenus(false);
    for (const [, win] of windows) win.el.hidden = true;
    modal.length = 0;
    syncCurtain();
    if (notice.hidden) showNotice(ENDED);
    if (releaseLock) releaseLock();
    releaseLock = null;
  };

  function say(text) {
    pageMessage.textContent = text;
  }

  // Storage that throws (blocked, full, a private window) reads as refused: undefined.
  page.readStored = function (name) {
    try {
      return window.localStorage.getItem(name);
    } catch (e) {
      return undefined;
    }
  };

  page.store = function (name, text) {
    try {
      window.localStorage.setItem(name, text);
      return true;
    } catch (e) {
      return false;
    }
  };

  document.getElementById('save-settings').addEventListener('click', () => {
    const text = page.readStored(SETTINGS_FILE);
    if (text === undefined) {
      say('The browser does not let this page read its storage.');
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text || ''], { type: 'text/plain' }));
    link.download = SETTINGS_FILE;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  });

  const picker = document.getElementById('settings-file');
  document.getElementById('load-settings').addEventListener('click', () => picker.click());
  picker.addEventListener('change', async () => {
    const file = picker.files[0];
    picker.value = '';
    if (!file) return;
    const text = await file.text();
    if (!page.store(SETTINGS_FILE, text)) {
      say('The browser did not let this page keep the settings file.');
      return;
    }
    // The game starts again with the file it was given; what it would save on leaving would
    // overwrite the file just loaded.
    leaving = true;
    location.reload();
  });

  document.addEventListener('keydown', onKeyDown);
  document.addEventListener('mousedown', (e) => {
    if (openMenus.length && !openMenus.some((p) => p.el.contains(e.target))) {
      e.preventDefault();
      e.stopPropagation();
      closeMenus(false);
    }
  }, true);
  document.addEventListener('contextmenu', (e) => {
    if (openMenus.length || e.target.closest('.rw-window')) e.preventDefault();
  });
  window.addEventListener('resize', () => {
    for (const [, win] of windows) if (win.shown || win === gameWindow) layoutWindow(win);
  });

  // The player going away and coming back; the page closing runs the game's own shutdown.
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') send(pageListener, AWAY, 1);
    else if (document.hasFocus()) send(pageListener, BACK);
  });
  window.addEventListener('blur', () => send(pageListener, AWAY, 0));
  window.addEventListener('focus', () => send(pageListener, BACK));
  window.addEventListener('pagehide', () => {
    if (!leaving) send(pageListener, PAGE_ENDS);
  });
  window.addEventListener('pageshow', (e) => {
    // Back from the browser's page cache the game has already shut down: start afresh.
    if (e.persisted) location.reload();
  });

  // ---- Start ---------------------------------------------------------------------------------

  // One copy at a time: the first tab holds a lock for as long as it lives.
  function claimGame() {
    if (navigator.locks && navigator.locks.request) {
      return new Promise((resolve) => {
        navigator.locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => {
          if (!lock) {
            resolve(false);
            return undefined;
          }
          resolve(true);
          return new Promise((release) => { releaseLock = release; });
        }).catch(() => resolve(true));
      });
    }
    if (!channel) return Promise.resolve(true);
    // Without locks, a running tab answers a question on the channel.
    return new Promise((resolve) => {
      const heard = (e) => {
        if (e.data === 'here') resolve(false);
      };
      channel.addEventListener('message', heard);
      channel.postMessage('who');
      setTimeout(() => {
        channel.removeEventListener('message', heard);
        resolve(true);
      }, 250);
    });
  }

  if (channel) {
    channel.addEventListener('message', (e) => {
      if (!running || !ownsGame) return;
      if (e.data === 'who') channel.postMessage('here');
      if (e.data === 'forward') {
        // A browser lets a page come forward only by the player's hand: say where it is.
        window.focus();
        say('Rillowen runs here; another tab was not started.');
      }
    });
  }

  async function start() {
    // The faces the game draws with (game.css): plain and bold sans, bold fixed pitch.
    const fonts = ['12px "Rillowen Sans"', 'bold 12px "Rillowen Sans"', 'bold 12px "Rillowen Mono"']
      .map((font) => document.fonts.load(font));
    const [owns] = await Promise.all([claimGame(), ...fonts, window.rillowenSound.ready]);
    ownsGame = owns;
    window.Module = {
      page: page,
      noExitRuntime: true,
      preRun: [() => { running = true; }],
      printErr: (text) => console.warn(text),
    };
    const script = document.createElement('script');
    script.src = 'game.js';
    document.body.appendChild(script);
  }

  start();
})();
