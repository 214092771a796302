#!/usr/bin/python3
"""Drives the running program as a user does: real input through the X server (xdotool's XTest
events), controls found by name and role in the accessibility tree (AT-SPI).

  walk.py walk PID            every page, table, heading, menu and sheet, two window sizes
                              (VANTORA_WALK_ONLY=competitors,publish runs only those parts:
                              pages, competitors, publish, checks, least, full)
  walk.py random PID SECONDS SEED
                              clicks, keys, wheel and drags at random inside the window

Stops at the first step after which the program is gone, and says which step that was. What the
program logged is judged by the script that started it."""
import os
import random
import re
import subprocess
import sys
import time

import pyatspi

STEP_PAUSE = float(os.environ.get("VANTORA_WALK_PAUSE", "0.4"))
# Roles whose children are rows or cells: never walked one by one (a table of 15,000 lines has
# a child per cell).
LEAF_ROLES = {pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_LIST, pyatspi.ROLE_TREE,
              pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_MENU}


class Gone(Exception):
    pass


def answered_late(error):
    """Whether an exception is the accessibility bus giving up on a reply: a loaded machine's
    program may answer past the bus's patience, which is no fault of the program's. A program that
    never answers again is caught by wait_frame."""
    return "Did not receive a reply" in str(error) or "Timeout" in str(error)


