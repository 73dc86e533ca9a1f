#!/usr/bin/env python3
"""The page of a run in a real browser: Debian's headless Chromium, driven
through chromedriver with real key presses.

browser_test.py CHECK WORK_DIR MAKER [ARG...], where CHECK is one of the
functions named in CHECKS, and `MAKER ARG... FILE [SOURCE]` writes the
page to FILE, run in WORK_DIR: the fixture's page, or a real run's. Any
fault fails the check. Only the start of Chromium and chromedriver, which a
loaded machine can make slow, is given a long deadline and one more try;
nothing that fails once a page is open is tried again.
"""
import base64
import json
import os
import shutil
import struct
import subprocess
import sys
import time
import zlib

from selenium import webdriver
from selenium.common.exceptions import (NoAlertPresentException,
                                        WebDriverException)
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.common.print_page_options import PrintOptions

WIDTH, HEIGHT = 1280, 720
# How long Chromium, and chromedriver, may take to come up: long, since a
# machine under load is slow at it, never wrong.
STARTUP_SECONDS = 120
# The members' colour on the light page, as the palette has it.
MEMBERS = (0x0B, 0x62, 0xB0)
HOSTILE_NAME = "<script>alert(1)</script>.txt"


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


def write_page(maker, work, name, *source):
    path = os.path.join(work, name)
    subprocess.run([*maker, path, *source], check=True, cwd=work)
    return path


class PatientService(Service):
    """chromedriver, waited for up to STARTUP_SECONDS rather than
    Selenium's fixed half minute."""

    def start(self):
        if not hasattr(self, "_start_process"):  # another Selenium
            super().start()
            return
        self._start_process(self.path)
        deadline = time.monotonic() + STARTUP_SECONDS
        while not self.is_connectable():
            self.assert_process_still_running()
            if time.monotonic() > deadline:
                self.stop()
                raise WebDriverException(
                    f"chromedriver did not come up in {STARTUP_SECONDS} s")
            time.sleep(0.5)


def start_browser(work, scripting=True):
    """Chromium under chromedriver, tried a second time, from a fresh
    profile, if the first start fails."""
    for attempt in (1, 2):
        try:
            return launch_browser(work, scripting, attempt)
        except WebDriverException as failure:
            if attempt == 2:
                raise Failure(f"Chromium did not start, twice: {failure.msg}")
            print(f"Chromium did not start, so once more: {failure.msg}",
                  file=sys.stderr)
    raise AssertionError("not reached")


def launch_browser(work, scripting, attempt):
    chromium = os.environ.get("FOREL_CHROMIUM", "chromium")
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which(chromium) or chromium
    # No first-run work, nothing of Google's: the machine may have no
    # network at all, and the page needs none.
    for flag in ("--headless=new", "--disable-gpu", "--disable-quic",
                 "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync",
                 "--disable-dev-shm-usage", "--hide-scrollbars",
                 f"--window-size={WIDTH},{HEIGHT}",
                 "--user-data-dir=" + os.path.join(work, f"profile{attempt}")):
        options.add_argument(flag)
    # Chromium's sandbox will not start as root; nobody else loses it.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs",
                           {"browser": "ALL", "performance": "ALL"})
    if not scripting:
        options.add_experimental_option(
            "prefs", {"profile.managed_default_content_settings.javascript": 2})
    # chromedriver's own wait for Chromium, in milliseconds.
    options.add_experimental_option("browserStartupTimeout",
                                    STARTUP_SECONDS * 1000)
    service = PatientService(
        executable_path=shutil.which("chromedriver"),
        log_path=os.path.join(work, f"chromedriver{attempt}.log"))
    driver = webdriver.Chrome(service=service, options=options)
    try:
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1,
            "mobile": False})
    except WebDriverException:
        driver.quit()
        raise
    return driver


def open_page(driver, path, fragment=""):
    driver.get("file://" + path + fragment)
    for _ in range(100):
        if driver.execute_script("return document.readyState") == "complete":
            return
        time.sleep(0.05)
    raise Failure("the page did not finish loading")


def press(driver, key):
    ActionChains(driver).send_keys(key).perform()


def counter(driver):
    return driver.find_element("id", "counter").text


def shown_sections(driver):
    return driver.execute_script("""
        return Array.from(document.querySelectorAll("main > section"))
            .filter(s => s.getBoundingClientRect().height > 0)
            .map(s => Number(s.id));""")


def section_count(driver):
    return driver.execute_script(
        "return document.querySelectorAll('main > section').length")


def fragment(driver):
    url = driver.current_url
    return url[url.index("#"):] if "#" in url else ""


