"""Reads 8-bit RGB and RGBA PNG files (what the game and Chromium write) into rows of RGB triples,
and compares two pictures, without packages beyond the standard library."""
import struct
import zlib


def read(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace:
                raise ValueError("only 8-bit RGB or RGBA PNG without interlace")
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if channels == 3 else bytes(v for j, v in enumerate(line) if j % 4 != 3))
        prev = line
    return width, height, rows


def difference(a, b, step=4):
    """Mean absolute difference per channel (0..255) over a grid of sample points, with the two
    pictures matched by relative position (so sizes may differ)."""
    (wa, ha, ra), (wb, hb, rb) = a, b
    total, n = 0, 0
    for y in range(0, ha, step):
        yb = min(hb - 1, y * hb // ha)
        for x in range(0, wa, step):
            xb = min(wb - 1, x * wb // wa)
            pa = ra[y][3 * x:3 * x + 3]
            pb = rb[yb][3 * xb:3 * xb + 3]
            total += abs(pa[0] - pb[0]) + abs(pa[1] - pb[1]) + abs(pa[2] - pb[2])
            n += 3
    return total / n


def brightness(pic):
    w, h, rows = pic
    return sum(sum(r) for r in rows) / (w * h * 3)
