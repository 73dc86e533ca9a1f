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
import glob
import json
import os
import re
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
SETS = sorted(glob.glob(os.path.join(os.path.dirname(
    os.path.abspath(__file__)), "..", "data", "*.txt")))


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


def start_browser(work, scripting=True, size=(WIDTH, HEIGHT)):
    """Chromium under chromedriver, tried a second time, from a fresh
    profile, if the first start fails."""
    for attempt in (1, 2):
        try:
            return launch_browser(work, scripting, size, attempt)
        except WebDriverException as failure:
            if attempt == 2:
                raise Failure(f"Chromium did not start, twice: {failure.msg}")
            print(f"Chromium did not start, so once more: {failure.msg}",
                  file=sys.stderr)
    raise AssertionError("not reached")


def launch_browser(work, scripting, size, attempt):
    chromium = os.environ.get("FOREL_CHROMIUM", "chromium")
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which(chromium) or chromium
    # No first-run work, nothing of Google's: the machine may have no
    # network at all, and the page needs none.
    for flag in ("--headless=new", "--disable-gpu", "--disable-quic",
                 "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync",
                 "--disable-dev-shm-usage", "--hide-scrollbars",
                 f"--window-size={size[0]},{size[1]}",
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
            "width": size[0], "height": size[1], "deviceScaleFactor": 1,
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


def print_pdf(driver, pdf):
    options = PrintOptions()
    options.page_width = 21.0  # A4, in centimetres
    options.page_height = 29.7
    with open(pdf, "wb") as file:
        file.write(base64.b64decode(driver.print_page(options)))


def printing(maker, work):
    """Printed to PDF, the sections pack onto the sheets, none split: each
    section's heading, with its pause, is on the sheet where its text
    starts; no blank first page, no navigation."""
    path = write_page(maker, work, "page.html")
    driver = start_browser(work)
    try:
        open_page(driver, path, "#4")  # printing starts from any slide
        count = section_count(driver)
        firsts = driver.execute_script("""
            return Array.from(document.querySelectorAll("main > section pre"))
                .map(p => p.textContent.split("\\n")
                           .filter(line => line.trim())[0].trim());""")
        pdf = os.path.join(work, "page.pdf")
        print_pdf(driver, pdf)
    finally:
        driver.quit()
    pages = page_count(pdf)
    expect(pages < count, f"{pages} sheets for {count} sections")
    texts = [page_text(pdf, page) for page in range(1, pages + 1)]
    expect("FOREL taxonomy" in texts[0], "no heading on page 1")
    sheet = 0
    for n in range(1, count + 1):
        while sheet < pages and f"Pause {n} " not in texts[sheet]:
            sheet += 1
        expect(sheet < pages, f"no sheet has pause {n}")
        expect(firsts[n - 1] in texts[sheet],
               f"pause {n}: {firsts[n - 1]!r} not on its heading's sheet")
    for page, text in enumerate(texts, 1):
        expect("pause " not in text, f"navigation printed on page {page}")


def handout(maker, work):
    """The three groups with --plot --explain print on at most a third of
    a sheet a section, pictures at most about 2 in tall; in a dark scheme
    the print stays light."""
    path = write_page(maker, work, "three.html", SETS[-1], "--coefficient",
                      "0.5", "--plot", "--explain")
    expect(SETS[-1].endswith("three-groups.txt"), SETS[-1])
    driver = start_browser(work)
    try:
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        open_page(driver, path)
        count = section_count(driver)
        driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "media": "print",
            "features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        tallest, background = driver.execute_script("""
            return [Math.max(...Array.from(document.querySelectorAll(
                        "main svg")).map(s => s.getBoundingClientRect().height)),
                    getComputedStyle(document.documentElement).backgroundColor];
            """)
        expect(tallest <= 2 * 96 + 1, f"a picture {tallest:.0f} px tall")
        expect(background == "rgb(255, 255, 255)", f"printed on {background}")
        pdf = os.path.join(work, "three.pdf")
        print_pdf(driver, pdf)
    finally:
        driver.quit()
    pages = page_count(pdf)
    expect(3 * pages <= count, f"{pages} sheets for {count} sections")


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


def heading_of(driver, n):
    """Slide n's heading as shown, and its text."""
    return driver.execute_script("""
        const s = document.querySelectorAll("main > section")[arguments[0] - 1];
        const h = s.querySelector("h2"), pre = s.querySelector("pre");
        const pause = h.querySelector(".pn");
        return [h.textContent.slice(pause ? pause.textContent.length : 0),
                h.getBoundingClientRect().height > 0,
                pre ? pre.textContent : ""];""", n)


# What a section's text says it shows, and the heading that names it.
HEADING_RULES = [
    (r"Randomizing Data creating: N=(-?\d+); Range=1--(-?\d+)",
     r"A random sample: N=\1, Range 1 to \2$"),
    (r"Data from .*: N=(-?\d+); Range=1--(-?\d+)",
     r"The data set: N=\1, Range 1 to \2$"),
    (r"Data that left without tacsons", r"Data left after taxon \d+$"),
    (r"Data printing", r"Data listing$"),
    (r"M\[data\]", r"Set-up: coefficient [0-9.]+$"),
    (r"Tacson with minimal radius Rmin=(\d+)", r"Whole-range view, R=\1$"),
    (r"Tacson with radius R=(-?\d+), center=(-?\d+)",
     r"Taxon \d+, pass \d+: R=\1, center \2$"),
    (r"Center of weight: ([-0-9.]+)",
     r"Taxon \d+, pass \d+: center of weight \1(, settled)?$"),
    (r"Tacsons creating complite", r"Report: \d+ tacsons?$"),
]


def headings(maker, work):
    """Every slide has a heading, shown with it, that says what its text
    shows; the counter stays."""
    path = write_page(maker, work, "page.html")
    driver = start_browser(work)
    try:
        open_page(driver, path)
        count = section_count(driver)
        for n in range(1, count + 1):
            press(driver, Keys.HOME) if n == 1 else press(driver,
                                                          Keys.ARROW_RIGHT)
            heading, shown, text = heading_of(driver, n)
            expect(shown, f"slide {n}: heading not shown")
            expect(counter(driver) == f"pause {n} of {count}", counter(driver))
            for said, named in HEADING_RULES:
                found = re.search(said, text)
                if found:
                    want = re.sub(r"\\(\d)", lambda m: re.escape(
                        found.group(int(m.group(1)))), named)
                    expect(re.match(want, heading),
                           f"slide {n}: {heading!r}, not {want!r}")
                    break
            else:
                raise Failure(f"slide {n}: no rule for {text!r}")
    finally:
        driver.quit()


def scrolling(maker, work):
    """In a window 300 px wide slides are taller than it: PageDown and
    Space scroll to the bottom before the next slide, PageUp and
    Shift+Space scroll to the top before the previous slide's bottom;
    Right, Left, Home and End always move, to a slide's top."""
    path = write_page(maker, work, "page.html", SETS[2])
    driver = start_browser(work, size=(300, 200))
    try:
        open_page(driver, path, "#2")

        def where():
            return driver.execute_script(
                "return [Number(location.hash.slice(1)), scrollY,"
                " document.documentElement.scrollHeight - innerHeight]")

        # A slide of more than two screens, with slides either side.
        while where()[2] < 200:
            press(driver, Keys.ARROW_RIGHT)
            expect(where()[0] < section_count(driver) - 1, "no tall slide")
        view = where()[0]
        n, y, bottom = where()
        expect((n, y) == (view, 0) and bottom > 0, f"at {where()}")
        steps = 0
        while where()[1] < bottom:
            press(driver, Keys.PAGE_DOWN if steps % 2 else Keys.SPACE)
            steps += 1
            expect(where()[0] == view and steps < 100,
                   f"left early: {where()}")
        expect(steps > 1, f"{bottom} px scrolled in one step")
        press(driver, Keys.PAGE_DOWN)
        expect(where()[:2] == [view + 1, 0], f"after the bottom: {where()}")
        press(driver, Keys.PAGE_UP)
        n, y, bottom = where()
        expect(n == view and y == bottom, f"back: {where()}")
        while where()[1] > 0:
            ActionChains(driver).key_down(Keys.SHIFT).send_keys(
                Keys.SPACE).key_up(Keys.SHIFT).perform()
            expect(where()[0] == view, f"left early going back: {where()}")
        press(driver, Keys.PAGE_UP)
        expect(where()[0] == view - 1, f"not back at {view - 1}: {where()}")
        for key, n in [(Keys.ARROW_RIGHT, view), (Keys.PAGE_DOWN, view),
                       (Keys.ARROW_RIGHT, view + 1),
                       (Keys.ARROW_LEFT, view), (Keys.PAGE_DOWN, view),
                       (Keys.END, section_count(driver)), (Keys.HOME, 1)]:
            press(driver, key)
            if key == Keys.PAGE_DOWN:
                expect(where()[0] == n and where()[1] > 0,
                       f"PageDown did not scroll: {where()}")
            else:
                expect(where()[:2] == [n, 0], f"not at {n}'s top: {where()}")
    finally:
        driver.quit()


def fits(driver):
    return driver.execute_script(
        "return document.documentElement.scrollHeight <= innerHeight + 1")


def comparison(maker, work):
    """A comparison of 8 choices on each shipped set, explained: every
    slide of it fits the window, each label inside the picture."""
    for i, data in enumerate(SETS):
        for option, choices in (("--compare", "0.3,0.4,0.5,0.6,0.7,0.8,0.9,1"),
                                ("--compare-radius", "3,5,8,10,15,20,30,40")):
            path = write_page(maker, work, f"compare{i}{option}.html", data,
                              option, choices, "--explain")
            driver = start_browser(work)
            try:
                open_page(driver, path)
                count = section_count(driver)
                expect(count in (5, 6, 7), f"{count} slides")
                for n in range(1, count + 1):
                    expect(fits(driver), f"{data} {option}: slide {n} scrolls")
                    press(driver, Keys.ARROW_RIGHT)
                outside = driver.execute_script("""
                    const svg = document.querySelector("main svg");
                    const box = svg.getBoundingClientRect();
                    return Array.from(svg.querySelectorAll(".rl")).filter(t => {
                        const r = t.getBoundingClientRect();
                        return r.left < box.left || r.right > box.right; })
                        .length;""")
                expect(outside == 0, f"{outside} labels outside the picture")
            finally:
                driver.quit()


def report_neighbours(driver):
    """The report's taxa in value order, each with its dots' colour."""
    return driver.execute_script("""
        const svg = document.querySelector("section.current svg");
        return Array.from(svg.querySelectorAll("[class^=b]")).map(b => {
            const d = b.getAttribute("d").match(/^M(-?\\d+) /);
            return [Number(d[1]), getComputedStyle(b).stroke]; })
            .sort((a, b) => a[0] - b[0]).map(p => p[1]);""")


def colours(maker, work):
    """On marks at radius 5, the report's taxa side by side never share a
    colour, on the light page and on the dark one, and eight are used."""
    path = write_page(maker, work, "marks.html", SETS[2], "--radius", "5")
    expect(SETS[2].endswith("marks.txt"), SETS[2])
    for scheme in ("light", "dark"):
        driver = start_browser(work)
        try:
            driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme",
                              "value": scheme}]})
            open_page(driver, path, f"#{1000}")  # the last: the report
            inks = report_neighbours(driver)
        finally:
            driver.quit()
        expect(len(inks) > 6, f"{len(inks)} taxa")
        for a, b in zip(inks, inks[1:]):
            expect(a != b, f"{scheme}: neighbours both {a}")