class Walk:
    def __init__(self, pid):
        self.pid = pid
        self.step = "start"
        self.findings = []

    # --- the program and its window ---------------------------------------------------------
    def alive(self):
        try:
            os.kill(self.pid, 0)
        except OSError:
            raise Gone(self.step)
        with open(f"/proc/{self.pid}/stat") as stat:
            if stat.read().split(")")[-1].split()[0] == "Z":
                raise Gone(self.step)

    def at(self, step):
        self.alive()
        self.step = step
        print(f"step: {step}", flush=True)

    def app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            child = desktop.getChildAtIndex(index)
            if child is not None and child.name == "Vantora":
                return child
        return None

    def frame(self, name="Vantora"):
        # A program busy past the bus's reply time answers nothing this time; the caller asks
        # again until its own patience ends.
        try:
            app = self.app()
            if app is None:
                return None
            for index in range(app.childCount):
                child = app.getChildAtIndex(index)
                if child is not None and child.getRole() == pyatspi.ROLE_FRAME and child.name == name:
                    return child
        except Exception:
            return None
        return None

    def wait_frame(self, seconds=120):
        end = time.time() + seconds
        while time.time() < end:
            self.alive()
            frame = self.frame()
            if frame is not None and self.extents(frame)[2] > 0:
                return frame
            time.sleep(0.5)
        try:
            app = self.app()
            names = [] if app is None else [
                f"{c.getRoleName()} {c.name!r}" for c in (app.getChildAtIndex(i) for i in range(app.childCount)) if c]
        except Exception:
            names = []
        self.print_stack()
        raise SystemExit(f"walk: the window stopped answering after the step: {self.step} "
                         f"(its accessibility tree shows {names or 'nothing'} for {seconds} s)")

    def other_frame(self, roles=(pyatspi.ROLE_FRAME,)):
        """A window of the program's other than the main one, or None."""
        try:
            app = self.app()
            for index in range(app.childCount if app is not None else 0):
                child = app.getChildAtIndex(index)
                if child is not None and child.getRole() in roles \
                        and child.name != "Vantora" and self.shown(child):
                    return child
        except Exception:
            return None
        return None

    def print_stack(self):
        """Where the program's main thread is while it does not answer, when gdb is at hand."""
        try:
            out = subprocess.run(["gdb", "-p", str(self.pid), "-batch", "-nx",
                                  "-ex", "thread apply 1 bt 40"],
                                 capture_output=True, text=True, timeout=180).stdout
        except (OSError, subprocess.TimeoutExpired):
            return
        for line in out.splitlines():
            if line.startswith("#"):
                print(f"  stack: {line[:300]}", flush=True)

    def window_id(self, name="Vantora"):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(name)}$"],
                             capture_output=True, text=True).stdout.split()
        return out[0] if out else None

    # --- the tree ---------------------------------------------------------------------------
    @staticmethod
    def extents(accessible):
        try:
            box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return box.x, box.y, box.width, box.height
        except Exception:
            return 0, 0, 0, 0

    def shown(self, accessible):
        x, y, w, h = self.extents(accessible)
        if w <= 0 or h <= 0:
            return False
        try:
            return accessible.getState().contains(pyatspi.STATE_SHOWING)
        except Exception:
            return False

    def all(self, root, keep=lambda a: True, descend_tables=False):
        found = []
        stack = [root]
        while stack:
            node = stack.pop()
            if node is None:
                continue
            try:
                role = node.getRole()
                count = node.childCount
            except Exception:
                continue
            try:
                kept = keep(node)
            except Exception:
                # A control that went away while the walk looked, or did not answer in time:
                # not one the walk can press.
                kept = False
            if kept:
                found.append(node)
            if role in LEAF_ROLES and not descend_tables:
                continue
            for index in range(count - 1, -1, -1):
                try:
                    stack.append(node.getChildAtIndex(index))
                except Exception:
                    pass
        return found

    def find(self, root, role, name):
        for node in self.all(root, lambda a: a.getRole() == role and a.name == name):
            if self.shown(node):
                return node
        return None

    def find_named(self, root, roles, test):
        """The first shown control of one of the roles whose name passes the test."""
        for node in self.all(root, lambda a: (roles is None or a.getRole() in roles)
                             and test(a.name or "")):
            if self.shown(node):
                return node
        return None

    def dump(self, root, limit=300):
        """With VANTORA_WALK_DEBUG set, prints what the tree shows: how a control that cannot be
        found by name is named instead."""
        if not os.environ.get("VANTORA_WALK_DEBUG"):
            return
        for node in self.all(root, self.shown)[:limit]:
            try:
                print(f"  tree: {node.getRoleName()} {node.name!r} {self.extents(node)}", flush=True)
            except Exception:
                pass

    def ancestors(self, accessible):
        """With VANTORA_WALK_DEBUG set, prints the controls that hold one, innermost first."""
        node = accessible
        for _ in range(40):
            try:
                node = node.parent
                if node is None or node.getRole() == pyatspi.ROLE_APPLICATION:
                    return
                print(f"    in: {node.getRoleName()} {node.name!r} {self.extents(node)}", flush=True)
            except Exception:
                return

    def visible_box(self, accessible):
        """The part of a control its scroll areas and the window leave in view."""
        x, y, w, h = self.extents(accessible)
        x1, y1 = x + w, y + h
        node = accessible
        for _ in range(40):
            try:
                node = node.parent
            except Exception:
                break
            if node is None:
                break
            try:
                role = node.getRole()
            except Exception:
                break
            if role == pyatspi.ROLE_APPLICATION:
                break
            px, py, pw, ph = self.extents(node)
            if pw > 0 and ph > 0:
                x, y, x1, y1 = max(x, px), max(y, py), min(x1, px + pw), min(y1, py + ph)
        return x, y, x1 - x, y1 - y

    def scroll_point(self, accessible):
        node = accessible
        for _ in range(40):
            try:
                node = node.parent
            except Exception:
                return None
            if node is None:
                return None
            x, y, w, h = self.visible_box(node)
            if w > 20 and h > 40:
                return x + w // 2, y + h // 2
        return None

    def click_in_view(self, find, wheel_at, label, tries=20):
        """Wheels the page until the control that `find` names is in view, then clicks it: a
        user scrolls to a button before pressing it. False when it never came into view."""
        for attempt in range(tries):
            node = find()
            if node is not None:
                x, y, w, h = self.visible_box(node)
                full = self.extents(node)[3]
                if os.environ.get("VANTORA_WALK_DEBUG"):
                    print(f"  {label}: at {self.extents(node)}, in view {(x, y, w, h)}", flush=True)
                    if attempt == 0:
                        self.ancestors(node)
                if w > 4 and h >= min(full, 12):
                    self.click_at(x + w // 2, y + h // 2)
                    return True
                # The wheel goes over the innermost container in view: the list that holds the
                # control, not the page around it. A control below that point is wheeled up to
                # it, one above is wheeled down.
                wheel_at = self.scroll_point(node) or wheel_at
                distance = self.extents(node)[1] - wheel_at[1]
                down = distance > 0
                # A notch moves a page by about 60 pixels: as many as the distance asks, so a
                # control far down is reached in a few turns, not one notch at a time.
                notches = max(1, min(20, abs(distance) // 60))
            else:
                down, notches = True, 3
            self.wheel(*wheel_at, down, notches)
        self.findings.append(f"{label}: cannot be brought into view by the wheel")
        return False

    # --- input ------------------------------------------------------------------------------
    def xdo(self, *args):
        # A command of xdotool's that waits for an event that never comes is given up on: the walk
        # judges the program, not the tool.
        try:
            subprocess.run(["xdotool", *[str(a) for a in args]], check=False, timeout=60)
        except subprocess.TimeoutExpired:
            print(f"xdotool {' '.join(str(a) for a in args)} did not return", flush=True)

    def move(self, x, y):
        # Not xdotool's --sync: it waits for the pointer to move, forever when it is there already.
        self.xdo("mousemove", x, y)
        time.sleep(0.05)

    def click_at(self, x, y, button=1):
        self.move(x, y)
        self.xdo("click", button)
        time.sleep(STEP_PAUSE)

    def click(self, accessible, button=1):
        x, y, w, h = self.extents(accessible)
        self.click_at(x + w // 2, y + h // 2, button)

    def keys(self, *names):
        self.xdo("key", "--clearmodifiers", *names)
        time.sleep(STEP_PAUSE)

    def wheel(self, x, y, down, notches):
        self.move(x, y)
        self.xdo("click", "--repeat", notches, "--delay", 15, 5 if down else 4)
        time.sleep(STEP_PAUSE)

    def drag(self, x0, y0, x1, y1):
        self.move(x0, y0)
        self.xdo("mousedown", 1)
        for step in range(1, 11):
            self.xdo("mousemove", x0 + (x1 - x0) * step // 10, y0 + (y1 - y0) * step // 10)
        self.xdo("mouseup", 1)
        time.sleep(STEP_PAUSE)

    def resize(self, width, height):
        window = self.window_id()
        if window:
            self.xdo("windowsize", window, width, height)
            time.sleep(1)

    def focus_window(self, name="Vantora"):
        window = self.window_id(name)
        if window:
            # No window manager runs on the test's display: focus is given directly.
            self.xdo("windowfocus", window)
            time.sleep(0.3)

    # --- checks -----------------------------------------------------------------------------
    def focused_outside(self, frame):
        """Whether keyboard focus left the program's windows."""
        active = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True,
                                text=True).stdout.strip()
        names = subprocess.run(["xdotool", "getwindowname", active], capture_output=True,
                               text=True).stdout.strip() if active else ""
        return active == "" or names == ""

    # --- the walk ---------------------------------------------------------------------------
    def tables(self, frame):
        return [t for t in self.all(frame, lambda a: a.getRole() in (pyatspi.ROLE_TABLE,
                                                                  pyatspi.ROLE_TREE_TABLE))
                if self.shown(t)]

    def walk_table(self, table, label):
        x, y, w, h = self.extents(table)
        cx, cy = x + w // 2, y + min(h // 2, 200)
        self.at(f"{label}: wheel to the end and back")
        for _ in range(3):
            self.wheel(cx, cy, True, 40)
        self.wheel(cx, cy, False, 60)
        self.at(f"{label}: keys to the end and back")
        self.click_at(x + min(40, w // 4), y + 40)
        self.keys("End")
        self.keys("Page_Up", "Page_Up")
        self.keys("Home")
        self.keys("Escape")
        # The scroll bar at the table's right edge, dragged from its top to its bottom.
        self.at(f"{label}: scroll bar to the end and back")
        self.drag(x + w - 4, y + 30, x + w - 4, y + h - 2)
        self.drag(x + w - 4, y + h - 20, x + w - 4, y + 2)
        try:
            columns = table.queryTable().nColumns
        except Exception:
            columns = 0
        for column in range(columns):
            try:
                header = table.queryTable().getColumnHeader(column)
            except Exception:
                header = None
            if header is None or not self.shown(header):
                continue
            self.at(f"{label}: heading {header.name!r} twice")
            self.click(header)
            self.click(header)

    def walk_page(self, frame, name, tables=True):
        for index, table in enumerate(self.tables(frame) if tables else []):
            self.walk_table(table, f"{name} table {index}")
        self.at(f"{name}: Tab through the page")
        for _ in range(30):
            self.keys("Tab")
            if self.focused_outside(frame):
                self.findings.append(f"{name}: focus left the window after Tab")
                break
        self.keys("Escape")

    def walk_menus(self, frame):
        bar = next((a for a in self.all(frame, lambda a: a.getRole() == pyatspi.ROLE_MENU_BAR,
                                        descend_tables=True)), None)
        if bar is None:
            self.findings.append("no menu bar in the accessibility tree")
            return
        for index in range(bar.childCount):
            menu = bar.getChildAtIndex(index)
            if menu is None or not self.shown(menu):
                continue
            self.at(f"menu {menu.name!r}: open and leave by Escape")
            self.click(menu)
            self.keys("Down", "Down")
            self.keys("Escape", "Escape")

    def type_into_sheet(self, label, texts):
        for text in texts:
            self.at(f"{label}: type {text[:20]!r}… ({len(text)} characters)")
            self.xdo("type", "--delay", 0, text)
            time.sleep(STEP_PAUSE)
            self.keys("ctrl+a", "BackSpace")

    def open_section(self, section):
        frame = self.frame() or self.wait_frame()
        # A program busy with a large page may answer the walk over its tree late (on two
        # loaded cores, seconds late): ask again for a while, as for the other controls.
        button = self.wait_for(
            lambda: self.find(self.frame() or frame, pyatspi.ROLE_PUSH_BUTTON, section))
        if button is None:
            self.dump(self.frame() or frame)
            self.findings.append(f"the sidebar's {section!r} cannot be found by name")
            return None
        self.click(button)
        time.sleep(1)
        return self.frame() or frame

    def wait_for(self, find, seconds=60):
        end = time.time() + seconds
        while time.time() < end:
            self.alive()
            try:
                found = find()
            except Gone:
                raise
            except Exception as error:  # a busy program's late reply: ask again
                if not answered_late(error):
                    raise
                found = None
            if found is not None:
                return found
            time.sleep(0.5)
        return None

    def walk_competitor(self):
        """A competitor's details from the fake store: its reviews scrolled and shown ten more at a
        time, every review read in, and its screenshots opened larger and closed."""
        self.at("Competitors: open a competitor's details")
        frame = self.open_section("Competitors")
        if frame is None:
            return
        # The page reads its run first: a run of 15,000 searches takes a while.
        table = self.wait_for(lambda: self.find(self.frame() or frame, pyatspi.ROLE_TABLE,
                                                "Competitors"), 120)
        if table is None:
            self.dump(frame)
            self.findings.append("the Competitors table cannot be found by name")
            return
        x, y, w, h = self.extents(table)
        self.click_at(x + w // 3, y + 60)
        self.keys("Down")
        page = self.wait_for(lambda: self.find(self.frame() or frame, pyatspi.ROLE_TEXT, "Reviews")
                             or self.find_named(self.frame() or frame, {pyatspi.ROLE_PUSH_BUTTON},
                                                lambda n: n.startswith("Show ") and n.endswith(" More")))
        detail = self.find_named(self.frame() or frame, None, lambda n: n == "Competitor")
        if page is None or detail is None:
            self.findings.append("a competitor's reviews never showed in its details")
            return
        dx, dy, dw, dh = self.visible_box(detail)
        over = (dx + dw // 2, dy + min(dh // 2, 300))
        self.at("Competitors: a competitor's details wheeled to the end and back")
        for _ in range(3):
            self.wheel(*over, True, 30)
        self.wheel(*over, False, 100)
        # The details' own controls are looked for inside the details, not through the window.
        more = lambda: self.find_named(detail, {pyatspi.ROLE_PUSH_BUTTON},
                                       lambda n: n.startswith("Show ") and n.endswith(" More"))
        for round_ in range(3):
            self.at(f"Competitors: Show 10 More, {round_ + 1}")
            if not self.click_in_view(more, over, "Show 10 More"):
                break
        self.at("Competitors: Load All Reviews")
        if self.click_in_view(lambda: self.find(detail, pyatspi.ROLE_PUSH_BUTTON,
                                                "Load All Reviews"), over, "Load All Reviews"):
            self.wait_for(lambda: self.find_named(detail, {pyatspi.ROLE_PUSH_BUTTON},
                                                  lambda n: n.startswith("All ") and n.endswith(" loaded")), 60)
            for round_ in range(2):
                self.at(f"Competitors: Show 10 More after all loaded, {round_ + 1}")
                if not self.click_in_view(more, over, "Show 10 More"):
                    break
            for _ in range(4):
                self.wheel(*over, True, 40)
        self.wheel(*over, False, 200)
        self.at("Competitors: a screenshot viewed larger")
        shot = lambda: self.find_named(detail, None, lambda n: n == "Screenshot 1, view larger")
        if self.click_in_view(shot, over, "the first screenshot"):
            # The window is titled with the competitor's name.
            shots = self.wait_for(self.other_frame, 20)
            if shots is None:
                app = self.app()
                windows = [f"{c.getRoleName()} {c.name!r} {self.extents(c)}"
                           for c in (app.getChildAtIndex(i) for i in range(app.childCount)) if c]
                self.findings.append(f"a click on a screenshot opened no Screenshots window "
                                     f"(the program's windows: {windows})")
            else:
                # No window manager runs here to give the new window the keys.
                self.focus_window(shots.name)
                self.keys("Right", "Right", "Left")
                self.at("Competitors: Screenshots closed by Ctrl+W")
                self.keys("ctrl+w")
                time.sleep(1)
                if self.other_frame() is not None:
                    self.findings.append("Ctrl+W left the Screenshots window open")
        self.focus_window()
        self.wheel(*over, False, 200)

    def walk_publish(self, texts):
        """The Plan's publish review sheet over the fake App Store Connect, its fields typed into
        and the sheet left by Cancel and by Escape."""
        for leave in ("Cancel", "Escape"):
            self.at(f"Plan: open Review and Publish (to leave by {leave})")
            frame = self.open_section("Plan")
            if frame is None:
                return
            publish = lambda: self.find(self.frame() or frame, pyatspi.ROLE_PUSH_BUTTON,
                                        "Review and Publish")
            # The plan's cards settle as the run is read: the button is pressed where it stays.
            if self.wait_for(publish, 60) is None:
                self.dump(self.frame() or frame)
                self.findings.append("the Plan has no Review and Publish to press")
                return
            time.sleep(2)
            over = self.extents(self.frame() or frame)
            over = (over[0] + over[2] // 2, over[1] + over[3] // 2)
            if not self.click_in_view(publish, over, "Review and Publish"):
                return
            # The sheet is a window of its own, named by its title.
            sheet = self.wait_for(lambda: self.other_frame({pyatspi.ROLE_DIALOG}), 30)
            if sheet is None:
                self.findings.append("Review and Publish opened no sheet")
                return
            self.focus_window(sheet.name)
            editor = self.wait_for(lambda: self.find_named(
                self.other_frame({pyatspi.ROLE_DIALOG}) or sheet,
                {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PARAGRAPH},
                lambda n: n in ("Keyword field", "Subtitle", "Title")), 60)
            if editor is None:
                self.dump(self.other_frame({pyatspi.ROLE_DIALOG}) or sheet)
                self.findings.append("the publish review sheet shows no field to type into")
                self.keys("Escape")
                return
            if leave == "Cancel":
                self.click(editor)
                # Ten times past the longest field's limit: the plain text editor lays out its
                # whole paragraph at every key, so 10,000 keys one by one keep it busy for
                # minutes under the sanitizers; the main window's sheets take the 10,000.
                self.type_into_sheet("Review and Publish", texts[:3] + ["x" * 1_000])
                self.keys("Tab")
            self.at(f"Plan: leave Review and Publish by {leave}")
            button = self.find(self.other_frame({pyatspi.ROLE_DIALOG}) or sheet,
                               pyatspi.ROLE_PUSH_BUTTON, "Cancel")
            if leave == "Cancel" and button is not None:
                self.click(button)
            else:
                self.keys("Escape")
            time.sleep(1)
            if self.other_frame({pyatspi.ROLE_DIALOG}) is not None:
                self.findings.append(f"{leave} left the publish review sheet open")
                self.keys("Escape")
            self.focus_window()

    def walk_checks(self):
        """Rank checks sent to the fake store from the Rankings page, its table worked while
        the answers arrive."""
        self.at("Rankings: Check Ranks Now")
        frame = self.open_section("Rankings")
        if frame is None:
            return
        button = self.wait_for(lambda: self.find(self.frame() or frame, pyatspi.ROLE_PUSH_BUTTON,
                                                 "Check Ranks Now"), 120)
        if button is None:
            self.dump(frame)
            self.findings.append("Rankings has no Check Ranks Now to press")
            return
        self.click(button)
        for table in self.tables(self.frame() or frame)[:1]:
            self.walk_table(table, "Rankings while checking")
        self.at("Watch: open while the day's checks are answered")
        frame = self.open_section("Watch")
        if frame is not None:
            for table in self.tables(self.frame() or frame)[:1]:
                self.walk_table(table, "Watch")

    def tolerating(self, step):
        try:
            step()
        except Gone:
            raise
        except Exception as error:  # pyatspi's GLib errors have no class of their own to name
            if not answered_late(error):
                raise
            print(f"the accessibility bus gave up on a reply during: {self.step}; going on",
                  flush=True)
            self.wait_frame()

    def walk(self):
        frame = self.wait_frame()
        self.focus_window()
        time.sleep(2)
        only = {part for part in os.environ.get("VANTORA_WALK_ONLY", "").split(",") if part}
        wanted = lambda part: not only or part in only
        sections = ["Plan", "Keywords", "Rankings", "Competitors", "Performance", "Explore",
                    "Watch"]
        texts = ["Rain & Sleep", "sleep 😴 sounds", "צלילי שינה", "x" * 10_000]
        # Every table is worked at the default size; at the least size each page is opened and
        # Tabbed through, which is where a layout that does not follow the width shows.
        for width, height, tables in ((1360, 860, True), (980, 620, False)):
            part = "pages" if tables else "least"
            if not wanted(part):
                if tables:
                    self.resize(width, height)
                    # What the fakes feed, at the default size.
                    if wanted("competitors"):
                        self.tolerating(self.walk_competitor)
                    if wanted("publish"):
                        self.tolerating(lambda: self.walk_publish(texts))
                    if wanted("checks"):
                        self.tolerating(self.walk_checks)
                continue
            self.resize(width, height)
            for section in sections:
                self.at(f"{width}×{height} {section}: open from the sidebar")
                opened = self.open_section(section)
                if opened is None:
                    continue
                self.tolerating(lambda: self.walk_page(self.frame() or opened,
                                                       f"{width}×{height} {section}", tables))
            if tables:
                if wanted("competitors"):
                    self.tolerating(self.walk_competitor)
                if wanted("publish"):
                    self.tolerating(lambda: self.walk_publish(texts))
                if wanted("checks"):
                    self.tolerating(self.walk_checks)
            frame = self.frame() or frame
            self.tolerating(lambda: self.walk_menus(self.frame() or frame))
            # Sheets, each opened by its shortcut, typed into and left by Escape.
            self.at(f"{width}×{height}: Add App sheet")
            self.keys("ctrl+n")
            time.sleep(1)
            self.type_into_sheet("Add App", texts if tables else texts[:3])
            self.keys("Escape")
            self.at(f"{width}×{height}: Get Info sheet")
            self.keys("ctrl+i")
            time.sleep(1)
            self.type_into_sheet("Get Info", texts[:3])
            self.keys("Escape")
            self.at(f"{width}×{height}: settings")
            self.keys("ctrl+comma")
            time.sleep(1.5)
            for _ in range(4):
                self.keys("Tab", "Tab")
                self.keys("ctrl+Tab")
            self.keys("ctrl+w")
            self.focus_window()
        if wanted("full"):
            self.at("full screen")
            self.resize(1440, 900)
        self.alive()

    def random(self, seconds, seed):
        frame = self.wait_frame()
        self.focus_window()
        rng = random.Random(seed)
        x0, y0, w, h = self.extents(frame)
        keys = ["Tab", "shift+Tab", "Escape", "Return", "Down", "Up", "Page_Down", "End",
                "Home", "space", "Left", "Right", "ctrl+1", "ctrl+2", "ctrl+3", "ctrl+4",
                "ctrl+5", "Delete", "a", "ctrl+f"]
        end = time.time() + seconds
        count = 0
        while time.time() < end:
            count += 1
            # Keep the pointer and keys on the main window; sheets and menus it opens are
            # inside it or over it.
            if count % 25 == 0:
                self.focus_window()
                frame = self.frame() or frame
                x0, y0, w, h = self.extents(frame)
            x = x0 + rng.randrange(max(w, 1))
            y = y0 + rng.randrange(max(h, 1))
            kind = rng.random()
            if kind < 0.45:
                self.at(f"random {count}: click at {x},{y}")
                self.xdo("mousemove", x, y)
                self.xdo("click", 1 if rng.random() < 0.85 else 3)
            elif kind < 0.55:
                self.at(f"random {count}: double-click at {x},{y}")
                self.xdo("mousemove", x, y)
                self.xdo("click", "--repeat", 2, "--delay", 40, 1)
            elif kind < 0.75:
                key = rng.choice(keys)
                self.at(f"random {count}: key {key}")
                self.xdo("key", "--clearmodifiers", key)
            elif kind < 0.9:
                down = rng.random() < 0.6
                self.at(f"random {count}: wheel at {x},{y}")
                self.xdo("mousemove", x, y)
                self.xdo("click", "--repeat", rng.randrange(1, 12), "--delay", 10, 5 if down else 4)
            else:
                x1 = x0 + rng.randrange(max(w, 1))
                y1 = y0 + rng.randrange(max(h, 1))
                self.at(f"random {count}: drag {x},{y} to {x1},{y1}")
                self.drag(x, y, x1, y1)
            time.sleep(0.05)
            # A random Escape may have closed a window of the program's own, never the main one.
            if count % 5 == 0 and self.window_id() is None:
                raise SystemExit(f"walk: the main window went away after {self.step}")
        print(f"random: {count} actions", flush=True)


def main():
    mode, pid = sys.argv[1], int(sys.argv[2])
    walk = Walk(pid)
    try:
        if mode == "walk":
            walk.walk()
        else:
            seconds, seed = float(sys.argv[3]), int(sys.argv[4])
            print(f"random seed {seed} for {seconds:.0f} s (VANTORA_WALK_SEED={seed} replays it)",
                  flush=True)
            walk.random(seconds, seed)
    except Gone as gone:
        print(f"walk: the program ended after the step: {gone}", flush=True)
        return 1
    for finding in walk.findings:
        print(f"finding: {finding}", flush=True)
    return 1 if walk.findings else 0


if __name__ == "__main__":
    sys.exit(main())
