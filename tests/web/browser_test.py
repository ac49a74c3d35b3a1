#!/usr/bin/env python3
"""The web build played in Debian's headless Chromium, as a player on a phone would.

Serves build/web with tirvandel-server on a free loopback port (its clock held, so the daily
word is known), and a second one as another origin's backend, and drives the page over the
DevTools protocol:

  - the page reaches its first frame, with a drawing buffer at the device's pixel ratio, and
    its sound waits for the first touch;
  - the first launch: the story skipped with the mouse, the question about the network
    answered by touch;
  - a level won by touching the on-screen keys, the next one by the physical keyboard (a Latin
    key, Backspace, Persian letters, Enter);
  - the page reloaded: the level and the coins are still there;
  - the daily word arrives from the server, and from a second server on another origin (its
    CORS headers at work); a backend that is not there leaves the menu's retry on offer;
  - preferences set through the page survive a reload.

    tests/web/browser_test.py --page build/web --server build/test/server/tirvandel-server
"""

import argparse
import http.client
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

SERVER_NOW = "2024-05-20 12:00:00"  # UTC; the game's day there (+03:30) is 2024-05-20
DAILY_DATE = "2024-05-20"
PACKAGE = "com.qavr.tirvandel"
# A portrait phone taller than the game's 9:16, so the canvas is letterboxed.
VIEWPORT = dict(width=390, height=844, scale=3)


# The standard Persian layout on a Latin keyboard: each letter's key as the browser reports it
# (DOM key and code, Windows key code). آ and ژ need Shift and are typed as Persian text here.
LATIN_KEYS = dict(zip(
    "ضصثقفغعهخحجچشسیبلاتنمکگظطزرذدپو",
    [(k, c, n) for k, c, n in
     [(ch, "Key" + ch.upper(), ord(ch.upper())) for ch in "qwertyuiop"]
     + [("[", "BracketLeft", 219), ("]", "BracketRight", 221)]
     + [(ch, "Key" + ch.upper(), ord(ch.upper())) for ch in "asdfghjkl"]
     + [(";", "Semicolon", 186), ("'", "Quote", 222)]
     + [(ch, "Key" + ch.upper(), ord(ch.upper())) for ch in "zxcvbnm"]
     + [(",", "Comma", 188)]]))