def summary(maker, work):
    """The report slide's table is the run's own summary: each tacson, its
    count, smallest to largest and center of weight, as --plot prints."""
    path = write_page(maker, work, "marks.html", SETS[2], "--radius", "10",
                      "--plot", "--color=never")
    with open(path + ".out") as out:
        printed = re.findall(
            r"^\d tacson (\d+): (\d+) elements?, (\d+)(?: to (\d+))?, "
            r"center of weight ([0-9.]+)$", out.read(), re.M)
    expect(printed, "no summary printed")
    driver = start_browser(work)
    try:
        open_page(driver, path, "#1000")
        rows = driver.execute_script("""
            return Array.from(document.querySelectorAll(
                "section.current table.summary tbody tr")).map(r =>
                Array.from(r.cells).map(c => c.textContent));""")
    finally:
        driver.quit()
    want = [["\u25CF " + t, n, low + (" to " + high if high else ""), cw]
            for t, n, low, high, cw in printed]
    expect(rows == want, f"table {rows}, not {want}")


def pictures(maker, work):
    """At 1280 by 720, a view's picture is 240 px tall at least, its dots
    14 px across, its axis at one height on every slide, and every
    picture has its legend."""
    path = write_page(maker, work, "page.html", SETS[4], "--coefficient",
                      "0.5")
    driver = start_browser(work)
    try:
        open_page(driver, path)
        count = section_count(driver)
        axes = set()
        for n in range(1, count + 1):
            found = driver.execute_script("""
                const s = document.querySelector("section.current");
                const svg = s.querySelector("svg");
                if (!svg) return null;
                const dot = svg.querySelector("use.dm, use.do, [class^=d]");
                const m = svg.getScreenCTM();
                return [svg.getBoundingClientRect().height,
                        Number(dot.getAttribute("stroke-width")) * m.a,
                        svg.querySelector("use.ax").getBoundingClientRect().top,
                        s.querySelector("figure figcaption").textContent,
                        !!s.querySelector(".ic")];""")
            if found:
                height, dot, axis, legend, view = found
                expect(legend.strip(), f"slide {n}: no legend")
                if view:
                    expect(height >= 240 or not fits(driver),
                           f"slide {n}: picture {height} px tall")
                    axes.add(round(axis))
                expect(dot >= 14, f"slide {n}: dots {dot:.1f} px across")
            press(driver, Keys.ARROW_RIGHT)
        expect(len(axes) == 1, f"the axis at {sorted(axes)}")
    finally:
        driver.quit()


CHECKS = {"loads": loads, "unscripted": unscripted, "keys": keys,
          "print": printing, "screenshot": screenshot, "dark": dark,
          "headings": headings, "scrolling": scrolling,
          "comparison": comparison, "colours": colours, "summary": summary,
          "pictures": pictures, "handout": handout}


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
