#!/usr/bin/env python3
"""Start-up time and idle CPU of the desktop program against two reference
Qt programs, on a private Xvfb display (no window manager, no compositor).

Start-up: from the process start to its first window mapped, seen by an X
client that watches the root window's MapNotify events; the program and the
bare reference window take turns, --runs times each.
Idle: CPU time (all threads, from /proc/PID/task/*/schedstat) over --seconds
while the window stands untouched, against the blinking-clock reference.

    python3 tools/face-bench/face_bench.py [--build build] [--runs 9] [--seconds 10]
"""
import argparse
import glob
import os
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import time

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY = 0x80000
CW_EVENT_MASK = 0x800


def pad4(n):
    return (n + 3) & ~3


class RootWatcher:
    """A minimal X11 client that reports the windows mapped on the root."""

    def __init__(self, display):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect("/tmp/.X11-unix/X%d" % display)
        self.sock.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
        head = self._read(8)
        if head[0] != 1:
            raise RuntimeError("X server refused the connection")
        (extra,) = struct.unpack("<H", head[6:8])
        setup = self._read(extra * 4)
        vendor_len, = struct.unpack("<H", setup[16:18])
        formats = setup[21]
        screen = 32 + pad4(vendor_len) + 8 * formats
        (self.root,) = struct.unpack("<I", setup[screen:screen + 4])
        # ChangeWindowAttributes(root, event-mask = SubstructureNotify)
        self.sock.sendall(struct.pack("<BxHIII", 2, 4, self.root, CW_EVENT_MASK, SUBSTRUCTURE_NOTIFY))

    def _read(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise RuntimeError("X server closed the connection")
            data += chunk
        return data

    def wait_map(self, timeout):
        """Seconds on the monotonic clock when the next window was mapped."""
        self.sock.settimeout(timeout)
        while True:
            event = self._read(32)
            if event[0] & 0x7F == MAP_NOTIFY:
                return time.monotonic()
            if event[0] == 0:
                raise RuntimeError("X error %d" % event[1])

    def close(self):
        self.sock.close()


def cpu_seconds(pid):
    total = 0
    for path in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except OSError:
            pass  # a thread that ended meanwhile
    return total / 1e9


def start_xvfb():
    for display in range(90, 140):
        if os.path.exists("/tmp/.X11-unix/X%d" % display) or os.path.exists("/tmp/.X%d-lock" % display):
            continue
        server = subprocess.Popen(["Xvfb", ":%d" % display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists("/tmp/.X11-unix/X%d" % display):
                try:
                    RootWatcher(display).close()
                    return server, display
                except (OSError, RuntimeError):
                    pass
            if server.poll() is not None:
                break
            time.sleep(0.05)
        server.kill()
        server.wait()
    raise RuntimeError("no Xvfb display could be started")


def launch(command, display, env_extra):
    env = dict(os.environ, DISPLAY=":%d" % display, **env_extra)
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("QT_QPA_PLATFORM", None)
    return subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            stdin=subprocess.DEVNULL)


def stop(process):
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def startup_ms(command, display, env_extra):
    watcher = RootWatcher(display)
    try:
        started = time.monotonic()
        process = launch(command, display, env_extra)
        mapped = watcher.wait_map(timeout=20)
    finally:
        watcher.close()
    stop(process)
    return (mapped - started) * 1000


def idle_ms_per_second(command, display, env_extra, seconds, settle):
    watcher = RootWatcher(display)
    try:
        process = launch(command, display, env_extra)
        watcher.wait_map(timeout=20)
    finally:
        watcher.close()
    time.sleep(settle)
    before, t0 = cpu_seconds(process.pid), time.monotonic()
    time.sleep(seconds)
    after, t1 = cpu_seconds(process.pid), time.monotonic()
    stop(process)
    return (after - before) * 1000 / (t1 - t0)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build", help="the CMake build folder (default: build)")
    parser.add_argument("--runs", type=int, default=9, help="start-ups of each program (default: 9)")
    parser.add_argument("--seconds", type=float, default=10, help="idle measuring time (default: 10)")
    parser.add_argument("--idle-runs", type=int, default=3, help="idle measurements of each (default: 3)")
    args = parser.parse_args()

    subprocess.run(["cmake", "--build", args.build, "--target", "zemlix", "bench-bare-window",
                    "bench-blinking-clock"], check=True, stdout=subprocess.DEVNULL)
    program = [os.path.join(args.build, "zemlix")]
    bare = [os.path.join(args.build, "bench-bare-window")]
    clock = [os.path.join(args.build, "bench-blinking-clock")]

    with tempfile.TemporaryDirectory() as home:
        # A settings folder of its own, so no recent file is reopened.
        env = {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, "config"),
               "XDG_CACHE_HOME": os.path.join(home, "cache")}
        server, display = start_xvfb()
        try:
            # One unmeasured start of each fills the caches of both.
            startup_ms(program, display, env)
            startup_ms(bare, display, env)
            ours, theirs = [], []
            for _ in range(args.runs):
                ours.append(startup_ms(program, display, env))
                theirs.append(startup_ms(bare, display, env))
            idle_ours, idle_ref = [], []
            for _ in range(args.idle_runs):
                idle_ours.append(idle_ms_per_second(program, display, env, args.seconds, 1.0))
                idle_ref.append(idle_ms_per_second(clock, display, env, args.seconds, 1.0))
        finally:
            server.terminate()
            server.wait()

    def row(name, values):
        return "%-28s median %7.2f   (%s)" % (name, statistics.median(values), " ".join("%.1f" % v for v in values))

    load = os.getloadavg()
    print("load average %.2f %.2f %.2f, %d cores" % (load[0], load[1], load[2], os.cpu_count()))
    print("start-up to first window mapped, ms:")
    print("  " + row("zemlix", ours))
    print("  " + row("bare Qt window", theirs))
    start_ratio = statistics.median(ours) / statistics.median(theirs)
    print("  ratio %.2f (at most 1.5)" % start_ratio)
    print("idle CPU on the main screen, ms per second:")
    print("  " + row("zemlix", idle_ours))
    print("  " + row("blinking-clock reference", idle_ref))
    idle_ratio = statistics.median(idle_ours) / statistics.median(idle_ref)
    print("  ratio %.2f (at most 1.3)" % idle_ratio)
    return 0 if start_ratio <= 1.5 and idle_ratio <= 1.3 else 1


if __name__ == "__main__":
    sys.exit(main())