class Server:
    def __init__(self, binary, root, log_path, extra_args=()):
        self.log = open(log_path, "w")
        self.process = subprocess.Popen(
            [binary, "--host", "127.0.0.1", "--port", "0", "--web-root", root, "--now", SERVER_NOW,
             *extra_args],
            stdout=subprocess.PIPE, stderr=self.log, stdin=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline().strip()
        found = re.fullmatch(r"tirvandel-server: listening on http://127\.0\.0\.1:(\d+)", line)
        if not found:
            self.stop()
            raise SystemExit(f"browser test: the server did not start ({line!r}); see {log_path}")
        self.port = int(found.group(1))
        self.url = f"http://127.0.0.1:{self.port}/"

    def get_json(self, path):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        connection.request("GET", path)
        reply = connection.getresponse()
        body = reply.read()
        connection.close()
        return json.loads(body)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


class Game:
    """The page, seen through window.tirvandel."""

    def __init__(self, page, shots):
        self.page = page
        self.shots = shots

    def state(self):
        return self.page.evaluate("tirvandel.state()")

    def wait_state(self, what, test, timeout=60):
        deadline = time.monotonic() + timeout
        while True:
            state = self.state()
            if state and test(state):
                return state
            if time.monotonic() > deadline:
                brief = {key: state.get(key) for key in ("scene", "time", "mode", "gameState",
                                                         "entry", "dataManager")}
                brief["page"] = self.page.evaluate(
                    "({started: performance.timeOrigin, firstFrame: tirvandel.firstFrame})")
                raise devtools.DevToolsError(f"waited {timeout} s for {what}; the game: {brief}")
            time.sleep(0.05)

    def first_frame(self, timeout=60):
        return self.page.wait_for("tirvandel.firstFrame", timeout, what="the first frame")

    def where(self, expression, what, timeout=30):
        """Where to touch, once the target can be touched and has stopped moving (a panel
        sliding in would take it away from under the finger)."""
        deadline = time.monotonic() + timeout
        last = None
        while True:
            at = self.page.evaluate(expression)
            if at and at == last:
                return at
            last = at
            if time.monotonic() > deadline:
                raise devtools.DevToolsError(f"waited {timeout} s for {what} to be touchable"
                                             f" and still (last at {at})")
            time.sleep(0.1)

    def tap(self, name, timeout=30):
        at = self.where(f"tirvandel.locate({json.dumps(name)})", name, timeout)
        self.page.touch(at["x"], at["y"])

    def click(self, name, timeout=30):
        at = self.where(f"tirvandel.locate({json.dumps(name)})", name, timeout)
        self.page.click(at["x"], at["y"])

    def touch_letter(self, letter):
        at = self.where(f"tirvandel.locateKey({json.dumps(letter)})", "the key " + letter)
        self.page.touch(at["x"], at["y"])

    def shot(self, name):
        if self.shots:
            self.page.screenshot(os.path.join(self.shots, name + ".png"))


def typed(state):
    """The letters of the row being typed."""
    row = state["rows"][state["currentWordContainerIndex"]]
    return "".join(tile["letter"] for tile in row["tiles"])


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def test_first_launch(game):
    page = game.page
    frame = game.first_frame()
    check(isinstance(frame, (int, float)) and frame > 0, f"firstFrame is a time: {frame!r}")
    size = page.evaluate("[canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight,"
                         " devicePixelRatio]")
    width, height, css_width, css_height, ratio = size
    check(width == round(css_width * ratio) and height == round(css_height * ratio),
          f"the drawing buffer follows the pixel ratio: {size}")
    check((css_width, css_height) == (VIEWPORT["width"], VIEWPORT["height"]),
          f"the canvas fills the page: {size}")
    state = game.state()
    check(state["scene"] == 0 and state["entry"]["state"] == "Scenario",
          f"a first visit starts with the story: {state.get('entry')}")
    check(page.evaluate("Module.SDL2.audioContext.state") == "suspended",
          "the sound waits for the player's first gesture")
    game.shot("1-story")
    # The mouse works as well as a finger.
    game.click("SkipScenarioBTN")
    check(page.wait_for("Module.SDL2.audioContext.state === 'running'", 10, what="the sound"),
          "the first gesture starts the sound")
    game.wait_state("the question about the network",
                    lambda s: s["entry"] and s["entry"]["popUpPermission"])
    game.shot("2-question")
    game.tap("PermissionOKBTN")
    game.wait_state("the menu", lambda s: s["scene"] == 1)
    game.shot("3-menu")


def test_an_idle_menu_hardly_ticks(game):
    page = game.page
    time.sleep(1.5)  # the menu's own entrance settles
    before = page.evaluate("tirvandel.ticks()")
    time.sleep(3)
    ticks = page.evaluate("tirvandel.ticks()") - before
    # About one a second when nothing moves; a page that asked for every frame would tick 180.
    check(ticks <= 12, f"an idle menu ticked {ticks} times in 3 s")
    # The next steps' touches and keys come to a sleeping page.


def test_levels_by_touch_and_keys(game):
    page = game.page
    # Turned sideways, the drawing buffer follows and the letterboxed canvas still takes touches.
    page.set_viewport(800, 480, 2)
    page.wait_for("canvas.width === 1600 && canvas.height === 960", 10, what="the canvas to follow")
    at = game.where("tirvandel.locate('GoToLevels')", "GoToLevels")
    check(200 < at["x"] < 600, f"the portrait canvas is centred in the landscape page: {at}")
    game.tap("GoToLevels")
    game.wait_state("the level select", lambda s: s["scene"] == 2 and s["gameState"] == "Menu")
    game.shot("4-landscape")
    page.set_viewport(VIEWPORT["width"], VIEWPORT["height"], VIEWPORT["scale"])
    page.wait_for(f"canvas.width === {VIEWPORT['width'] * VIEWPORT['scale']}", 10,
                  what="the canvas to follow")
    game.tap("GotoMenu")
    game.wait_state("the menu", lambda s: s["scene"] == 1)
    game.tap("GoToLevels")
    game.wait_state("the level select", lambda s: s["scene"] == 2 and s["gameState"] == "Menu")
    game.tap("levelButtons[0]")
    state = game.wait_state("level 1", lambda s: s["gameState"] == "Game")
    coins = state["dataManager"]["coins"]
    word = state["secretWord"]
    check(len(word) == 5, f"a five-letter word: {word!r}")
    for letter in word:
        game.touch_letter(letter)
    game.wait_state("the word typed", lambda s: typed(s) == word)
    game.tap("tryButton")
    state = game.wait_state("the first win", lambda s: s["gameState"] == "LevelComplete")
    check(state["dataManager"]["level"] == 1, f"the level moved on: {state['dataManager']}")
    check(state["dataManager"]["coins"] > coins, f"coins were won: {state['dataManager']}")
    game.shot("5-won-by-touch")
    # Sharing the result puts it on the browser's clipboard.
    game.tap("ShareResult")
    shared = game.wait_state("the shared result", lambda s: s["clipboard"])["clipboard"]
    check(word not in shared, f"the result does not give the word away: {shared!r}")
    pasted = page.wait_for("navigator.clipboard.readText()", 10, what="the clipboard")
    check(pasted == shared, f"the clipboard holds the result: {pasted!r}, the game {shared!r}")

    game.tap("NextButtonCallback")
    state = game.wait_state("level 2", lambda s: s["gameState"] == "Game"
                            and s["secretWord"] != word)
    word = state["secretWord"]
    coins = state["dataManager"]["coins"]
    # A Latin layout types by the key's place (f is ب); a Persian one types its letters as they
    # are; Backspace takes the last one back.
    for letter in word:
        if letter in LATIN_KEYS:
            key, code, key_code = LATIN_KEYS[letter]
            page.key(key, code, key_code, key)
        else:
            page.key(letter, "", 0, letter)
    game.wait_state("the word typed on a Latin layout", lambda s: typed(s) == word)
    page.key("Backspace", "Backspace", 8)
    game.wait_state("the last letter erased", lambda s: typed(s) == word[:-1])
    page.key(word[-1], "", 0, word[-1])
    game.wait_state("the word typed", lambda s: typed(s) == word)
    page.key("Enter", "Enter", 13, "\r")
    state = game.wait_state("the second win", lambda s: s["gameState"] == "LevelComplete")
    check(state["dataManager"]["level"] == 2, f"the level moved on: {state['dataManager']}")
    check(state["dataManager"]["coins"] > coins, f"coins were won: {state['dataManager']}")
    game.shot("6-won-by-keys")
    return state["dataManager"]


def test_reload_keeps_progress(game, progress):
    page = game.page
    page.evaluate("tirvandel.saved()")
    page.reload()
    game.first_frame()
    # A returning player has answered the question: the splash leads to the menu.
    game.wait_state("the menu after the reload", lambda s: s["scene"] == 1)
    prefs = page.evaluate("tirvandel.prefs()")
    check(prefs["level"]["value"] == progress["level"], f"the level was saved: {prefs.get('level')}")
    game.tap("GoToLevels")
    state = game.wait_state("the level select", lambda s: s["scene"] == 2 and s["dataManager"])
    check(state["dataManager"]["level"] == progress["level"]
          and state["dataManager"]["coins"] == progress["coins"],
          f"the level and the coins came back: {state['dataManager']} after {progress}")
    game.shot("7-after-reload")
    game.tap("GotoMenu")
    game.wait_state("the menu", lambda s: s["scene"] == 1)


def test_daily_word(game, server):
    expected = server.get_json(f"/games/getDailyDataByPackageName?date={DAILY_DATE}"
                               f"&packageName={PACKAGE}")["data"]["SecretWord"]
    game.tap("dailyButton")
    state = game.wait_state("the daily word", lambda s: s["scene"] == 4 and s["secretWord"])
    check(state["secretWord"] == expected,
          f"the word of {DAILY_DATE} came from the server: {state['secretWord']!r}, "
          f"expected {expected!r}")
    check(state["data"]["realTimeNow"].startswith(DAILY_DATE),
          f"the date came from the server: {state['data']['realTimeNow']}")
    game.shot("8-daily")


def test_another_origins_backend(browser, server, other, other_word, shots):
    """The page from one server, its backend another (another origin), in a browser profile of
    its own: the API's CORS headers let the page read the replies; a backend that is not there
    leaves the daily mode shut with the menu's retry on offer."""
    page = browser.new_page(**VIEWPORT, fresh_profile=True)
    game = Game(page, shots)
    try:
        page.navigate(f"{server.url}?scene=1&backend={other.url}")
        game.first_frame()
        game.tap("dailyButton")
        state = game.wait_state("the daily word from the other origin",
                                lambda s: s["scene"] == 4 and s["secretWord"])
        check(state["secretWord"] == other_word,
              f"the other backend's word: {state['secretWord']!r}, expected {other_word!r}")

        with socket.socket() as probe:  # a port that nothing serves
            probe.bind(("127.0.0.1", 0))
            nobody = probe.getsockname()[1]
        page.navigate(f"{server.url}?scene=1&backend=http://127.0.0.1:{nobody}")
        game.first_frame()
        game.where("tirvandel.locate('retryFetch')", "the menu's retry", timeout=60)
        state = game.state()
        check(state["data"]["isFetchingOkay"] is False, f"no network date: {state['data']}")
        game.shot("9-no-backend")
    finally:
        page.close()


def test_prefs_survive_a_reload(game):
    page = game.page
    values = [("webTestInt", "int", -123456), ("webTestFloat", "float", 0.25),
              ("webTestText", "string", "کلمه‌ی روز")]
    for key, kind, value in values:
        check(page.evaluate(f"tirvandel.setPref({json.dumps(key)}, {json.dumps(kind)},"
                            f" {json.dumps(value)})"), f"setPref {key}")
    check(not page.evaluate("tirvandel.setPref('webTestInt', 'int', '12x')"),
          "a bad value is refused")
    page.evaluate("tirvandel.saved()")
    page.reload()
    game.first_frame()
    prefs = page.evaluate("tirvandel.prefs()")
    for key, kind, value in values:
        check(key in prefs and prefs[key]["type"] == kind and prefs[key]["value"] == value,
              f"{key} read back: {prefs.get(key)}")


def test_a_bad_address_is_told(game, server):
    page = game.page
    page.navigate(server.url + "?scene=9")
    notice = page.wait_for("notice.style.display !== 'none' && notice.textContent !== '…' &&"
                           " notice.textContent", 30, what="the notice")
    check(page.evaluate("tirvandel.firstFrame") is None, "nothing was drawn")
    check(notice == "نشانی این صفحه نادرست است.", f"the player is told: {notice!r}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--page", required=True, help="the built page (build/web)")
    parser.add_argument("--server", required=True, help="the tirvandel-server binary")
    parser.add_argument("--shots", help="a folder for screenshots of each step")
    parser.add_argument("--chromium", help="the browser (default: chromium on the PATH)")
    args = parser.parse_args()
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    # The servers' logs and the schedule, apart from any other run's.
    log_dir = tempfile.mkdtemp(prefix="tirvandel-browser-test-")
    server = Server(args.server, args.page, os.path.join(log_dir, "browser-test-server.log"))

    passed = failed = skipped = 0
    other = None
    try:
        # The other backend pins another word on the day, so its word tells where it came from.
        word = server.get_json(f"/games/getDailyDataByPackageName?date={DAILY_DATE}"
                               f"&packageName={PACKAGE}")["data"]["SecretWord"]
        words = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                             "words", "record.txt")
        with open(words, encoding="utf-8") as listed:
            other_word = next(w for w in (line.strip() for line in listed) if w and w != word)
        schedule = os.path.join(log_dir, "browser-test-schedule.txt")
        with open(schedule, "w", encoding="utf-8") as pins:
            pins.write(f"{DAILY_DATE} {other_word}\n")
        other = Server(args.server, args.page, os.path.join(log_dir, "browser-test-backend.log"),
                       ["--schedule", schedule])
        # Chromium's own autoplay rule, as players have it: sound after the first gesture.
        with devtools.Browser(args.chromium) as browser:
            page = browser.new_page(**VIEWPORT)
            # As a player's focused page has it, and so that the test may read what was copied.
            browser.command("Browser.grantPermissions", {
                "origin": server.url.rstrip("/"),
                "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
            page.command("Emulation.setFocusEmulationEnabled", {"enabled": True})
            page.navigate(server.url)
            game = Game(page, args.shots)
            progress = None
            steps = [
                ("the first launch reaches the menu", lambda: test_first_launch(game)),
                ("an idle menu hardly ticks", lambda: test_an_idle_menu_hardly_ticks(game)),
                ("levels are won by touches and by keys",
                 lambda: test_levels_by_touch_and_keys(game)),
                ("a reload keeps the level and the coins",
                 lambda: test_reload_keeps_progress(game, progress)),
                ("the daily word arrives from the server", lambda: test_daily_word(game, server)),
                ("a backend on another origin serves the page, or fails plainly",
                 lambda: test_another_origins_backend(browser, server, other, other_word,
                                                      args.shots)),
                ("preferences survive a reload", lambda: test_prefs_survive_a_reload(game)),
                ("a page that cannot start says so", lambda: test_a_bad_address_is_told(game, server)),
            ]
            for name, step in steps:
                started = time.monotonic()
                try:
                    result = step()
                    if result is not None:
                        progress = result
                    passed += 1
                    print(f"ok - {name} ({time.monotonic() - started:.1f} s)")
                except (AssertionError, devtools.DevToolsError) as error:
                    failed += 1
                    print(f"FAILED - {name}: {error}")
                    game.shot("failed")
                    break  # each step starts where the last one ended
            skipped = len(steps) - passed - failed
    finally:
        server.stop()
        if other:
            other.stop()
    if failed or skipped:
        print(f"the servers' logs are in {log_dir}")
    else:
        shutil.rmtree(log_dir, ignore_errors=True)
    print(f"browser: {passed} passed, {failed} failed" +
          (f", {skipped} skipped" if skipped else ""))
    return 0 if failed == 0 and skipped == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
