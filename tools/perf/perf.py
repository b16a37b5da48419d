#!/usr/bin/env python3
"""Start-up, memory and idle cost of Keyloom, side by side with a peer.

Starts one Xvfb server and runs every program in it, several rounds, one program at a time
(the order turns every round). For each run it measures, from outside the process:

  mapped   ms from exec until a top-level window of the process is mapped
  drawn    ms from exec until that window first shows drawn pixels (not one flat colour)
  rss      resident memory (MB) a fixed time after exec
  cpu      CPU time (% of one core, all threads) over a fixed idle window
  wakeups  wake-ups of the main thread per second over that idle window
           (its voluntary context switches: each is one sleep ending in a wake-up)
  all      wake-ups per second of all threads together, for reference

and prints the medians as a Markdown table, with each Keyloom variant's ratio to the peer.
The peer (ckb-next, a Qt tool for keyboards, from Debian) runs when it is installed; without
its daemon it opens its main window with no device. Both run without a keyboard.

The machine is shared and noisy: read the ratios, which come from the same rounds.
"""

import argparse
import ctypes
import ctypes.util
import os
import pwd
import re
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
CLK_TCK = os.sysconf("SC_CLK_TCK")


# ---- X11 through libX11 (no Python bindings needed) ----------------------------------------

class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int),
                ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong),
                ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
                ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
                ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int),
                ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


