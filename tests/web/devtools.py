"""A small client of Chromium's DevTools protocol, on Python's standard library alone.

Starts Debian's headless Chromium with a fresh profile, talks to it over one WebSocket (written
here on top of a plain socket) and drives pages through flattened sessions: navigate, evaluate,
touch, type, take screenshots, read performance metrics.
"""

import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import time
import urllib.parse


class DevToolsError(Exception):
    pass


class WebSocket:
    """The client side of RFC 6455, text messages only, as the DevTools endpoint speaks it."""

    def __init__(self, url, timeout=30):
        parts = urllib.parse.urlsplit(url)
        if parts.scheme != "ws":
            raise DevToolsError("not a ws:// address: " + url)
        self.sock = socket.create_connection((parts.hostname, parts.port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        path = parts.path + ("?" + parts.query if parts.query else "")
        request = (
            f"GET {path} HTTP/1.1\r\nHost: {parts.hostname}:{parts.port}\r\n"
            "Upgrade: websocket\r\nConnection: Upgrade\r\n"
            f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n"
        )
        self.sock.sendall(request.encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise DevToolsError("the DevTools endpoint closed during the handshake")
            head += chunk
        head, self.buffer = head.split(b"\r\n\r\n", 1)
        if not head.startswith(b"HTTP/1.1 101"):
            raise DevToolsError("no WebSocket upgrade: " + head.decode(errors="replace"))

    def _read(self, count):
        while len(self.buffer) < count:
            chunk = self.sock.recv(max(65536, count - len(self.buffer)))
            if not chunk:
                raise DevToolsError("the DevTools connection closed")
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def _send_frame(self, opcode, payload):
        header = bytes([0x80 | opcode])
        length = len(payload)
        if length < 126:
            header += bytes([0x80 | length])
        elif length < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", length)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", length)
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def send(self, text):
        self._send_frame(0x1, text.encode())

    def receive(self):
        """The next whole text message; answers pings on the way."""
        message = b""
        while True:
            first, second = self._read(2)
            opcode = first & 0x0F
            length = second & 0x7F
            if length == 126:
                (length,) = struct.unpack(">H", self._read(2))
            elif length == 127:
                (length,) = struct.unpack(">Q", self._read(8))
            if second & 0x80:
                mask = self._read(4)
                payload = bytes(b ^ mask[i % 4] for i, b in enumerate(self._read(length)))
            else:
                payload = self._read(length)
            if opcode == 0x9:  # ping
                self._send_frame(0xA, payload)
                continue
            if opcode == 0x8:
                raise DevToolsError("the DevTools endpoint closed the connection")
            if opcode in (0x0, 0x1, 0x2):
                message += payload
                if first & 0x80:
                    return message.decode()

    def close(self):
        try:
            self._send_frame(0x8, b"")
        except OSError:
            pass
        self.sock.close()


class Browser:
    """Headless Chromium with its own throwaway profile, closed with the object."""

    def __init__(self, binary=None, extra_args=()):
        self.binary = binary or shutil.which("chromium") or "/usr/bin/chromium"
        self.profile = tempfile.mkdtemp(prefix="tirvandel-chromium-")
        args = [
            self.binary, "--headless=new", "--no-sandbox", "--enable-unsafe-swiftshader",
            "--use-angle=swiftshader", "--remote-debugging-port=0", "--remote-debugging-address=127.0.0.1",
            "--user-data-dir=" + self.profile, "--no-first-run", "--no-default-browser-check",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-extensions", "--mute-audio", "--password-store=basic",
            *extra_args, "about:blank",
        ]
        self.log = open(os.path.join(self.profile, "chromium.log"), "wb")
        self.process = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT,
                                        stdin=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 60
        while True:
            if os.path.exists(port_file):
                lines = open(port_file).read().split("\n")
                if len(lines) >= 2 and lines[1]:
                    break
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.close()
                raise DevToolsError("Chromium did not start; see its log")
            time.sleep(0.05)
        self.ws = WebSocket(f"ws://127.0.0.1:{int(lines[0])}{lines[1]}")
        self.next_id = 0
        self.events = []

    def command(self, method, params=None, session=None, timeout=60):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.ws.send(json.dumps(message))
        self.ws.sock.settimeout(timeout)
        while True:
            reply = json.loads(self.ws.receive())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise DevToolsError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def wait_event(self, method, session=None, timeout=60, where=lambda params: True):
        """The first event of that kind (seen already or still to come) that `where` accepts."""
        deadline = time.monotonic() + timeout
        while True:
            for i, event in enumerate(self.events):
                if (event["method"] == method and event.get("sessionId") == session
                        and where(event.get("params", {}))):
                    del self.events[i]
                    return event.get("params", {})
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise DevToolsError(f"no {method} within {timeout} s")
            self.ws.sock.settimeout(remaining)
            try:
                self.events.append(json.loads(self.ws.receive()))
            except socket.timeout:
                raise DevToolsError(f"no {method} within {timeout} s")

    def new_page(self, width=360, height=640, scale=3, mobile=True, fresh_profile=False):
        """A tab; with fresh_profile, in a context of its own that shares no storage, cache or
        cookies with the others (as another person's browser would)."""
        params = {"url": "about:blank"}
        if fresh_profile:
            params["browserContextId"] = self.command("Target.createBrowserContext")[
                "browserContextId"]
        target = self.command("Target.createTarget", params)["targetId"]
        session = self.command("Target.attachToTarget",
                               {"targetId": target, "flatten": True})["sessionId"]
        return Page(self, target, session, width, height, scale, mobile)

    def close(self):
        if getattr(self, "ws", None):
            try:
                self.command("Browser.close", timeout=10)
            except (DevToolsError, OSError):
                pass
            self.ws.close()
            self.ws = None
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Page:
    def __init__(self, browser, target, session, width, height, scale, mobile):
        self.browser = browser
        self.target = target
        self.session = session
        self.console = []
        for domain in ("Page", "Runtime", "Network", "Performance"):
            self.command(domain + ".enable")
        self.set_viewport(width, height, scale, mobile)
        if mobile:
            self.command("Emulation.setTouchEmulationEnabled", {"enabled": True,
                                                                "maxTouchPoints": 5})

    def command(self, method, params=None, timeout=60):
        return self.browser.command(method, params, self.session, timeout)

    def close(self):
        self.browser.command("Target.closeTarget", {"targetId": self.target})

    def set_viewport(self, width, height, scale, mobile=True):
        """The page's size in CSS pixels and its device pixel ratio, as a phone or window."""
        self.command("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})

    def navigate(self, url, timeout=60):
        self.browser.events = [e for e in self.browser.events
                               if e.get("sessionId") != self.session]
        self.command("Page.navigate", {"url": url})
        self.browser.wait_event("Page.loadEventFired", self.session, timeout)

    def reload(self, timeout=60):
        self.browser.events = [e for e in self.browser.events
                               if e.get("sessionId") != self.session]
        self.command("Page.reload", {"ignoreCache": False})
        self.browser.wait_event("Page.loadEventFired", self.session, timeout)

    def evaluate(self, expression, timeout=60):
        """The value of a JavaScript expression (a promise is awaited), as JSON makes it."""
        result = self.command("Runtime.evaluate", {
            "expression": expression, "returnByValue": True, "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise DevToolsError(f"{expression}: {text}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=60, interval=0.05, what=None):
        """Evaluates until the value is truthy; returns it."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise DevToolsError(f"waited {timeout} s for {what or expression}")
            time.sleep(interval)

    def touch(self, x, y):
        """A tap of one finger at CSS pixel (x, y) of the viewport."""
        point = [{"x": x, "y": y, "radiusX": 1, "radiusY": 1, "force": 1, "id": 1}]
        self.command("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        self.command("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.command("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def key(self, key, code, key_code, text=None):
        """One press of a physical key: its DOM key and code, Windows key code, and the text it
        types (if any)."""
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": key_code, "nativeVirtualKeyCode": key_code}
        if text:
            down["text"] = text
            down["unmodifiedText"] = text
        self.command("Input.dispatchKeyEvent", down)
        self.command("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                                "windowsVirtualKeyCode": key_code,
                                                "nativeVirtualKeyCode": key_code})

    def screenshot(self, path):
        data = self.command("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def metrics(self):
        return {m["name"]: m["value"]
                for m in self.command("Performance.getMetrics")["metrics"]}
