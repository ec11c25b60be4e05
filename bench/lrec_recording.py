#!/usr/bin/env python3
"""The local recorder lrec against a demo camera, timed over whole recorder processes.

Starts kanshiro-demo-service on a free loopback port with a fresh data folder, then runs lrec
for one minute at 1 and at 3 pictures a second (one after the other, each on its own camera)
and reports the pictures written, the recorder's CPU time over the minute and its peak memory
(from the kernel's account of the ended process). Then it starts recordings that it stops by
writing LRECST "9" as the client does (under the program folder's lock, through a temporary
file and a rename) and times how long the recorder takes to answer "0". With --disk-load, the
stops are timed while background writers keep the disk busy with large writes, each forced to
disk, into a file of bounded size in a temporary folder of the same disk; they stop at the end.
"""

import argparse
import contextlib
import fcntl
import glob
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from camera_streams import cameras, start_service

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LREC = os.path.join(ROOT, "build", "tools", "lrec", "lrec")
STREAM = "/nphMotionJpeg?Resolution=320x240&Quality=Motion"


@contextlib.contextmanager
def program_lock(folder):
    """The lock every writer of the program folder's settings file and log holds."""
    with open(os.path.join(folder, "Inet.lock"), "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        yield


def settings(folder):
    with open(os.path.join(folder, "Inet.ini"), "rb") as file:
        return file.read().decode("cp932")


def write_state(folder, value):
    """Sets LRECST as the client does: under the lock, through a temporary file and a rename."""
    path = os.path.join(folder, "Inet.ini")
    with program_lock(folder):
        text = re.sub(r"(?m)^LRECST=.*$", "LRECST=" + value, settings(folder).replace("\r", ""))
        with open(path + ".new", "wb") as file:
            file.write(text.replace("\n", "\r\n").encode("cp932"))
        os.replace(path + ".new", path)


def state(folder):
    match = re.search(r"(?m)^LRECST=(.*?)\r?$", settings(folder))
    return match.group(1).strip() if match else ""


def pictures_so_far(recordings):
    for index in glob.glob(os.path.join(recordings, "*", "LRecIndex.ini")):
        match = re.search(r"(?m)^PICTURES=(\d+)", open(index, encoding="cp932").read())
        return int(match.group(1)) if match else 0
    return 0


def wait_until(condition, seconds, step=0.002):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(step)
    return False


def start_recorder(camera, minutes, rate, program, recordings):
    camid, user, password, port = camera
    with open(os.path.join(program, "Inet.ini"), "wb") as file:
        file.write(b"[SYSTEM]\r\nLRECST=1\r\n")
    environment = dict(os.environ, KANSHIRO_PROGRAM_DIR=program, KANSHIRO_CAMERA_USER=user,
                       KANSHIRO_CAMERA_PASSWORD=password)
    argument = f"{recordings},{camid},{minutes},{rate},http://127.0.0.1:{port}{STREAM}"
    return subprocess.Popen([LREC, argument], cwd=program, env=environment,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# What one background writer does, in a process of its own: appends 64 MB at a time, each
# forced to disk, to a file it empties again at the bound, until it is told to end. New blocks
# each time: the file system's journal then has data of its own to write at every commit.
DISK_WRITER = """
import os, sys
path, bound = sys.argv[1], int(sys.argv[2]) * 1024 * 1024
block = os.urandom(64 * 1024 * 1024)
while True:
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    written = 0
    while written < bound:
        written += os.write(fd, block)
        os.fsync(fd)
    os.close(fd)
"""


@contextlib.contextmanager
def disk_load(writers, bound_mb):
    """Background writers busy on the disk of the temporary folder while the block runs."""
    with tempfile.TemporaryDirectory() as folder:
        processes = [subprocess.Popen([sys.executable, "-c", DISK_WRITER,
                                       os.path.join(folder, f"load{i}"), str(bound_mb)])
                     for i in range(writers)]
        try:
            time.sleep(3)  # the writers have the disk busy before the first stop
            yield
        finally:
            for process in processes:
                process.send_signal(signal.SIGTERM)
            for process in processes:
                process.wait(timeout=60)


def record_a_minute(camera, rate):
    """Pictures written, CPU share of one core, peak memory in MB, exit status."""
    with tempfile.TemporaryDirectory() as program, tempfile.TemporaryDirectory() as recordings:
        started = time.monotonic()
        recorder = start_recorder(camera, 1, rate, program, recordings)
        _, status, usage = os.wait4(recorder.pid, 0)
        recorder.returncode = os.waitstatus_to_exitcode(status)
        wall = time.monotonic() - started
        pictures = len(glob.glob(os.path.join(recordings, "*", "*.jpg")))
        with open(os.path.join(program, "LRec.log"), encoding="cp932") as log:
            logged = int(log.readline().split(",")[5])
        if logged != pictures:
            sys.exit(f"the log says {logged} pictures, the folder holds {pictures}")
        cpu = (usage.ru_utime + usage.ru_stime) / wall
        return pictures, cpu, usage.ru_maxrss / 1024, recorder.returncode, wall


def time_a_stop(camera):
    """Seconds from the write of "9" to the recorder's "0"."""
    with tempfile.TemporaryDirectory() as program, tempfile.TemporaryDirectory() as recordings:
        recorder = start_recorder(camera, 5, 3, program, recordings)
        try:
            if not wait_until(lambda: pictures_so_far(recordings) >= 3, 30, 0.05):
                sys.exit("the recorder wrote no pictures")
            write_state(program, "9")
            asked = time.monotonic()
            if not wait_until(lambda: state(program) == "0", 30):
                sys.exit("the recorder did not answer 0")
            answered = time.monotonic()
            if recorder.wait(timeout=30) != 1:
                sys.exit(f"the stopped recorder ended with status {recorder.returncode}")
            return answered - asked
        finally:
            if recorder.poll() is None:
                recorder.send_signal(signal.SIGTERM)
                recorder.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--stops", type=int, default=5, help="stops timed")
    parser.add_argument("--disk-load", type=int, default=0, metavar="N",
                        help="time the stops while N background writers keep the disk busy")
    parser.add_argument("--load-size", type=int, default=1024, metavar="MB",
                        help="the size each background writer's file wraps at")
    parser.add_argument("--stops-only", action="store_true",
                        help="leave out the two one-minute recordings")
    options = parser.parse_args()

    with tempfile.TemporaryDirectory() as data:
        service, base = start_service(data, 0)
        try:
            watched = cameras(base)
            for rate, camera in () if options.stops_only else ((1, watched[0]), (3, watched[1])):
                pictures, cpu, peak, status, wall = record_a_minute(camera, rate)
                goal = rate * 60
                print(f"{rate} a second for a minute: {pictures} pictures (goal {goal} ± 1), "
                      f"CPU {100 * cpu:.2f} % of one core over {wall:.1f} s"
                      f"{' (goal at most 2 %)' if rate == 3 else ''}, "
                      f"peak memory {peak:.1f} MB, exit status {status}")
            load = (disk_load(options.disk_load, options.load_size) if options.disk_load
                    else contextlib.nullcontext())
            with load:
                stops = [time_a_stop(watched[2]) for _ in range(options.stops)]
            under = (f" under {options.disk_load} disk writer(s) of {options.load_size} MB"
                     if options.disk_load else "")
            print(f"LRECST 9 to 0 over {len(stops)} stops{under}: "
                  f"median {statistics.median(stops):.3f} s, max {max(stops):.3f} s "
                  f"(goal at most 1 s)")
        finally:
            service.send_signal(signal.SIGTERM)
            service.wait(timeout=30)


if __name__ == "__main__":
    main()