IS_VIEWABLE = 2
Z_PIXMAP = 2
XA_CARDINAL = 6
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
CREATE_NOTIFY = 16
MAP_NOTIFY = 19
DAMAGE_REPORT_NON_EMPTY = 3
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class X11:
    """The few Xlib calls the probe needs: top-level windows, their owner and their pixels."""

    def __init__(self, display):
        name = ctypes.util.find_library("X11") or "libX11.so.6"
        lib = ctypes.CDLL(name)
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                   ctypes.POINTER(ctypes.c_uint)]
        lib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                             ctypes.POINTER(XWindowAttributes)]
        lib.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                           ctypes.c_long, ctypes.c_long, ctypes.c_int,
                                           ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                           ctypes.POINTER(ctypes.c_int),
                                           ctypes.POINTER(ctypes.c_ulong),
                                           ctypes.POINTER(ctypes.c_ulong),
                                           ctypes.POINTER(ctypes.c_void_p)]
        lib.XGetImage.restype = ctypes.POINTER(XImage)
        lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        lib.XFree.argtypes = [ctypes.c_void_p]
        lib.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                     ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_int,
                                     ctypes.c_int]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        lib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        lib.XPending.argtypes = [ctypes.c_void_p]
        lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        lib.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.lib = lib
        # A window may vanish between two requests: its errors are expected, not fatal.
        self._handler = ERROR_HANDLER(lambda display, event: 0)
        lib.XSetErrorHandler(self._handler)
        self.dpy = lib.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)
        self.root = lib.XDefaultRootWindow(self.dpy)
        self.pid_atom = lib.XInternAtom(self.dpy, b"_NET_WM_PID", 0)
        self.damage = self._open_damage()

    def _open_damage(self):
        """The DAMAGE extension, when there: the server then reports every drawing into a
        window, so the probe fetches pixels only after something was drawn instead of
        copying the whole window every few milliseconds (which takes a core from the
        program being measured on a small machine)."""
        name = ctypes.util.find_library("Xdamage") or "libXdamage.so.1"
        try:
            lib = ctypes.CDLL(name)
        except OSError:
            return None
        lib.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_int)]
        lib.XDamageCreate.restype = ctypes.c_ulong
        lib.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        lib.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                        ctypes.c_ulong]
        lib.XDamageDestroy.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        event_base = ctypes.c_int()
        error_base = ctypes.c_int()
        if not lib.XDamageQueryExtension(self.dpy, ctypes.byref(event_base), ctypes.byref(error_base)):
            return None
        self.damage_event = event_base.value  # XDamageNotify is the extension's first event
        self.lib.XSelectInput(self.dpy, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        self.lib.XSync(self.dpy, 0)
        return lib

    def events(self, timeout):
        """Waits up to timeout s for X events; yields (type, window) for window creations,
        mappings and damage reports (the damaged drawable)."""
        fd = self.lib.XConnectionNumber(self.dpy)
        if not self.lib.XPending(self.dpy):
            select.select([fd], [], [], timeout)
        event = (ctypes.c_long * 24)()
        while self.lib.XPending(self.dpy):
            self.lib.XNextEvent(self.dpy, event)
            kind = ctypes.c_int.from_buffer(event).value
            # XCreateWindowEvent and XMapEvent: the window after type, serial, send_event,
            # display and parent/event (longs 4 and 5); XDamageNotifyEvent: the drawable
            # in long 4.
            if kind in (CREATE_NOTIFY, MAP_NOTIFY):
                yield kind, event[5]
            elif kind == self.damage_event:
                yield kind, event[4]

    def watch(self, window):
        """Asks for damage reports of the window: returns the damage object."""
        return self.damage.XDamageCreate(self.dpy, window, DAMAGE_REPORT_NON_EMPTY)

    def rearm(self, damage):
        """Takes the reported damage away, so the next drawing is reported again."""
        self.damage.XDamageSubtract(self.dpy, damage, 0, 0)

    def unwatch(self, damage):
        self.damage.XDamageDestroy(self.dpy, damage)
        self.lib.XSync(self.dpy, 0)

    def window_size(self, window):
        """(width, height) of a viewable window, else None."""
        attributes = XWindowAttributes()
        if not self.lib.XGetWindowAttributes(self.dpy, window, ctypes.byref(attributes)):
            return None
        if attributes.map_state != IS_VIEWABLE:
            return None
        return attributes.width, attributes.height

    def pid_of(self, window):
        return self._pid_of(window)

    def close(self):
        self.lib.XCloseDisplay(self.dpy)

    def park_pointer(self, x, y):
        """Moves the pointer where no window is, so that nothing hovers during the idle window."""
        self.lib.XWarpPointer(self.dpy, 0, self.root, 0, 0, 0, 0, x, y)
        self.lib.XSync(self.dpy, 0)

    def _pid_of(self, window):
        actual_type = ctypes.c_ulong()
        actual_format = ctypes.c_int()
        items = ctypes.c_ulong()
        after = ctypes.c_ulong()
        prop = ctypes.c_void_p()
        status = self.lib.XGetWindowProperty(self.dpy, window, self.pid_atom, 0, 1, 0, XA_CARDINAL,
                                             ctypes.byref(actual_type), ctypes.byref(actual_format),
                                             ctypes.byref(items), ctypes.byref(after),
                                             ctypes.byref(prop))
        if status != 0 or not prop.value:
            return None
        pid = ctypes.cast(prop, ctypes.POINTER(ctypes.c_ulong))[0] if items.value else None
        self.lib.XFree(prop)
        return pid

    def mapped_windows_of(self, pid):
        """The mapped top-level windows of the process, larger than a tray icon, as (id, w, h)."""
        root_ret = ctypes.c_ulong()
        parent_ret = ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not self.lib.XQueryTree(self.dpy, self.root, ctypes.byref(root_ret), ctypes.byref(parent_ret),
                                   ctypes.byref(children), ctypes.byref(count)):
            return []
        windows = [children[i] for i in range(count.value)]
        if children:
            self.lib.XFree(children)
        found = []
        for window in windows:
            attributes = XWindowAttributes()
            if not self.lib.XGetWindowAttributes(self.dpy, window, ctypes.byref(attributes)):
                continue
            if attributes.map_state != IS_VIEWABLE or attributes.width < 64 or attributes.height < 64:
                continue
            if self._pid_of(window) == pid:
                found.append((window, attributes.width, attributes.height))
        return found

    def shows_content(self, window, width, height):
        """True when the window's pixels are not all one value (cleared or fully transparent)."""
        image = self.lib.XGetImage(self.dpy, window, 0, 0, width, height, ctypes.c_ulong(-1).value,
                                   Z_PIXMAP)
        if not image:
            return False
        try:
            img = image.contents
            data = ctypes.string_at(img.data, img.bytes_per_line * img.height)
            pixel = max(1, img.bits_per_pixel // 8)
            rows = [data[r * img.bytes_per_line:r * img.bytes_per_line + img.width * pixel]
                    for r in range(img.height)]
            first = rows[0][:pixel]
            flat = first * img.width
            return any(row != flat for row in rows)
        finally:
            self.lib.XDestroyImage(image)


# ---- the process, seen through /proc -------------------------------------------------------

def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def cpu_ns(pid):
    """CPU time of all threads alive now, in nanoseconds (scheduler accounting)."""
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def switches(pid, tid):
    with open(f"/proc/{pid}/task/{tid}/status") as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    return 0


def all_switches(pid):
    total = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            total[tid] = switches(pid, tid)
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


# ---- one run ---------------------------------------------------------------------------------

class Program:
    def __init__(self, name, argv, env=None, cwd=None, is_peer=False, sound=None):
        self.name = name
        self.argv = argv
        self.env = env or {}
        self.cwd = cwd
        self.is_peer = is_peer
        self.sound = sound  # Keyloom's stored sound switch: True, False, or None (as found)
        self.home = None
        self.click = []  # (x, y) in the window, clicked in turn from --click-at s after exec


PARKED = (1919, 1079)  # the pointer's place, outside every window
SOUND_ENTRY = 2  # position of the sound switch in the configuration list (0 = on, 1 = off)


def store_sound(program, user):
    """Writes the sound switch into the user's own configuration file before a start, as the
    settings page stores it; the factory copy beside the program is the starting point."""
    if program.sound is None:
        return
    folder = os.path.join(program.home, ".local", "share", "keyloom", "modules", "setting")
    target = os.path.join(folder, "apConfig.bin")
    source = target if os.path.exists(target) else os.path.join(
        os.path.dirname(program.argv[0]), "modules", "setting", "apConfig.bin")
    with open(source, encoding="utf-8") as f:
        text = f.read()
    line = f"{SOUND_ENTRY}={0 if program.sound else 1}"
    text, count = re.subn(rf"(?m)^{SOUND_ENTRY}=.*$", line, text)
    if count != 1:
        raise RuntimeError(f"{source}: no entry {SOUND_ENTRY} to set the sound switch")
    os.makedirs(folder, exist_ok=True)
    with open(target, "w", encoding="utf-8") as f:
        f.write(text)
    if user:
        for top, dirs, files in os.walk(program.home):
            for name in dirs + files:
                os.chown(os.path.join(top, name), user.pw_uid, user.pw_gid)


def drawn_now(proc, x11, start, result, window, size):
    """Records the drawn time and the CPU spent so far when the window shows content."""
    if not x11.shows_content(window, *size):
        return False
    result["drawn"] = (time.monotonic() - start) * 1000
    result["cpu_drawn"] = cpu_ns(proc.pid) / 1e6
    return True


def wait_drawn_reported(proc, x11, start, deadline, result):
    """Waits for the process's window through the server's reports: every new top-level
    window is watched for damage from its creation, its pixels are read when it is mapped
    and after each drawing into it. Returns (window, width, height)."""
    damages = {}
    mine = {}
    while time.monotonic() < deadline and proc.poll() is None:
        for kind, window in x11.events(0.05):
            if kind == CREATE_NOTIFY:
                if window not in damages:
                    damages[window] = x11.watch(window)
                continue
            if kind == MAP_NOTIFY:
                now = time.monotonic()
                size = x11.window_size(window)
                if x11.pid_of(window) != proc.pid or not size or min(size) < 64:
                    continue
                result.setdefault("mapped", (now - start) * 1000)
                mine[window] = size
            elif window in mine:
                x11.rearm(damages[window])
            else:
                continue
            if drawn_now(proc, x11, start, result, window, mine[window]):
                return (window, *mine[window])
    return None


def wait_drawn_polled(proc, x11, start, deadline, result):
    """Without the DAMAGE extension: looks for the window and reads its pixels every 4 ms."""
    while time.monotonic() < deadline and proc.poll() is None:
        windows = x11.mapped_windows_of(proc.pid)
        if windows:
            if "mapped" not in result:
                result["mapped"] = (time.monotonic() - start) * 1000
            window = max(windows, key=lambda w: w[1] * w[2])
            if drawn_now(proc, x11, start, result, window[0], window[1:]):
                return window
        time.sleep(0.004)
    return None


def run_once(program, x11, display, base_env, user, args):
    env = dict(base_env)
    env.update(program.env)
    # Each program keeps its own home across rounds, as a user's would.
    for name in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
        env[name] = env[name].replace(base_env["HOME"], program.home, 1)
    store_sound(program, user)
    env["DISPLAY"] = display
    preexec = None
    if user is not None:
        def preexec():
            os.setgid(user.pw_gid)
            os.setgroups([])
            os.setuid(user.pw_uid)
    start = time.monotonic()
    proc = subprocess.Popen(program.argv, env=env, cwd=program.cwd, preexec_fn=preexec,
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    result = {}
    try:
        deadline = start + args.timeout
        wait = wait_drawn_reported if x11.damage else wait_drawn_polled
        window = wait(proc, x11, start, deadline, result)
        if proc.poll() is not None or "drawn" not in result:
            raise RuntimeError(f"{program.name}: no drawn window within {args.timeout} s "
                               f"(exit code {proc.poll()})")
        if args.startup:
            return result

        def wait_until(offset):
            remaining = start + offset - time.monotonic()
            if remaining > 0:
                time.sleep(remaining)
            if proc.poll() is not None:
                raise RuntimeError(f"{program.name} ended early (exit code {proc.returncode})")

        if program.click:
            wait_until(args.click_at)
            for x, y in program.click:
                subprocess.run(["xdotool", "mousemove", "--window", str(window[0]), str(x), str(y),
                                "click", "1"], env=env, check=True)
                time.sleep(1.0)  # the page slides in before the next click
            x11.park_pointer(*PARKED)
        wait_until(args.rss_after)
        result["rss"] = rss_mb(proc.pid)
        wait_until(args.idle_from)
        main_before = switches(proc.pid, proc.pid)
        all_before = all_switches(proc.pid)
        cpu_before = cpu_ns(proc.pid)
        t0 = time.monotonic()
        time.sleep(args.idle)
        cpu_after = cpu_ns(proc.pid)
        main_after = switches(proc.pid, proc.pid)
        all_after = all_switches(proc.pid)
        seconds = time.monotonic() - t0
        if proc.poll() is not None:
            raise RuntimeError(f"{program.name} ended during the idle window")
        result["cpu"] = (cpu_after - cpu_before) / 1e9 / seconds * 100
        result["wakeups"] = (main_after - main_before) / seconds
        # Threads started in the window count from zero; threads that ended are left out.
        result["all"] = sum(n - all_before.get(tid, 0) for tid, n in all_after.items()) / seconds
    finally:
        if proc.poll() is None:
            os.killpg(proc.pid, signal.SIGTERM)
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
    return result


# ---- the table -------------------------------------------------------------------------------

ROWS = [
    ("mapped", "time to a mapped window (ms)", "{:.0f}"),
    ("drawn", "time to a drawn window (ms)", "{:.0f}"),
    ("cpu_drawn", "CPU time until drawn, all threads (ms)", "{:.0f}"),
    ("rss", "resident memory after {rss_after:g} s (MB)", "{:.0f}"),
    ("cpu", "idle CPU, {idle:g} s window (% of a core)", "{:.2f}"),
    ("wakeups", "main-thread wake-ups per s, idle", "{:.1f}"),
    ("all", "wake-ups per s, all threads, idle", "{:.1f}"),
]


def ratio(value, base):
    if base == 0:
        return "-" if value == 0 else "∞"
    return f"{value / base:.2f}"


STARTUP_KEYS = ("mapped", "drawn", "cpu_drawn")


def rows_measured(args):
    return [row for row in ROWS if not args.startup or row[0] in STARTUP_KEYS]


def quartiles(values):
    """(first quartile, median, third quartile) of at least one value."""
    values = sorted(values)
    if len(values) < 2:
        return values[0], values[0], values[0]
    q1, q2, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, q2, q3


def spread(programs, results, args):
    """The figures' spread over the rounds, and each round's ratio to the peer's run in the
    same round: the median of those ratios is less moved by one slow round than the ratio
    of the medians, and its quartiles say how far a single round can be trusted."""
    peer = next((p for p in programs if p.is_peer), None)
    keys = [row for row in rows_measured(args) if row[0] in STARTUP_KEYS]
    header = ["", "median (quartiles, min-max)"]
    if peer:
        header.append("ratio per round: median (quartiles)")
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for key, label, fmt in keys:
        for p in programs:
            values = [r[key] for r in results[p.name]]
            q1, q2, q3 = quartiles(values)
            cell = (f"{fmt.format(q2)} ({fmt.format(q1)}-{fmt.format(q3)}, "
                    f"{fmt.format(min(values))}-{fmt.format(max(values))})")
            cells = [f"{label}, {p.name}", cell]
            if peer:
                if p.is_peer:
                    cells.append("")
                else:
                    ratios = [mine[key] / theirs[key] for mine, theirs
                              in zip(results[p.name], results[peer.name]) if theirs[key] > 0]
                    r1, r2, r3 = quartiles(ratios)
                    cells.append(f"{r2:.2f} ({r1:.2f}-{r3:.2f})")
            lines.append("| " + " | ".join(cells) + " |")
    return "\n".join(lines)


def table(programs, results, args):
    peer = next((p for p in programs if p.is_peer), None)
    own = [p for p in programs if not p.is_peer]
    header = ["", *[p.name for p in own]]
    if peer:
        header.append(peer.name)
        header += [f"ratio {p.name}" for p in own] if len(own) > 1 else ["ratio"]
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for key, label, fmt in rows_measured(args):
        medians = {p.name: statistics.median(r[key] for r in results[p.name]) for p in programs}
        cells = [label.format(rss_after=args.rss_after, idle=args.idle)]
        cells += [fmt.format(medians[p.name]) for p in own]
        if peer:
            cells.append(fmt.format(medians[peer.name]))
            cells += [ratio(medians[p.name], medians[peer.name]) for p in own]
        lines.append("| " + " | ".join(cells) + " |")
    return "\n".join(lines)


def start_xvfb(size):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", size,
                               "-nolisten", "tcp", "-noreset"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    if not number:
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--keyloom", default=os.path.join(SOURCE, "build", "keyloom"),
                        help="the program to measure (default: build/keyloom)")
    parser.add_argument("--variant", action="append", default=[], metavar="NAME:VAR=VALUE[,VAR=VALUE]",
                        help="also measure Keyloom with these environment variables "
                             "(e.g. software:QT_QUICK_BACKEND=software); may be repeated")
    parser.add_argument("--sound-on", action="store_true",
                        help="also measure Keyloom with the stored sound switch on "
                             "(Keyloom itself runs with it off)")
    parser.add_argument("--sound-variant", action="append", default=[],
                        metavar="NAME:VAR=VALUE[,VAR=VALUE]",
                        help="also measure Keyloom with the stored sound switch on and these "
                             "environment variables (e.g. a sound server to play to: "
                             "server:PULSE_SERVER=unix:/run/pulse/native); may be repeated")
    parser.add_argument("--baseline", metavar="PROGRAM",
                        help="also measure this other Keyloom build (e.g. a copy of the build "
                             "before a change), with the same settings, in the same rounds")
    parser.add_argument("--open", action="append", default=[], metavar="NAME:X,Y[+X,Y...]",
                        help="also measure Keyloom on a virtual keyboard with clicks at X,Y "
                             "of its window from --click-at s after exec, 1 s apart (e.g. a "
                             "page's button), so the idle window shows that page; may be "
                             "repeated")
    parser.add_argument("--click-at", type=float, default=4.0,
                        help="seconds after exec for --open's click (default 4)")
    parser.add_argument("--peer", default="ckb-next", help="the peer's command (default: ckb-next)")
    parser.add_argument("--no-peer", action="store_true", help="measure Keyloom only")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--startup", action="store_true",
                        help="measure start-up only (mapped, drawn, CPU until drawn) and end "
                             "each program once it has drawn: rounds take a second, so use "
                             "many (e.g. --rounds 21)")
    parser.add_argument("--rss-after", type=float, default=4.0, help="seconds after exec (default 4)")
    parser.add_argument("--idle-from", type=float, default=7.0,
                        help="seconds after exec the idle window starts, once start-up "
                             "animations are over (default 7)")
    parser.add_argument("--idle", type=float, default=10.0, help="idle window in seconds (default 10)")
    parser.add_argument("--timeout", type=float, default=30.0)
    parser.add_argument("--user", default=None,
                        help="run the programs as this user (default when root: nobody)")
    parser.add_argument("--verbose", action="store_true", help="print every run's figures")
    args = parser.parse_args()
    args.idle_from = max(args.idle_from, args.rss_after, args.click_at + 1 + max((len(p.partition(':')[2].split('+')) for p in args.open), default=0))

    keyloom = os.path.abspath(args.keyloom)
    if not os.access(keyloom, os.X_OK):
        sys.exit(f"perf: {keyloom} is not built")
    builds = [("Keyloom", keyloom)]
    if args.baseline:
        baseline = os.path.abspath(args.baseline)
        if not os.access(baseline, os.X_OK):
            sys.exit(f"perf: {baseline} is not built")
        builds.append(("baseline", baseline))
    programs = []
    for build_name, path in builds:
        programs.append(Program(build_name, [path], sound=False))
        if args.sound_on:
            programs.append(Program(f"{build_name}, sound on", [path], sound=True))
        for spec in args.variant:
            name, _, assignments = spec.partition(":")
            env = dict(a.split("=", 1) for a in assignments.split(",") if a)
            programs.append(Program(f"{build_name} {name}", [path], env, sound=False))
        for spec in args.sound_variant:
            name, _, assignments = spec.partition(":")
            env = dict(a.split("=", 1) for a in assignments.split(",") if a)
            programs.append(Program(f"{build_name}, sound on, {name}", [path], env, sound=True))
        for option in args.open:
            name, _, place = option.partition(":")
            program = Program(f"{build_name} {name}", [path, "--virtual-keyboard"], sound=False)
            program.click = [tuple(int(v) for v in point.split(",")) for point in place.split("+")]
            programs.append(program)
    peer_path = None if args.no_peer else shutil.which(args.peer)
    if peer_path:
        programs.append(Program(os.path.basename(args.peer), [peer_path], is_peer=True))
    elif not args.no_peer:
        print(f"perf: {args.peer} is not installed; measuring Keyloom alone", file=sys.stderr)

    user = None
    user_name = args.user or ("nobody" if os.geteuid() == 0 else None)
    if user_name and os.geteuid() == 0:
        user = pwd.getpwnam(user_name)
    home = tempfile.mkdtemp(prefix="keyloom-perf-")
    if user:
        os.chown(home, user.pw_uid, user.pw_gid)
    for number, program in enumerate(programs):
        program.home = os.path.join(home, f"home{number}")
        os.mkdir(program.home)
        if user:
            os.chown(program.home, user.pw_uid, user.pw_gid)
    runtime = os.path.join(home, "run")
    os.mkdir(runtime, 0o700)
    if user:
        os.chown(runtime, user.pw_uid, user.pw_gid)
    # A fresh desktop-less session: nothing from the caller's settings or input methods.
    base_env = {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": home,
        "XDG_RUNTIME_DIR": runtime,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "QT_QPA_PLATFORM": "xcb",
        "LANG": "C.UTF-8",
    }

    server, display = start_xvfb("1920x1080x24")
    x11 = None
    try:
        x11 = X11(display)
        x11.park_pointer(*PARKED)
        results = {p.name: [] for p in programs}
        for round_no in range(args.rounds):
            order = programs[round_no % len(programs):] + programs[:round_no % len(programs)]
            for program in order:
                figures = run_once(program, x11, display, base_env, user, args)
                time.sleep(0.3)  # the ended program's teardown is not the next one's start
                results[program.name].append(figures)
                if args.verbose:
                    print(f"round {round_no + 1} {program.name}: " +
                          ", ".join(f"{k} {v:.2f}" for k, v in figures.items()), file=sys.stderr)
        print(f"Medians of {args.rounds} rounds, one Xvfb server, {os.cpu_count()} cores"
              f" ({time.strftime('%Y-%m-%d %H:%M')}):\n")
        print(table(programs, results, args))
        print(f"\nSpread over the rounds:\n")
        print(spread(programs, results, args))
    finally:
        if x11:
            x11.close()
        server.terminate()
        server.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
