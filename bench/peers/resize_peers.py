#!/usr/bin/python3
"""The peers of the resampling benchmark (bench/ResampleBench.cpp), run on its own input.

    resize_peers.py PEER INPUT WIDTH HEIGHT OUT_WIDTH OUT_HEIGHT FILTER THREADS REPEATS OUTPUT RESULT

PEER is "pillow" (Image.resize on an image already in memory; one thread) or "vips" (the
`vips resize` command; THREADS is its --vips-concurrency, its own "done in" figure is taken,
which leaves out starting the program and writing the file). INPUT and OUTPUT hold four bytes a
pixel, rows packed, as the benchmark's own buffers do; every byte is filtered alike by both
peers (Pillow's "RGBX", vips's four uchar bands). FILTER is "lanczos3" or "box". After one
resize to warm up, REPEATS timed resizes run; RESULT receives "seconds <median>". Failures go
to standard error with exit status 1.
"""

import os
import re
import statistics
import subprocess
import sys
import tempfile
import time


def pillow(path, width, height, out_width, out_height, filter_name, repeats, output):
    from PIL import Image

    filters = {"lanczos3": Image.LANCZOS, "box": Image.BOX}
    with open(path, "rb") as f:
        image = Image.frombytes("RGBX", (width, height), f.read())
    resample = filters[filter_name]
    result = image.resize((out_width, out_height), resample)
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        result = image.resize((out_width, out_height), resample)
        times.append(time.perf_counter() - start)
    with open(output, "wb") as f:
        f.write(result.tobytes())
    return statistics.median(times)


def vips(path, width, height, out_width, out_height, kernel, threads, repeats, output):
    if kernel != "lanczos3":
        raise SystemExit("vips runs the Lanczos-3 comparisons only")
    with tempfile.TemporaryDirectory(dir=os.path.dirname(output)) as work:
        source = os.path.join(work, "in.v")
        resized = os.path.join(work, "out.v")
        subprocess.run(["vips", "rawload", path, source, str(width), str(height), "4"], check=True)
        command = ["vips", "resize", source, resized, repr(out_width / width),
                   "--vscale", repr(out_height / height), "--kernel", kernel,
                   "--vips-concurrency", str(threads), "--vips-progress"]
        times = []
        for run in range(repeats + 1):
            done = subprocess.run(command, check=True, capture_output=True, text=True)
            found = re.findall(r"done in ([0-9.]+)s", done.stdout + done.stderr)
            if not found:
                raise SystemExit("vips printed no time: " + done.stdout + done.stderr)
            if run > 0:
                times.append(float(found[-1]))
        size = subprocess.run(["vipsheader", "-f", "width", resized], check=True, capture_output=True, text=True)
        rows = subprocess.run(["vipsheader", "-f", "height", resized], check=True, capture_output=True, text=True)
        if (int(size.stdout), int(rows.stdout)) != (out_width, out_height):
            raise SystemExit("vips made %s x %s pixels" % (size.stdout.strip(), rows.stdout.strip()))
        subprocess.run(["vips", "rawsave", resized, output], check=True)
    return statistics.median(times)


def main(args):
    if len(args) != 11:
        raise SystemExit(__doc__)
    peer, path = args[0], args[1]
    width, height, out_width, out_height = (int(a) for a in args[2:6])
    filter_name, threads, repeats, output, result = args[6], int(args[7]), int(args[8]), args[9], args[10]
    if peer == "pillow":
        seconds = pillow(path, width, height, out_width, out_height, filter_name, repeats, output)
    elif peer == "vips":
        seconds = vips(path, width, height, out_width, out_height, filter_name, threads, repeats, output)
    else:
        raise SystemExit("unknown peer " + peer)
    with open(result, "w") as f:
        f.write("seconds %.6f\n" % seconds)


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except (ImportError, OSError, subprocess.CalledProcessError) as error:
        sys.stderr.write("resize_peers.py: %s\n" % error)
        sys.exit(1)
