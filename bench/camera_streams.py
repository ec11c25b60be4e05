#!/usr/bin/env python3
"""CPU cost of the demo service's camera streams, timed over the whole service process.

Starts kanshiro-demo-service on a free loopback port with a fresh data folder, logs in to read
the cameras from the login document, opens one MJPEG stream on each of N cameras, and after a
warm-up measures for a fixed time the CPU time the service process spends (all its threads,
from /proc) and the frames each viewer receives. Ends the streams and the service by itself.
"""

import argparse
import base64
import http.client
import os
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import xml.etree.ElementTree as ElementTree

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SERVICE = os.path.join(ROOT, "build", "tools", "demo-service", "kanshiro-demo-service")
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime


def start_service(data, rate, extra=()):
    args = [SERVICE, "--data", data, "--port", "0", "--no-ftp", *extra]
    if rate:
        args += ["--frame-rate", str(rate)]
    service = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = service.stdout.readline().strip()
    match = re.fullmatch(r"ready (http://127\.0\.0\.1:\d+/)", line)
    if not match:
        service.kill()
        sys.exit(f"the demo service did not start: {line!r}")
    return service, match.group(1)


def cameras(base):
    login = "main/LoginChkNew1.php?CID=VQR1000000001&USERID=100001&PWD=1234"
    with urllib.request.urlopen(base + login, timeout=10) as reply:
        if reply.read() != b"OK":
            sys.exit("login refused")
    with urllib.request.urlopen(base + "xml/VQR1000000001/100001_NO1.xml", timeout=10) as reply:
        # Shift_JIS, which the XML parser does not read: decode it first, without the declaration.
        text = re.sub(r"^<\?xml[^>]*\?>", "", reply.read().decode("cp932"))
    document = ElementTree.fromstring(text)
    return [(row.findtext("USERCAMID"), row.findtext("USERCAMUID"),
             row.findtext("USERCAMPWD"), int(row.findtext("USERCAMPORT")))
            for row in document.find("CAMLIST")]


class Viewer(threading.Thread):
    """Reads one camera's stream and counts the frames, until told to stop."""

    def __init__(self, camera, resolution, quality, stop):
        super().__init__(daemon=True)
        self.camera, self.resolution, self.quality, self.stop = camera, resolution, quality, stop
        self.frames = 0
        self.error = None

    def run(self):
        _, user, password, port = self.camera
        account = base64.b64encode(f"{user}:{password}".encode()).decode()
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        try:
            connection.request("GET", f"/nphMotionJpeg?Resolution={self.resolution}"
                                      f"&Quality={self.quality}",
                               headers={"Authorization": "Basic " + account})
            reply = connection.getresponse()
            if reply.status != 200:
                raise RuntimeError(f"status {reply.status}")
            while not self.stop.is_set():
                length = None
                while True:  # part headers up to the blank line
                    line = reply.fp.readline()
                    if not line:
                        raise RuntimeError("stream ended")
                    if line.lower().startswith(b"content-length:"):
                        length = int(line.split(b":")[1])
                    if line == b"\r\n" and length is not None:
                        break
                reply.fp.read(length + 2)
                self.frames += 1
        except Exception as error:  # reported with the results, unless the end of the run
            if not self.stop.is_set():
                self.error = error
        finally:
            connection.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--viewers", type=int, default=16, help="cameras watched, one viewer each")
    parser.add_argument("--resolution", default="240x180", help="stream size (the 16-camera tiles)")
    parser.add_argument("--quality", default="Motion")
    parser.add_argument("--rate", type=int, default=0, help="frames a second (service default: 10)")
    parser.add_argument("--warmup", type=float, default=3.0, help="seconds before measuring")
    parser.add_argument("--seconds", type=float, default=20.0, help="seconds measured")
    options = parser.parse_args()

    with tempfile.TemporaryDirectory() as data:
        service, base = start_service(data, options.rate)
        stop = threading.Event()
        try:
            watched = cameras(base)[: options.viewers]
            if len(watched) < options.viewers:
                sys.exit(f"the demo data has only {len(watched)} cameras")
            viewers = [Viewer(camera, options.resolution, options.quality, stop)
                       for camera in watched]
            for viewer in viewers:
                viewer.start()
            time.sleep(options.warmup)
            frames_before = [viewer.frames for viewer in viewers]
            cpu_before, wall_before = cpu_seconds(service.pid), time.monotonic()
            time.sleep(options.seconds)
            cpu_after, wall_after = cpu_seconds(service.pid), time.monotonic()
            frames = [viewer.frames - before for viewer, before in zip(viewers, frames_before)]
        finally:
            stop.set()
            service.send_signal(signal.SIGTERM)
            service.wait(timeout=30)

    wall = wall_after - wall_before
    rates = [count / wall for count in frames]
    for viewer in viewers:
        if viewer.error:
            print(f"viewer of {viewer.camera[0]} failed: {viewer.error}")
    print(f"{options.viewers} viewers of {options.viewers} cameras, {options.resolution} "
          f"{options.quality}, measured {wall:.1f} s after {options.warmup:.0f} s warm-up")
    print(f"service CPU: {100 * (cpu_after - cpu_before) / wall:.1f} % of one core")
    print(f"frames a second per viewer: mean {sum(rates) / len(rates):.2f}, "
          f"min {min(rates):.2f}, max {max(rates):.2f}")


if __name__ == "__main__":
    main()
