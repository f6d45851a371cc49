// Offline play: the site's worker keeps every file of the build, so the game starts again
// without a network after the first visit. Browsers run a worker only on a secure origin (https,
// or this machine); elsewhere the page works as it is, from the network.
'use strict';

(function () {
  if (!window.isSecureContext || !('serviceWorker' in navigator)) return;
  window.addEventListener('load', () => {
    if (navigator.serviceWorker.controller) navigator.serviceWorker.controller.postMessage('loaded');
    navigator.serviceWorker.register('sw.js').catch((e) => {
      console.warn('The page will not play offline: ' + e.message);
    });
  });
})();