def loads(maker, work):
    """Loads from a file with no console error and no request outside it;
    a hostile file name shows as text."""
    path = write_page(maker, work, "hostile.html", HOSTILE_NAME)
    driver = start_browser(work)
    try:
        open_page(driver, path)
        try:
            driver.switch_to.alert
            raise Failure("an alert opened")
        except NoAlertPresentException:
            pass
        heading = driver.find_element("css selector", "h1").text
        expect(heading == "FOREL taxonomy of " + HOSTILE_NAME, heading)
        expect(HOSTILE_NAME in driver.title, driver.title)
        scripts = driver.execute_script(
            "return document.querySelectorAll('script').length")
        expect(scripts == 1, f"{scripts} scripts in the page")
        # Something to log, were anything wrong: go through every pause.
        for _ in range(section_count(driver)):
            press(driver, Keys.ARROW_RIGHT)
        errors = [entry for entry in driver.get_log("browser")
                  if entry["level"] in ("SEVERE", "WARNING")]
        expect(not errors, f"console: {errors}")
        # Every request made for the page (the browser's own start page
        # makes its own), and where the window ends up.
        page_url = "file://" + path
        requests = []
        for entry in driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            params = message["params"]
            if (message["method"] == "Network.requestWillBeSent" and
                    params.get("documentURL", "").split("#")[0] == page_url):
                requests.append(params["request"]["url"])
        outside = [url for url in requests if url.split("#")[0] != page_url]
        expect(requests, "no request seen at all: the log is not working")
        expect(not outside, f"requests outside the page: {outside}")
        expect(driver.current_url.split("#")[0] == page_url,
               f"the window went to {driver.current_url}")
        resources = driver.execute_script(
            "return performance.getEntriesByType('resource').length")
        expect(resources == 0, f"{resources} resources fetched")
    finally:
        driver.quit()


def unscripted(maker, work):
    """Without scripting, every section shows, one under another, and
    there is no navigation."""
    path = write_page(maker, work, "page.html")
    driver = start_browser(work, scripting=False)
    try:
        open_page(driver, path)
        count = section_count(driver)
        shown = shown_sections(driver)
        expect(shown == list(range(1, count + 1)), f"shown: {shown}")
        tops = driver.execute_script("""
            return Array.from(document.querySelectorAll("main > section"))
                .map(s => s.getBoundingClientRect().top);""")
        expect(tops == sorted(tops) and len(set(tops)) == len(tops),
               f"sections not one under another: {tops}")
        nav = driver.execute_script(
            "return document.querySelector('nav').getBoundingClientRect()"
            ".height")
        expect(nav == 0, "navigation shown without scripting")
    finally:
        driver.quit()


def keys(maker, work):
    """Real key presses move between the sections, and the counter and the
    fragment follow; a reload opens the same pause."""
    path = write_page(maker, work, "page.html")
    driver = start_browser(work)
    try:
        open_page(driver, path)
        count = section_count(driver)
        expect(count > 5, f"{count} sections")

        def at(n, after):
            want = f"pause {n} of {count}"
            expect(counter(driver) == want,
                   f"after {after}: {counter(driver)!r}, not {want!r}")
            expect(fragment(driver) == f"#{n}",
                   f"after {after}: fragment {fragment(driver)!r}")
            expect(shown_sections(driver) == [n],
                   f"after {after}: shown {shown_sections(driver)}")

        at(1, "loading")
        moves = [(Keys.ARROW_RIGHT, 2), (Keys.ARROW_RIGHT, 3),
                 (Keys.ARROW_LEFT, 2), (Keys.END, count),
                 (Keys.ARROW_RIGHT, count), (Keys.HOME, 1),
                 (Keys.ARROW_LEFT, 1), (Keys.PAGE_DOWN, 2), (Keys.SPACE, 3),
                 (Keys.PAGE_UP, 2), (Keys.BACKSPACE, 1), (Keys.SPACE, 2),
                 (Keys.SPACE, 3), (Keys.SPACE, 4), (Keys.ARROW_RIGHT, 5)]
        names = {v: k for k, v in vars(Keys).items() if isinstance(v, str)}
        for key, n in moves:
            press(driver, key)
            at(n, names.get(key, key))
        driver.refresh()
        at(5, "a reload")
        open_page(driver, path, "#7")
        at(7, "opening #7")
        driver.execute_script("location.hash = '#3'")
        time.sleep(0.2)
        at(3, "following a link to #3")
    finally:
        driver.quit()


def page_count(pdf):
    info = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True,
                          text=True).stdout
    for line in info.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    raise Failure("pdfinfo gave no page count")


def page_text(pdf, page):
    return subprocess.run(["pdftotext", "-layout", "-f", str(page), "-l",
                           str(page), pdf, "-"], check=True,
                          capture_output=True, text=True).stdout


def printing(maker, work):
    """Printed to PDF, every section is a page of its own: no blank first
    page, no navigation."""
    path = write_page(maker, work, "page.html")
    driver = start_browser(work)
    try:
        open_page(driver, path, "#4")  # printing starts from any slide
        count = section_count(driver)
        firsts = driver.execute_script("""
            return Array.from(document.querySelectorAll("main > section pre"))
                .map(p => p.textContent.split("\\n")
                           .filter(line => line.trim())[0].trim());""")
        options = PrintOptions()
        options.page_width = 21.0  # A4, in centimetres
        options.page_height = 29.7
        pdf = os.path.join(work, "page.pdf")
        with open(pdf, "wb") as file:
            file.write(base64.b64decode(driver.print_page(options)))
    finally:
        driver.quit()
    pages = page_count(pdf)
    expect(pages == count, f"{pages} pages for {count} sections")
    expect("FOREL taxonomy" in page_text(pdf, 1), "no heading on page 1")
    for page in range(1, pages + 1):
        text = page_text(pdf, page)
        expect(firsts[page - 1] in text,
               f"page {page} lacks {firsts[page - 1]!r}")
        expect("pause " not in text, f"navigation printed on page {page}")


