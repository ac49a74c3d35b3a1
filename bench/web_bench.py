#!/usr/bin/env python3
"""The web page against a page with one line of text, in the same headless Chromium.

Serves a copy of build/web plus that one-line page with tirvandel-server on loopback and
prints, for each page:

  - start to first frame: from the start of the navigation to the game's first drawn frame
    (window.tirvandel.firstFrame) or the line's first contentful paint; cold (a fresh browser
    and profile each time) and warm (the same browser coming back: files revalidated, compiled
    code and saved data kept), median and range;
  - transfer: each file's size, gzip -9 size, and the bytes that crossed the wire on a cold
    and on a warm visit;
  - peak memory: VmHWM of the tab's renderer process and of the GPU process, after ten seconds
    on the page;
  - idle CPU: of the renderer and GPU processes (every thread, from /proc/PID/task/*/schedstat)
    over 5 s on the untouched page, after 3 s to settle; the game on its menu (?scene=1).

    bench/web_bench.py --page build/web --server build/release/server/tirvandel-server
"""

import argparse
import gzip
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import devtools  # noqa: E402

LINE_PAGE = """<!doctype html>
<html lang="fa" dir="rtl"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>line</title></head>
<body><p>در باغ سبزی ها یک کلمه گم شده</p></body></html>
"""
# What a phone shows; the browser's own extra processes kept out of the figures.
VIEWPORT = dict(width=390, height=844, scale=3)
BROWSER_ARGS = ["--disable-features=SpareRendererForSitePerProcess"]


def vm_hwm_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def cpu_ns(pids):
    """Nanoseconds on a CPU of every thread of these processes so far."""
    total = 0
    for pid in pids:
        try:
            for task in os.listdir(f"/proc/{pid}/task"):
                with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
        except OSError:
            pass
    return total


def idle_cpu(server_url, page_name, ready):
    """Percent of one core used by the renderer and the GPU process of an untouched page."""
    with devtools.Browser(extra_args=BROWSER_ARGS) as browser:
        page = browser.new_page(**VIEWPORT)
        for target in browser.command("Target.getTargets")["targetInfos"]:
            if target["type"] == "page" and target["targetId"] != page.target:
                browser.command("Target.closeTarget", {"targetId": target["targetId"]})
        Visit(page, server_url + page_name, ready)
        time.sleep(3)
        processes = browser_processes(browser.process.pid)
        kinds = ("renderer", "gpu-process")
        before = [cpu_ns(processes.get(kind, [])) for kind in kinds]
        started = time.monotonic()
        time.sleep(5)
        seconds = time.monotonic() - started
        after = [cpu_ns(processes.get(kind, [])) for kind in kinds]
        return [100 * (a - b) / 1e9 / seconds for a, b in zip(after, before)]


