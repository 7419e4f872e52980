#!/usr/bin/python3
"""Plays the web build in Debian's headless Chromium, as a phone held sideways, by taps.

usage: browser_play.py SITE_DIR BUTTON_SPOT SHOTS_DIR

SITE_DIR is build-web/site, BUTTON_SPOT the desktop build's web_button_spot (where a button
shows, from the scene files), SHOTS_DIR where the pictures go (web-start.png, …).

The start screen appears, a tap on the play button starts the first level of list 1, a tap on the first
prediction card gives the result, the result panel shows; after a reload of the page the
saved "Count_Play" and streak are what they were. The first tap asks for full screen and
leaves the audio running; the back gesture opens the quit panel;
held upright, the page shows the whole view with bars and asks to turn the phone. What happened is read from the game's
trace, which the page writes to the browser console a JSON object a line.
"""
import base64
import functools
import http.server
import json
import pathlib
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

WIDTH, HEIGHT = 844, 390  # a phone held sideways, CSS pixels
PLAY = "Canvas/loading/btn_Play"
HAPPY = "Manager_Canvas/Predict/canvas/Panel/Content/Card1/btn_Happy"
CARDS_IN = "Manager_Canvas/Predict/canvas/Panel/Content/dir"
RESULT_OPEN_CLIP = 1.2  # the result panel's opening clip, seconds
LONG, SHORT = 60, 15
# The level a fresh store plays first: the head of play list 1.
FIRST = "Level%d" % json.loads((pathlib.Path(__file__).resolve().parents[2] / "assets/data/Data_Level.json").read_text())["list_Level_1"][0]

# Keeps each trace line the page logs, parsed, for the test to collect; counts the page's
# requests for full screen (a headless browser may refuse them).
CATCH_TRACE = """
window.__fullscreenAsked = 0;
const askFullscreen = Element.prototype.requestFullscreen;
Element.prototype.requestFullscreen = function () {
  window.__fullscreenAsked++;
  return askFullscreen.apply(this, arguments);
};
window.__trace = [];
const log = console.log;
console.log = function (...args) {
  const s = String(args[0]);
  if (s.startsWith('{')) {
    try {
      const ev = JSON.parse(s);
      if (ev.f >= 1 && !window.__firstFrame) window.__firstFrame = performance.now();
      window.__trace.push(ev);
    } catch (e) {}
  }
  return log.apply(console, args);
};
"""


class Failure(Exception):
    pass


class Page:
    def __init__(self, url, profile):
        o = webdriver.ChromeOptions()
        o.binary_location = "/usr/bin/chromium"
        for a in ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                  f"--user-data-dir={profile}", "--autoplay-policy=user-gesture-required"]:
            o.add_argument(a)
        o.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": WIDTH, "height": HEIGHT, "pixelRatio": 1, "touch": True}})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": CATCH_TRACE})
        self.events = []
        self.url = url
        self.driver.get(url)

    def poll(self):
        self.events += self.driver.execute_script("return window.__trace ? window.__trace.splice(0) : []")

    def wait_for(self, what, seconds, since=0, match=None, **fields):
        end = time.monotonic() + seconds
        while True:
            self.poll()
            for e in self.events[since:]:
                if e.get("ev") == what and all(e.get(k) == v for k, v in fields.items()) and (not match or match(e)):
                    return e
            if time.monotonic() > end:
                return None
            time.sleep(0.1)

    def expect(self, what, seconds, why, **fields):
        e = self.wait_for(what, seconds, **fields)
        if e is None:
            raise Failure(f"{why} (no '{what}' event {fields} within {seconds} s)")
        return e

    def tap(self, x, y):
        point = {"x": x, "y": y, "radiusX": 2, "radiusY": 2, "force": 1, "id": 0}
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def tap_button(self, spot, obj):
        """Taps until the game takes the tap (a 'click' on obj), as a player would."""
        for _ in range(5):
            since = len(self.events)
            self.tap(*spot)
            if self.wait_for("click", 10, since, obj=obj):
                return
        raise Failure(f"five taps at {spot} never reached {obj}")

    def canvas(self):
        return self.driver.execute_script(
            "const r = document.getElementById('canvas').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];")

    def shoot(self, path):
        self.driver.save_screenshot(str(path))

    def settle_storage(self):
        """Waits until the last flush has been written to the browser's storage."""
        end = time.monotonic() + SHORT
        while self.driver.execute_script("return !!(Module.persisting || Module.persistAgain)"):
            if time.monotonic() > end:
                raise Failure("the saved progress never reached the browser's storage")
            time.sleep(0.1)

    def saved(self):
        """The store's file as the page sees it, read with SQLite."""
        data = self.driver.execute_script(
            "const b = FS.readFile('/data/prefs.sqlite'); let s = '';"
            "for (let i = 0; i < b.length; i += 8192) s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));"
            "return btoa(s);")
        with tempfile.NamedTemporaryFile(suffix=".sqlite") as f:
            f.write(base64.b64decode(data))
            f.flush()
            db = sqlite3.connect(f.name)
            try:
                return dict(db.execute("SELECT key, value FROM prefs"))
            finally:
                db.close()


