#!/usr/bin/python3
"""Pillow's read, resize and write, for the JPEG export benchmark (bench/ImageFileBench.cpp).

    pillow_read_resize_write.py MODE INPUT WIDTH HEIGHT OUTPUT REPEATS RESULT

Reads the JPEG INPUT, resizes it to WIDTH x HEIGHT with Lanczos-3 and writes a JPEG of quality
75 to OUTPUT. MODE "reduced" lets the decoder scale down first (Image.draft, libjpeg's DCT
scaling to no less than the target size), "full" decodes every pixel. After one run to warm
up, REPEATS timed runs; the time is taken in this process around the work alone, so the
interpreter's start is not in it. RESULT receives "seconds <median>". REPEATS 0 does the work
once and times nothing (RESULT is then not written): the whole process is the measurement, as
the export benchmarks that time programs take it. Pillow works on one thread. Failures go to
standard error with exit status 1.
"""

import statistics
import sys
import time


def read_resize_write(mode, path, width, height, output):
    from PIL import Image

    with Image.open(path) as image:
        if mode == "reduced":
            image.draft("RGB", (width, height))
        image.resize((width, height), Image.LANCZOS).save(output, quality=75)


def main(args):
    if len(args) != 7:
        raise SystemExit(__doc__)
    mode, path, width, height, output, repeats, result = args
    if mode not in ("reduced", "full"):
        raise SystemExit("unknown mode " + mode)
    width, height, repeats = int(width), int(height), int(repeats)
    read_resize_write(mode, path, width, height, output)
    if repeats == 0:
        return
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        read_resize_write(mode, path, width, height, output)
        times.append(time.perf_counter() - start)
    with open(result, "w") as f:
        f.write("seconds %.6f\n" % statistics.median(times))


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except (ImportError, OSError) as error:
        sys.stderr.write("pillow_read_resize_write.py: %s\n" % error)
        sys.exit(1)