def browser_processes(root_pid):
    """{type: [pid]} of the browser's processes (its descendants), by their --type."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parents[int(entry)] = int(f.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                pass
    found = {}
    for pid in parents:
        ancestor = pid
        while ancestor in parents and ancestor != root_pid:
            ancestor = parents[ancestor]
        if ancestor != root_pid or pid == root_pid:
            continue
        try:
            # Chromium rewrites its children's command lines with spaces between the words.
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                args = f.read().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        kind = re.search(r"--type=(\S+)", args)
        if "--top-chrome-webui" in args:
            continue  # the browser's own interface, not a tab
        found.setdefault(kind.group(1) if kind else "other", []).append(pid)
    return found


class Visit:
    """One page load, with what the network carried."""

    def __init__(self, page, url, ready):
        browser = page.browser
        # Through a blank page, so nothing is read from the page before.
        page.navigate("about:blank")
        browser.events = [e for e in browser.events if e.get("sessionId") != page.session]
        page.command("Page.navigate", {"url": url})
        self.start_to_frame = page.wait_for(ready, 120, 0.02, "the first frame")
        browser.wait_event("Page.loadEventFired", page.session, 60)
        time.sleep(0.5)  # late requests (the daily word, the time) and their completions
        page.evaluate("1")  # drains the events that arrived meanwhile
        urls = {}
        self.wire = {}
        for event in browser.events:
            if event.get("sessionId") != page.session:
                continue
            params = event.get("params", {})
            if event["method"] == "Network.responseReceived":
                urls[params["requestId"]] = params["response"]["url"]
            elif event["method"] == "Network.loadingFinished":
                name = urls.get(params["requestId"], "?").split("/")[-1].split("?")[0] or "/"
                self.wire[name] = self.wire.get(name, 0) + params["encodedDataLength"]


def measure(server_url, page_name, ready, runs):
    url = server_url + page_name
    cold, warm, cold_wire, warm_wire, memory = [], [], {}, {}, []
    for run in range(runs):
        with devtools.Browser(extra_args=BROWSER_ARGS) as browser:
            page = browser.new_page(**VIEWPORT)
            # Only this page's renderer: close the tab the browser opened with.
            for target in browser.command("Target.getTargets")["targetInfos"]:
                if target["type"] == "page" and target["targetId"] != page.target:
                    browser.command("Target.closeTarget", {"targetId": target["targetId"]})
            visit = Visit(page, url, ready)
            cold.append(visit.start_to_frame)
            cold_wire = visit.wire
            if run == 0:
                time.sleep(10)
                processes = browser_processes(browser.process.pid)
                memory.append((max((vm_hwm_kib(p) for p in processes.get("renderer", [])),
                                   default=0),
                               max((vm_hwm_kib(p) for p in processes.get("gpu-process", [])),
                                   default=0)))
            visit = Visit(page, url, ready)
            warm.append(visit.start_to_frame)
            warm_wire = visit.wire
    return {"cold": cold, "warm": warm, "cold_wire": cold_wire, "warm_wire": warm_wire,
            "memory": memory[0]}


def spread(values):
    return (f"{statistics.median(values):7.0f} ms  (range {min(values):.0f}-{max(values):.0f},"
            f" {len(values)} runs)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--page", required=True, help="the built page (build/web)")
    parser.add_argument("--server", required=True, help="the tirvandel-server binary")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()

    root = tempfile.mkdtemp(prefix="tirvandel-web-bench-")
    server = None
    try:
        web = os.path.join(root, "web")
        shutil.copytree(args.page, web)
        with open(os.path.join(web, "line.html"), "w") as out:
            out.write(LINE_PAGE)
        server = subprocess.Popen(
            [args.server, "--host", "127.0.0.1", "--port", "0", "--web-root", web],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
            text=True)
        line = server.stdout.readline().strip()
        found = re.fullmatch(r"tirvandel-server: listening on (http://127\.0\.0\.1:\d+)", line)
        if not found:
            raise SystemExit(f"web_bench: the server did not start ({line!r})")
        base = found.group(1) + "/"

        game = measure(base, "", "window.tirvandel && window.tirvandel.firstFrame", args.runs)
        text = measure(base, "line.html",
                       "(performance.getEntriesByName('first-contentful-paint')[0] || {})"
                       ".startTime", args.runs)
        game_idle = idle_cpu(base, "?scene=1", "window.tirvandel && window.tirvandel.firstFrame")
        text_idle = idle_cpu(base, "line.html", "document.readyState === 'complete'")

        print(f"web_bench: {VIEWPORT['width']}x{VIEWPORT['height']} CSS pixels at "
              f"{VIEWPORT['scale']}x, headless Chromium with SwiftShader")
        print("start to first frame")
        print(f"  game, cold   {spread(game['cold'])}")
        print(f"  game, warm   {spread(game['warm'])}")
        print(f"  line, cold   {spread(text['cold'])}")
        print(f"  line, warm   {spread(text['warm'])}")
        print("transfer (bytes)                  file    gzip -9   wire, cold   wire, warm")
        totals = [0, 0, 0, 0]
        for name in sorted(os.listdir(args.page)):
            with open(os.path.join(args.page, name), "rb") as f:
                data = f.read()
            shown = "index.html" if name == "index.html" else name
            wire_name = "/" if name == "index.html" else name
            row = [len(data), len(gzip.compress(data, 9)),
                   game["cold_wire"].get(wire_name, 0), game["warm_wire"].get(wire_name, 0)]
            totals = [a + b for a, b in zip(totals, row)]
            print(f"  {shown:24} {row[0]:10} {row[1]:10} {row[2]:12} {row[3]:12}")
        print(f"  {'game, total':24} {totals[0]:10} {totals[1]:10} {totals[2]:12} {totals[3]:12}")
        line_size = len(LINE_PAGE.encode())
        print(f"  {'line page':24} {line_size:10} {len(gzip.compress(LINE_PAGE.encode(), 9)):10}"
              f" {sum(text['cold_wire'].values()):12} {sum(text['warm_wire'].values()):12}")
        print("peak memory (VmHWM after 10 s)   renderer         GPU")
        for name, result in (("game", game), ("line", text)):
            renderer, gpu = result["memory"]
            print(f"  {name:24} {renderer / 1024:9.1f} MiB {gpu / 1024:7.1f} MiB")
        game_renderer, text_renderer = game["memory"][0], text["memory"][0]
        if text_renderer:
            print(f"  game / line, renderer {game_renderer / text_renderer:.1f}x")
        print("idle CPU over 5 s (% of a core)   renderer         GPU")
        for name, (renderer, gpu) in (("game, menu", game_idle), ("line", text_idle)):
            print(f"  {name:24} {renderer:9.2f} %   {gpu:7.2f} %")
    finally:
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