def last_pref(events, key):
    values = [e["value"] for e in events if e.get("ev") == "pref" and e.get("key") == key]
    return values[-1] if values else None


def button_spot(tool, scene, obj, rect, via=None):
    left, top, w, h = rect
    args = [tool, "assets", scene, obj, str(round(w)), str(round(h))] + ([via] if via else [])
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout.split()
    return left + int(out[0]), top + int(out[1])


def serve(site):
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    handler = functools.partial(Quiet, directory=str(site))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def play(site, tool, shots):
    server = serve(site)
    profile = tempfile.mkdtemp(prefix="foresight-web-")
    page = None
    try:
        page = Page(f"http://127.0.0.1:{server.server_address[1]}/index.html?trace=/dev/stdout", profile)
        page.expect("scene", LONG, "the start screen never loaded", name="Start")
        rect = page.canvas()
        if round(rect[2]) != WIDTH or round(rect[3]) != HEIGHT:
            raise Failure(f"the game does not fill a {WIDTH}x{HEIGHT} page: its canvas is {rect}")
        end = time.monotonic() + SHORT
        while not page.driver.execute_script("return window.__firstFrame"):
            if time.monotonic() > end:
                raise Failure("the game loaded but drew no frame")
            time.sleep(0.05)
        first_frame_ms, loaded = page.driver.execute_script(
            "return [window.__firstFrame, performance.getEntriesByType('navigation').concat("
            "performance.getEntriesByType('resource')).reduce((n, e) => n + e.transferSize, 0)];")
        play_at = button_spot(tool, "Start", PLAY, rect)
        happy_at = button_spot(tool, FIRST, HAPPY, rect, "Start")
        time.sleep(2.5)  # the start screen's intro settles
        page.shoot(shots / "web-start.png")

        page.tap_button(play_at, PLAY)
        asked, audio = page.driver.execute_script(
            "return [window.__fullscreenAsked, Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none']")
        if asked != 1:
            raise Failure(f"the first tap asked for full screen {asked} times, not once")
        if audio != "running":
            raise Failure(f"after the first tap the game's audio is {audio}, not running")
        page.expect("scene", LONG, f"the play button did not lead to {FIRST}", name=FIRST)
        page.expect("predict", LONG, "the story never reached its prediction", open=True)
        page.expect("active", SHORT, "the cards never settled", obj=CARDS_IN, value=True)
        page.shoot(shots / "web-prediction.png")

        page.tap_button(happy_at, HAPPY)
        choice = page.expect("choice", SHORT, "a tap on the first card made no choice")
        if choice.get("index") != 1:
            raise Failure(f"the first card chose {choice.get('index')}")
        page.expect("result", LONG, "no result after the choice")
        time.sleep(RESULT_OPEN_CLIP + 0.3)
        page.shoot(shots / "web-result.png")

        # The browser's back gesture: the quit panel, as Escape on a desktop.
        since = len(page.events)
        page.driver.execute_script("history.back()")
        if not page.wait_for("active", SHORT, since, match=lambda e: e.get("obj", "").endswith("/panel_Exit"), value=True):
            raise Failure("the browser's back gesture did not open the quit panel")
        time.sleep(0.5)
        page.shoot(shots / "web-quit.png")

        page.poll()
        played, streak = last_pref(page.events, "Count_Play"), last_pref(page.events, "Insight")
        if not played:
            raise Failure(f"no play was counted (Count_Play {played})")
        page.settle_storage()

        page.events = []
        page.driver.refresh()
        page.expect("scene", LONG, "the start screen never came back after a reload", name="Start")
        saved = page.saved()
        kept = {"Count_Play": played, "Insight": streak}
        if any(saved.get(k) != v for k, v in kept.items() if v is not None):
            raise Failure(f"a reload lost progress: before it {kept}, after it {saved}")

        # Held upright: the whole landscape view with bars, and the prompt to turn the phone.
        page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": HEIGHT, "height": WIDTH, "deviceScaleFactor": 1, "mobile": True})
        time.sleep(1)
        left, top, w, h = page.canvas()
        if round(w) != HEIGHT or abs(w / h - 4 / 3) > 0.01:
            raise Failure(f"upright, the canvas is {w}x{h}: not the page's width at 4:3")
        if page.driver.execute_script("return getComputedStyle(document.getElementById('turn')).display") != "flex":
            raise Failure("upright, no prompt to turn the phone")
        page.shoot(shots / "web-turn.png")
        print(f"browser play: first frame {first_frame_ms / 1000:.1f} s after the page was asked for, "
              f"{loaded / 1e6:.1f} MB loaded by then")
        print(f"browser play: {FIRST} played by taps; after a reload Count_Play {saved.get('Count_Play')}, "
              f"Insight {saved.get('Insight')}")
    finally:
        if page:
            page.driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    site, tool, shots = pathlib.Path(sys.argv[1]), sys.argv[2], pathlib.Path(sys.argv[3])
    shots.mkdir(parents=True, exist_ok=True)
    try:
        play(site, tool, shots)
    except Failure as e:
        print(f"browser play: FAILED: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
