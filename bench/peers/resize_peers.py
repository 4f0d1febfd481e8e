#!/usr/bin/python3
"""Pillow, the peer of the resampling benchmark (bench/ResampleBench.cpp), run on its own input.

    resize_peers.py INPUT WIDTH HEIGHT OUT_WIDTH OUT_HEIGHT FILTER MAPPING REPEATS OUTPUT RESULT

Image.resize on an image already in memory, on one thread as Pillow has. INPUT and OUTPUT hold
four bytes a pixel, rows packed, as the benchmark's own buffers do; every byte is filtered
alike ("RGBX"). FILTER is "lanczos3" or "box". MAPPING is "centres", Pillow's own (output pixel
centres on the source's pixel centres), or "end_points", the benchmark's resampler's (the first
and last output pixels on the first and last source pixels): Pillow's resize box is set so that
its centres fall there, on the source with its edge pixels repeated around it, as that
resampler holds the taps past an edge to the edge (Pillow refuses a box past its image). Pillow
widens a reduction's kernel by the box's scale, (W - 1) / (N - 1) there, against W / N in the
reference: within a thousandth for the benchmark's sizes. After one resize to warm up, REPEATS
timed resizes run; RESULT receives "seconds <median>". Failures go to standard error with exit
status 1.
"""

import math
import statistics
import sys
import time


def edge_repeated(image, margin):
    """The image with `margin` pixels around it, each a copy of the nearest edge pixel."""
    from PIL import Image

    width, height = image.size
    out = Image.new(image.mode, (width + 2 * margin, height + 2 * margin))
    out.paste(image, (margin, margin))
    nearest = Image.NEAREST
    out.paste(image.crop((0, 0, width, 1)).resize((width, margin), nearest), (margin, 0))
    out.paste(image.crop((0, height - 1, width, height)).resize((width, margin), nearest), (margin, margin + height))
    column = out.crop((margin, 0, margin + 1, height + 2 * margin))
    out.paste(column.resize((margin, height + 2 * margin), nearest), (0, 0))
    column = out.crop((margin + width - 1, 0, margin + width, height + 2 * margin))
    out.paste(column.resize((margin, height + 2 * margin), nearest), (margin + width, 0))
    return out


def end_point_box(size, out_size, margin):
    """The resize box along one axis that puts output pixel x at x * (size - 1) / (out_size - 1)."""
    if out_size == 1:
        return margin, margin + size
    step = (size - 1) / (out_size - 1)
    # Pillow puts output pixel x's centre at box_start + (x + 1/2) * step, in a frame where
    # source pixel i's centre is at i + 1/2 (here i counts the margin).
    start = margin + 0.5 - 0.5 * step
    return start, start + out_size * step


def main(args):
    if len(args) != 10:
        raise SystemExit(__doc__)
    from PIL import Image

    path = args[0]
    width, height, out_width, out_height = (int(a) for a in args[1:5])
    filter_name, mapping, repeats, output, result = args[5], args[6], int(args[7]), args[8], args[9]
    resample = {"lanczos3": Image.LANCZOS, "box": Image.BOX}[filter_name]
    with open(path, "rb") as f:
        image = Image.frombytes("RGBX", (width, height), f.read())
    box = None
    if mapping == "end_points":
        # Room for the widest kernel: 3 taps each side, widened by the reduction.
        margin = int(math.ceil(3 * max(width / out_width, height / out_height, 1.0))) + 2
        image = edge_repeated(image, margin)
        x0, x1 = end_point_box(width, out_width, margin)
        y0, y1 = end_point_box(height, out_height, margin)
        box = (x0, y0, x1, y1)
    elif mapping != "centres":
        raise SystemExit("unknown mapping " + mapping)
    resized = image.resize((out_width, out_height), resample, box)
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        resized = image.resize((out_width, out_height), resample, box)
        times.append(time.perf_counter() - start)
    with open(output, "wb") as f:
        f.write(resized.tobytes())
    with open(result, "w") as f:
        f.write("seconds %.6f\n" % statistics.median(times))


if __name__ == "__main__":
    try:
        main(sys.argv[1:])
    except (ImportError, OSError, ValueError) as error:
        sys.stderr.write("resize_peers.py: %s\n" % error)
        sys.exit(1)
