// The page's sound: the game's effects and songs through Web Audio. The game (web/web_sound.cpp)
// calls window.rillowenSound. The sounds are fetched and decoded once the page has painted its
// first frame; the browser lets sound start only after the player's first click or key, so the
// audio context is resumed then. A sound that cannot start is no error: it is simply not heard.
'use strict';

window.rillowenSound = (function () {
  const FOLDER = 'sounds/';
  const EFFECTS = ['click.wav', 'water.wav', 'bonus.wav', 'bird.wav', 'flower.wav', 'explode.wav',
    'clap.wav'];
  // Each song: its MP3 and where each of its places falls in time.
  const SONGS = [['Rillowen.mid', 'Rillowen.mp3'], ['giving.mid', 'giving.mp3']];
  // A stop or a cut falls to silence over this long, and a song started part-way in rises over
  // as long: too short to hear as a fade, long enough that the step it replaces is gone.
  const FADE_SECONDS = 0.005;

  const Context = window.AudioContext || window.webkitAudioContext;
  let context = null;
  // By lower-case name, as a file system that ignores case finds them.
  const effects = new Map();
  const songs = new Map();  // name → { timing, buffer }
  let effect = null;        // the effect sounding: { source, gain }
  // The song the game plays: { name, from, source, gain, startedAt } with startedAt in the
  // context's time (null while its sound is not ready yet).
  let song = null;

  function ensureContext() {
    if (!context && Context) {
      try {
        context = new Context();
      } catch (e) {
        context = null;
      }
    }
    return context;
  }

  // A raised cosine from silence to full (rising) or back.
  function ramp(rising) {
    const curve = new Float32Array(32);
    for (let i = 0; i < curve.length; ++i) {
      const up = 0.5 - 0.5 * Math.cos(Math.PI * i / (curve.length - 1));
      curve[i] = rising ? up : 1 - up;
    }
    return curve;
  }

  // Plays a buffer from `offset` seconds through a gain of its own.
  function startBuffer(buffer, offset, rise) {
    const gain = context.createGain();
    gain.connect(context.destination);
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(gain);
    const now = context.currentTime;
    if (rise) gain.gain.setValueCurveAtTime(ramp(true), now, FADE_SECONDS);
    try {
      source.start(now, offset);
    } catch (e) {
      return null;
    }
    return { source, gain, startedAt: now };
  }

  function fadeOut(playing) {
    if (!playing) return;
    const now = context.currentTime;
    try {
      playing.gain.gain.cancelScheduledValues(now);
      playing.gain.gain.setValueCurveAtTime(ramp(false), now, FADE_SECONDS);
      playing.source.stop(now + FADE_SECONDS);
    } catch (e) {
      // Already ended.
    }
    setTimeout(() => playing.gain.disconnect(), 1000 * FADE_SECONDS + 100);
  }

  function resume() {
    if (context && context.state !== 'running') context.resume().catch(() => {});
  }

  async function fetchBytes(name) {
    const response = await fetch(FOLDER + name);
    if (!response.ok) throw new Error(name);
    return response.arrayBuffer();
  }

  async function decode(bytes) {
    // The callback form too: older Safari returns no promise.
    return new Promise((resolve, reject) => context.decodeAudioData(bytes, resolve, reject));
  }

  // The songs' tables are small, and the music device opens a song by its table: the game
  // starts once they are here (or known to be missing), so its first song is never refused.
  const tables = Promise.all(SONGS.map(async ([name]) => {
    try {
      const response = await fetch(FOLDER + name + '.timing');
      if (response.ok) songs.set(name.toLowerCase(), { timing: await response.text(), buffer: null });
    } catch (e) {
      // No music for that song.
    }
  }));

  async function load() {
    if (!ensureContext()) return;
    await tables;
    for (const name of EFFECTS) {
      try {
        effects.set(name.toLowerCase(), await decode(await fetchBytes(name)));
      } catch (e) {
        // That effect stays silent.
      }
    }
    for (const [name, file] of SONGS) {
      const entry = songs.get(name.toLowerCase());
      if (!entry) continue;
      try {
        entry.buffer = await decode(await fetchBytes(file));
      } catch (e) {
        continue;
      }
      // A song asked for while it was loading starts now, from where it was asked to.
      if (song && song.name === name.toLowerCase() && !song.source) startSong();
    }
  }

  function startSong() {
    const entry = songs.get(song.name);
    if (!entry || !entry.buffer || song.from >= entry.buffer.duration) return;
    const started = startBuffer(entry.buffer, song.from, song.rise);
    if (started) Object.assign(song, started);
  }

  // Seconds of the playing song heard so far, from its start; it stands still while the
  // browser holds the sound back.
  function heard() {
    if (!song) return 0;
    if (!song.source) return song.from;
    const entry = songs.get(song.name);
    const at = song.from + Math.max(0, context.currentTime - song.startedAt);
    return Math.min(at, entry.buffer.duration);
  }

  for (const type of ['pointerdown', 'keydown']) {
    window.addEventListener(type, () => {
      ensureContext();
      resume();
    }, { capture: true });
  }
  window.addEventListener('load', () => {
    requestAnimationFrame(() => setTimeout(load, 0));
  });

  return {
    // Settled once the songs' tables have come (or failed to).
    ready: tables,
    available() {
      return !!Context;
    },
    playEffect(name) {
      // Until the browser lets the page sound, an effect is not heard later either.
      if (!context || context.state !== 'running') return;
      const buffer = effects.get(name.toLowerCase());
      if (!buffer) return;
      // The effect still sounding fades out while the next one starts.
      fadeOut(effect);
      effect = startBuffer(buffer, 0, false);
    },
    songTiming(name) {
      const entry = songs.get(name.toLowerCase());
      return entry ? entry.timing : '';
    },
    playSong(name, seconds, rise) {
      if (song) this.stopSong();
      song = { name: name.toLowerCase(), from: seconds, rise, source: null, gain: null,
        startedAt: 0 };
      if (context) startSong();
    },
    stopSong() {
      const at = heard();
      if (song && song.source) fadeOut(song);
      song = null;
      return at;
    },
    songHeard() {
      return heard();
    },
    // True once the playing song has been heard to its last sample.
    songEnded() {
      return !!(song && song.source && heard() >= songs.get(song.name).buffer.duration);
    },
  };
})();