def png_pixels(png):
    """Width, height and rows of (r, g, b) of an 8-bit, non-interlaced PNG,
    as Chromium writes its screenshots."""
    expect(png[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG")
    at, data, header = 8, b"", None
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        chunk = png[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"IDAT":
            data += chunk
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    expect(depth == 8 and colour in (2, 6) and not interlace,
           f"PNG form {header}")
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(data)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                guess = left if pa <= pb and pa <= pc else (
                    up if pb <= pc else corner)
                line[i] = (line[i] + guess) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3])
                     for x in range(width)])
        previous = line
    return width, height, rows


SMALLEST_TEXT = """
    let least = Infinity, where = "";
    const walker = document.createTreeWalker(document.body,
                                             NodeFilter.SHOW_TEXT);
    while (walker.nextNode()) {
      const node = walker.currentNode, element = node.parentElement;
      if (!node.textContent.trim()) continue;
      const box = element.getBoundingClientRect();
      if (box.width === 0 && box.height === 0) continue;  // not shown
      let size = parseFloat(getComputedStyle(element).fontSize);
      if (element instanceof SVGElement) {
        const m = element.getScreenCTM();
        size *= Math.hypot(m.a, m.b);
      }
      if (size < least) { least = size; where = node.textContent.trim(); }
    }
    return [least, where];"""


def screenshot(maker, work):
    """At 1280 by 720 the first view's picture is inside the window and
    spans the slide; no text on any slide is under 20 px."""
    path = write_page(maker, work, "page.html")
    driver = start_browser(work)
    try:
        open_page(driver, path)
        size = driver.execute_script(
            "return [innerWidth, innerHeight]")
        expect(size == [WIDTH, HEIGHT], f"window {size}")
        count = section_count(driver)
        for n in range(1, count + 1):
            least, where = driver.execute_script(SMALLEST_TEXT)
            expect(least >= 20, f"pause {n}: {where!r} at {least:.1f} px")
            press(driver, Keys.ARROW_RIGHT)
        press(driver, Keys.HOME)
        first_view = driver.execute_script("""
            return Array.from(document.querySelectorAll("main > section"))
                .findIndex(s => s.querySelector("svg")) + 1;""")
        expect(first_view > 1, "no picture in the page")
        for _ in range(first_view - 1):
            press(driver, Keys.ARROW_RIGHT)
        expect(counter(driver) == f"pause {first_view} of {count}",
               counter(driver))
        box = driver.execute_script("""
            const svg = document.querySelector("section.current svg");
            const r = svg.getBoundingClientRect();
            return [r.left, r.top, r.right, r.bottom];""")
        left, top, right, bottom = box
        expect(left >= 0 and top >= 0 and right <= WIDTH and bottom <= HEIGHT,
               f"picture at {box}, outside the window")
        expect(right - left >= 0.9 * WIDTH, f"picture only {right - left} wide")
        png = driver.get_screenshot_as_png()
    finally:
        driver.quit()
    with open(os.path.join(work, "slide.png"), "wb") as file:
        file.write(png)
    width, height, rows = png_pixels(png)
    expect((width, height) == (WIDTH, HEIGHT), f"screenshot {width}x{height}")
    # The members' dots and their interval, drawn where the picture is.
    marked = sum(1 for y in range(int(top), int(bottom))
                 for pixel in rows[y][int(left):int(right)]
                 if all(abs(a - b) <= 24 for a, b in zip(pixel, MEMBERS)))
    expect(marked > 1000, f"only {marked} pixels of the members' colour")


def dark(maker, work):
    """Where the reader prefers a dark scheme, the page and its marks turn
    to the dark palette."""
    path = write_page(maker, work, "page.html")
    driver = start_browser(work)
    try:
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        open_page(driver, path, "#4")
        colours = driver.execute_script("""
            const svg = document.querySelector("section.current svg");
            return [getComputedStyle(document.documentElement).backgroundColor,
                    getComputedStyle(document.body).color,
                    getComputedStyle(svg.querySelector(".dm")).stroke];""")
    finally:
        driver.quit()
    # The dark page, its text and the members, as the palette has them.
    want = ["rgb(22, 24, 29)", "rgb(232, 232, 234)", "rgb(94, 177, 255)"]
    expect(colours == want, f"dark colours {colours}, not {want}")


CHECKS = {"loads": loads, "unscripted": unscripted, "keys": keys,
          "print": printing, "screenshot": screenshot, "dark": dark}


def main():
    check, work, *maker = sys.argv[1:]
    maker[0] = os.path.abspath(maker[0])
    try:
        CHECKS[check](maker, os.path.abspath(work))
    except Failure as failure:
        print(f"{check}: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
