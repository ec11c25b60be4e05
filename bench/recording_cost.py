#!/usr/bin/env python3
"""CPU cost of recording 16 cameras in the demo service, beside the cameras' own drawing.

Starts kanshiro-demo-service (with test hooks, without FTP) on a free loopback port with a fresh
data folder and watches 16 cameras' streams at the recordings' size and quality, so the cameras
draw their frames in both phases. Phase 1 measures the service's CPU time for 60 s of service
time with the viewers only; phase 2 books a one-minute timer recording of each camera at 3
pictures a second, 320x240, sets the service's clock just before it, and measures the same span
while the 16 cameras record. The difference is the recording's cost. Then every minute file's
frames are counted with ffprobe. Ends the streams and the service by itself.
"""

import argparse
import datetime
import os
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

from camera_streams import Viewer, cameras, cpu_seconds, start_service

CID = "VQR1000000001"
# Booking codes: QUALITY 1 is the cameras' "Standard" quality, SIZE 1 is 320x240.
QUALITY, SIZE = 1, 1
START = datetime.datetime(2027, 1, 4, 12, 0)
MINUTE = 60  # seconds measured in each phase: the recordings' minute


def hook(base, path):
    with urllib.request.urlopen(base + path, timeout=10) as reply:
        if reply.read() != b"OK":
            sys.exit(f"test hook {path} failed")


def measure(pid, seconds):
    cpu, wall = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds(pid) - cpu) / (time.monotonic() - wall)


def frame_count(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                          "-show_entries", "stream=nb_read_frames,width,height", "-of", "csv=p=0",
                          path], capture_output=True, text=True, check=True).stdout.strip()
    width, height, frames = out.split(",")
    return int(frames), f"{width}x{height}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cameras", type=int, default=16)
    parser.add_argument("--frcnt", type=int, default=3, help="pictures a second recorded")
    options = parser.parse_args()
    stamp = START.strftime("%Y%m%d%H%M")
    end = (START + datetime.timedelta(minutes=1)).strftime("%Y%m%d%H%M")

    with tempfile.TemporaryDirectory() as data:
        service, base = start_service(data, 0, ["--test-hooks"])
        stop = threading.Event()
        try:
            watched = cameras(base)[: options.cameras]
            ids = [camera[0] for camera in watched]
            database = sqlite3.connect(os.path.join(data, "demo.sqlite"), timeout=10)
            with database:
                database.executemany(
                    "UPDATE cameras SET recmode = 1, recstrgsize = 1000000 WHERE camid = ?",
                    [(camid,) for camid in ids])
            viewers = [Viewer(camera, "320x240", "Standard", stop) for camera in watched]
            for viewer in viewers:
                viewer.start()
            time.sleep(3)
            without = measure(service.pid, MINUTE)

            with database:
                database.executemany(
                    "INSERT INTO timer_bookings (cid, camid, frtime, totime, frcnt, quality, size) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?)",
                    [(CID, camid, stamp, end, options.frcnt, QUALITY, SIZE) for camid in ids])
            lead = 2
            hook(base, "_test/clock?time="
                 + (START - datetime.timedelta(seconds=lead)).strftime("%Y%m%d%H%M%S") + "&rate=1")
            time.sleep(lead)
            recording = measure(service.pid, MINUTE)

            deadline = time.monotonic() + 30
            files = []
            while time.monotonic() < deadline:
                files = database.execute(
                    "SELECT camid, avinm FROM recording_files WHERE stamp = ? ORDER BY camid",
                    (stamp,)).fetchall()
                if len(files) == len(ids):
                    break
                time.sleep(0.2)
        finally:
            stop.set()
            service.send_signal(signal.SIGTERM)
            service.wait(timeout=30)
        counts = [(camid, *frame_count(os.path.join(data, "rec", path))) for camid, path in files]

    for viewer in viewers:
        if viewer.error:
            print(f"viewer of {viewer.camera[0]} failed: {viewer.error}")
    wanted = options.frcnt * 60
    frames = [count for _, count, _ in counts]
    print(f"{len(ids)} cameras streaming 320x240 Standard to one viewer each; "
          f"{MINUTE} s measured per phase")
    print(f"service CPU without recordings: {100 * without:.1f} % of one core")
    print(f"service CPU while recording:    {100 * recording:.1f} % of one core")
    print(f"recording's cost: {recording - without:.3f} of a core (goal: at most 0.15)")
    print(f"minute files: {len(counts)} of {len(ids)}, frames min {min(frames, default=0)} "
          f"max {max(frames, default=0)} (goal: {wanted} +- 1), "
          f"sizes {sorted({size for _, _, size in counts})}")
    bad = [(camid, count) for camid, count, _ in counts if abs(count - wanted) > 1]
    if bad or len(counts) != len(ids):
        print(f"files off the goal: {bad}")


if __name__ == "__main__":
    main()
