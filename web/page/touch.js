// Fingers on the game. A tap needs nothing here: the browser follows it with the mouse's press,
// release and click, which the page already handles. A long press on one of the game's pictures
// is the right button: the page gets a right press and release where the finger is, and the
// tap the browser would add when the finger lifts is dropped.
'use strict';

(function () {
  const LONG_PRESS_MS = 500;
  const WANDER_PX = 10; // a finger that moves further is dragging, not pressing

  let press = null; // { target, x, y, timer, fired }

  function cancel() {
    if (press) clearTimeout(press.timer);
    press = null;
  }

  function mouse(target, type, x, y) {
    target.dispatchEvent(new MouseEvent(type, {
      bubbles: true, cancelable: true, view: window, button: 2,
      buttons: type === 'mousedown' ? 2 : 0, clientX: x, clientY: y,
    }));
  }

  document.addEventListener('touchstart', (e) => {
    cancel();
    if (e.touches.length !== 1) return;
    const target = e.target.closest && e.target.closest('.rw-window canvas.rw-picture');
    if (!target) return;
    const touch = e.touches[0];
    const held = { target: target, x: touch.clientX, y: touch.clientY, fired: false };
    held.timer = setTimeout(() => {
      held.fired = true;
      mouse(held.target, 'mousedown', held.x, held.y);
      mouse(held.target, 'mouseup', held.x, held.y);
    }, LONG_PRESS_MS);
    press = held;
  }, { passive: true });

  document.addEventListener('touchmove', (e) => {
    if (!press || press.fired) return;
    const touch = e.touches[0];
    if (!touch || Math.hypot(touch.clientX - press.x, touch.clientY - press.y) > WANDER_PX) cancel();
  }, { passive: true });

  document.addEventListener('touchend', (e) => {
    // Cancelling the lift keeps the browser from adding its mouse events and a click.
    if (press && press.fired && e.cancelable) e.preventDefault();
    cancel();
  }, { passive: false });

  document.addEventListener('touchcancel', cancel, { passive: true });
})();
